#pragma once
#include <cstddef>

#include "engine/base/BlockPool.h"

namespace engine {

/// An allocator over BlockPool, for std::allocate_shared and containers of small nodes.
template <class T>
class PoolAllocator {
public:
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

} // namespace engine

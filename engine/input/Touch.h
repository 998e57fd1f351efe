#pragma once
#include <cstddef>

#include "engine/base/BlockPool.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

/// One finger. Locations are design points (bottom-left origin, y up).
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    /// Moves the touch: the old location becomes the previous one.
    void setLocation(const Vec2& location);

    /// One is made for every finger put down: the memory comes from the block pool.
    static void* operator new(std::size_t bytes) { return BlockPool::allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { BlockPool::release(block, bytes); }

private:
    Touch() = default;
    int m_id = 0;
    Vec2 m_location, m_previous, m_start;
};

} // namespace engine

#include "engine/base/BlockPool.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace engine {

namespace {
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 16;      // blocks of 16, 32, ... 256 bytes
constexpr std::size_t kKeptPerClass = 512; // more than that goes back to the heap
// Blocks of each size made with the pool (at its first use, long before play: the start
// screen's actions come from here), so that the first pops of a run find theirs waiting.
constexpr std::size_t kMadeAhead = 32;

// Under AddressSanitizer every block goes back to the heap, so a use after release is still found.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::mutex lock;
    FreeBlock* free[kClasses] = {};
    std::size_t count[kClasses] = {};
};

// Fills every class of `p` up to `count` waiting blocks (the caller holds the lock, or owns p).
void fill(Pools& p, std::size_t count) {
    if (!kKeepBlocks) return;
    count = std::min(count, kKeptPerClass);
    for (std::size_t c = 0; c < kClasses; ++c)
        while (p.count[c] < count) {
            auto* b = static_cast<FreeBlock*>(::operator new((c + 1) * kStep));
            b->next = p.free[c];
            p.free[c] = b;
            ++p.count[c];
        }
}

Pools* makePools() {
    auto* p = new Pools();
    fill(*p, kMadeAhead);
    return p;
}

// Never destroyed: blocks may be released while the program's statics are torn down.
Pools& pools() {
    static Pools* p = makePools();
    return *p;
}

// The class of a size, or kClasses when it is too large to keep.
std::size_t classOf(std::size_t bytes) {
    if (!kKeepBlocks) return kClasses;
    return bytes == 0 ? 0 : (bytes - 1) / kStep;
}
} // namespace

void* BlockPool::allocate(std::size_t bytes) {
    const std::size_t c = classOf(bytes);
    if (c >= kClasses) return ::operator new(bytes);
    Pools& p = pools();
    {
        std::lock_guard<std::mutex> hold(p.lock);
        if (FreeBlock* b = p.free[c]) {
            p.free[c] = b->next;
            --p.count[c];
            return b;
        }
    }
    return ::operator new((c + 1) * kStep);
}

void BlockPool::release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = classOf(bytes);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    Pools& p = pools();
    {
        std::lock_guard<std::mutex> hold(p.lock);
        if (p.count[c] < kKeptPerClass) {
            auto* b = static_cast<FreeBlock*>(block);
            b->next = p.free[c];
            p.free[c] = b;
            ++p.count[c];
            return;
        }
    }
    ::operator delete(block);
}

bool BlockPool::keepsBlocks() { return kKeepBlocks; }

void BlockPool::keepAtLeast(std::size_t count) {
    Pools& p = pools();
    std::lock_guard<std::mutex> hold(p.lock);
    fill(p, count);
}

std::size_t BlockPool::spareBlocks(std::size_t bytes) {
    const std::size_t c = classOf(bytes);
    if (c >= kClasses) return 0;
    Pools& p = pools();
    std::lock_guard<std::mutex> hold(p.lock);
    return p.count[c];
}

} // namespace engine

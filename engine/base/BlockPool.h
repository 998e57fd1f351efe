#pragma once
#include <cstddef>

namespace engine {

/// Small blocks of memory kept for reuse, by size (16-byte steps up to 256 bytes). Callbacks and
/// their shared state are made and dropped by the dozen in every pop of a group; taking their
/// memory from here leaves the heap alone once the first few have come and gone. Larger blocks
/// go straight to the heap. Blocks are aligned as operator new aligns them.
class BlockPool {
public:
    static void* allocate(std::size_t bytes);
    /// `bytes` is the size passed to allocate().
    static void release(void* block, std::size_t bytes) noexcept;
    /// False in a build with AddressSanitizer: there every block goes back to the heap at once.
    static bool keepsBlocks();
    /// Blocks of `bytes` waiting for reuse (tests).
    static std::size_t spareBlocks(std::size_t bytes);
    /// Makes blocks until every size has at least `count` waiting (at most the number kept),
    /// for a moment when allocating is fine: a game makes up the pool when a level has been
    /// built, since building one takes many blocks for good. Nothing in a sanitizer build.
    static void keepAtLeast(std::size_t count);
};

} // namespace engine

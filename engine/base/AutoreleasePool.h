#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Ref;

/// The per-frame release pool: objects handed over by `Ref::autorelease()` are released once
/// when `clear()` runs, which the Director does at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    /// Both buffers start with room for a busy frame's objects.
    AutoreleasePool();
    void add(Ref* object);
    /// Releases every pooled object once (objects pooled during the clear wait for the next one).
    /// A clear called from a destructor inside a clear does nothing.
    void clear();
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
    std::vector<Ref*> m_releasing; // the batch being released by clear()
    static constexpr size_t kRoom = 1024;
    bool m_clearing = false;
};

} // namespace engine

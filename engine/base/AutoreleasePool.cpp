#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

AutoreleasePool::AutoreleasePool() {
    m_objects.reserve(kRoom);
    m_releasing.reserve(kRoom);
}

void AutoreleasePool::add(Ref* object) {
    if (object) m_objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Swap first: releases may delete objects whose destructors autorelease others, which then
    // land in m_objects for the next clear. Both buffers keep their capacity, so a steady frame
    // does not allocate.
    if (m_clearing) return;
    m_clearing = true;
    m_releasing.swap(m_objects);
    for (Ref* object : m_releasing)
        object->release();
    m_releasing.clear();
    m_clearing = false;
}

} // namespace engine

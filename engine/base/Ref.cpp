#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
long s_liveCount = 0; // one game-loop thread: no locking
} // namespace

Ref::Ref() {
    ++s_liveCount;
}

Ref::~Ref() {
    --s_liveCount;
}

void Ref::retain() {
    ++m_refCount;
}

void Ref::release() {
    if (m_refCount == 0) {
        // A release too many is a bug in the caller; refusing it beats a double delete.
        ELOG_ERROR("Ref::release on an object whose count is already 0");
        return;
    }
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

long Ref::liveCount() {
    return s_liveCount;
}

} // namespace engine

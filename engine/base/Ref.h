#pragma once

namespace engine {

/// Intrusive reference counting. An object starts with a count of 1; `autorelease()` hands that
/// first reference to the per-frame release pool, which releases it at the end of the frame
/// unless someone (a parent node, a holder) has retained it meanwhile. Objects made by a static
/// `create()` are always autoreleased. Deleting a Ref with `delete` is never allowed.
class Ref {
public:
    void retain();
    /// Deletes the object when the count reaches 0.
    void release();
    /// Puts the object into the current release pool; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_refCount; }

    /// Number of Ref objects alive in the process (for leak checks in tests).
    static long liveCount();

protected:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

private:
    unsigned m_refCount = 1;
};

/// Retains in the constructor / on assignment and releases in the destructor.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_p(p) { if (m_p) m_p->retain(); }
    RefPtr(const RefPtr& o) : m_p(o.m_p) { if (m_p) m_p->retain(); }
    RefPtr& operator=(const RefPtr& o) { reset(o.m_p); return *this; }
    RefPtr& operator=(T* p) { reset(p); return *this; }
    ~RefPtr() { if (m_p) m_p->release(); }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (m_p) m_p->release();
        m_p = p;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

} // namespace engine

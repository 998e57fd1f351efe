#pragma once
#include <type_traits>

#include "engine/base/Ref.h"

namespace engine {

/// The one pattern for a process-wide object: the class's own accessor creates it on first use
/// (`SharedInstance<T>::get()`), its `destroyInstance()` frees it (`destroy()`), at shutdown and in
/// tests that start afresh. A reference-counted object is released, any other deleted. Not
/// thread-safe: every caller runs on the game-loop thread.
///
///     UserData* UserData::sharedUserData() { return engine::SharedInstance<UserData>::get(); }
///
/// A class with a private constructor names `friend class engine::SharedInstance<T>;`.
template <class T>
class SharedInstance {
public:
    /// The object; on first use made with `new T()`.
    static T* get() {
        if (!s_object) s_object = new T();
        return s_object;
    }
    /// The same, and on first use `init(object)` runs once the object is published, so that
    /// the set-up may reach it through its accessor.
    template <class Init>
    static T* get(Init init) {
        if (!s_object) {
            s_object = new T();
            init(*s_object);
        }
        return s_object;
    }
    /// The object, or null before the first use and after destroy().
    static T* peek() { return s_object; }
    /// Frees the object (a later get() makes a new one). The pointer stays published while the
    /// destructor runs, so a destructor that reaches its own accessor finds itself.
    static void destroy() {
        if (s_object) {
            if constexpr (std::is_base_of_v<Ref, T>)
                s_object->release();
            else
                delete s_object;
        }
        s_object = nullptr;
    }

private:
    static inline T* s_object = nullptr;
};

} // namespace engine

#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {

class Touch;

/// A targeted single-touch handler. `onBegan` answering true claims the touch: only claimers
/// get moved/ended/cancelled. A swallowing claimer hides the touch from later handlers.
struct TouchHandler {
    void* owner = nullptr; ///< identity used for removal (a node, usually)
    int priority = 0;      ///< lower numbers first; equal priorities in registration order
    bool swallow = true;
    std::function<bool(Touch*)> onBegan;
    std::function<void(Touch*)> onMoved;
    std::function<void(Touch*)> onEnded;
    std::function<void(Touch*)> onCancelled;
    /// Optional: asked before onBegan; false skips the handler (a hidden widget, a node not on stage).
    std::function<bool()> isActive;
};

/// Delivers touches and the Back key. The platform calls touchBegan/Moved/Ended/Cancelled with
/// design points and back(); handlers may be added or removed while a touch is being delivered.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    /// A handler added while a touch is being delivered sees touches that begin afterwards.
    void addHandler(const TouchHandler& handler);
    /// Removes every handler of `owner`; it gets no further calls, even for touches it claimed.
    void removeHandler(void* owner);
    bool hasHandler(void* owner) const;
    size_t handlerCount() const;

    /// Back-key receivers: the key goes to the most recently added one only. Adding again for
    /// the same owner replaces its receiver and makes it the most recent.
    void addBackHandler(void* owner, std::function<void()> onBack);
    void removeBackHandler(void* owner);
    bool hasBackHandler(void* owner) const;
    /// Pointer receivers: a mouse that moves with no button pressed (no touch in flight) is
    /// reported to every one of them, oldest first.
    void addHoverHandler(void* owner, std::function<void(const Vec2&)> onHover);
    void removeHoverHandler(void* owner);
    void hover(const Vec2& designPoint);
    /// Mouse-wheel receivers: a turn of the wheel goes to the most recently added one only, with
    /// the pointer's design point and the notches turned (positive: away from the user, "up").
    /// Adding again for the same owner replaces its receiver and makes it the most recent.
    void addWheelHandler(void* owner, std::function<void(const Vec2&, float)> onWheel);
    void removeWheelHandler(void* owner);
    bool hasWheelHandler(void* owner) const;
    void wheel(const Vec2& designPoint, float notches);
    /// Touches begun and not yet ended or cancelled.
    size_t touchesInFlight() const;

    /// A began for an id still in flight first cancels the old touch.
    void touchBegan(int id, const Vec2& designPoint);
    void touchMoved(int id, const Vec2& designPoint);
    void touchEnded(int id, const Vec2& designPoint);
    void touchCancelled(int id, const Vec2& designPoint);
    void back();
    /// Drops every touch in flight and every handler (tests, scene reset).
    void clear();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine

/*
 * Routes touches, the Back key, hover and wheel turns to registered callbacks. A touch is offered
 * to the handlers in order at its began, and the serials of those that claim it are stored with
 * it; later moves and the end go through Impl::deliver() to those serials only. Callbacks may
 * change the lists while they run, so depth counts deliveries in progress: meanwhile removals are
 * marks and new touch handlers wait in pending. Each delivery ends with sweep(), which applies
 * both once depth is back to 0.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/PoolAllocator.h"
#include "engine/input/Touch.h"

namespace engine {

namespace {
// A registered handler with its identity. The serial gives the order among equal priorities and is
// what a touch remembers of its claimers.
struct HandlerEntry {
    TouchHandler handler;
    uint64_t serial = 0;
    bool removed = false;
};

struct BackEntry {
    void* owner = nullptr;
    std::function<void()> onBack;
    bool removed = false;
};

struct HoverEntry {
    void* owner = nullptr;
    std::function<void(const Vec2&)> onHover;
    bool removed = false;
};

struct WheelEntry {
    void* owner = nullptr;
    std::function<void(const Vec2&, float)> onWheel;
    bool removed = false;
};

// Handler serials, in delivery order. Every touch makes and copies a list: from the block pool.
using Claimers = std::vector<uint64_t, PoolAllocator<uint64_t>>;

// A touch in flight. It owns one reference to the Touch, which endTouch() or clear() gives back;
// claimers stays empty until touchBegan() has asked the handlers.
struct TouchState {
    int id = 0;
    Touch* touch = nullptr; // retained
    Claimers claimers;
};
} // namespace

struct TouchDispatcher::Impl {
    // By pointer: callbacks stay put while handlers are added during delivery. Removed entries
    // are only marked while anything is being delivered and swept afterwards.
    std::vector<std::unique_ptr<HandlerEntry>> handlers; // sorted by (priority, serial)
    std::vector<std::unique_ptr<HandlerEntry>> pending;  // added during delivery
    std::vector<std::unique_ptr<BackEntry>> backs;       // oldest first
    std::vector<std::unique_ptr<HoverEntry>> hovers;     // oldest first
    std::vector<std::unique_ptr<WheelEntry>> wheels;     // oldest first
    std::vector<TouchState> touches;
    // Starts at 1 and only counts up, clear() included, so an old claimer list can't match a
    // handler registered later.
    uint64_t nextSerial = 1;
    // Number of deliveries on the stack. Callbacks can nest them, for instance by cancelling a
    // touch from inside onMoved, and only the outermost one may sweep.
    int depth = 0;

    // Looks a claimer up again before each call. Null means the handler was removed, whether it is
    // still marked or already erased, and this is why touches keep serials and not pointers.
    HandlerEntry* find(uint64_t serial) const {
        for (const auto& h : handlers)
            if (h->serial == serial) return h->removed ? nullptr : h.get();
        return nullptr;
    }

    TouchState* touchFor(int id) {
        for (TouchState& t : touches)
            if (t.id == id) return &t;
        return nullptr;
    }

    // Puts the entry behind all those of lower or equal priority with a smaller serial. With
    // (priority 0, serial 1) and (5, 2) in the list, a new (0, 3) lands between them.
    void insert(std::unique_ptr<HandlerEntry> e) {
        auto at = std::upper_bound(handlers.begin(), handlers.end(), e, [](const auto& a, const auto& b) {
            return a->handler.priority != b->handler.priority ? a->handler.priority < b->handler.priority
                                                              : a->serial < b->serial;
        });
        handlers.insert(at, std::move(e));
    }

    void sweep() {
        // Entries must neither move nor be freed while a callback of theirs may be running or a
        // loop is indexing the lists.
        if (depth > 0) return;
        std::erase_if(handlers, [](const auto& h) { return h->removed; });
        std::erase_if(backs, [](const auto& b) { return b->removed; });
        std::erase_if(hovers, [](const auto& h) { return h->removed; });
        std::erase_if(wheels, [](const auto& w) { return w->removed; });
        // Entries added and removed again within the same delivery are dropped here without ever
        // having been in handlers.
        for (auto& p : pending)
            if (!p->removed) insert(std::move(p));
        pending.clear();
    }

    void endTouch(int id) {
        auto it =
            std::find_if(touches.begin(), touches.end(), [id](const TouchState& t) { return t.id == id; });
        if (it == touches.end()) return;
        // The pointer is taken out first because the erase invalidates the iterator. The reference
        // is released last, when the list no longer shows the touch.
        Touch* touch = it->touch;
        touches.erase(it);
        if (touch) touch->release();
    }

    enum class Phase { Moved, Ended, Cancelled };

    // Shared path of moves, ends and cancels. The location is updated before any callback, so each
    // claimer sees the new point and the previous one. Claimers are called in the order in which
    // they claimed, and one removed by an earlier callback is passed over.
    void deliver(int id, const Vec2& point, Phase phase) {
        TouchState* state = touchFor(id);
        if (!state) return; // a move or end without a began: nobody claimed it
        Touch* touch = state->touch;
        touch->retain(); // alive through the callbacks even if the touch ends inside one
        touch->setLocation(point);
        // The claimers are copied: a callback may begin, end or cancel touches.
        Claimers claimers = state->claimers;
        // The touch leaves the list before its last callbacks, so they no longer find it in
        // touchesInFlight() and may begin a new touch with the same id. The erase also invalidates
        // state, which must not be used from here on.
        if (phase != Phase::Moved) endTouch(id);
        ++depth;
        for (uint64_t serial : claimers) {
            HandlerEntry* h = find(serial);
            if (!h) continue;
            // The reference holds during the call even if the handler removes itself: the entry is
            // on the heap and is only marked while depth is above 0.
            const TouchHandler& th = h->handler;
            switch (phase) {
            case Phase::Moved:
                if (th.onMoved) th.onMoved(touch);
                break;
            case Phase::Ended:
                if (th.onEnded) th.onEnded(touch);
                break;
            case Phase::Cancelled:
                if (th.onCancelled) th.onCancelled(touch);
                break;
            }
        }
        --depth;
        touch->release();
        sweep();
    }
};

TouchDispatcher::TouchDispatcher() : m_impl(std::make_unique<Impl>()) {
    m_impl->touches.reserve(10); // fingers
}

// The touch list holds plain pointers, so destroying it would not give back the references;
// clear() does.
TouchDispatcher::~TouchDispatcher() {
    clear();
}

// Unlike the Back, hover and wheel receivers, an owner may register several touch handlers;
// nothing is replaced here. The serial is assigned now, so handlers that wait in pending keep
// their registration order.
void TouchDispatcher::addHandler(const TouchHandler& handler) {
    auto e = std::make_unique<HandlerEntry>();
    e->handler = handler;
    e->serial = m_impl->nextSerial++;
    if (m_impl->depth > 0)
        m_impl->pending.push_back(std::move(e));
    else
        m_impl->insert(std::move(e));
}

void TouchDispatcher::removeHandler(void* owner) {
    // Both lists are searched because a handler added during the current delivery is still in
    // pending. The lookups below do the same.
    for (auto* list : {&m_impl->handlers, &m_impl->pending})
        for (auto& h : *list)
            if (h->handler.owner == owner) h->removed = true;
    m_impl->sweep();
}

bool TouchDispatcher::hasHandler(void* owner) const {
    for (auto* list : {&m_impl->handlers, &m_impl->pending})
        for (const auto& h : *list)
            if (!h->removed && h->handler.owner == owner) return true;
    return false;
}

size_t TouchDispatcher::handlerCount() const {
    size_t n = 0;
    for (auto* list : {&m_impl->handlers, &m_impl->pending})
        for (const auto& h : *list)
            n += h->removed ? 0 : 1;
    return n;
}

void TouchDispatcher::addBackHandler(void* owner, std::function<void()> onBack) {
    // The old receiver is marked, not overwritten, so one that re-registers from inside its own
    // call keeps its callable until the sweep. Appending the new entry makes it the most recent.
    // Hover and wheel receivers are replaced the same way.
    for (auto& b : m_impl->backs)
        if (b->owner == owner) b->removed = true;
    auto e = std::make_unique<BackEntry>();
    e->owner = owner;
    e->onBack = std::move(onBack);
    m_impl->backs.push_back(std::move(e));
    m_impl->sweep();
}

void TouchDispatcher::removeBackHandler(void* owner) {
    for (auto& b : m_impl->backs)
        if (b->owner == owner) b->removed = true;
    m_impl->sweep();
}

bool TouchDispatcher::hasBackHandler(void* owner) const {
    for (const auto& b : m_impl->backs)
        if (!b->removed && b->owner == owner) return true;
    return false;
}

size_t TouchDispatcher::touchesInFlight() const {
    return m_impl->touches.size();
}

// Offers a new touch to the handlers by priority. With A (does not swallow), B (swallows) and C in
// that order, all willing to claim, A and B become claimers and C is never asked.
void TouchDispatcher::touchBegan(int id, const Vec2& designPoint) {
    Impl& m = *m_impl;
    if (m.touchFor(id)) touchCancelled(id, designPoint);

    Touch* touch = Touch::create(id, designPoint);
    touch->retain(); // the touch state's reference, dropped by endTouch
    m.touches.push_back(TouchState{id, touch, {}});
    touch->retain(); // ours, through the callbacks (one may end the touch)

    ++m.depth;
    // Collected in a local list, since a callback may end this touch or begin others, which moves
    // or removes its TouchState.
    Claimers claimers;
    // Only handlers present when the touch began are asked; the list does not move meanwhile
    // (additions wait in `pending`, removals are marks).
    const size_t count = m.handlers.size();
    for (size_t i = 0; i < count; ++i) {
        HandlerEntry* h = m.handlers[i].get();
        if (h->removed || !h->handler.onBegan) continue;
        if (h->handler.isActive && !h->handler.isActive()) continue;
        // Checked a second time because isActive() is a callback too and may have removed this
        // handler.
        if (h->removed) continue;
        if (!h->handler.onBegan(touch)) continue;
        claimers.push_back(h->serial);
        if (h->handler.swallow) break;
    }
    --m.depth;

    // A callback may have ended or restarted this touch id meanwhile.
    if (TouchState* state = m.touchFor(id); state && state->touch == touch) {
        // Comparing the pointer tells this touch from a newer one with the same id. The reference
        // held above keeps the address from being reused, so equal pointers mean the same touch.
        if (claimers.empty())
            m.endTouch(id); // nobody wants it: later moves are dropped
        else
            state->claimers = std::move(claimers);
    }
    touch->release();
    m.sweep();
}

void TouchDispatcher::touchMoved(int id, const Vec2& designPoint) {
    m_impl->deliver(id, designPoint, Impl::Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, const Vec2& designPoint) {
    m_impl->deliver(id, designPoint, Impl::Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, const Vec2& designPoint) {
    m_impl->deliver(id, designPoint, Impl::Phase::Cancelled);
}

void TouchDispatcher::back() {
    Impl& m = *m_impl;
    for (auto it = m.backs.rbegin(); it != m.backs.rend(); ++it) {
        BackEntry* b = it->get();
        if (b->removed || !b->onBack) continue;
        ++m.depth;
        b->onBack();
        --m.depth;
        // Must leave the loop right after the call: onBack may add a receiver, and the push_back
        // can invalidate the iterator. Receivers without a callable were skipped, so the key goes
        // to the newest one that has one.
        break;
    }
    m.sweep();
}

void TouchDispatcher::addHoverHandler(void* owner, std::function<void(const Vec2&)> onHover) {
    for (auto& h : m_impl->hovers)
        if (h->owner == owner) h->removed = true;
    auto e = std::make_unique<HoverEntry>();
    e->owner = owner;
    e->onHover = std::move(onHover);
    m_impl->hovers.push_back(std::move(e));
    m_impl->sweep();
}

void TouchDispatcher::removeHoverHandler(void* owner) {
    for (auto& h : m_impl->hovers)
        if (h->owner == owner) h->removed = true;
    m_impl->sweep();
}

void TouchDispatcher::hover(const Vec2& designPoint) {
    Impl& m = *m_impl;
    if (!m.touches.empty()) return; // a pressed pointer is a touch, not a hover
    // Receivers added by a callback are appended beyond this count and wait for the next move.
    // Indexing, unlike iterators, survives the reallocation they may cause.
    const size_t count = m.hovers.size();
    ++m.depth;
    for (size_t i = 0; i < count; ++i) {
        HoverEntry* h = m.hovers[i].get();
        if (!h->removed && h->onHover) h->onHover(designPoint);
    }
    --m.depth;
    m.sweep();
}

void TouchDispatcher::addWheelHandler(void* owner, std::function<void(const Vec2&, float)> onWheel) {
    for (auto& w : m_impl->wheels)
        if (w->owner == owner) w->removed = true;
    auto e = std::make_unique<WheelEntry>();
    e->owner = owner;
    e->onWheel = std::move(onWheel);
    m_impl->wheels.push_back(std::move(e));
    m_impl->sweep();
}

void TouchDispatcher::removeWheelHandler(void* owner) {
    for (auto& w : m_impl->wheels)
        if (w->owner == owner) w->removed = true;
    m_impl->sweep();
}

bool TouchDispatcher::hasWheelHandler(void* owner) const {
    for (const auto& w : m_impl->wheels)
        if (w->owner == owner && !w->removed) return true;
    return false;
}

void TouchDispatcher::wheel(const Vec2& designPoint, float notches) {
    Impl& m = *m_impl;
    for (auto it = m.wheels.rbegin(); it != m.wheels.rend(); ++it) {
        WheelEntry* w = it->get();
        if (w->removed || !w->onWheel) continue;
        ++m.depth;
        w->onWheel(designPoint, notches);
        --m.depth;
        // As in back(), the iterator may be invalid after the callback, so the loop ends here.
        break;
    }
    m.sweep();
}

// Touches are dropped without onCancelled being called. When called from inside a callback, the
// handlers are only marked: they get no more calls, and the outermost delivery erases them.
void TouchDispatcher::clear() {
    Impl& m = *m_impl;
    for (TouchState& t : m.touches)
        if (t.touch) t.touch->release();
    m.touches.clear();
    for (auto* list : {&m.handlers, &m.pending})
        for (auto& h : *list)
            h->removed = true;
    for (auto& b : m.backs)
        b->removed = true;
    for (auto& h : m.hovers)
        h->removed = true;
    for (auto& w : m.wheels)
        w->removed = true;
    m.sweep();
}

} // namespace engine

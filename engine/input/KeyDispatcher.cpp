/*
 * Keeps the set of held keys, pad buttons and axis positions, and offers each event to the
 * registered handlers. Every event first updates the held state, then either becomes the Back key
 * or walks the entries in sorted order until one accepts it. Replacing and removing only mark
 * entries; sweep() erases and re-sorts them once no dispatch is running, which m_depth tells.
 */
#include "engine/input/KeyDispatcher.h"

#include <algorithm>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

KeyDispatcher::KeyDispatcher() = default;
KeyDispatcher::~KeyDispatcher() = default;

// A replacement is a new Entry, not an overwrite, so a handler that re-registers its owner from
// inside its own call does not destroy the callable that is still running.
void KeyDispatcher::addHandler(void* owner, Handler handler, int precedence) {
    for (auto& e : m_entries)
        if (e->owner == owner) e->removed = true;
    auto e = std::make_unique<Entry>();
    e->owner = owner;
    e->handler = std::move(handler);
    e->precedence = precedence;
    e->serial = ++m_serial;
    m_entries.push_back(std::move(e));
    sweep();
}

void KeyDispatcher::removeHandler(void* owner) {
    for (auto& e : m_entries)
        if (e->owner == owner) e->removed = true;
    sweep();
}

bool KeyDispatcher::hasHandler(void* owner) const {
    for (const auto& e : m_entries)
        if (!e->removed && e->owner == owner) return true;
    return false;
}

void KeyDispatcher::sweep() {
    // dispatch() holds raw pointers to entries, so erasing here during a walk would leave them
    // dangling. The outermost dispatch sweeps when it is done.
    if (m_depth > 0) return; // entries stay in place while an event walks them
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return e->removed; }),
                    m_entries.end());
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
        // Serials are unique, so there are no ties. Entries (precedence 0, serial 1), (0, 2) and
        // (-1000, 3) end up with serials 2, 1, 3.
        return a->precedence != b->precedence ? a->precedence > b->precedence : a->serial > b->serial;
    });
}

float KeyDispatcher::padAxis(const std::string& axis) const {
    auto it = m_axes.find(axis);
    return it == m_axes.end() ? 0.f : it->second;
}

bool KeyDispatcher::dispatch(const KeyEvent& event) {
    switch (event.kind) {
    case KeyEvent::Kind::KeyDown: m_keys.insert(event.name); break;
    case KeyEvent::Kind::KeyUp: m_keys.erase(event.name); break;
    case KeyEvent::Kind::PadDown: m_pad.insert(event.name); break;
    case KeyEvent::Kind::PadUp: m_pad.erase(event.name); break;
    case KeyEvent::Kind::PadAxis: m_axes[event.name] = event.value; break;
    }
    // isKey() matches key-downs only, so the release of these keys still reaches the handlers. The
    // press counts as taken even when there is no touch dispatcher.
    if (event.isKey("Escape") || event.isKey("AC Back")) {
        if (TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher()) touches->back();
        return true;
    }
    // Only the entries present now are asked; additions wait for the next event.
    std::vector<Entry*> order;
    order.reserve(m_entries.size());
    for (auto& e : m_entries) order.push_back(e.get());
    ++m_depth;
    bool taken = false;
    for (Entry* e : order) {
        // An earlier handler in this same walk may have removed this one; the mark is what stops
        // the call.
        if (e->removed || !e->handler) continue;
        if (e->handler(event)) {
            taken = true;
            break;
        }
    }
    --m_depth;
    sweep();
    return taken;
}

void KeyDispatcher::clear() {
    for (auto& e : m_entries) e->removed = true;
    sweep();
    m_keys.clear();
    m_pad.clear();
    m_axes.clear();
}

} // namespace engine

/*
 * Keeps a list of observers and calls those with a matching name synchronously from
 * postNotification(). Callbacks may add, remove or post again, so m_posting counts nested posts:
 * while it is above 0, removal only marks entries, and compact() erases them once the outermost
 * post is done.
 */
#include "engine/events/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter center;
    return &center;
}

void NotificationCenter::addObserver(void* target, const std::string& name, std::function<void()> callback) {
    // Marked entries do not count as duplicates, so a target can remove itself and register again
    // within one post.
    for (const auto& o : m_observers)
        if (!o->removed && o->target == target && o->name == name) return;
    m_observers.push_back(std::make_unique<Observer>(Observer{target, name, std::move(callback), false}));
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    for (auto& o : m_observers) {
        if (!o->removed && o->target == target && o->name == name) {
            o->removed = true;
            m_needsCompact = true;
        }
    }
    if (m_posting == 0) compact();
}

int NotificationCenter::removeAllObservers(void* target) {
    int n = 0;
    for (auto& o : m_observers) {
        if (!o->removed && o->target == target) {
            o->removed = true;
            m_needsCompact = true;
            ++n;
        }
    }
    if (m_posting == 0) compact();
    return n;
}

void NotificationCenter::postNotification(const std::string& name) {
    ++m_posting;
    // Only observers present when the post starts are called.
    const size_t count = m_observers.size();
    // Goes by index because a callback may add observers and make the vector reallocate, which
    // would invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        Observer* o = m_observers[i].get();
        // The mark is read right before each call, so an observer removed by an earlier callback
        // is skipped.
        if (o->removed || o->name != name || !o->callback) continue;
        o->callback();
    }
    // A nested post takes the count from 2 to 1 and leaves the list alone, as the outer loop still
    // indexes it.
    if (--m_posting == 0) compact();
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<size_t>(std::count_if(m_observers.begin(), m_observers.end(),
                                             [&](const auto& o) { return !o->removed && o->name == name; }));
}

void NotificationCenter::clear() {
    for (auto& o : m_observers)
        o->removed = true;
    m_needsCompact = true;
    if (m_posting == 0) compact();
}

void NotificationCenter::compact() {
    if (!m_needsCompact) return;
    m_needsCompact = false;
    std::erase_if(m_observers, [](const auto& o) { return o->removed; });
}

} // namespace engine

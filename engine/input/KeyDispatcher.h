#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/input/KeyEvent.h"

namespace engine {

/// Delivers keyboard and game-controller events, and remembers what is held.
///
/// Handlers are asked in order of precedence (higher first; equal precedence: the most recently
/// added first) until one answers true. The Escape and "AC Back" keys are the Back key: their
/// key-down goes to TouchDispatcher::back() and to no handler. Handlers may be added or removed
/// while an event is being delivered.
class KeyDispatcher {
public:
    using Handler = std::function<bool(const KeyEvent&)>;
    /// Precedence of the menus' focus ring: below every screen's own keys.
    static constexpr int PRECEDENCE_FOCUS_RING = -1000;

    KeyDispatcher();
    ~KeyDispatcher();
    KeyDispatcher(const KeyDispatcher&) = delete;
    KeyDispatcher& operator=(const KeyDispatcher&) = delete;

    /// Adding again for the same owner replaces its handler.
    void addHandler(void* owner, Handler handler, int precedence = 0);
    void removeHandler(void* owner);
    bool hasHandler(void* owner) const;

    /// Updates what is held, then delivers. True when a handler (or the Back key) took it.
    bool dispatch(const KeyEvent& event);

    bool isKeyDown(const std::string& name) const { return m_keys.count(name) != 0; }
    bool isPadDown(const std::string& button) const { return m_pad.count(button) != 0; }
    /// The last position of a controller axis (0 until it moved).
    float padAxis(const std::string& axis) const;
    const std::set<std::string>& heldKeys() const { return m_keys; }
    const std::set<std::string>& heldButtons() const { return m_pad; }
    const std::map<std::string, float>& axes() const { return m_axes; }
    /// Forgets handlers and held keys (tests, scene reset).
    void clear();

private:
    struct Entry {
        void* owner = nullptr;
        Handler handler;
        int precedence = 0;
        unsigned long long serial = 0;
        bool removed = false;
    };
    void sweep();

    std::vector<std::unique_ptr<Entry>> m_entries;
    unsigned long long m_serial = 0;
    int m_depth = 0;
    std::set<std::string> m_keys;
    std::set<std::string> m_pad;
    std::map<std::string, float> m_axes;
};

} // namespace engine

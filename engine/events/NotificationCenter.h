#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Named notifications without payload. Observers are (target, name, callback); posting calls
/// every observer of the name in the order they were added. An observer removed during a post
/// is not called afterwards; one added during a post is called from the next post on. A second
/// addObserver for the same target and name is ignored (the first callback stays).
class NotificationCenter {
public:
    static NotificationCenter* getInstance();
    void addObserver(void* target, const std::string& name, std::function<void()> callback);
    void removeObserver(void* target, const std::string& name);
    /// Removes every observer of `target`; returns how many.
    int removeAllObservers(void* target);
    void postNotification(const std::string& name);
    size_t observerCount(const std::string& name) const;
    void clear();

private:
    struct Observer {
        void* target;
        std::string name;
        std::function<void()> callback;
        bool removed;
    };
    void compact();
    // Held by pointer so a callback stays put while observers are added during its own call.
    std::vector<std::unique_ptr<Observer>> m_observers;
    int m_posting = 0;
    bool m_needsCompact = false;
};

} // namespace engine

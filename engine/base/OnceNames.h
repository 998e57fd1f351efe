#pragma once
#include <cstddef>
#include <set>
#include <string>

namespace engine {

/// The names a fault has already been logged for, so that a fault met on every frame (a missing
/// movement, a refused name pattern) gives one line per name. The names come from data files, so
/// what is remembered is capped: past `maxNames` names or `maxBytes` of their text, new names are
/// no longer reported, and one line naming `what` says so.
class OnceNames {
public:
    explicit OnceNames(std::string what, size_t maxNames = 512, size_t maxBytes = 64 * 1024);

    /// True the first time `name` is met while there is room (the caller logs its line); false
    /// for a name met before and for every new name once full.
    bool first(const std::string& name);
    size_t size() const { return m_names.size(); }
    void clear();

private:
    std::string m_what;
    size_t m_maxNames;
    size_t m_maxBytes;
    size_t m_bytes = 0;
    bool m_full = false;
    std::set<std::string> m_names;
};

} // namespace engine

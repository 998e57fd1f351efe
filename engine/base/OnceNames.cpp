/*
 * Remembers names in a set and counts their bytes, so that first() can answer whether a name is
 * new until either cap is hit.
 */
#include "engine/base/OnceNames.h"

#include <utility>

#include "engine/base/Log.h"

namespace engine {

OnceNames::OnceNames(std::string what, size_t maxNames, size_t maxBytes)
    : m_what(std::move(what)), m_maxNames(maxNames), m_maxBytes(maxBytes) {}

bool OnceNames::first(const std::string& name) {
    if (m_names.count(name)) return false;
    if (m_full) return false;
    if (m_names.size() >= m_maxNames || m_bytes + name.size() > m_maxBytes) {
        // Latches until clear(): with 10 bytes allowed and 8 held, a 3-byte name closes the set,
        // and a later 1-byte name is refused too.
        m_full = true;
        ELOG_WARN("%s: more than %zu different faults; the later ones are not logged", m_what.c_str(), m_names.size());
        return false;
    }
    m_names.insert(name);
    m_bytes += name.size();
    return true;
}

void OnceNames::clear() {
    m_names.clear();
    m_bytes = 0;
    m_full = false;
}

} // namespace engine

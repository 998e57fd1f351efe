/*
 * Keeps file names in named groups beside a count of failed writes; a name is listed even when its
 * write failed.
 */
#include "Manifest.h"

void Manifest::save(const std::string& groupName, const std::string& name, const Canvas& canvas) {
    const bool ok = canvas.save(m_root, name);
    record(groupName, name, ok);
}

void Manifest::record(const std::string& groupName, const std::string& name, bool ok) {
    if (!ok) ++m_failures;
    group(groupName).push_back(name);
}

void Manifest::absorb(const Manifest& other) {
    for (const auto& g : other.m_groups) {
        auto& mine = group(g.first);
        mine.insert(mine.end(), g.second.begin(), g.second.end());
    }
    m_failures += other.m_failures;
}

int Manifest::count() const {
    int n = 0;
    for (const auto& g : m_groups) n += static_cast<int>(g.second.size());
    return n;
}

// Finds the group or adds it at the end, so groups stay in order of first use. Adding a group may
// move the others, so don't hold the returned reference across another call.
std::vector<std::string>& Manifest::group(const std::string& name) {
    for (auto& g : m_groups)
        if (g.first == name) return g.second;
    m_groups.emplace_back(name, std::vector<std::string>{});
    return m_groups.back().second;
}

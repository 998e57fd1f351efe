/*
 * Turns the text of a picture list into a map from resource name to design size and a list of
 * densities. load() finds the file and hands its text to parse(), which keeps the lines that pass
 * its checks; find() then only looks names up. Both load() and parse() clear first, so a second
 * call replaces the earlier contents.
 */
#include "engine/render/PictureIndex.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/storage/DensitySets.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

constexpr int kMaxSide = 16384;

// A whole number in [1, kMaxSide] spelt in decimal digits only; 0 when it is not.
int side(const std::string& word) {
    // Five digits at most keep atoi within int: 99999 converts, then fails the range test.
    if (word.empty() || word.size() > 5 || word.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int v = std::atoi(word.c_str());
    return v >= 1 && v <= kMaxSide ? v : 0;
}

} // namespace

void PictureIndex::load() {
    m_sizes.clear();
    m_sets.clear();
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(kFileName);
    if (path.empty()) return;
    parse(files->getStringFromFile(kFileName), path);
}

void PictureIndex::parse(const std::string& text, const std::string& fileName) {
    m_sizes.clear();
    m_sets.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool faultLogged = false;
    auto fault = [&](const char* what) {
        if (!faultLogged) ELOG_WARN("PictureIndex: %s line %d %s; left out", fileName.c_str(), lineNo, what);
        faultLogged = true;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the carriage return of a CRLF file, which would otherwise end up in the
        // name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "sets") {
            std::string d;
            while (words >> d) {
                char* end = nullptr;
                // strtof stops at the first character it cannot use and also accepts inf and nan,
                // hence the tests of end and isfinite: 1.5x is refused.
                const float v = std::strtof(d.c_str(), &end);
                // Only densities the game draws pictures for.
                if (end && *end == '\0' && std::isfinite(v) && v >= 1.f && (v == 1.f || !DensitySets::folderOf(v).empty()))
                    m_sets.push_back(v);
                else
                    fault("names a density no picture set has");
            }
            continue;
        }
        if (m_sizes.size() >= kMaxPictures) {
            fault("is past the most pictures an index holds");
            break;
        }
        std::string second;
        words >> second;
        std::string name;
        // The name is the rest of the line, so it may hold spaces: "64 32 big star.png" gives "big
        // star.png".
        std::getline(words >> std::ws, name);
        const int w = side(first), h = side(second);
        if (!w || !h) {
            fault("has no size of 1 to 16384 design units");
            continue;
        }
        if (name.empty() || !FileUtils::isSafeResourceName(name)) {
            fault("names no picture the game may read");
            continue;
        }
        // A name listed twice keeps its last size.
        m_sizes[name] = {w, h};
    }
}

// On a miss, width and height are left untouched.
bool PictureIndex::find(const std::string& pictureName, int* width, int* height) const {
    auto it = m_sizes.find(pictureName);
    if (it == m_sizes.end()) return false;
    *width = it->second.first;
    *height = it->second.second;
    return true;
}

} // namespace engine

#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The design sizes of the pictures of a resource tree that ships without its 1x pictures (the
/// browser build sends a phone only the set its screen draws from, and parts of it after the
/// start). The file "pictures.txt" at a resource root holds one line "sets D..." naming the
/// densities the tree holds (1, 1.5, 2, 3), then one line "W H name" a picture: its size in
/// design units and its resource name (the rest of the line). Blank lines and lines starting
/// with '#' are skipped.
///
/// A bad line (a size out of 1..16384, a refused name, no name) is left out and the file's first
/// is logged; a tree of more than kMaxPictures lines keeps the first ones. A tree without the
/// file has an empty index: every picture's 1x file gives its size, as on the desktop.
class PictureIndex {
public:
    static constexpr size_t kMaxPictures = 20000;
    static constexpr const char* kFileName = "pictures.txt";

    /// Reads kFileName from the first resource root that has it (none: the index is empty).
    void load();
    /// Reads the file's text; `fileName` names it in the log.
    void parse(const std::string& text, const std::string& fileName);

    bool empty() const { return m_sizes.empty(); }
    /// The design size of `pictureName`; false when the index does not list it.
    bool find(const std::string& pictureName, int* width, int* height) const;
    /// The densities of the "sets" line (empty when there is none).
    const std::vector<float>& sets() const { return m_sets; }

private:
    std::map<std::string, std::pair<int, int>> m_sizes;
    std::vector<float> m_sets;
};

} // namespace engine

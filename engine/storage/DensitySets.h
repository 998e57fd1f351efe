#pragma once
#include <string>
#include <vector>

namespace engine {

/// The picture sets drawn for screens of different pixel density (tools/assetgen draws them all
/// from the same code). The 1x set is the resource tree itself, under the names the game asks
/// for, at one pixel per design unit; each denser set holds the same picture names under its own
/// folder of the resource root ("density/2x/qev_bubble/hong.png"). The texture cache picks one
/// set for the whole screen and reads every picture from it.
class DensitySets {
public:
    struct Set {
        float density;      ///< pixels per design unit
        const char* folder; ///< under a resource root; "" for the 1x set
    };
    /// Every set the content tool draws, by rising density; the first is the 1x set.
    static const std::vector<Set>& all();
    /// The densities whose folder exists under one of the resource roots, rising; always holds 1.
    static std::vector<float> available();
    /// The set for a screen of `pixelsPerUnit` pixels per design unit: the smallest of `available`
    /// whose density is at least that (a float's rounding below counts as equal), else the
    /// densest; 1 for a value that is not a positive number.
    static float pick(float pixelsPerUnit, const std::vector<float>& available);
    /// The folder of the set of `density` ("" for 1x and for a density no set has).
    static std::string folderOf(float density);
    /// Full path of `pictureName` in the set of `density`, or "" when that set has no such file
    /// (or the name is refused: see FileUtils). Density 1 resolves exactly as FileUtils does.
    static std::string fullPathForPicture(const std::string& pictureName, float density);
};

} // namespace engine

#include "engine/storage/DensitySets.h"

#include <sys/stat.h>

#include <cmath>

#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// 1080 / 720 and 2560 / 1280 are exact in float, but a scale that went through a division by
// a visible size may land a hair above its band's density.
constexpr float kTolerance = 1e-3f;

} // namespace

const std::vector<DensitySets::Set>& DensitySets::all() {
    static const std::vector<Set> sets = {{1.f, ""}, {1.5f, "density/1.5x"}, {2.f, "density/2x"}, {3.f, "density/3x"}};
    return sets;
}

std::vector<float> DensitySets::available() {
    std::vector<float> found{1.f};
    for (const Set& s : all()) {
        if (!s.folder[0]) continue;
        for (const auto& root : FileUtils::getInstance()->getResourceRoots()) {
            if (isDirectory(root + "/" + s.folder)) {
                found.push_back(s.density);
                break;
            }
        }
    }
    return found;
}

float DensitySets::pick(float pixelsPerUnit, const std::vector<float>& available) {
    if (!(pixelsPerUnit > 0.f) || !std::isfinite(pixelsPerUnit) || available.empty()) return 1.f;
    float best = 0.f, densest = 0.f;
    for (float d : available) {
        densest = std::fmax(densest, d);
        if (d + kTolerance >= pixelsPerUnit && (best == 0.f || d < best)) best = d;
    }
    return best > 0.f ? best : densest;
}

std::string DensitySets::folderOf(float density) {
    for (const Set& s : all())
        if (std::fabs(s.density - density) < kTolerance) return s.folder;
    return "";
}

std::string DensitySets::fullPathForPicture(const std::string& pictureName, float density) {
    const std::string folder = folderOf(density);
    FileUtils* files = FileUtils::getInstance();
    if (folder.empty()) return files->fullPathForFilename(pictureName);
    // The refusal of a bad name is logged by the 1x lookup that every picture also makes.
    if (!FileUtils::isSafeResourceName(pictureName)) return "";
    for (const auto& root : files->getResourceRoots()) {
        const std::string path = root + "/" + folder + "/" + pictureName;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return "";
}

} // namespace engine

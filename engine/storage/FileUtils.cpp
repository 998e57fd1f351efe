/*
 * Resolves resource names to paths on disk and reads whole files into memory under a size limit. A
 * lookup first vets the name, then tries m_roots in order; the read methods pass the resulting
 * path, empty on failure, to readWhole(), which yields an empty result for it. The shared instance
 * starts with one root found by defaultRoot(), and setResourceRoots() replaces the list for later
 * lookups. readFileUpTo() skips roots and name checks, as it takes a path on disk.
 */
#include "engine/storage/FileUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

namespace engine {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

/// Reads at most `limit` bytes; TooLarge (out empty) when the file holds more.
template <class Container> FileUtils::ReadResult readUpTo(const std::string& path, size_t limit, Container& out) {
    // Cleared before anything can fail, so a caller reusing a buffer never sees old contents after
    // Missing.
    out.clear();
    if (path.empty()) return FileUtils::ReadResult::Missing;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return FileUtils::ReadResult::Missing;
    char buf[16384];
    size_t n;
    bool tooLarge = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before the append, so `out` never grows past `limit`. A file of exactly `limit`
        // bytes still reads as Ok; one byte more gives TooLarge.
        if (out.size() + n > limit) {
            tooLarge = true;
            break;
        }
        out.insert(out.end(), buf, buf + n);
    }
    // fread() returns 0 both at the end of the file and on an error, so ferror() tells them apart,
    // and it must be asked before fclose().
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    if (!ok || tooLarge) {
        out.clear();
        out.shrink_to_fit();
        return tooLarge ? FileUtils::ReadResult::TooLarge : FileUtils::ReadResult::Failed;
    }
    return FileUtils::ReadResult::Ok;
}

/// A resource read whole, up to MAX_RESOURCE_BYTES (a larger one is refused with one line).
template <class Container> bool readWhole(const std::string& path, Container& out) {
    // Only TooLarge is logged here. After any other failure `out` is simply empty, which is why
    // the callers below can ignore the returned bool.
    const FileUtils::ReadResult result = readUpTo(path, FileUtils::MAX_RESOURCE_BYTES, out);
    if (result == FileUtils::ReadResult::TooLarge)
        ELOG_WARN("FileUtils: %s is larger than %s; read as missing", path.c_str(),
                  FileUtils::sizeText(FileUtils::MAX_RESOURCE_BYTES).c_str());
    return result == FileUtils::ReadResult::Ok;
}

} // namespace

namespace {
/// An installed game keeps its resources in <prefix>/share/quorbel beside <prefix>/bin/quorbel:
/// found from the program's own location, so the installed tree may move. Otherwise the
/// build's resource tree.
std::string defaultRoot() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two parent steps drop the program name and its folder: /opt/q/bin/quorbel gives
        // /opt/q/share/quorbel. The tree counts as installed only if it holds a UI folder.
        const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "quorbel";
        if (std::filesystem::is_directory(installed / "UI", ec)) return installed.lexically_normal().string();
    }
    return QUORBEL_DEFAULT_RESOURCE_ROOT;
}
} // namespace

FileUtils::FileUtils() : m_roots{defaultRoot()} {}

std::string FileUtils::defaultResourceRoot() {
    return defaultRoot();
}

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setResourceRoots(const std::vector<std::string>& roots) {
    m_roots.clear();
    for (const auto& r : roots) {
        if (r.empty()) continue;
        // One trailing slash is cut because lookups add their own. The root "/" becomes "", and ""
        // + "/" + name is still an absolute path.
        m_roots.push_back(r.back() == '/' ? r.substr(0, r.size() - 1) : r);
    }
}

bool FileUtils::isSafeResourceName(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('\0') != std::string::npos) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false; // "C:..." drive paths
    // No ".." component, whichever separator is used.
    size_t start = 0;
    // The bound is <= so that the part after a trailing separator, which is empty, is visited too.
    // "a/../b" is refused at its second part, while "a..b" is one part and passes.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!isSafeResourceName(name)) {
        ELOG_WARN("FileUtils: refused resource name \"%s\" (empty, absolute or with \"..\")", name.c_str());
        return "";
    }
    // The first root holding a regular file of this name wins, so an earlier root overrides a
    // later one.
    for (const auto& root : m_roots) {
        std::string path = root + "/" + name;
        if (isRegularFile(path)) return path;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    readWhole(fullPathForFilename(name), text);
    return text;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<unsigned char> data;
    readWhole(fullPathForFilename(name), data);
    return data;
}

std::string FileUtils::getWritablePath() const {
    return UserDefault::directory();
}

FileUtils::ReadResult FileUtils::readFileUpTo(const std::string& path, size_t limit, std::string& out) {
    return readUpTo(path, limit, out);
}

std::string FileUtils::sizeText(size_t bytes) {
    // A larger unit is used only when it divides evenly, so no size is rounded: 1572864 gives
    // "1536 KiB" and 1500 gives "1500 bytes".
    if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string FileUtils::makeTemporaryDirectory(const std::string& prefix) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
    // mkdtemp() replaces the six X characters in place, so `pattern` holds the real name once it
    // succeeds.
    if (ec || !::mkdtemp(pattern.data())) return std::string();
    return pattern;
}

} // namespace engine

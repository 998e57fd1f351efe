#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// Access to the game's packaged files by resource name ("UI/ui_cfg.json"). Names are resolved
/// against the resource roots in order (by default <prefix>/share/quorbel when the program runs
/// from an installed <prefix>/bin, else the build's resource tree; the --datadir flag
/// or setResourceRoots() override it). A name that is absolute or holds a ".." part is refused
/// with one log line: names from data files never leave the resource roots.
class FileUtils {
public:
    /// Where the resources are read from unless told otherwise (see above).
    static std::string defaultResourceRoot();
    static FileUtils* getInstance();

    void setResourceRoots(const std::vector<std::string>& roots);
    const std::vector<std::string>& getResourceRoots() const { return m_roots; }
    /// Full path of an existing resource, or "" when it is refused or found in no root.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    /// Whole file as text; "" when missing (no log here: the caller names what it wanted).
    std::string getStringFromFile(const std::string& name) const;
    /// Whole file as bytes; empty when missing.
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;
    /// True when `name` may be looked up (relative, no "..", not empty).
    static bool isSafeResourceName(const std::string& name);
    /// The user's writable data directory (the store's directory), with a trailing '/'.
    std::string getWritablePath() const;
    /// Resource files are read up to this size; a larger one reads as missing, with one line.
    static constexpr size_t MAX_RESOURCE_BYTES = size_t(64) << 20;

    enum class ReadResult { Ok, Missing, TooLarge, Failed };
    /// Reads the file at `path` (a path on disk, not a resource name: a file a player hands
    /// the game) whole into `out`, but never more than `limit` bytes: a larger file, or one
    /// without an end (/dev/zero), stops the read at the limit and gives TooLarge with `out`
    /// empty. Missing: it cannot be opened. No log line: the caller names what it wanted.
    static ReadResult readFileUpTo(const std::string& path, size_t limit, std::string& out);
    /// "4 MiB", "64 MiB", "512 KiB": a limit for a player's message.
    static std::string sizeText(size_t bytes);
    /// A new empty directory "<system temporary folder>/<prefix>-XXXXXX" with a name of its
    /// own (no random draw of the game's); "" when none can be made.
    static std::string makeTemporaryDirectory(const std::string& prefix);

private:
    FileUtils();
    std::vector<std::string> m_roots;
};

} // namespace engine

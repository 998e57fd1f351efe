#pragma once
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

/// The key-value settings store: typed bool, int, float and string entries kept in one file
/// (see README.md beside this header for the format). Reads of absent keys (or of a key stored
/// with another type) give the default passed in. Writes stay in memory until flush(), which
/// writes atomically: temporary file, fsync, rename, directory fsync.
class UserDefault {
public:
    static UserDefault* getInstance();
    /// Points the store at `directory` (created if needed) and loads "settings.json" from it.
    /// The default directory is SDL's preference path for the game, unless the environment
    /// variable QUORBEL_SAVEDIR is set. A missing file is an empty store; a corrupt one is moved
    /// aside to "settings.json.corrupt" (one log line) and the store starts empty.
    static void setDirectory(const std::string& directory);
    static std::string directory();
    /// Forgets a directory chosen with setDirectory(): the next use picks the default again.
    static void useDefaultDirectory();
    /// Drops the instance (tests re-open the same directory to simulate a restart).
    static void destroyInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    float getFloatForKey(const char* key, float defaultValue = 0.f) const;
    std::string getStringForKey(const char* key, const std::string& defaultValue = "") const;
    bool hasKey(const char* key) const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setStringForKey(const char* key, const std::string& value);
    void deleteValueForKey(const char* key);

    /// Writes the store to disk now; returns false (and logs) when it could not, keeping the
    /// values in memory and the previous file untouched.
    bool flush();
    /// For tests of the atomic replace: called once the temporary file is written and synced,
    /// just before it replaces the live file; false stops the flush there, as a failed rename
    /// would. An empty hook (the default) lets every flush through.
    static void setBeforeReplaceHook(std::function<bool(const std::string& tmpPath)> hook);
    /// Called after every flush that replaced the live file (the browser build copies the save
    /// folder into the page's lasting storage then). An empty hook (the default) does nothing.
    static void setAfterFlushHook(std::function<void()> hook);
    /// Full path of the store's file ("<directory>/settings.json").
    const std::string& getFilePath() const { return m_path; }

    using Value = std::variant<bool, int, float, std::string>;

    /// The largest store file read (a store is a few KiB); a larger one is moved aside.
    static constexpr size_t MAX_FILE_BYTES = size_t(16) << 20;
    /// Where this process writes the store before it renames it over the file:
    /// "settings.json.tmp.<pid>", so two games on one folder never write the same temporary file.
    std::string temporaryPath() const;

private:
    UserDefault();
    void load();
    /// Temporary files of flushes cut short: this process's own, and those of processes gone.
    void removeStaleTemporaryFiles() const;
    std::string serialize() const;
    std::map<std::string, Value> m_values;
    std::string m_path;
};

} // namespace engine

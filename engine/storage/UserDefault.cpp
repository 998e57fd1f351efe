/*
 * Keeps typed settings in memory under string keys and stores them as one JSON file. The first
 * getInstance() fixes the file path from directory() and loads it; getters and setters then work
 * on m_values alone, and changes reach the disk only through flush(). Changing the directory
 * destroys the instance, so pointers obtained earlier must not be used afterwards. load() moves a
 * file it cannot interpret aside and starts empty, while flush() writes a temporary file and
 * renames it over the live one. The directory and the two flush hooks are held outside the
 * instance and outlive it.
 */
#include "engine/storage/UserDefault.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kFileName = "settings.json";
constexpr const char* kFormat = "quorbel-settings";
// Written by serialize() and also the highest version load() accepts: a file marked 2 is moved
// aside, not read in part.
constexpr int kVersion = 1;

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

// An empty string here means that no directory has been chosen yet; directory() then fills it in.
std::string& directorySlot() {
    static std::string dir;
    return dir;
}

// The result is joined to file names by plain concatenation, so "saves" must become "saves/". An
// empty string stays empty.
std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

/// The directory used when nobody chose one: $QUORBEL_SAVEDIR, else SDL's preference path.
std::string defaultDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("QUORBEL_SAVEDIR"); env && *env) return withTrailingSlash(env);
    if (char* pref = SDL_GetPrefPath("Quorbel", "quorbel")) {
        // SDL allocated the buffer, so it is copied first and then released with SDL_free().
        std::string dir = pref;
        SDL_free(pref);
        return withTrailingSlash(dir);
    }
    ELOG_WARN("UserDefault: no preference directory (%s); saving into ./quorbel-save/", SDL_GetError());
    return "./quorbel-save/";
}

/// write() until everything is out or an error occurs.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal arrived before any byte was written; the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take less than it was given: if 4096 of 10000 bytes go out, the next round
        // starts 4096 further on with 5904 left.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// fsync() needs a descriptor, so the path is opened just for that. `flags` lets the caller open a
// directory, as flush() does.
bool fsyncPath(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

UserDefault::UserDefault() = default;

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefault());
        slot->m_path = directory() + kFileName;
        slot->load();
    }
    return slot.get();
}

void UserDefault::setDirectory(const std::string& dir) {
    // An empty argument is turned into "./" because an empty slot would make directory() choose
    // the default instead.
    directorySlot() = withTrailingSlash(dir.empty() ? std::string("./") : dir);
    // The old instance keeps the path it was created with, so it has to go before the new
    // directory can take effect. The getInstance() that follows loads the new store at once.
    destroyInstance();
    getInstance();
}

std::string UserDefault::directory() {
    auto& dir = directorySlot();
    if (dir.empty()) dir = defaultDirectory();
    return dir;
}

void UserDefault::useDefaultDirectory() {
    destroyInstance();
    directorySlot().clear();
}

void UserDefault::destroyInstance() {
    // Nothing is flushed here, so call flush() first if unsaved changes matter. The next
    // getInstance() builds a new instance and reads the file again.
    instanceSlot().reset();
}

void UserDefault::load() {
    m_values.clear();
    std::error_code ec;
    std::filesystem::create_directories(directory(), ec);
    // A temporary file left by a flush that was cut short is never the live store. Each process
    // writes its own ("settings.json.tmp.<pid>"): one of a game still running on this folder stays.
    removeStaleTemporaryFiles();

    std::string text;
    const FileUtils::ReadResult read = FileUtils::readFileUpTo(m_path, MAX_FILE_BYTES, text);
    if (read == FileUtils::ReadResult::Missing) return; // first run: an empty store

    // The checks below form one chain in which the first failure sets `problem`. Their order
    // matters: `doc` is parsed only after a good read, and each member is tested for presence and
    // type before it is used.
    std::string problem;
    rapidjson::Document doc;
    if (read == FileUtils::ReadResult::Failed) {
        problem = "read error";
    } else if (read == FileUtils::ReadResult::TooLarge) {
        // The iterative parser keeps its state on the heap, so a deeply nested file cannot exhaust
        // the call stack.
        problem = "larger than " + FileUtils::sizeText(MAX_FILE_BYTES);
    } else if (doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size()).HasParseError()) {
        problem = std::string("not JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) + " at byte " +
                  std::to_string(doc.GetErrorOffset()) + ")";
    } else if (!doc.IsObject() || !doc.HasMember("format") || !doc["format"].IsString() ||
               std::strcmp(doc["format"].GetString(), kFormat) != 0) {
        problem = "not a settings file";
    } else if (!doc.HasMember("version") || !doc["version"].IsInt() || doc["version"].GetInt() > kVersion) {
        problem = "unknown version";
    } else if (!doc.HasMember("entries") || !doc["entries"].IsObject()) {
        problem = "no entries";
    }
    if (!problem.empty()) {
        // Keep the unreadable file for inspection rather than overwriting it at the next flush.
        std::string backup = m_path + ".corrupt";
        // Looks for a free name, ".corrupt", then ".corrupt.1" and so on, so that a second bad
        // file does not replace the first one kept.
        for (int i = 1; std::filesystem::exists(backup, ec) && i < 1000; ++i)
            backup = m_path + ".corrupt." + std::to_string(i);
        std::filesystem::rename(m_path, backup, ec);
        ELOG_WARN("UserDefault: %s is unreadable (%s); moved aside to %s, starting with an empty store",
                  m_path.c_str(), problem.c_str(), ec ? "(could not move it)" : backup.c_str());
        return;
    }

    int skipped = 0;
    const rapidjson::Value& entries = doc["entries"]; // const iterators compare unambiguously in C++20
    for (auto it = entries.MemberBegin(); it != entries.MemberEnd(); ++it) {
        const auto& e = it->value;
        std::string key(it->name.GetString(), it->name.GetStringLength());
        // A malformed entry costs only itself: it is counted and the rest still load. As it never
        // enters m_values, the next flush() writes the store without it.
        if (!e.IsObject() || !e.HasMember("type") || !e["type"].IsString() || !e.HasMember("value")) {
            ++skipped;
            continue;
        }
        const auto& v = e["value"];
        // The type tag and the JSON value must agree. An "int" holding 2.5, or a number too large
        // for int, is skipped, while "float" takes any number, since a whole one is valid there
        // too.
        std::string type = e["type"].GetString();
        if (type == "bool" && v.IsBool()) {
            m_values[key] = v.GetBool();
        } else if (type == "int" && v.IsInt()) {
            m_values[key] = v.GetInt();
        } else if (type == "float" && v.IsNumber()) {
            m_values[key] = static_cast<float>(v.GetDouble());
        } else if (type == "string" && v.IsString()) {
            // Built from pointer and length so that a zero byte inside the string does not cut it
            // short.
            m_values[key] = std::string(v.GetString(), v.GetStringLength());
        } else {
            ++skipped;
        }
    }
    if (skipped > 0) ELOG_WARN("UserDefault: %s: skipped %d malformed entries", m_path.c_str(), skipped);
}

namespace {
template <class T> const T* lookup(const std::map<std::string, UserDefault::Value>& values, const char* key) {
    if (!key) return nullptr;
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    // get_if gives null when the entry holds another type, so nothing is converted: a key stored
    // as int and read as float yields the caller's default. The pointer refers into the map, so
    // the getters copy the value at once.
    return std::get_if<T>(&it->second);
}
} // namespace

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    const bool* v = lookup<bool>(m_values, key);
    return v ? *v : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    const int* v = lookup<int>(m_values, key);
    return v ? *v : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) const {
    const float* v = lookup<float>(m_values, key);
    return v ? *v : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    const std::string* v = lookup<std::string>(m_values, key);
    return v ? *v : defaultValue;
}

bool UserDefault::hasKey(const char* key) const {
    // Tests for presence whatever the type, so this can be true while a getter of another type
    // still returns its default.
    return key && m_values.count(key) != 0;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    // Replaces any earlier value, even one of another type. As with the other setters, a null key
    // is ignored.
    if (key) m_values[key] = value;
}
void UserDefault::setIntegerForKey(const char* key, int value) {
    if (key) m_values[key] = value;
}
void UserDefault::setFloatForKey(const char* key, float value) {
    if (key) m_values[key] = value;
}
void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (key) m_values[key] = value;
}
void UserDefault::deleteValueForKey(const char* key) {
    if (key) m_values.erase(key);
}

std::string UserDefault::serialize() const {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("format");
    w.String(kFormat);
    w.Key("version");
    w.Int(kVersion);
    w.Key("entries");
    w.StartObject();
    // The map iterates in key order, so equal contents give identical text whatever order the
    // values were set in.
    for (const auto& [key, value] : m_values) {
        w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        w.StartObject();
        w.Key("type");
        // The tag written in each branch must match a name load() knows, or the entry would be
        // skipped at the next start. A new value type needs a branch in both places.
        if (const bool* b = std::get_if<bool>(&value)) {
            w.String("bool");
            w.Key("value");
            w.Bool(*b);
        } else if (const int* i = std::get_if<int>(&value)) {
            w.String("int");
            w.Key("value");
            w.Int(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            w.String("float");
            w.Key("value");
            // JSON has no NaN or infinity: those are stored as 0 rather than making the file unreadable.
            w.Double(std::isfinite(*f) ? static_cast<double>(*f) : 0.0);
        } else {
            const std::string& s = std::get<std::string>(value);
            w.String("string");
            w.Key("value");
            w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        }
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    return std::string(out.GetString(), out.GetSize()) + "\n";
}

namespace {
// Called by flush() with the finished temporary file before it replaces the live one; returning
// false cancels the replacement. An empty function means no hook.
std::function<bool(const std::string&)>& beforeReplaceHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

std::function<void()>& afterFlushHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void UserDefault::setBeforeReplaceHook(std::function<bool(const std::string& tmpPath)> hook) {
    beforeReplaceHook() = std::move(hook);
}

void UserDefault::setAfterFlushHook(std::function<void()> hook) {
    afterFlushHook() = std::move(hook);
}

// The process id keeps two games sharing a folder from writing into the same temporary file.
std::string UserDefault::temporaryPath() const { return m_path + ".tmp." + std::to_string(::getpid()); }

void UserDefault::removeStaleTemporaryFiles() const {
    std::error_code ec;
    std::filesystem::remove(m_path + ".tmp", ec); // the name of the game's earlier versions
    const std::filesystem::path file(m_path);
    const std::string prefix = file.filename().string() + ".tmp.";
    // Paths are collected first and removed after the loop, so the directory does not change while
    // it is being iterated.
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Only a purely numeric ending counts as a process id, so "settings.json.tmp.old" is left
        // alone. Nine digits at most keep the value within a 32-bit int, and std::stol cannot
        // throw.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        // Signal 0 delivers nothing and only tests whether the process exists. ESRCH means it is
        // gone; another error, such as EPERM for another user's process, means it is alive and its
        // file stays.
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Ours (a flush of this process is never under way while it loads), or a process gone.
        if (pid == ::getpid() || pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH)) stale.push_back(it->path());
    }
    for (const auto& path : stale) std::filesystem::remove(path, ec);
}

bool UserDefault::flush() {
    std::error_code ec;
    // Repeated here because the folder may have been removed since load().
    std::filesystem::create_directories(directory(), ec);
    const std::string text = serialize();
    const std::string tmp = temporaryPath();

    // Write the whole store beside the live file, make it durable, then swap it in: a kill at
    // any moment leaves either the old or the new store, never a torn one.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ELOG_WARN("UserDefault: cannot write %s (%s)", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, text.data(), text.size());
    // The call stands before `&& ok` so that it runs even after a failed write; the same order on
    // the next line makes sure the descriptor is closed.
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ELOG_WARN("UserDefault: writing %s failed (%s)", tmp.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (beforeReplaceHook() && !beforeReplaceHook()(tmp)) {
        ELOG_WARN("UserDefault: replacing %s was stopped; the previous file stays", m_path.c_str());
        ::unlink(tmp.c_str());
        return false;
    }
    // rename() replaces the target in one step only within one file system, which is why the
    // temporary file sits in the same folder.
    if (::rename(tmp.c_str(), m_path.c_str()) != 0) {
        ELOG_WARN("UserDefault: cannot replace %s (%s)", m_path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself is durable only once the directory is synced.
    if (!fsyncPath(directory(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
        ELOG_WARN("UserDefault: cannot sync directory %s (%s)", directory().c_str(), std::strerror(errno));
    // Reached only once the new file is in place. A failed directory sync is merely logged, so the
    // hook still runs and flush() still returns true.
    if (afterFlushHook()) afterFlushHook()();
    return true;
}

} // namespace engine

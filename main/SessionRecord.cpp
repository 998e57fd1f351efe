#include "SessionRecord.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "data/KelvoJsonData.h"
#include "engine/base/Log.h"
#include "engine/platform/CommandLine.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace {

constexpr const char* kMagic = "quorbel-record 1";

/// A whole decimal number in [lo, hi], digits only (as --frames and --seed take them).
bool wholeNumber(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

/// A JSON text as one line: up to a NUL byte (as the readers read it), its line breaks as spaces
/// (valid JSON holds them only between values, so it stays the same JSON). "" when the text is
/// no JSON object.
std::string oneLineObject(const std::string& text) {
    std::string line = text.c_str();
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(line.c_str()); // no recursion: any nesting is read
    if (doc.HasParseError() || !doc.IsObject()) return std::string();
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

/// The store's file as one line of JSON, or "{}" when there is none (or it is unreadable).
std::string storeLine() {
    std::string text;
    if (engine::FileUtils::readFileUpTo(engine::UserDefault::getInstance()->getFilePath(),
                                        engine::UserDefault::MAX_FILE_BYTES, text) != engine::FileUtils::ReadResult::Ok)
        return "{}";
    const std::string line = oneLineObject(text);
    return line.empty() ? "{}" : line;
}

/// A level file's text on one line; "" when it is no level (the game then started elsewhere).
std::string levelLine(const std::string& path) {
    std::string text;
    if (!KelvoJsonData::readLevelText(path, text)) return std::string();
    return oneLineObject(text);
}

/// --edit's value names a level number (0: a new level), not a file: digits only (as the game
/// reads it; checkGameFlags refuses a number beyond a level number's).
bool editsANumber(const std::string& value) {
    return !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
}

bool fail(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "quorbel: --replay %s: %s\n", path.c_str(), why.c_str());
    return false;
}

/// The replay's own temporary folder (its store without --savedir, the level files it brings),
/// made once per process and removed when it ends.
std::string& replayFolder() {
    static std::string folder;
    return folder;
}

const std::string& makeReplayFolder() {
    std::string& folder = replayFolder();
    if (!folder.empty()) return folder;
    folder = engine::FileUtils::makeTemporaryDirectory("quorbel-replay");
    static bool removedAtExit = false;
    if (!folder.empty() && !removedAtExit) removedAtExit = std::atexit(SessionRecord::removeReplayFolder) == 0;
    return folder;
}

/// Writes a level text the recording brings into the replay's folder; "" when it cannot.
std::string writeLevel(const std::string& name, const std::string& text) {
    const std::string& folder = makeReplayFolder();
    if (folder.empty()) return std::string();
    const std::string path = (std::filesystem::path(folder) / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    return out ? path : std::string();
}

} // namespace

void SessionRecord::removeReplayFolder() {
    if (replayFolder().empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(replayFolder(), ignored);
    replayFolder().clear();
}

std::string SessionRecord::header(const engine::CommandLine& cl) {
    const engine::RunOptions& o = cl.options();
    std::string h = std::string("# ") + kMagic + "\n";
    h += "# version " + engine::CommandLine::versionText() + "\n";
    h += "# seed " + std::to_string(o.seed) + "\n";
    // Where the session starts, in the order the game picks it.
    std::string level = cl.has("level") ? cl.value("level") : std::string("-");
    if (cl.has("play-file")) {
        const std::string text = levelLine(cl.value("play-file"));
        if (!text.empty()) h += "# level-file " + text + "\n";
        else h += "# level -\n"; // no level: the game starts at the start screen
    } else if (cl.has("edit")) {
        const std::string value = cl.value("edit");
        std::string text;
        if (editsANumber(value)) h += "# edit " + value + "\n";
        else if (!(text = levelLine(value)).empty()) h += "# edit-file " + text + "\n";
        else h += "# edit 0\n"; // no such file: the editor opens on a new level
    } else {
        h += "# level " + level + "\n";
    }
    h += "# store " + storeLine() + "\n";
    return h;
}

bool SessionRecord::prepareReplay(engine::CommandLine& cl) {
    engine::RunOptions& o = cl.options();
    const std::string path = o.replayPath;
    std::string text;
    switch (engine::FileUtils::readFileUpTo(path, MAX_FILE_BYTES, text)) {
    case engine::FileUtils::ReadResult::Ok: break;
    case engine::FileUtils::ReadResult::TooLarge:
        return fail(path, "larger than " + engine::FileUtils::sizeText(MAX_FILE_BYTES) + ": no recording of the game");
    case engine::FileUtils::ReadResult::Missing:
    case engine::FileUtils::ReadResult::Failed: return fail(path, "cannot read the file");
    }
    std::string version, store, level, levelFile, edit, editFile;
    long long seed = -1, endFrames = -1;
    int width = 0, height = 0;
    bool magic = false;
    size_t lineNo = 0;
    for (size_t start = 0; start < text.size();) {
        size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        std::string line = text.substr(start, stop - start);
        start = stop + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("# ", 0) != 0) continue; // events, blank lines
        const std::string body = line.substr(2);
        const size_t space = body.find(' ');
        const std::string key = body.substr(0, space);
        const std::string value = space == std::string::npos ? "" : body.substr(space + 1);
        const std::string at = "line " + std::to_string(lineNo) + ": ";
        long long n = 0;
        if (body == kMagic) {
            magic = true;
        } else if (key == "version") {
            version = value;
        } else if (key == "seed") {
            if (!wholeNumber(value, 0, std::numeric_limits<uint32_t>::max(), seed))
                return fail(path, at + "the seed is not a number from 0 to 4294967295");
        } else if (key == "size") {
            if (!engine::CommandLine::parseSize(value, width, height)) return fail(path, at + "the size is not WxH");
        } else if (key == "level") {
            if (value != "-" && !wholeNumber(value, 1, std::numeric_limits<int>::max(), n))
                return fail(path, at + "the level is not \"-\" or a level number from 1 to 2147483647");
            level = value;
        } else if (key == "level-file" || key == "edit-file") {
            // As a level file is read: up to a NUL byte, a JSON object, at most a level file's size.
            const std::string object = oneLineObject(value);
            if (object.empty()) return fail(path, at + "the level's text is not a JSON object");
            if (object.size() > KelvoJsonData::MAX_FILE_BYTES)
                return fail(path, at + "the level's text is larger than a level file");
            (key == "level-file" ? levelFile : editFile) = object;
        } else if (key == "edit") {
            if (!wholeNumber(value, 0, std::numeric_limits<int>::max(), n))
                return fail(path, at + "the level edited is not a level number from 0 to 2147483647");
            edit = value;
        } else if (key == "store") {
            store = oneLineObject(value); // as the store is read: up to a NUL byte
            if (store.empty()) return fail(path, at + "the store line is not a JSON object");
        } else if (key == "end") {
            if (!wholeNumber(value, 0, std::numeric_limits<int64_t>::max(), endFrames))
                return fail(path, at + "the end is not a whole number of frames");
        } else {
            // An older recording's "# flag NAME VALUE" among them: a replay takes no flag nor
            // file name from the sender.
            return fail(path, at + "\"# " + key + "\" is no line of a recording (it carries the seed, the level, " +
                                  "the size and the store, nothing else)");
        }
    }
    if (!magic || seed < 0 || width <= 0 || store.empty())
        return fail(path, "not a recording (it wants the header lines quorbel-record, seed, size and store)");
    if (version != engine::CommandLine::versionText())
        ELOG_WARN("quorbel: %s was recorded with %s; this is %s, so it may play differently", path.c_str(),
                  version.c_str(), engine::CommandLine::versionText().c_str());

    // What the command line gives wins; the recording fills in the rest.
    if (!o.seedGiven) o.seed = static_cast<uint32_t>(seed), o.seedGiven = true;
    if (o.width <= 0) o.width = width, o.height = height;
    if (o.frames < 0 && endFrames >= 0) o.frames = endFrames;
    const bool startGiven = cl.has("level") || cl.has("play-file") || cl.has("edit");
    if (!startGiven) {
        if (!levelFile.empty()) {
            const std::string file = writeLevel("level.json", levelFile);
            if (file.empty()) return fail(path, "cannot write its level into a temporary folder");
            cl.setValue("play-file", file);
        } else if (!editFile.empty()) {
            const std::string file = writeLevel("edited-level.json", editFile);
            if (file.empty()) return fail(path, "cannot write its level into a temporary folder");
            cl.setValue("edit", file);
        } else if (!edit.empty()) {
            cl.setValue("edit", edit);
        } else if (!level.empty() && level != "-") {
            cl.setValue("level", level);
        }
    }

    // The store of the start: the recording's, never the player's own (unless asked for by --savedir).
    std::error_code ec;
    if (o.saveDir.empty()) {
        const std::string& folder = makeReplayFolder();
        if (folder.empty()) return fail(path, "cannot make a temporary folder for its store");
        o.saveDir = (std::filesystem::path(folder) / "store").string();
        ELOG_INFO("quorbel: replaying %s with its store in %s", path.c_str(), o.saveDir.c_str());
    }
    std::filesystem::create_directories(o.saveDir, ec);
    const std::filesystem::path file = std::filesystem::path(o.saveDir) / "settings.json";
    std::filesystem::remove(file, ec);
    if (store != "{}") {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << store;
        if (!out) return fail(path, "cannot write its store into " + o.saveDir);
    }
    return true;
}

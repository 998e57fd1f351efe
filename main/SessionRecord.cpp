#include "SessionRecord.h"

#include <rapidjson/document.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/CommandLine.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace {

constexpr const char* kMagic = "quorbel-record 1";
/// The bot's and the report's flags make no sense in a replay of a player's session.
const char* const kNotReplayed[] = {"autoplay", "levels", "revive", "seeds", "jobs"};

bool replayed(const std::string& flag) {
    for (const char* f : kNotReplayed)
        if (flag == f) return false;
    return true;
}

/// The store's file as one line of JSON, or "{}" when there is none (or it is unreadable).
std::string storeLine() {
    std::ifstream in(engine::UserDefault::getInstance()->getFilePath(), std::ios::binary);
    if (!in) return "{}";
    std::stringstream text;
    text << in.rdbuf();
    std::string line = text.str().c_str(); // up to a NUL byte, as the parser reads it
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(line.c_str()); // no recursion: any nesting is read
    if (doc.HasParseError() || !doc.IsObject()) return "{}";
    // Valid JSON holds line breaks only between its values (never inside a string): as spaces
    // it stays the same JSON, on one line, without walking a document of any depth.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

bool fail(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "quorbel: --replay %s: %s\n", path.c_str(), why.c_str());
    return false;
}

} // namespace

std::string SessionRecord::header(const engine::CommandLine& cl) {
    const engine::RunOptions& o = cl.options();
    std::string h = std::string("# ") + kMagic + "\n";
    h += "# version " + engine::CommandLine::versionText() + "\n";
    h += "# seed " + std::to_string(o.seed) + "\n";
    h += "# level " + (cl.has("level") ? cl.value("level") : std::string("-")) + "\n";
    for (const auto& [name, value] : cl.gameValues())
        if (name != "level" && replayed(name)) h += "# flag " + name + (value.empty() ? "" : " " + value) + "\n";
    h += "# store " + storeLine() + "\n";
    return h;
}

bool SessionRecord::prepareReplay(engine::CommandLine& cl) {
    engine::RunOptions& o = cl.options();
    const std::string path = o.replayPath;
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(path, "cannot read the file");
    std::string line, version, store;
    bool magic = false, seed = false, size = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("# ", 0) != 0) continue; // events, blank lines
        const std::string body = line.substr(2);
        const size_t space = body.find(' ');
        const std::string key = body.substr(0, space);
        const std::string value = space == std::string::npos ? "" : body.substr(space + 1);
        if (body == kMagic) {
            magic = true;
        } else if (key == "version") {
            version = value;
        } else if (key == "seed") {
            char* end = nullptr;
            const unsigned long long s = std::strtoull(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || s > 0xffffffffull) return fail(path, "the seed is not a number");
            if (!o.seedGiven) o.seed = static_cast<uint32_t>(s), o.seedGiven = true;
            seed = true;
        } else if (key == "size") {
            int w = 0, h = 0;
            if (!engine::CommandLine::parseSize(value, w, h)) return fail(path, "the size is not WxH");
            if (o.width <= 0) o.width = w, o.height = h;
            size = true;
        } else if (key == "level") {
            if (value != "-" && !cl.has("level")) cl.setValue("level", value);
        } else if (key == "flag") {
            const size_t sp = value.find(' ');
            const std::string name = value.substr(0, sp);
            if (!name.empty() && replayed(name) && !cl.has(name))
                cl.setValue(name, sp == std::string::npos ? "" : value.substr(sp + 1));
        } else if (key == "store") {
            store = value;
        } else if (key == "end") {
            char* end = nullptr;
            const long long n = std::strtoll(value.c_str(), &end, 10);
            if (!value.empty() && *end == '\0' && n >= 0 && o.frames < 0) o.frames = n;
        }
    }
    if (!magic || !seed || !size || store.empty())
        return fail(path, "not a recording (it wants the header lines quorbel-record, seed, size and store)");
    if (version != engine::CommandLine::versionText())
        ELOG_WARN("quorbel: %s was recorded with %s; this is %s, so it may play differently", path.c_str(),
                  version.c_str(), engine::CommandLine::versionText().c_str());

    // The store of the start: the recording's, never the player's own (unless asked for by --savedir).
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(store.c_str()); // no recursion: any nesting is read
    if (doc.HasParseError() || !doc.IsObject()) return fail(path, "the store line is not a JSON object");
    std::error_code ec;
    if (o.saveDir.empty()) {
        o.saveDir = engine::FileUtils::makeTemporaryDirectory("quorbel-replay");
        if (o.saveDir.empty()) return fail(path, "cannot make a temporary folder for its store");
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

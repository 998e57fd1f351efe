// Recordings for --replay: SessionRecord's header read from the input as a file, with its store
// and its level written out. What it accepts must be in range and must name no file but its own;
// and a header written for the start it set up must read back as the same start.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "../../main/SessionRecord.h"
#include "FuzzTarget.h"
#include "engine/platform/CommandLine.h"
#include "engine/storage/UserDefault.h"

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "recording: %s\n", what);
    std::abort();
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Start {
    uint32_t seed = 0;
    int width = 0, height = 0;
    int64_t frames = -1;
    std::string level, edit, levelText, store;
};

/// Replays `path` into a fresh command line with its store in `store`; false when refused.
bool replay(const std::string& path, const std::string& storeDir, engine::CommandLine& cl, Start& start) {
    cl.options().replayPath = path;
    cl.options().saveDir = storeDir;
    bool ok = false;
    {
        quorbel_fuzz::QuietStderr quiet;
        ok = SessionRecord::prepareReplay(cl);
    }
    if (!ok) return false;
    const engine::RunOptions& o = cl.options();
    start.seed = o.seed;
    start.width = o.width;
    start.height = o.height;
    start.frames = o.frames;
    for (const auto& [name, value] : cl.gameValues())
        if (name != "level" && name != "play-file" && name != "edit") finding("a game flag other than the start came in");
    if (cl.has("level")) {
        start.level = cl.value("level");
        const long long n = cl.intValue("level", 0);
        if (n < 1 || n > std::numeric_limits<int>::max()) finding("a level number out of range came in");
    }
    if (cl.has("play-file") || (cl.has("edit") && cl.value("edit").find_first_not_of("0123456789") != std::string::npos)) {
        const std::string file = cl.has("play-file") ? cl.value("play-file") : cl.value("edit");
        // Only a file of the replay's own, written from the recording's text.
        if (file.find("quorbel-replay-") == std::string::npos) finding("a file of the sender's came in");
        start.levelText = readAll(file);
    } else if (cl.has("edit")) {
        start.edit = cl.value("edit");
    }
    if (o.frames < -1) finding("a negative frame count came in");
    if (o.width < 1 || o.width > 16384 || o.height < 1 || o.height > 16384) finding("a size out of range came in");
    start.store = readAll(storeDir + "/settings.json");
    return true;
}

} // namespace

QUORBEL_FUZZ_TARGET(recording) {
    quorbel_fuzz::setUpOnce();
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        auto d = std::filesystem::temp_directory_path(ec) / ("quorbel-fuzz-recording-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d, ec);
        return d;
    }();
    std::error_code ec;
    std::filesystem::remove_all(dir / "first", ec);
    std::filesystem::remove_all(dir / "second", ec);
    std::ofstream(dir / "input.txt", std::ios::binary | std::ios::trunc) << quorbel_fuzz::text(data, size);
    engine::CommandLine first;
    Start a;
    if (!replay((dir / "input.txt").string(), (dir / "first").string(), first, a)) return 0;

    // Recorded again from the start it set up (the store as it wrote it), it starts the same.
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setDirectory((dir / "first").string());
    engine::CommandLine again;
    again.options().seed = a.seed;
    for (const auto& [name, value] : first.gameValues()) again.setValue(name, value);
    const std::string header = SessionRecord::header(again) + "# size " + std::to_string(a.width) + "x" +
                               std::to_string(a.height) + "\n";
    engine::UserDefault::destroyInstance();
    std::ofstream(dir / "again.txt", std::ios::binary | std::ios::trunc) << header;
    engine::CommandLine second;
    Start b;
    if (!replay((dir / "again.txt").string(), (dir / "second").string(), second, b))
        finding("the header written for an accepted start is refused");
    if (a.seed != b.seed || a.width != b.width || a.height != b.height || a.level != b.level || a.edit != b.edit ||
        a.levelText != b.levelText)
        finding("the header written for an accepted start starts elsewhere");
    return 0;
}

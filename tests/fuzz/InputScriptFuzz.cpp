// Input scripts of the headless runner, and recordings (--record, --replay): the same events
// after a header that sets up the start.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../../main/SessionRecord.h"
#include "FuzzTarget.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/InputScript.h"


QUORBEL_FUZZ_TARGET(input_script) {
    quorbel_fuzz::setUpOnce();
    const std::string text = quorbel_fuzz::text(data, size);

    // The process id keeps fuzz processes running side by side out of each other's files.
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        auto d = std::filesystem::temp_directory_path(ec) / ("quorbel-fuzz-replay-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d, ec);
        return d;
    }();
    // The unnamed stream closes at the end of this statement, so the whole text is in the file
    // before prepareReplay() is given its path.
    std::ofstream(dir / "input.txt", std::ios::binary | std::ios::trunc) << text;
    engine::CommandLine commandLine;
    commandLine.options().replayPath = (dir / "input.txt").string();
    commandLine.options().saveDir = (dir / "store").string();
    {
        quorbel_fuzz::QuietStderr quiet;
        if (SessionRecord::prepareReplay(commandLine)) (void)commandLine.intValue("level", 0);
    }

    engine::InputScript script;
    script.parse(text, "fuzz.script");
    int64_t events = 0;
    // The last frame depends on the input, so the cap bounds the loop: a script ending at frame 3
    // is asked for frames 0 to 3, one ending at 5000000 stops after 99999.
    for (int64_t frame = 0; frame <= script.lastFrame() && frame < 100000; ++frame)
        script.forEachAt(frame, [&events](const engine::InputScript::Event&) { ++events; });
    return events < 0;
}

// A level file played as a player plays it: the real play scene (its Box2D world, the board, the
// HUD and the launcher) built from the file and run for 40 frames, within a budget of time and
// memory. A file that takes longer or grows the process more is a finding, as a crash is: a
// level that lists one cell a thousand times once took 42 s for 10 frames.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "FuzzTarget.h"
#include "app/CirSetOutScene.h"
#include "app/SoleScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/events/NotificationCenter.h"
#include "progress/CustomLevels.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"

namespace {

constexpr int FRAMES = 40;
// Generous for a sanitizer build on a busy machine: a shipped level takes a small part of it.
constexpr double SECONDS_BUDGET = 4.0;
constexpr long MEGABYTES_BUDGET = 384;

long residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

} // namespace

QUORBEL_FUZZ_TARGET(level_play) {
    quorbel_fuzz::setUpOnce();
    static const std::filesystem::path file = [] {
        std::error_code ec;
        auto dir = std::filesystem::temp_directory_path(ec) / ("quorbel-fuzz-play-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir, ec);
        engine::AudioEngine::getInstance()->useSilentBackend();
        GlobalData::sharedGlobalData();
        SoleScene::loadSharedContent();
        return dir / "level.json";
    }();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << quorbel_fuzz::text(data, size);

    engine::Director::reset();
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(720.f, 1280.f);
    director->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::FixedWidth);
    engine::Random::seed(1);
    UserData::sharedUserData()->setIsYingdaoEnd(true);
    const long before = residentMegabytes();
    const auto start = std::chrono::steady_clock::now();
    CustomLevels::sharedCustomLevels()->beginPlay(file.string(), 0, CustomLevels::Return::Map);
    director->runWithScene(CirSetOutScene::scene());
    for (int i = 0; i < FRAMES; ++i) director->mainLoop(1.f / 60.f);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long grown = residentMegabytes() - before;
    engine::Director::reset();
    engine::NotificationCenter::getInstance()->clear();
    CustomLevels::sharedCustomLevels()->endPlay();
    if (seconds > SECONDS_BUDGET || grown > MEGABYTES_BUDGET) {
        std::fprintf(stderr, "level_play: %d frames took %.1f s and %ld MiB more (budget %.0f s, %ld MiB)\n", FRAMES,
                     seconds, grown, SECONDS_BUDGET, MEGABYTES_BUDGET);
        std::abort();
    }
    return 0;
}

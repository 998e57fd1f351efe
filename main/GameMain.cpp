#include "GameMain.h"

#include "app/AppDelegate.h"
#include "board/LevelLauncher.h"
#include "engine/base/Log.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/HeadlessLoop.h"

namespace {

/// The start-up handler, then (with --level N) straight into that level, the way a level
/// button does it.
class GameApplication : public AppDelegate {
public:
    explicit GameApplication(int directLevel) : m_directLevel(directLevel) {}
    bool applicationDidFinishLaunching() override {
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        if (m_directLevel > 0) openLevelDirectly(m_directLevel);
        return true;
    }

private:
    int m_directLevel;
};

} // namespace

void registerGameFlags(engine::CommandLine& commandLine) {
    commandLine.addFlag("level", "N", "open level N directly (window and headless)");
}

std::unique_ptr<engine::Application> createGameApplication(const engine::CommandLine& commandLine) {
    long long level = commandLine.has("level") ? commandLine.intValue("level", 0) : 0;
    if (commandLine.has("level") && level < 1) {
        ELOG_WARN("quorbel: --level wants a level number of 1 or more; starting at the start screen");
        level = 0;
    }
    return std::make_unique<GameApplication>(static_cast<int>(level));
}

bool configureGameHeadless(engine::HeadlessLoop& loop, const engine::CommandLine& commandLine) {
    (void)loop;
    (void)commandLine;
    return true;
}

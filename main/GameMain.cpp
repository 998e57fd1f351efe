#include "GameMain.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>

#include "app/AppDelegate.h"
#include "kit/BGMControl.h"
#include "app/SoleScene.h"
#include "app/LevelLauncher.h"
#include "data/KelvoJsonData.h"
#include "data/LevelCode.h"
#include "data/LevelWriter.h"
#include "engine/base/Log.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "bot/AutoPlayer.h"
#include "bot/BalanceRunner.h"
#include "bot/RaceRunner.h"
#include "play/RaceChoice.h"
#include "play/RaceRival.h"
#include "progress/PlayResume.h"
#include "progress/UserData.h"
#include "editor/LevelEditorScene.h"

namespace {

/// A value of digits only: true with its number when it fits a level number (0 to the largest
/// int), false for a number beyond (n = -1) or for any other text (n = 0: a file name).
bool editNumber(const std::string& value, long long& n) {
    n = 0;
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) return false;
    const size_t digits = value.size() - std::min(value.find_first_not_of('0'), value.size());
    if (digits > 10 || std::stoll(value) > std::numeric_limits<int>::max()) {
        n = -1;
        return false;
    }
    n = std::stoll(value);
    return true;
}

/// The start-up handler, then (with --level N) straight into that level, the way a level
/// button does it.
class GameApplication : public AppDelegate {
public:
    explicit GameApplication(int directLevel, std::string playFile = std::string(), std::string edit = std::string())
        : m_directLevel(directLevel), m_playFile(std::move(playFile)), m_edit(std::move(edit)) {}
    bool applicationDidFinishLaunching() override {
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        if (!m_edit.empty()) {
            openEditor();
            return true;
        }
        if (!m_playFile.empty()) {
            if (!openLevelFile(m_playFile, 0, CustomLevels::Return::Map))
                ELOG_WARN("quorbel: --play-file %s is not a level file; starting at the start screen", m_playFile.c_str());
            return true;
        }
        if (m_directLevel <= 0) return resumeCutOffLevel();
        // A level without its file would be an empty board with no way to finish it.
        const std::string file = "LeveMesag/Level_" + std::to_string(m_directLevel) + ".json";
        if (!engine::FileUtils::getInstance()->isFileExist(file)) {
            ELOG_WARN("quorbel: --level %d: there is no %s; starting at the start screen", m_directLevel, file.c_str());
            return true;
        }
        openLevelDirectly(m_directLevel);
        return true;
    }

private:
    /// A game cut off in a level (a reloaded page) opens the level map at that level.
    static bool resumeCutOffLevel() {
        const int level = PlayResume::takeLevel();
        if (level <= 0) return true;
        if (!engine::FileUtils::getInstance()->isFileExist("LeveMesag/Level_" + std::to_string(level) + ".json"))
            return true;
        UserData::sharedUserData()->currentLevel = level;
        engine::Director::getInstance()->replaceScene(SoleScene::scene(1));
        ELOG_INFO("quorbel: the last game ended in level %d: the level map opens at it", level);
        return true;
    }

    /// --edit 0: a new level; --edit N: a copy of level N; --edit FILE: that file.
    void openEditor() {
        long long n = 0;
        const bool number = editNumber(m_edit, n);
        bool opened = true;
        if (number && n == 0)
            LevelEditorScene::startNew();
        else if (number)
            opened = LevelEditorScene::startFromShippedLevel(static_cast<int>(n));
        else
            opened = LevelEditorScene::startFromFile(m_edit);
        if (!opened) {
            ELOG_WARN("quorbel: --edit %s: no such level; editing a new one", m_edit.c_str());
            LevelEditorScene::startNew();
        }
        SoleScene::loadSharedContent();
        BGMControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
        engine::Director* director = engine::Director::getInstance();
        engine::Scene* scene = LevelEditorScene::scene();
        if (director->getRunningScene()) director->replaceScene(scene);
        else director->runWithScene(scene);
    }

    int m_directLevel;
    std::string m_playFile;
    std::string m_edit;
};

/// --play-file as an absolute path (the game never changes its directory, but a path in the
/// record of the play must not depend on it).
std::string playFileFlag(const engine::CommandLine& commandLine) {
    if (!commandLine.has("play-file")) return std::string();
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(commandLine.value("play-file"), ec);
    return ec ? commandLine.value("play-file") : path.string();
}

/// The folder of the level a --play-code run plays from, removed when the run ends.
std::string& codeFolder() {
    static std::string folder;
    return folder;
}

void removeCodeFolder() {
    if (codeFolder().empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(codeFolder(), ignored);
    codeFolder().clear();
}

/// --print-code N|FILE: the level's code on standard output.
int printCode(const std::string& value) {
    long long n = 0;
    std::string path = value;
    if (editNumber(value, n)) {
        const std::string name = "LeveMesag/Level_" + std::to_string(n) + ".json";
        path = engine::FileUtils::getInstance()->fullPathForFilename(name);
        if (path.empty()) {
            std::fprintf(stderr, "quorbel: --print-code %s: there is no %s\n", value.c_str(), name.c_str());
            return 2;
        }
    }
    LevelContent level;
    if (!KelvoJsonData::readLevelFile(path, level)) {
        std::fprintf(stderr, "quorbel: --print-code %s is not a level file\n", value.c_str());
        return 2;
    }
    std::string code, error;
    if (!LevelCode::make(level, code, error)) {
        std::fprintf(stderr, "quorbel: --print-code %s: %s\n", value.c_str(), error.c_str());
        return 2;
    }
    std::printf("%s\n", code.c_str());
    return 0;
}

/// --play-code CODE: the code's level written to a file of the run's own, played as --play-file.
bool prepareCodeLevel(engine::CommandLine& commandLine) {
    LevelCode::Contents contents;
    std::string error;
    if (!LevelCode::read(commandLine.value("play-code"), contents, error)) {
        std::fprintf(stderr, "quorbel: --play-code: %s\n", error.c_str());
        return false;
    }
    if (codeFolder().empty()) {
        codeFolder() = engine::FileUtils::makeTemporaryDirectory("quorbel-code");
        if (!codeFolder().empty()) std::atexit(removeCodeFolder);
    }
    const std::string path = (std::filesystem::path(codeFolder()) / "level.json").string();
    if (codeFolder().empty() || !LevelWriter::writeFile(contents.level, path)) {
        std::fprintf(stderr, "quorbel: --play-code: cannot write its level into a temporary folder\n");
        return false;
    }
    commandLine.setValue("play-file", path);
    if (contents.challenge) {
        CustomLevels::Challenge challenge;
        challenge.active = true;
        challenge.score = contents.score;
        challenge.seed = contents.seed;
        challenge.order = contents.order;
        CustomLevels::sharedCustomLevels()->setFileChallenge(path, challenge);
    }
    return true;
}

} // namespace

bool checkGameFlags(const engine::CommandLine& commandLine, std::string& error) {
    const std::string most = std::to_string(std::numeric_limits<int>::max());
    if (commandLine.has("level")) {
        const std::string value = commandLine.value("level");
        long long n = 0;
        if (!editNumber(value, n) || n < 1) {
            error = "--level wants a level number from 1 to " + most + ", not \"" + value + "\"";
            return false;
        }
    }
    if (commandLine.has("edit")) {
        const std::string value = commandLine.value("edit");
        long long n = 0;
        if (value.empty() || (!editNumber(value, n) && n < 0)) {
            error = "--edit wants 0 (a new level), a level number up to " + most + " or a level file, not \"" + value + "\"";
            return false;
        }
    }
    if (commandLine.has("print-code")) {
        const std::string value = commandLine.value("print-code");
        long long n = 0;
        const bool number = editNumber(value, n);
        if (value.empty() || (number && n < 1) || (!number && n < 0)) {
            error = "--print-code wants a level number from 1 to " + most + " or a level file, not \"" + value + "\"";
            return false;
        }
    }
    if (commandLine.has("race")) {
        RaceChoice::Rival rival = RaceChoice::Rival::None;
        if (!RaceChoice::parseRival(commandLine.value("race"), rival)) {
            error = "--race wants expert or casual, not \"" + commandLine.value("race") + "\"";
            return false;
        }
        if (commandLine.has("autoplay") || commandLine.has("seeds")) {
            error = "--race is the player's side of a race; the bot's side is --autoplay --race-seed S";
            return false;
        }
        // A recording holds no race (its bubbles come from the race's own stream, and its bot
        // from a child): it would replay other bubbles.
        if (!commandLine.options().recordPath.empty() || !commandLine.options().replayPath.empty()) {
            error = "--race cannot be recorded or replayed: give --record or --replay without it";
            return false;
        }
    }
    if (commandLine.has("race-seed")) {
        const std::string value = commandLine.value("race-seed");
        long long n = 0;
        const bool digits = !value.empty() && value.size() <= 10 && value.find_first_not_of("0123456789") == std::string::npos;
        if (digits) n = std::stoll(value);
        if (!digits || n < 1 || n > 4294967295LL) {
            error = "--race-seed wants a number from 1 to 4294967295, not \"" + value + "\"";
            return false;
        }
        if ((!commandLine.has("race") && !commandLine.has("autoplay")) || commandLine.has("seeds")) {
            error = "--race-seed goes with --race (the player's side) or --autoplay (the bot's side)";
            return false;
        }
    }
    if (commandLine.has("play-code") && commandLine.has("play-file")) {
        error = "--play-code and --play-file each name the level to play: give one of them";
        return false;
    }
    return true;
}

bool runGameCommand(engine::CommandLine& commandLine, int& exitCode) {
    if (commandLine.has("print-code")) {
        exitCode = printCode(commandLine.value("print-code"));
        return true;
    }
    if (commandLine.has("play-code") && !prepareCodeLevel(commandLine)) {
#ifdef __EMSCRIPTEN__
        // A page whose link holds a broken code still opens: at the start screen, the line said why.
        return false;
#else
        exitCode = 2;
        return true;
#endif
    }
    return false;
}

void registerGameFlags(engine::CommandLine& commandLine) {
    commandLine.addFlag("level", "N", "open level N directly (window and headless); with --autoplay, play only N");
    commandLine.addFlag("edit", "N|FILE", "open the level editor on a copy of level N, on FILE, or (0) on a new level");
    commandLine.addFlag("play-file", "FILE", "play the level file FILE (window and headless); with --autoplay, the bot plays it");
    commandLine.addFlag("play-code", "CODE", "play the level of a level code (or its link), as --play-file plays a file");
    commandLine.addFlag("print-code", "N|FILE", "print the level code of level N or of the level file FILE, and exit");
    commandLine.addFlag("race", "expert|casual", "race that bot on every level played: it plays the same level on the same seed beside you");
    commandLine.addFlag("race-seed", "S", "with --race: the race's seed (default: a new one each attempt); with --autoplay: play the bot's side of a race on seed S");
    AutoPlayer::registerFlags(commandLine);
    BalanceRunner::registerFlags(commandLine);
}

/// The race flags (checked by checkGameFlags), and how a race's bot is started: a child of this
/// program.
void applyRaceFlags(const engine::CommandLine& commandLine) {
    RaceRival::setMaker(RaceRunner::maker(BalanceRunner::programPath(), commandLine.options().dataDir));
    // checkGameFlags has refused a seed that is not 1..4294967295; anything else reads as none.
    uint32_t seed = 0;
    if (commandLine.has("race-seed")) {
        const std::string value = commandLine.value("race-seed");
        if (!value.empty() && value.size() <= 10 && value.find_first_not_of("0123456789") == std::string::npos &&
            std::stoull(value) <= 4294967295ULL)
            seed = static_cast<uint32_t>(std::stoull(value));
    }
    RaceChoice::Rival rival = RaceChoice::Rival::None;
    if (commandLine.has("race") && RaceChoice::parseRival(commandLine.value("race"), rival))
        RaceChoice::choose(rival, seed);
    else if (commandLine.has("autoplay") && seed != 0)
        RaceChoice::playBotSide(seed);
}

std::unique_ptr<engine::Application> createGameApplication(const engine::CommandLine& commandLine) {
    applyRaceFlags(commandLine);
    // The bot enters its levels itself, the way the level map does.
    if (commandLine.has("autoplay")) return std::make_unique<GameApplication>(0);
    if (commandLine.has("play-file")) return std::make_unique<GameApplication>(0, playFileFlag(commandLine));
    if (commandLine.has("edit")) return std::make_unique<GameApplication>(0, std::string(), commandLine.value("edit"));
#ifdef __EMSCRIPTEN__
    // A page can be reloaded or closed mid-level: the next start opens the map at that level.
    PlayResume::setEnabled(true);
#endif
    // checkGameFlags has seen the number: 1 to the largest int.
    const long long level = commandLine.has("level") ? commandLine.intValue("level", 0) : 0;
    return std::make_unique<GameApplication>(level >= 1 && level <= std::numeric_limits<int>::max() ? static_cast<int>(level) : 0);
}

bool configureGameHeadless(engine::HeadlessLoop& loop, const engine::CommandLine& commandLine) {
    AutoPlayer::Options options;
    std::string error;
    if (!AutoPlayer::readFlags(commandLine, options, error)) return true; // a plain headless run
    if (!error.empty()) {
        std::fprintf(stderr, "quorbel: %s\n", error.c_str());
        return false;
    }
    if (AutoPlayer::prepareStore(commandLine).empty()) { // a fresh temporary store unless --savedir
        std::fprintf(stderr, "quorbel: cannot make a temporary folder for the bot's store (give --savedir)\n");
        return false;
    }
    if (commandLine.has("play-file")) {
        // The bot enters its one level itself; the level is the file's.
        const std::string file = playFileFlag(commandLine);
        LevelContent probe;
        if (!KelvoJsonData::readLevelFile(file, probe)) {
            std::fprintf(stderr, "quorbel: --play-file %s is not a level file\n", file.c_str());
            return false;
        }
        CustomLevels::sharedCustomLevels()->beginPlay(file, 0, CustomLevels::Return::Map);
    }
    // The bot lives as long as the loop's run: the frame hook is its only caller.
    static std::unique_ptr<AutoPlayer> bot;
    bot = std::make_unique<AutoPlayer>(options, std::cout);
    loop.setFrameHook([](engine::FrameControl& control) { bot->onFrame(control); });
    loop.setPrintSummary(false); // stdout carries only the per-level JSON lines
    loop.runUntilStopped();
    return true;
}

bool runGameReport(const engine::CommandLine& commandLine, int& exitCode) {
    return BalanceRunner::runIfAsked(commandLine, exitCode);
}

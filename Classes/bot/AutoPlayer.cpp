#include "bot/AutoPlayer.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "board/AimLine.h"
#include "board/BoardHost.h"
#include "board/BubbleGrid.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/MovePlanLayer.h"
#include "data/GameNumbers.h"
#include "data/GoalTable.h"
#include "data/KelvoJsonData.h"
#include "data/UiConfigDec.h"
#include "engine/armature/Armature.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/CommandLine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Widget.h"
#include "bot/BotGrid.h"
#include "rules/GridModel.h"
#include "kit/SceneRouter.h"
#include "play/CirsetOutLayer.h"
#include "play/PlayDialogs.h"
#include "bot/ShotPlanner.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "board/RemoveProb.h"

namespace {

constexpr int TOUCH_ID = 0;
// Frames a finger rests on the glass between press and release.
constexpr int PRESS_FRAMES = 2;
// Frames between two actions of the bot (a player needs a moment to look, too).
constexpr int THINK_FRAMES = 6;
// Frames a dialog may ignore the bot's taps before the bot does what the button would do.
constexpr int DIALOG_PATIENCE = 900;
// Frames the bot waits for pops and the scroll to end before it plans a shot anyway.
constexpr int SETTLE_PATIENCE = 240;
// How far from the launcher the bot puts its finger when it aims (board pixels).
constexpr float AIM_REACH = 600.f;
// Candidate aim angles, degrees from the horizontal; the launcher refuses flatter ones.
constexpr float AIM_FIRST = 16.f, AIM_LAST = 164.f, AIM_STEP = 2.f;

engine::TouchDispatcher* dispatcher() {
    return engine::Director::getInstance()->getTouchDispatcher();
}

engine::Node* resultDialog(CirsetOutLayer* layer) {
    if (engine::Node* d = layer->getChildByTag(CirsetOutLayer::TAG_RESULT_DIALOG)) return d;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? running->getChildByTag(CirsetOutLayer::TAG_RESULT_DIALOG) : nullptr;
}

// The first widget named `name` anywhere under `node` (a dialog's tree hangs a level or two below it).
engine::Widget* findWidget(engine::Node* node, const std::string& name) {
    if (!node) return nullptr;
    auto* w = dynamic_cast<engine::Widget*>(node);
    if (w && w->getName() == name) return w;
    for (engine::Node* child : node->getChildren())
        if (engine::Widget* found = findWidget(child, name)) return found;
    return nullptr;
}

/// "A" or "A-B": whole decimal level numbers, 1 <= A <= B <= the largest int.
bool parseRange(const std::string& text, int& first, int& last) {
    auto number = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        const long long v = std::stoll(s);
        if (v < 1 || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    };
    const size_t dash = text.find('-');
    int a = 0, b = 0;
    if (dash == std::string::npos) {
        if (!number(text, a)) return false;
        b = a;
    } else if (!number(text.substr(0, dash), a) || !number(text.substr(dash + 1), b)) {
        return false;
    }
    if (b < a) return false;
    first = a;
    last = b;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------- flags

void AutoPlayer::registerFlags(engine::CommandLine& commandLine) {
    commandLine.addFlag(
        "autoplay", "",
        "headless: let the bot play levels and print one JSON line per attempt (in a fresh "
        "temporary store; with --savedir it plays on that record and spends its skill stock)");
    commandLine.addFlag("levels", "A-B", "with --autoplay: the levels to play (default: every level file)");
    commandLine.addFlag("revive", "", "with --autoplay: accept revive offers instead of declining them");
    commandLine.addFlag(
        "bot", "expert|casual|random",
        "with --autoplay: the bot's strength: expert (default, its best play, one bubble ahead), "
        "casual (a person: aim error of 1.5 degrees standard deviation, at most one bounce, "
        "no look-ahead) or random (a direction drawn at random, no swap, no skill)");
    commandLine.addFlag("stock", "empty|start|full",
                        "with --autoplay: the skill stock every attempt begins with: none, a new player's, or 2 "
                        "of each skill (default: the record's own, spent from level to level)");
}

bool AutoPlayer::readFlags(const engine::CommandLine& commandLine, Options& options, std::string& error) {
    if (!commandLine.has("autoplay")) return false;
    options.firstLevel = 1;
    options.lastLevel = 0; // every level file, counted once the game has started
    if (commandLine.has("levels")) {
        if (!parseRange(commandLine.value("levels"), options.firstLevel, options.lastLevel)) {
            error = "--levels wants A-B with 1 <= A <= B <= 2147483647, e.g. --levels 1-12";
            return true;
        }
    } else if (commandLine.has("level")) {
        // The same level numbers as the window opens (a number cut to an int played another level).
        if (commandLine.value("level").find('-') != std::string::npos ||
            !parseRange(commandLine.value("level"), options.firstLevel, options.lastLevel)) {
            error = "--level wants a level number from 1 to " + std::to_string(std::numeric_limits<int>::max()) +
                    ", not \"" + commandLine.value("level") + "\"";
            return true;
        }
    }
    options.revive = commandLine.has("revive");
    options.raceLines = commandLine.has("race-seed");
    options.seed = commandLine.options().seed;
    options.strength = Strength::Expert;
    if (commandLine.has("bot")) {
        // The report plays a list of strengths, each on every level and seed.
        const std::string bot = commandLine.value("bot");
        std::vector<Strength> strengths;
        const bool list = commandLine.has("seeds");
        if (!parseStrengths(bot, strengths) || (!list && strengths.size() > 1))
            error = list ? "--bot wants expert, casual or random, or a list of them such as expert,casual,random"
                         : "--bot wants expert, casual or random (a list goes with --seeds)";
        else
            options.strength = strengths.front();
    }
    options.stock = Stock::Record;
    if (commandLine.has("stock")) {
        const std::string stock = commandLine.value("stock");
        if (stock == "empty")
            options.stock = Stock::Empty;
        else if (stock == "start")
            options.stock = Stock::Start;
        else if (stock == "full")
            options.stock = Stock::Full;
        else if (stock != "record")
            error = "--stock wants empty, start or full";
    }
    if (commandLine.has("play-file")) {
        options.playFile = true;
        options.firstLevel = options.lastLevel = 0;
    }
    return true;
}

namespace {

/// The temporary store of a bot run without --savedir, removed when the program ends.
std::string& temporaryStoreDir() {
    static std::string dir;
    return dir;
}

void removeTemporaryStore() {
    if (temporaryStoreDir().empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(temporaryStoreDir(), ignored);
    temporaryStoreDir().clear();
}

} // namespace

std::string AutoPlayer::prepareStore(const engine::CommandLine& commandLine) {
    engine::UserDefault::destroyInstance();
    if (!commandLine.options().saveDir.empty()) {
        engine::UserDefault::setDirectory(commandLine.options().saveDir);
        return commandLine.options().saveDir;
    }
    // A fresh directory per run, named without the game's random stream (which the seed
    // alone decides), and gone when the program ends: the seed alone decides what the bot sees.
    const std::string pattern = engine::FileUtils::makeTemporaryDirectory("quorbel-autoplay");
    if (pattern.empty()) return std::string(); // never the player's own store
    static bool removedAtExit = false;
    removeTemporaryStore(); // a second bot run in one process starts afresh too
    if (!removedAtExit) removedAtExit = std::atexit(removeTemporaryStore) == 0;
    temporaryStoreDir() = pattern;
    engine::UserDefault::setDirectory(pattern);
    return pattern;
}

// ---------------------------------------------------------------------------- output

bool AutoPlayer::parseStrengths(const std::string& text, std::vector<Strength>& strengths) {
    strengths.clear();
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        Strength s = Strength::Expert;
        if (name == "casual")
            s = Strength::Casual;
        else if (name == "random")
            s = Strength::Random;
        else if (name != "expert")
            return false;
        if (std::find(strengths.begin(), strengths.end(), s) != strengths.end()) return false;
        strengths.push_back(s);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

const char* AutoPlayer::strengthName(Strength strength) {
    switch (strength) {
    case Strength::Casual: return "casual";
    case Strength::Random: return "random";
    case Strength::Expert: break;
    }
    return "expert";
}

const char* AutoPlayer::stockName(Stock stock) {
    switch (stock) {
    case Stock::Empty: return "empty";
    case Stock::Start: return "start";
    case Stock::Full: return "full";
    case Stock::Record: break;
    }
    return "record";
}

void AutoPlayer::applyStock(Stock stock) {
    if (stock == Stock::Record) return;
    const UiConfigDec* config = UiConfigDec::getInstance();
    for (const SKILLSHOW::Slot& slot : config->mainskill.slots) {
        const int skill = slot.skill;
        int count = 0;
        if (stock == Stock::Full) count = FULL_STOCK;
        if (stock == Stock::Start)
            for (const INITSKILL& given : config->initskill)
                if (given.skillth == skill) count = std::max(0, given.num);
        GlobalData::sharedGlobalData()->SetXXSkillNum(skill, count);
    }
}

std::string AutoPlayer::Attempt::json() const {
    char fpsText[32];
    std::snprintf(fpsText, sizeof fpsText, "%.1f", fps);
    std::string s = "{\"level\":" + std::to_string(level) + ",\"won\":" + (won ? "true" : "false") +
                    ",\"shots\":" + std::to_string(shots) + ",\"score\":" + std::to_string(score) +
                    ",\"stars\":" + std::to_string(stars) + ",\"frames\":" + std::to_string(frames) +
                    ",\"fps\":" + fpsText;
    s += ",\"bonus\":" + std::to_string(bonus) + ",\"shotsLeft\":" + std::to_string(shotsLeft) +
         ",\"given\":" + std::to_string(given) + ",\"bot\":\"" + strengthName(strength) + "\",\"stock\":\"" +
         stockName(stock) + "\",\"seed\":" + std::to_string(seed);
    if (timedOut) s += ",\"timeout\":true";
    if (!refused.empty()) s += ",\"refused\":" + engine::jsonQuote(refused);
    if (belowFirstStar) s += ",\"underStar\":true";
    return s + "}";
}

AutoPlayer::AutoPlayer(const Options& options, std::ostream& out)
    : m_options(options), m_out(out),
      m_planner(std::make_unique<ShotPlanner>(options.strength == Strength::Casual
                                                  ? ShotPlanner::Strength::Casual
                                                  : ShotPlanner::Strength::Expert)),
      m_grid(std::make_unique<BotGrid>()), m_predicted(std::make_unique<BotGrid>()),
      m_trace(std::getenv("QUORBEL_BOT_TRACE") != nullptr) {
    m_level = options.firstLevel;
}

AutoPlayer::~AutoPlayer() = default;

// ---------------------------------------------------------------------------- aiming

int AutoPlayer::groupAt(const CircleMapLayer* board, const RowCol& cell, const std::string& key,
                        std::vector<RowCol>& group) {
    group.clear();
    if (!board || !cell.inGrid() || board->cells().getBubble(cell)) return 0;
    group.push_back(cell);
    GridModel::spread(
        group, 0,
        [&](const RowCol& n) {
            const Circles* b = board->cells().getBubble(n);
            return b && b->getKey() == key && b->isLive();
        },
        [&](const RowCol& n) { return std::find(group.begin(), group.end(), n) == group.end(); });
    return static_cast<int>(group.size());
}

int AutoPlayer::neighboursAt(const CircleMapLayer* board, const RowCol& cell) {
    if (!board || !cell.inGrid()) return 0;
    std::vector<RowCol> around;
    GetAround(cell.row, cell.col, around);
    int n = 0;
    for (const RowCol& c : around)
        if (board->cells().getBubble(c)) ++n;
    return n;
}

int AutoPlayer::fallCountAfter(const CircleMapLayer* board, const std::vector<RowCol>& popped,
                               std::vector<RowCol>* fallen) {
    if (fallen) fallen->clear();
    if (!board) return 0;
    // The support search of the board, on a copy: what still hangs from row 0 once `popped` is gone.
    bool gone[GRID_ROW_COUNT][GRID_COL_COUNT] = {};
    for (const RowCol& c : popped)
        if (c.inGrid()) gone[c.row][c.col] = true;
    auto live = [&](const RowCol& c) {
        if (!c.inGrid() || gone[c.row][c.col]) return false;
        const Circles* b = board->cells().getBubble(c);
        return b && b->isLive();
    };
    bool held[GRID_ROW_COUNT][GRID_COL_COUNT] = {};
    std::vector<RowCol> queue;
    for (int col = 0; col < GRID_COL_COUNT; ++col)
        if (live(RowCol(0, col))) {
            held[0][col] = true;
            queue.emplace_back(0, col);
        }
    GridModel::spread(queue, 0, live, [&](const RowCol& n) {
        if (held[n.row][n.col]) return false;
        held[n.row][n.col] = true;
        return true;
    });
    int falls = 0;
    for (int row = 0; row < GRID_ROW_COUNT; ++row)
        for (int col = 0; col < gridRowLength(row); ++col)
            if (live(RowCol(row, col)) && !held[row][col]) {
                ++falls;
                if (fallen) fallen->emplace_back(row, col);
            }
    return falls;
}

int AutoPlayer::goalItemsIn(const CircleMapLayer* board, const Goal& goal, const std::vector<RowCol>& popped,
                            const std::vector<RowCol>& fallen) {
    const GoalTypeRow* rule = GoalTable::find(goal.type);
    if (!board || !rule) return 0;
    auto cellAt = [&](const RowCol& c) {
        GoalCell cell;
        if (const Circles* b = board->cells().getBubble(c)) {
            cell.kind = b->getKind();
            cell.part = b->getData().partIndex;
            cell.goalKey = b->getKey() == goal.key;
        }
        cell.onTile = board->cells().getTile(c.row, c.col) != nullptr;
        return cell;
    };
    int n = 0;
    for (const RowCol& c : popped)
        if (rule->flies(cellAt(c))) ++n;
    for (const RowCol& c : fallen)
        if (rule->countsFallen(cellAt(c))) ++n;
    return n;
}

engine::Vec2 AutoPlayer::chooseTarget(const CircleMapLayer* board, const std::string& key, bool skill,
                                      int& bestValue, const Goal& goal) {
    bestValue = -1;
    if (!board || !board->getAimLine()) return engine::Vec2();
    const engine::Vec2 from = board->launcher().getReadyPos(1);
    std::vector<engine::Vec2> best;
    int bestGoal = -1, bestFalls = -1;
    std::vector<RowCol> group, fallen;
    for (float a = AIM_FIRST; a <= AIM_LAST + 1e-3f; a += AIM_STEP) {
        const float rad = a * 3.14159265f / 180.f;
        const engine::Vec2 target = from + engine::Vec2(std::cos(rad), std::sin(rad)) * AIM_REACH;
        const engine::Vec2 landing = board->getAimLine()->getContentPos(target);
        const RowCol cell = board->nearestFreeCell(static_cast<int>(landing.x), static_cast<int>(landing.y));
        int value = 0, goalItems = 0, falls = 0;
        if (skill) {
            value = neighboursAt(board, cell);
        } else {
            value = groupAt(board, cell, key, group);
            // Between equal groups: the one that brings the goal on most, then the one that cuts
            // the most bubbles loose (they score in the jars).
            if (value >= RemoveProb::MIN_GROUP) {
                falls = fallCountAfter(board, group, &fallen);
                goalItems = goalItemsIn(board, goal, group, fallen);
            }
        }
        const bool better = value != bestValue      ? value > bestValue
                            : goalItems != bestGoal ? goalItems > bestGoal
                                                    : falls > bestFalls;
        if (better) {
            bestValue = value;
            bestGoal = goalItems;
            bestFalls = falls;
            best.clear();
        }
        if (value == bestValue && goalItems == bestGoal && falls == bestFalls) best.push_back(target);
    }
    if (best.empty()) return from + engine::Vec2(0.f, AIM_REACH);
    return best[static_cast<size_t>(engine::Random::index(static_cast<int>(best.size())))];
}

// ---------------------------------------------------------------------------- touches

void AutoPlayer::press(const engine::Vec2& designPoint) {
    dispatcher()->touchBegan(TOUCH_ID, designPoint);
    m_touching = true;
    m_touchPoint = designPoint;
    m_releaseFrame = m_frame + PRESS_FRAMES;
}

void AutoPlayer::release() {
    dispatcher()->touchMoved(TOUCH_ID, m_touchPoint);
    dispatcher()->touchEnded(TOUCH_ID, m_touchPoint);
    m_touching = false;
    m_nextActionFrame = m_frame + THINK_FRAMES;
}

bool AutoPlayer::tapWidget(engine::Node* dialog, const std::string& name) {
    engine::Widget* button = findWidget(dialog, name);
    if (!button || !button->isShownOnStage() || !button->isEnabled()) return false;
    press(button->convertToWorldSpaceAR(engine::Vec2()));
    return true;
}

// ---------------------------------------------------------------------------- the frame hook

CirsetOutLayer* AutoPlayer::findPlayLayer() const { return CirsetOutLayer::running(); }

void AutoPlayer::enterLevel(int level) {
    // A level without its file has no board to play (the play scene would show an empty one):
    // refused, and the run ends there, as the levels after a missing one are not looked for.
    const std::string file = "LeveMesag/Level_" + std::to_string(level) + ".json";
    if (!m_options.playFile && !engine::FileUtils::getInstance()->isFileExist(file)) {
        m_attemptStartFrame = m_frame;
        m_attemptStartWall = std::chrono::steady_clock::now();
        m_shots = m_given = 0;
        refuseAttempt(0, "there is no " + file);
        m_phase = Phase::Done;
        return;
    }
    UserData::sharedUserData()->currentLevel = level;
    applyStock(m_options.stock);
    GlobalData::sharedGlobalData()->setGiftOrGame(false);
    // As a level button does: through the loading screen, which builds the play scene.
    engine::Director::getInstance()->replaceScene(PlayDialogs::loadingScene());
    m_phase = Phase::Entering;
    m_attemptDone = false;
}

void AutoPlayer::onFrame(engine::FrameControl& control) {
    m_frame = control.frame;
    if (m_touching) {
        if (m_frame >= m_releaseFrame) release();
        return;
    }
    switch (m_phase) {
    case Phase::WaitStart: {
        // The menu scene loads the catalogues first; the bot starts once it is done.
        if (SceneRouter::menuLoaded() || m_frame > 600) {
            if (m_options.lastLevel < 1 && !m_options.playFile)
                m_options.lastLevel = std::max(1, UiConfigDec::getInstance()->getMaxConfigLevel());
            enterLevel(m_level);
        }
        break;
    }
    case Phase::Entering:
        if (CirsetOutLayer* layer = findPlayLayer()) {
            m_phase = Phase::Playing;
            m_attemptStartFrame = m_frame;
            m_attemptStartWall = std::chrono::steady_clock::now();
            m_shots = 0;
            m_raceShown[0] = m_raceShown[1] = -1;
            m_lastBallNumber = layer->referee().getLaveBubbleNum();
            m_given = m_lastBallNumber;
            m_goalMet = false;
            m_scoreAtGoal = 0;
            m_finishPoints = -1;
            m_shotsAtGoal = 0;
            m_planPending = false;
            m_skillSpent = false;
            m_shotPending = false;
            m_seenGrids.clear();
            m_seenShots = -1;
            m_dialogSince = -1;
            m_nextActionFrame = m_frame + THINK_FRAMES;
        }
        break;
    case Phase::Playing:
    case Phase::Dialog:
        if (CirsetOutLayer* layer = findPlayLayer()) {
            play(layer);
        } else if (!m_attemptDone) {
            m_phase = Phase::Entering; // the scene is being replaced
        }
        break;
    case Phase::Done:
        control.requestStop();
        break;
    }
}

void AutoPlayer::play(CirsetOutLayer* layer) {
    // Shots are counted as the counter drops after the bot's own release (bonus throws at the
    // end of a won level drop it too, and are not shots).
    const int balls = layer->referee().getLaveBubbleNum();
    if (m_shotPending && balls < m_lastBallNumber) {
        m_shots += m_lastBallNumber - balls;
        m_shotPending = false;
    }
    // Shots granted during the attempt (a revive) count as given.
    if (balls > m_lastBallNumber && !m_goalMet) m_given += balls - m_lastBallNumber;
    m_lastBallNumber = balls;
    // The goal met: from here on the score is the finishing sequence's.
    if (!m_goalMet && (layer->referee().isGameWinStarted() || layer->referee().isUseComplate())) {
        m_goalMet = true;
        m_scoreAtGoal = layer->scoreKeeper().getScore();
        m_shotsAtGoal = balls;
    }
    if (m_goalMet)
        if (CircleMapLayer* board = layer->getMapLayer(); board && board->getRemoveProb())
            m_finishPoints = board->getRemoveProb()->getFinishPoints();
    if (m_options.raceLines && !m_attemptDone) writeRaceLine(layer, false);

    if (m_attemptDone) {
        if (m_frame >= m_nextActionFrame) {
            if (m_level > m_options.lastLevel)
                m_phase = Phase::Done;
            else
                enterLevel(m_level);
        }
        return;
    }
    if (resultDialog(layer)) {
        finishAttempt(layer, false);
        return;
    }
    // A goal of nothing is never met nor missed: the launcher stays shut for good.
    if (const int goal = KelvoJsonData::getInstance()->levelNumber; goal < 1) {
        finishAttempt(layer, false, "the goal asks for " + std::to_string(goal) + " items: nothing can be shot at");
        return;
    }
    if (m_frame - m_attemptStartFrame > m_options.maxFramesPerLevel) {
        if (m_shots == 0)
            finishAttempt(layer, false, "no shot could be fired in " + std::to_string(m_options.maxFramesPerLevel) + " frames");
        else
            finishAttempt(layer, true);
        return;
    }
    if (engine::Node* dialog = layer->getChildByTag(CirsetOutLayer::TAG_REVIVE_DIALOG)) {
        answerDialogs(layer, dialog);
        return;
    }
    m_dialogSince = -1;
    if (m_frame < m_nextActionFrame) return;

    // A tutorial page waits for its "next" button; the pointing-finger page lets shots through.
    if (engine::Node* tutorial = layer->getChildByTag(CirsetOutLayer::TAG_TUTORIAL_DIALOG))
        if (tapWidget(tutorial, "guid_skip_pic")) return;

    CircleMapLayer* board = layer->getMapLayer();
    if (!board || !board->isBoardReady() || board->isLevelComplete() || layer->referee().isGameWin()) return;
    if (layer->getStopGameLayer() || layer->getBuyLayer()) return;
    Circles* ready = board->launcher().getReadyBubble();
    if (!ready || ready->flags().IsMoving || board->launcher().isLauncherBusy() || board->launcher().isReloading() || board->launcher().getShotBubble()) {
        m_readySince = m_frame;
        return;
    }
    if (board->getRemoveProb() && !board->getRemoveProb()->isIdle()) return;
    // The launcher refuses a swap while the ready bubble still settles into place.
    const int settling = CircleMapLayer::ACTION_TAG_READY_MOVE;
    if (ready->getActionByTag(settling) ||
        (ready->getArmature() && ready->getArmature()->getActionByTag(settling)))
        return;
    if (balls < 1) return;
    // The board keeps its lowest bubble in a band and scrolls once a shot's falls are over: a
    // shot planned before that would fly over a field that is about to move.
    // A popping bubble keeps its body until its pop, where a shot would still meet it.
    bool popping = false;
    if (board->getBubbleLayer())
        for (engine::Node* child : board->getBubbleLayer()->getChildren())
            if (auto* b = dynamic_cast<Circles*>(child);
                b && (b->getIsWaitRemove() || b->flags().IsShanDianRemoving))
                popping = true;
    m_grid->readBoard(*board, false);
    // (a board that never comes to rest is played as it is after a while)
    if ((popping || boardWillScroll(board)) && m_frame - m_readySince < SETTLE_PATIENCE) return;

    planShot(layer, board);
}

namespace {

// A normal error (Box-Muller) from the engine's seeded source.
double normalError(double deviation) {
    const double u1 = std::max(engine::Random::next01(), 1e-12);
    const double u2 = engine::Random::next01();
    return deviation * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979 * u2);
}

BotGrid::Shot shotOf(const Circles* bubble) {
    BotGrid::Shot shot;
    if (!bubble) return shot;
    shot.key = BotGrid::keyId(bubble->getKey());
    shot.colour = bubble->getColorNumber();
    if (bubble->flags().IsZhaDan)
        shot.skill = BotGrid::Skill::Bomb;
    else if (bubble->flags().IsHuoQiu)
        shot.skill = BotGrid::Skill::Fireball;
    else if (bubble->flags().IsCaiQiu)
        shot.skill = BotGrid::Skill::Rainbow;
    return shot;
}

} // namespace

bool AutoPlayer::boardWillScroll(const CircleMapLayer* board) const {
    const MovePlanLayer* plan = board->getMovePlan();
    if (!plan) return false;
    if (plan->scrolling) return true;
    // The lowest bubble's height as the scroll controller measures it.
    float lowest = 9999.f;
    const int last = m_grid->lowestRow();
    for (int r = std::max(0, last - 2); r <= last && r >= 0; ++r)
        for (int c = 0; c < gridRowLength(r); ++c) {
            const BotGrid::Cell& cell = m_grid->at(r, c);
            if (cell.key == BotGrid::EMPTY) continue;
            lowest = std::min(lowest, m_grid->centre(r, c).y + 0.25f * cell.dy);
        }
    constexpr float SLACK = 2.f;
    if (lowest < static_cast<float>(plan->lowerLimit) - SLACK) return true;
    const float panel = board->getBoardHost() ? board->getBoardHost()->getUpPannelSize().height : 0.f;
    return lowest > static_cast<float>(plan->upperLimit) + SLACK && board->getScrollY() + panel + 30.f > SLACK;
}

void AutoPlayer::planShot(CirsetOutLayer* layer, CircleMapLayer* board) {
    Circles* ready = board->launcher().getReadyBubble();
    const engine::Vec2 from = board->launcher().getReadyPos(1);
    auto fire = [&](float angle) {
        if (m_options.strength == Strength::Random)
            angle = ShotPlanner::ANGLE_MIN +
                    static_cast<float>(engine::Random::next01()) * (ShotPlanner::ANGLE_MAX - ShotPlanner::ANGLE_MIN);
        if (m_options.strength == Strength::Casual)
            angle += static_cast<float>(normalError(CASUAL_AIM_ERROR_DEG));
        angle = std::clamp(angle, ShotPlanner::ANGLE_MIN, ShotPlanner::ANGLE_MAX);
        const float rad = angle * 3.14159265f / 180.f;
        const engine::Vec2 target = from + engine::Vec2(std::cos(rad), std::sin(rad)) * AIM_REACH;
        m_planPending = false;
        m_shotPending = true;
        press(pointOnScreen(board->convertToWorldSpace(from), board->convertToWorldSpace(target)));
    };
    // The floor player plans nothing: it fires what it holds, anywhere.
    if (m_options.strength == Strength::Random) {
        fire(90.f);
        return;
    }
    // The second half of a plan: after its swap or its skill, the planned shot.
    if (m_planPending) {
        const bool skillLoaded = m_planSkill == 0 || ready->flags().IsSkill;
        if (ready->getKey() == m_planKey && skillLoaded) {
            fire(m_planAngle);
            return;
        }
        m_planPending = false; // the launcher holds something else: plan afresh
    }

    if (m_trace && m_predictionShots >= 0 && m_shots > m_predictionShots) {
        // How the last shot's outcome compares with the plan (bubbles under clouds unseen).
        int differ = 0;
        for (int r = 0; r < GRID_ROW_COUNT; ++r)
            for (int c = 0; c < gridRowLength(r); ++c) {
                const uint8_t a = m_predicted->at(r, c).key, b = m_grid->at(r, c).key;
                if ((a == BotGrid::EMPTY) != (b == BotGrid::EMPTY) ||
                    (a != b && a != BotGrid::HIDDEN && b != BotGrid::HIDDEN))
                    ++differ;
            }
        if (differ)
            std::fprintf(stderr, "bot level %d: the last shot left %d cells otherwise than planned\n",
                         m_level, differ);
    }
    m_predictionShots = -1;
    ShotPlanner::Situation s;
    s.grid = m_grid.get();
    s.from = from;
    s.ready = shotOf(ready);
    Circles* waiting = board->launcher().getWaitingBubble();
    s.hasWaiting = waiting != nullptr;
    if (waiting) s.waiting = shotOf(waiting);
    s.canSwap = waiting && board->launcher().getLauncherSprite() && !layer->referee().isPauseLocked();
    // One skill at most per attempt: the stock is kept from level to level.
    s.skillsOpen = !m_skillSpent && !ready->flags().IsSkill && layer->referee().getGainGoalNum() < layer->referee().getGoalNumber();
    for (int k = 1; k <= SkillTable::HUD_SLOTS; ++k) {
        engine::Widget* icon = layer->hud()->getWidget(SkillTable::widget("main_skill", k, "_pic"));
        const bool usable = icon && icon->isShownOnStage() && !layer->skills().isSelected(k);
        s.skillStock[k - 1] = usable ? layer->skills().stockOf(k) : 0;
    }
    s.goal.type = layer->referee().getGoalType();
    s.goal.key = BotGrid::keyId(KelvoJsonData::getInstance()->levelKey);
    const GoalTypeRow* rule = GoalTable::find(s.goal.type);
    if (rule && rule->tiles)
        s.goalLeft = std::max(0, layer->referee().getGoalNumber() - m_grid->freeTiles());
    else
        s.goalLeft = std::max(0, layer->referee().getGoalNumber() - layer->referee().getSignGainGoal());
    s.shotsLeft = layer->referee().getLaveBubbleNum();
    // Each grid once per shot: a plan started afresh on the same grid (a release the board
    // refused) adds nothing.
    if (m_seenShots != m_shots || m_seenGrids.empty()) {
        m_seenGrids.push_back(m_grid->signature());
        m_seenShots = m_shots;
    }
    s.seen = &m_seenGrids;
    const double pick = m_options.strength == Strength::Casual ? engine::Random::next01() : 0.0;
    const ShotPlanner::Plan plan = m_planner->choose(s, pick);

    if (m_trace) {
        std::fprintf(
            stderr,
            "bot level %d shot %d: ready %s, waiting %s: swap %d, skill %d, angle %.2f, event %d, cell "
            "%d,%d, goal %d, value %.1f, goal left %d\n",
            m_level, m_shots, ready->getKey().c_str(), waiting ? waiting->getKey().c_str() : "-", plan.swap,
            plan.skill, plan.angle, static_cast<int>(plan.event), plan.cell.row, plan.cell.col, plan.goal,
            plan.value, s.goalLeft);
        m_predicted->assign(*m_grid);
        m_predicted->play(plan.shot, plan.flight, s.goal, from, plan.angle);
        // (the casual bot's aim error makes its plans come true less often: compared for the expert)
        if (m_options.strength == Strength::Expert) m_predictionShots = m_shots;
    }
    if (plan.swap) {
        m_planPending = true;
        m_planSkill = 0;
        m_planAngle = plan.angle;
        m_planKey = waiting->getKey();
        press(board->convertToWorldSpace(board->launcher().getLauncherSprite()->getPosition()));
        return;
    }
    if (plan.skill >= 1 && plan.skill <= SkillTable::HUD_SLOTS) {
        engine::Widget* icon = layer->hud()->getWidget(SkillTable::widget("main_skill", plan.skill, "_pic"));
        if (icon) {
            m_planPending = true;
            m_skillSpent = true;
            m_planSkill = plan.skill;
            m_planAngle = plan.angle;
            m_planKey = ready->getKey();
            press(icon->convertToWorldSpaceAR(engine::Vec2()));
            return;
        }
    }
    fire(plan.angle);
}

engine::Vec2 AutoPlayer::pointOnScreen(const engine::Vec2& from, const engine::Vec2& target) {
    // A finger can only touch the screen: pull a far aim point back along its own line (only the
    // direction matters to the launcher) until it lies a little inside the visible area.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float margin = 8.f;
    const engine::Vec2 d = target - from;
    float t = 1.f;
    if (d.x > 0.f && target.x > visible.width - margin)
        t = std::min(t, (visible.width - margin - from.x) / d.x);
    if (d.x < 0.f && target.x < margin) t = std::min(t, (margin - from.x) / d.x);
    if (d.y > 0.f && target.y > visible.height - margin)
        t = std::min(t, (visible.height - margin - from.y) / d.y);
    return t > 0.f ? from + d * t : target;
}

void AutoPlayer::answerDialogs(CirsetOutLayer* layer, engine::Node* dialog) {
    if (m_dialogSince < 0) {
        m_dialogSince = m_frame;
        m_nextActionFrame = m_frame + 60; // let its entrance finish
    }
    if (m_frame < m_nextActionFrame) return;
    const std::string kind = dialog->getName();
    const bool revive = kind == "QuorbelRebirth";
    const bool accept = revive && m_options.revive && GlobalData::sharedGlobalData()->GetUserGold() >= 10;

    if (m_frame - m_dialogSince < DIALOG_PATIENCE) {
        const std::string button = accept ? "reborn_btn_buy" : "btn_close";
        if (tapWidget(dialog, button)) return;
        m_nextActionFrame = m_frame + THINK_FRAMES;
        return;
    }
    // The dialog did not react: do what its button does, once, and say so.
    ELOG_WARN("autoplay: the %s dialog ignored the bot's taps; answering it directly", kind.c_str());
    dialog->removeFromParent();
    if (accept)
        layer->add3Bubble(false);
    else
        layer->toWinlayer();
    m_dialogSince = -1;
}

void AutoPlayer::refuseAttempt(int score, const std::string& why) {
    Attempt a;
    a.level = m_level;
    a.shots = m_shots;
    a.score = score;
    a.frames = m_frame - m_attemptStartFrame;
    a.strength = m_options.strength;
    a.stock = m_options.stock;
    a.seed = m_options.seed;
    a.given = m_given;
    a.refused = why;
    m_attempts.push_back(a);
    m_out << a.json() << std::endl;
    m_attemptDone = true;
    ++m_level;
    m_nextActionFrame = m_frame + 30;
}

void AutoPlayer::writeRaceLine(CirsetOutLayer* layer, bool end) {
    const int of = std::max(1, layer->referee().getGoalNumber());
    const int goal = std::clamp(layer->referee().getGainGoalNum(), 0, of);
    if (!end && m_raceShown[0] == m_shots && m_raceShown[1] == goal) return;
    m_raceShown[0] = m_shots;
    m_raceShown[1] = goal;
    // Flushed at once: the player's game shows each line as it comes.
    m_out << "{\"race\":\"" << (end ? "end" : "shot") << "\",\"frame\":" << layer->race().getAttemptFrames()
          << ",\"shots\":" << m_shots << ",\"goal\":" << goal << ",\"of\":" << of << "}" << std::endl;
}

void AutoPlayer::finishAttempt(CirsetOutLayer* layer, bool timedOut, const std::string& refused) {
    if (!refused.empty()) {
        refuseAttempt(layer->scoreKeeper().getScore(), refused);
        return;
    }
    Attempt a;
    a.level = m_level;
    a.shots = m_shots;
    a.frames = m_frame - m_attemptStartFrame;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_attemptStartWall).count();
    a.fps = wall > 0.0 ? static_cast<double>(a.frames) / wall : 0.0;
    a.timedOut = timedOut;
    a.strength = m_options.strength;
    a.stock = m_options.stock;
    a.seed = m_options.seed;
    a.given = m_given;
    if (timedOut) {
        a.won = false;
        a.score = layer->scoreKeeper().getScore();
        a.stars = 0;
    } else {
        GlobalData* globals = GlobalData::sharedGlobalData();
        globals->getCurrentGainScoreandStar(a.score, a.stars);
        a.won = globals->getGameWin();
        // The line tells the stars the player keeps: a lost attempt earns none, whatever its
        // score would have been worth.
        if (!a.won) a.stars = 0;
    }
    a.belowFirstStar = m_goalMet && !a.won && !timedOut;
    if (m_goalMet && a.won) {
        // The finishing sequence's own points when the board counted them, else all that came
        // after the goal.
        a.bonus = m_finishPoints >= 0 ? std::min(m_finishPoints, a.score) : std::max(0, a.score - m_scoreAtGoal);
        a.shotsLeft = m_shotsAtGoal;
    }
    m_attempts.push_back(a);
    if (m_options.raceLines) writeRaceLine(layer, true);
    m_out << a.json() << std::endl;

    m_attemptDone = true;
    ++m_level;
    m_nextActionFrame = m_frame + 30;
}

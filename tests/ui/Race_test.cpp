// Racing the bot as a player sees it: the choice on the level start dialog, the second counter
// beside the launcher at the player's pace, both results side by side, the same bubbles on both
// sides of a race, the real bot in a child process, and a platform without child processes.
#include "UiTestSupport.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CirSetOutScene.h"
#include "app/SoleScene.h"
#include "board/LaunchOrder.h"
#include "bot/RaceRunner.h"
#include "engine/base/Random.h"
#include "engine/platform/ChildProcesses.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "play/CirsetOutLayer.h"
#include "play/RaceChoice.h"
#include "play/RaceCounter.h"
#include "play/RaceRival.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "ui/GoGameLayer.h"
#include "ui/QuorbelChoose.h"
#include "ui/RaceButton.h"
#include "ui/RaceResultPanel.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace ui_test {
namespace {

/// A bot whose lines are written in the test: each poll hands on the lines given so far.
class ScriptedRival : public RaceRival {
public:
    explicit ScriptedRival(const Request& r) : RaceRival(r) {}
    void poll() override {
        for (; m_next < pending.size(); ++m_next) readLine(pending[m_next]);
    }
    std::vector<std::string> pending;

private:
    size_t m_next = 0;
};

class Race : public UiTest {
protected:
    void TearDown() override {
        RaceChoice::clear();
        RaceRival::setMaker(nullptr);
        engine::ChildProcesses::restore();
        UiTest::TearDown();
    }
    /// Races are made as scripted rivals; the last one made and its request are kept.
    void scriptRivals() {
        RaceRival::setMaker([this](const RaceRival::Request& r) -> std::unique_ptr<RaceRival> {
            auto rival = std::make_unique<ScriptedRival>(r);
            m_rival = rival.get();
            m_requests.push_back(r);
            return rival;
        });
    }
    static Node* findNamed(Node* node, const std::string& name) {
        if (!node) return nullptr;
        if (node->getName() == name) return node;
        for (Node* child : node->getChildren())
            if (Node* found = findNamed(child, name)) return found;
        return nullptr;
    }
    static std::string labelText(const std::string& name) {
        auto* l = dynamic_cast<Label*>(findNamed(running(), name));
        return l ? l->getString() : std::string("<no label " + name + ">");
    }
    static void showResult(CirsetOutLayer* layer, bool won, int score, int stars) {
        GlobalData::sharedGlobalData()->setGameWin(won);
        GlobalData::sharedGlobalData()->setCurrentGainScoreandStar(score, stars);
        layer->toWinlayer();
        runSeconds(1.f);
    }

    ScriptedRival* m_rival = nullptr;
    std::vector<RaceRival::Request> m_requests;
};

TEST_F(Race, TheBotsCounterFollowsThePlayersFramesAndTheResultShowsBothSideBySide) {
    scriptRivals();
    RaceChoice::choose(RaceChoice::Rival::Expert, 77);
    UserData::sharedUserData()->SetTutorialSeen(3); // the board in the pictures, not the tutorial
    CirsetOutLayer* layer = startPlay(3);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->race().getRace(), nullptr);
    ASSERT_NE(m_rival, nullptr);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].level, 3);
    EXPECT_EQ(m_requests[0].seed, 77u);
    EXPECT_EQ(m_requests[0].rival, RaceChoice::Rival::Expert);
    EXPECT_EQ(m_requests[0].goalOf, layer->referee().getGoalNumber());
    EXPECT_EQ(labelText(RaceCounter::TEXT_NAME), "Starting...");

    // The bot is far ahead of the player: its lines show when the player's clock gets there.
    const int64_t now = layer->race().getAttemptFrames();
    const std::string of = std::to_string(layer->referee().getGoalNumber());
    auto line = [&](const char* kind, int64_t frame, int shots, int goal) {
        return std::string(R"({"race":")") + kind + R"(","frame":)" + std::to_string(frame) + R"(,"shots":)" +
               std::to_string(shots) + R"(,"goal":)" + std::to_string(goal) + R"(,"of":)" + of + "}";
    };
    m_rival->pending = {line("shot", now + 10, 1, 0), line("shot", now + 40, 2, 3),
                        line("end", now + 2400, 9, layer->referee().getGoalNumber()),
                        R"({"level":3,"won":true,"shots":9,"score":18000,"stars":2,"frames":2399})"};
    runFrames(20);
    EXPECT_EQ(labelText(RaceCounter::TEXT_NAME), "1 shot   0 / " + of);
    runFrames(30);
    EXPECT_EQ(labelText(RaceCounter::TEXT_NAME), "2 shots   3 / " + of);
    screenshot("race_counter");

    // The player's result comes first: the bot's shows beside it at once.
    showResult(layer, true, 20500, 2);
    EXPECT_TRUE(layer->race().isAttemptEnded());
    EXPECT_EQ(labelText(RaceCounter::TEXT_NAME), "Won in 9 shots");
    ASSERT_NE(findNamed(running(), RaceResultPanel::NAME), nullptr);
    EXPECT_EQ(labelText(RaceResultPanel::VERDICT_NAME), "You won the race!");
    EXPECT_EQ(labelText(RaceResultPanel::BOT_NAME).rfind("Won: 18,000\n9 shots", 0), 0u) << labelText(RaceResultPanel::BOT_NAME);
    EXPECT_EQ(labelText(RaceResultPanel::PLAYER_NAME).rfind("Won: 20,500\n", 0), 0u) << labelText(RaceResultPanel::PLAYER_NAME);
    screenshot("race_result");
}

TEST_F(Race, TheLevelCardSaysWhichBotThePlayerRaces) {
    scriptRivals();
    struct Case {
        RaceChoice::Rival rival;
        const char* words; // nullptr: no line
    } cases[] = {{RaceChoice::Rival::Casual, "Racing the casual bot"}, {RaceChoice::Rival::None, nullptr}};
    for (const Case& c : cases) {
        RaceChoice::choose(c.rival, 9);
        UserData::sharedUserData()->currentLevel = 3;
        if (Director::getInstance()->getRunningScene())
            Director::getInstance()->replaceScene(CirSetOutScene::scene());
        else
            Director::getInstance()->runWithScene(CirSetOutScene::scene());
        runFrames(10); // the card shows from the start
        ASSERT_NE(findNamed(running(), "level_card"), nullptr);
        if (c.words)
            EXPECT_EQ(labelText("level_card_race"), c.words);
        else
            EXPECT_EQ(findNamed(running(), "level_card_race"), nullptr);
    }
}

TEST_F(Race, ABotStillPlayingFillsInItsColumnWhenItEndsAndALostBotSaysWhy) {
    scriptRivals();
    RaceChoice::choose(RaceChoice::Rival::Casual, 5);
    CirsetOutLayer* layer = startPlay(3);
    ASSERT_NE(m_rival, nullptr);
    const std::string of = std::to_string(layer->referee().getGoalNumber());
    m_rival->pending = {R"({"race":"shot","frame":3,"shots":1,"goal":2,"of":)" + of + "}"};
    runFrames(2);
    showResult(layer, false, 900, 0);
    EXPECT_EQ(labelText(RaceResultPanel::VERDICT_NAME), "The bot is still playing...");
    EXPECT_EQ(labelText(RaceResultPanel::BOT_NAME), "Still playing\n1 shot   2 / " + of);
    m_rival->pending.push_back(R"({"race":"end","frame":500,"shots":4,"goal":)" + of + R"(,"of":)" + of + "}");
    m_rival->pending.push_back(R"({"level":3,"won":true,"shots":4,"score":7000,"stars":1})");
    runFrames(3);
    EXPECT_EQ(labelText(RaceResultPanel::VERDICT_NAME), "The bot won the race.");
    EXPECT_EQ(labelText(RaceResultPanel::BOT_NAME), "Won: 7,000\n4 shots in 8.3 s");

    // Another attempt, whose bot dies: the race ends plainly, the attempt goes on.
    RaceChoice::choose(RaceChoice::Rival::Casual, 6);
    layer = startPlay(3);
    ASSERT_NE(m_rival, nullptr);
    m_rival->endOfOutput("was killed by signal 9");
    runFrames(2);
    EXPECT_EQ(labelText(RaceCounter::TEXT_NAME), "Left the race");
    EXPECT_FALSE(layer->referee().isUsedGameOver());
    showResult(layer, true, 12000, 1);
    EXPECT_EQ(labelText(RaceResultPanel::VERDICT_NAME), "No race this time");
    EXPECT_EQ(labelText(RaceResultPanel::BOT_NAME), "Left the race:\nthe bot was killed by signal 9 before its result");
}

TEST_F(Race, BothSidesOfARaceLoadTheSameBubbles) {
    // The bot's side (the child's game) and the player's side, on the same race seed: the same
    // first bubbles, whatever the two games drew before the attempt.
    auto firstKinds = [](int drawsBefore) {
        for (int i = 0; i < drawsBefore; ++i) engine::Random::nextInt31();
        CirsetOutLayer* layer = startPlay(3);
        EXPECT_NE(layer, nullptr);
        const std::vector<std::string>& loaded = LaunchOrder::record();
        return std::vector<std::string>(loaded.begin(), loaded.begin() + std::min<size_t>(loaded.size(), 2));
    };
    RaceChoice::playBotSide(4242);
    const std::vector<std::string> bot = firstKinds(0);
    ASSERT_EQ(bot.size(), 2u);
    EXPECT_EQ(CirsetOutLayer::running()->race().getRace(), nullptr) << "the bot's side races no one";
    scriptRivals();
    RaceChoice::choose(RaceChoice::Rival::Expert, 4242);
    EXPECT_EQ(firstKinds(17), bot);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests.back().seed, 4242u) << "the bot is sent the player's seed";
    // Without a fixed seed every attempt draws its own, and the bot gets that one.
    RaceChoice::choose(RaceChoice::Rival::Expert);
    firstKinds(0);
    firstKinds(0);
    ASSERT_EQ(m_requests.size(), 3u);
    EXPECT_NE(m_requests[1].seed, 0u);
    EXPECT_NE(m_requests[1].seed, m_requests[2].seed);
}

TEST_F(Race, TheRealBotRacesInAChildProcessOfTheGame) {
    RaceRival::setMaker(RaceRunner::maker(QUORBEL_PROGRAM, std::string()));
    RaceChoice::choose(RaceChoice::Rival::Expert, 31);
    CirsetOutLayer* layer = startPlay(3);
    ASSERT_NE(layer, nullptr);
    RaceRival* race = layer->race().getRace();
    ASSERT_NE(race, nullptr);
    // The child plays as fast as it can; the play layer reads it once a frame.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (race->state() != RaceRival::State::Finished && race->state() != RaceRival::State::Failed &&
           std::chrono::steady_clock::now() < until) {
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(race->state(), RaceRival::State::Finished) << race->failure();
    EXPECT_GT(race->result().shots, 0);
    EXPECT_EQ(race->standingAt(RaceRival::MAX_FRAME).goal, layer->referee().getGoalNumber());
    showResult(layer, false, 300, 0);
    EXPECT_EQ(labelText(RaceResultPanel::VERDICT_NAME), RaceRival::verdict(false, layer->race().getRaceShots(), 300, race->result()));
}

TEST_F(Race, TheMapAndTheStartDialogStepThroughTheBotsAndAreGreyedWhereNoBotCanRun) {
    scriptRivals();
    // The map's button: what a player taps before any level (a map level opens at once).
    Director::getInstance()->runWithScene(SoleScene::scene(1));
    runSeconds(1.f);
    auto* onMap = dynamic_cast<Button*>(findNamed(running(), RaceButton::MAP_NAME));
    ASSERT_NE(onMap, nullptr);
    EXPECT_EQ(onMap->getTitleText(), "Race the bot: off");
    tap(onMap);
    runFrames(2);
    EXPECT_EQ(RaceChoice::rival(), RaceChoice::Rival::Expert);
    EXPECT_EQ(onMap->getTitleText(), "Race: expert bot");
    screenshot("race_map");
    tap(onMap);
    tap(onMap);
    runFrames(2);
    ASSERT_EQ(RaceChoice::rival(), RaceChoice::Rival::None);

    auto openStartDialog = [] {
        Director::getInstance()->runWithScene(SoleScene::scene(1));
        runSeconds(1.f);
        auto* menu = static_cast<SoleScene*>(running()->getChildByTag(SoleScene::TAG));
        menu->getMapLayer()->addSelectedLayer();
        runSeconds(1.f);
        return dynamic_cast<Button*>(findNamed(running(), QuorbelChoose::RACE_BUTTON));
    };
    Button* button = openStartDialog();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(findNamed(running(), QuorbelChoose::RACE_LINE), nullptr);
    const RaceChoice::Rival steps[] = {RaceChoice::Rival::Expert, RaceChoice::Rival::Casual, RaceChoice::Rival::None,
                                       RaceChoice::Rival::Expert};
    for (RaceChoice::Rival expected : steps) {
        tap(button);
        runFrames(2);
        EXPECT_EQ(RaceChoice::rival(), expected);
        EXPECT_EQ(button->getTitleText(), RaceButton::title(expected));
    }
    screenshot("race_start_dialog");

    // A web page: no child process can start beside it.
    engine::ChildProcesses::setAvailable(false);
    button = openStartDialog();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getTitleText(), RaceButton::title(RaceChoice::Rival::None));
    EXPECT_EQ(labelText(QuorbelChoose::RACE_LINE),
              "Racing the bot needs the desktop game: a web page cannot run the bot beside it.");
    tap(button);
    runFrames(2);
    EXPECT_EQ(RaceChoice::rival(), RaceChoice::Rival::Expert) << "a greyed button changes nothing";
    screenshot("race_start_dialog_greyed");
    Director::getInstance()->runWithScene(SoleScene::scene(1));
    runSeconds(1.f);
    onMap = dynamic_cast<Button*>(findNamed(running(), RaceButton::MAP_NAME));
    ASSERT_NE(onMap, nullptr);
    EXPECT_FALSE(onMap->isEnabled());
    EXPECT_EQ(labelText(std::string(RaceButton::MAP_NAME) + "_line"),
              "Racing the bot needs the desktop game: a web page cannot run the bot beside it.");
    screenshot("race_map_greyed");
    // A race chosen before is no race there: no bot, no counter, the bubbles drawn as always.
    m_requests.clear();
    CirsetOutLayer* layer = startPlay(3);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->race().getRace(), nullptr);
    EXPECT_TRUE(m_requests.empty());
    EXPECT_EQ(findNamed(running(), RaceCounter::NAME), nullptr);
    EXPECT_EQ(findNamed(running(), "level_card_race"), nullptr);
}

} // namespace
} // namespace ui_test

// The whole game, played headless through its real pieces: the start-up handler, the menu scene,
// the level map, the loading screen, the play scene with its board and physics, the dialogs. Input
// goes in as touches and the Back key at the points where the widgets are drawn, as a player's
// finger would; nothing calls the game's rules directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

#include "E2eDriver.h"
#include "ui/ChallengeSprite.h"
#include "engine/audio/AudioEngine.h"
#include "kit/BGMControl.h"
#include "board/AimLine.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "bot/AutoPlayer.h"
#include "play/CirsetOutLayer.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"

namespace {

using namespace e2e;

/// Level numbers of the shipped level files ("LeveMesag/Level_N.json" in the build's resources).
std::vector<int> shippedLevels() {
    std::vector<int> levels;
    const std::filesystem::path dir = std::filesystem::path(QUORBEL_DEFAULT_RESOURCE_ROOT) / "LeveMesag";
    const std::string prefix = "Level_", suffix = ".json";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.size() <= prefix.size() + suffix.size() || file.rfind(prefix, 0) != 0 ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
        if (digits.size() <= 6 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            levels.push_back(std::stoi(digits));
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

/// The design point (screen) of a board point: the board is the 720-wide play column, centred
/// on wider screens.
engine::Vec2 boardToScreen(const engine::Vec2& p) {
    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    const float offset = GlobalData::sharedGlobalData()->getFixedHeightLayout()
                             ? visibleWidth / 2 - GlobalData::sharedGlobalData()->getDesignWidth() / 2
                             : 0.f;
    return {p.x + offset, p.y};
}

/// Fires the ready bubble where it joins the largest group of its kind (the board's own
/// prediction of the landing cell). Returns false when no shot could be aimed.
bool fireAtBestGroup(Driver& d) {
    CircleMapLayer* b = board();
    if (!b || !b->launcher().getReadyBubble()) return false;
    int best = 0;
    engine::Vec2 target = AutoPlayer::chooseTarget(b, b->launcher().getReadyBubble()->getKey(), false, best, AutoPlayer::Goal{});
    // A bank shot's aim point may lie beyond a wall; a finger touches the same line on the board.
    const engine::Vec2 from = b->launcher().getReadyPos(1);
    const float right = 710.f, left = 10.f;
    if (target.x > right) target = from + (target - from) * ((right - from.x) / (target.x - from.x));
    if (target.x < left) target = from + (target - from) * ((left - from.x) / (target.x - from.x));
    d.drag(boardToScreen(target) + engine::Vec2(0, -40), boardToScreen(target));
    return true;
}

/// A step that pages through an open tutorial until its finger page (which lets touches through
/// to the board) or until it is gone.
Step pageThroughTutorial(Driver& d) {
    return {"the tutorial reaches its finger page or closes",
            [&d] {
                engine::Node* tutorial = findTagged(playLayer(), 888999);
                engine::Node* skip = tutorial ? findNamed(tutorial, "guid_skip_pic") : nullptr;
                if (shown(skip)) {
                    d.tap(touchPoint(skip));
                    return false;
                }
                return true;
            },
            {},
            900};
}

/// A step that taps the shown widget `name` under the node that `where` finds.
Step tapWidget(Driver& d, const std::string& what, std::function<engine::Node*()> where, const std::string& name,
               int64_t timeout = 600) {
    return {what, [where, name] { return shown(findNamed(where(), name)); },
            [&d, where, name] { d.tap(touchPoint(findNamed(where(), name))); }, timeout, 30};
}

engine::Node* resultDialog() {
    engine::Node* found = findTagged(playLayer(), 7777);
    return found ? found : findTagged(runningScene(), 7777);
}

// ------------------------------------------------------------------------------------------
// Every shipped level opens straight from the command line, finishes its opening scroll, takes
// a shot, and the game says nothing about missing or malformed files on the way.

class ShippedLevel : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevel, OpensScrollsInAndTakesAShotWithoutComplaint) {
    const int level = GetParam();
    Driver d;
    d.directLevel = level;
    int shotsBefore = -1;
    d.add("the board of the level is ready", [&] {
        return playLayer() && playLayer()->getLevel() == level && playLayer()->isAllInited() && boardReadyToShoot();
    }, {}, 900);
    d.add(pageThroughTutorial(d));
    // A player's reaction time once the board rests: a short board that the band keeping pulls
    // down right after the opening takes no shot while it moves.
    d.add(Step{"the launcher can fire", [] { return boardReadyToShoot(); }, [&] {
                   shotsBefore = playLayer()->referee().getLaveBubbleNum();
                   fireAtBestGroup(d);
               },
               600, 20});
    d.add("the shot is counted", [&] { return playLayer()->referee().getLaveBubbleNum() == shotsBefore - 1; }, {}, 30);
    d.add("the shot settles and the launcher reloads", [&] {
        return boardReadyToShoot() || (board() && board()->isLevelComplete());
    }, {}, 600);
    d.extraFrames = 30;

    ASSERT_EQ(d.run(), "");
    EXPECT_TRUE(complaints().empty()) << "level " << level << ":" << complaintText();
}

INSTANTIATE_TEST_SUITE_P(EveryLevelFile, ShippedLevel, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level_" + std::to_string(info.param); });

TEST(ShippedLevels, TheContentHasLevelFiles) { EXPECT_FALSE(shippedLevels().empty()); }

// ------------------------------------------------------------------------------------------
// A first run from launch: start screen, map, level 1 through the loading screen, the tutorial,
// shots until the level is won, the win saved, "next" into level 2, the pause dialog, home to
// the map, which now shows level 2 open and level 1's stars.

class FullRun : public GameTest {};

TEST_F(FullRun, LaunchToAWonLevelAndOnThroughNextPauseAndHome) {
    Driver d;
    int shots = 0;
    std::set<std::string> screensSeen;
    d.everyFrame = [&](int64_t) {
        for (const char* type : {"QuorbelStart", "GoGameLayer", "QuorbelActing", "CirsetOutLayer", "QuorbelVictory"})
            if (findType(runningScene(), type)) screensSeen.insert(type);
    };

    d.add(tapWidget(d, "the start screen's play button shows", [] { return findType(runningScene(), "QuorbelStart"); },
                    "btn_play"));
    d.add("the map shows level 1", [] { return shown(findTagged(runningScene(), 6001)); },
          [&] { d.tap(touchPoint(findTagged(runningScene(), 6001))); });
    d.add("level 1 is ready", [] {
        return playLayer() && playLayer()->getLevel() == 1 && playLayer()->isAllInited() && boardReadyToShoot();
    }, {}, 900);
    d.add(pageThroughTutorial(d));
    d.add({"shots win level 1",
           [&] {
               if (resultDialog()) return true;
               if (boardReadyToShoot() && !playLayer()->referee().isGameWin() && !findTagged(playLayer(), 81111) &&
                   playLayer()->referee().getLaveBubbleNum() > 0) {
                   fireAtBestGroup(d);
                   ++shots;
               }
               return false;
           },
           {},
           60 * 60 * 3});
    d.add("the result dialog is the win screen", [] { return resultDialog() && GlobalData::sharedGlobalData()->getGameWin(); },
          [] {
              UserData* user = UserData::sharedUserData();
              EXPECT_GE(user->GetLevelStarNum(1), 1);
              EXPECT_GT(user->GetLevelScore(1), 0);
              EXPECT_EQ(user->GetUnlockLevel(), 2);
          });
    d.add(tapWidget(d, "the win screen's next button shows", resultDialog, "btn_continue"));
    d.add("level 2 is ready", [] {
        return playLayer() && playLayer()->getLevel() == 2 && playLayer()->isAllInited() && boardReadyToShoot();
    }, {}, 900);
    d.add(pageThroughTutorial(d));
    d.add("a first shot on level 2 closes the tutorial", [] { return boardReadyToShoot(); }, [&] { fireAtBestGroup(d); });
    d.add("the tutorial is gone and the launcher reloaded", [] {
        return !findTagged(playLayer(), 888999) && boardReadyToShoot();
    });
    d.add(tapWidget(d, "the pause button shows", [] { return playLayer(); }, "main_pause_bt"));
    d.add(tapWidget(d, "the pause dialog's menu button shows",
                    [] { return findType(playLayer(), "QuorbelStopGame"); }, "btn_menu"));
    d.add("the map shows again", [] { return shown(findTagged(runningScene(), 6002)); }, [] {
        // The level nodes hold their menu item (tag 6000 + level) in their menu.
        auto nodeOf = [](int tag) -> ChallengeSprite* {
            engine::Node* item = findTagged(runningScene(), tag);
            return item && item->getParent() ? dynamic_cast<ChallengeSprite*>(item->getParent()->getParent()) : nullptr;
        };
        ChallengeSprite* level2 = nodeOf(6002);
        ASSERT_NE(level2, nullptr);
        EXPECT_FALSE(level2->isLocked()) << "level 2 was won open";
        ChallengeSprite* level3 = nodeOf(6003);
        ASSERT_NE(level3, nullptr);
        EXPECT_TRUE(level3->isLocked());
    });

    ASSERT_EQ(d.run(), "");
    EXPECT_GE(shots, 1);
    EXPECT_EQ(screensSeen.size(), 5u) << "start screen, map, loading screen, level and result dialog all showed";
    EXPECT_TRUE(complaints().empty()) << complaintText();
}

// ------------------------------------------------------------------------------------------
// One shot into a large group: the group pops one bubble after another, 0.07 s apart (four or
// five frames at 60 per second), each pop scoring the same base points on the first combo.

TEST_F(FullRun, AGroupPopsOneBubbleEveryFourOrFiveFrames) {
    Driver d;
    d.directLevel = 1;
    std::vector<std::pair<int64_t, int>> scoreChanges; // (frame, new score) after the shot
    int lastScore = 0, best = 0;
    bool fired = false;
    d.everyFrame = [&](int64_t frame) {
        if (!fired || !playLayer()) return;
        if (playLayer()->scoreKeeper().getScore() != lastScore) {
            lastScore = playLayer()->scoreKeeper().getScore();
            scoreChanges.emplace_back(frame, lastScore);
        }
    };
    d.add("level 1 is ready", [] { return playLayer() && playLayer()->isAllInited() && boardReadyToShoot(); }, {}, 900);
    d.add(pageThroughTutorial(d));
    d.add("the launcher can fire", [] { return boardReadyToShoot(); }, [&] {
        AutoPlayer::chooseTarget(board(), board()->launcher().getReadyBubble()->getKey(), false, best, AutoPlayer::Goal{});
        fireAtBestGroup(d);
        fired = true;
    });
    d.add("the first pops have scored", [&] { return scoreChanges.size() >= 6; }, {}, 300);
    ASSERT_EQ(d.run(), "");
    ASSERT_GE(best, 6) << "level 1 offers a large group to the first shot";
    const int points = scoreChanges[0].second;
    EXPECT_GT(points, 0);
    for (size_t i = 1; i < 6; ++i) {
        const int64_t gap = scoreChanges[i].first - scoreChanges[i - 1].first;
        EXPECT_TRUE(gap == 4 || gap == 5) << "pop " << i << " came " << gap << " frames after the one before";
        EXPECT_EQ(scoreChanges[i].second - scoreChanges[i - 1].second, points) << "pop " << i;
    }
}

// ------------------------------------------------------------------------------------------
// Out of shots on an early level: the revive offer, then each of its ways out.

struct ReviveCase {
    const char* name;
    const char* button;
    bool revived; ///< the level goes on with three more shots
};

class ReviveOffer : public GameTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveOffer, OutOfShotsOffersAReviveAndItsButtonsLeadOn) {
    const ReviveCase c = GetParam();
    Driver d;
    d.directLevel = 2;
    int coinsBefore = 0;
    engine::Node* offer = nullptr;
    d.add("level 2 is ready", [] { return playLayer() && playLayer()->isAllInited() && boardReadyToShoot(); }, {}, 900);
    d.add(pageThroughTutorial(d));
    d.add("the last shot is fired", [] { return boardReadyToShoot(); }, [&] {
        playLayer()->referee().setLaveBubbleNum(1);
        coinsBefore = GlobalData::sharedGlobalData()->GetUserGold();
        // Straight up into the top left: one bubble, no group, no win.
        d.drag({300, 700}, boardToScreen({60, 1100}));
    });
    d.add({"the revive dialog shows", [&] {
        offer = findTagged(playLayer(), 81111);
        return offer && std::string(offer->typeName()) == "QuorbelRebirth" && shown(findNamed(offer, c.button));
    }, [&] { d.tap(touchPoint(findNamed(offer, c.button))); }, 1200, 30});
    if (c.revived) {
        d.add("three more shots and a loaded launcher", [] {
            return !findTagged(playLayer(), 81111) && boardReadyToShoot();
        }, [&] {
            EXPECT_EQ(playLayer()->referee().getLaveBubbleNum(), 3);
            EXPECT_EQ(GlobalData::sharedGlobalData()->GetUserGold(), coinsBefore - 10);
        });
    } else {
        d.add({"the fail screen shows, without a next button", [] {
            engine::Node* result = resultDialog();
            return result && shown(findNamed(result, "btn_menu"));
        }, [&] {
            EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
            EXPECT_FALSE(shown(findNamed(resultDialog(), "btn_continue")));
            EXPECT_EQ(UserData::sharedUserData()->GetUnlockLevel(), 1);
            d.tap(touchPoint(findNamed(resultDialog(), "btn_menu")));
        }, 600, 30});
        d.add("the map shows", [] { return findType(runningScene(), "GoGameLayer") != nullptr; });
    }
    ASSERT_EQ(d.run(), "");
    EXPECT_TRUE(complaints().empty()) << complaintText();
}

INSTANTIATE_TEST_SUITE_P(Buttons, ReviveOffer,
                         ::testing::Values(ReviveCase{"BuyThreeShots", "reborn_btn_buy", true},
                                           ReviveCase{"Decline", "btn_close", false}),
                         [](const ::testing::TestParamInfo<ReviveCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------
// Levels above 5 open the gift box first; its play button leads into the level.

TEST_F(FullRun, LevelSixOpensTheGiftBoxAndItsPlayButtonStartsTheLevel) {
    Driver d;
    d.add("the start screen shows", [] { return shown(findNamed(findType(runningScene(), "QuorbelStart"), "btn_play")); },
          [&] {
              UserData::sharedUserData()->SetUnlockLevel(6);
              d.tap(touchPoint(findNamed(findType(runningScene(), "QuorbelStart"), "btn_play")));
          });
    d.add("the map shows level 6 in view", [] {
        engine::Node* button = findTagged(runningScene(), 6006);
        if (!shown(button)) return false;
        const float y = touchPoint(button).y, h = engine::Director::getInstance()->getVisibleSize().height;
        return y > 150 && y < h - 200;
    }, [&] { d.tap(touchPoint(findTagged(runningScene(), 6006))); });
    d.add("the gift box shows on the running scene", [] {
        engine::Node* gift = runningScene() ? runningScene()->getChildByTag(5001) : nullptr;
        return gift && shown(findTagged(gift, 100));
    }, [&] { d.tap(touchPoint(findTagged(runningScene()->getChildByTag(5001), 100))); });
    d.add("level 6 opens", [] { return playLayer() && playLayer()->getLevel() == 6 && playLayer()->isAllInited(); }, {},
          900);
    ASSERT_EQ(d.run(), "");
    EXPECT_TRUE(complaints().empty()) << complaintText();
}

// ------------------------------------------------------------------------------------------
// The pause dialog: its music slider switches the music, resume closes it, the Back key opens
// it again, and restart begins the level afresh.

TEST_F(FullRun, PauseDialogSlidersResumeBackKeyAndRestart) {
    Driver d;
    d.directLevel = 4; // no tutorial: the pause entry points are open from the start
    int shotsAtStart = 0;
    auto pauseDialog = [] { return findType(playLayer(), "QuorbelStopGame"); };
    d.add("level 4 is ready", [] { return playLayer() && playLayer()->isAllInited() && boardReadyToShoot(); }, [&] {
        shotsAtStart = playLayer()->referee().getLaveBubbleNum();
        fireAtBestGroup(d);
    }, 900);
    d.add(tapWidget(d, "the pause button shows", [] { return playLayer(); }, "main_pause_bt"));
    d.add({"the pause dialog shows with music on", [&] { return shown(findNamed(pauseDialog(), "Slider_music")); },
           [&] {
               EXPECT_TRUE(BGMControl::sharedSoundControl()->GetIsSoundOn());
               engine::Node* slider = findNamed(pauseDialog(), "Slider_music");
               const engine::Vec2 centre = touchPoint(slider);
               const float half = slider->getContentSize().width / 2;
               d.drag(centre + engine::Vec2(half * 0.74f, 0), centre + engine::Vec2(-half * 0.9f, 0));
           },
           600, 30});
    d.add("the music is off", [] { return !BGMControl::sharedSoundControl()->GetIsSoundOn(); }, {}, 60);
    d.add(tapWidget(d, "the resume button shows", pauseDialog, "btn_resume"));
    d.add("the pause dialog closes", [&] { return !pauseDialog(); }, [&] { d.back(); }, 120);
    d.add(tapWidget(d, "the Back key opens the pause dialog again", pauseDialog, "btn_restart"));
    d.add("the loading screen shows", [] { return findType(runningScene(), "QuorbelActing") != nullptr; }, {}, 120);
    d.add("a new attempt of level 4 starts with every shot", [&] {
        return playLayer() && playLayer()->isAllInited() && playLayer()->referee().getLaveBubbleNum() == shotsAtStart;
    }, {}, 900);
    ASSERT_EQ(d.run(), "");
    EXPECT_TRUE(complaints().empty()) << complaintText();
}

TEST_F(FullRun, ALevelOpenedFromTheCommandLineHasItsMusicAsFromItsButton) {
    // Only this run's calls: tests before it in the same program played music too.
    engine::AudioEngine::getInstance()->clearRecordedCalls();
    Driver d;
    d.directLevel = 4;
    d.add("level 4 is ready", [] { return playLayer() && playLayer()->isAllInited(); }, [] {
        int music = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->recordedCalls())
            if (call.op == "playBackgroundMusic") ++music;
        EXPECT_EQ(music, 1);
    }, 900);
    ASSERT_EQ(d.run(), "");
}

// ------------------------------------------------------------------------------------------
// Aimed shots on screens of other shapes: the board is centred on wide screens and touches are
// converted into it, so a shot still leaves the launcher and settles.

struct ScreenCase {
    const char* name;
    int width, height;
};

class ScreenShape : public GameTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenShape, AnAimedShotIsFiredAndSettles) {
    const ScreenCase c = GetParam();
    Driver d;
    d.options.width = c.width;
    d.options.height = c.height;
    d.directLevel = 7;
    int shotsBefore = 0, scoreBefore = 0;
    size_t bubblesBefore = 0;
    d.add("level 7 is ready", [] { return playLayer() && playLayer()->isAllInited() && boardReadyToShoot(); }, [&] {
        shotsBefore = playLayer()->referee().getLaveBubbleNum();
        scoreBefore = playLayer()->scoreKeeper().getScore();
        bubblesBefore = board()->cells().getBoardBubbles().size();
        fireAtBestGroup(d);
    }, 900);
    d.add("the shot was counted", [&] { return playLayer()->referee().getLaveBubbleNum() == shotsBefore - 1; }, {}, 30);
    d.add("the shot joined the field (or popped a group of it)", [&] {
        return boardReadyToShoot() &&
               (playLayer()->scoreKeeper().getScore() > scoreBefore || board()->cells().getBoardBubbles().size() != bubblesBefore);
    }, {}, 600);
    ASSERT_EQ(d.run(), "");
    EXPECT_TRUE(complaints().empty()) << complaintText();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenShape,
                         ::testing::Values(ScreenCase{"Design", 720, 1280}, ScreenCase{"Tall", 720, 1560},
                                           ScreenCase{"Wide", 1080, 1440}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------------------------
// A few thousand frames of random fingers and Back presses on a level (seeded, so a failure
// repeats): the game keeps running, whatever screens the touches lead to.

TEST_F(FullRun, SurvivesRandomTouchesAndBackPresses) {
    Driver d;
    d.directLevel = 3;
    d.frameCap = 4000;
    std::minstd_rand rng(20261223u);
    std::uniform_real_distribution<float> x(0.f, 720.f), y(0.f, 1280.f), p(0.f, 1.f);
    bool down = false;
    int presses = 0;
    d.everyFrame = [&](int64_t frame) {
        ASSERT_NE(runningScene(), nullptr) << "frame " << frame;
        if (!down && p(rng) < 0.08f) {
            d.touchBegan({x(rng), y(rng)}, frame);
            down = true;
            ++presses;
        } else if (down && p(rng) < 0.3f) {
            d.touchMoved({x(rng), y(rng)}, frame);
        } else if (down && p(rng) < 0.15f) {
            d.touchEnded({x(rng), y(rng)}, frame);
            down = false;
        } else if (p(rng) < 0.004f) {
            d.back();
        }
    };
    d.add("the random play has run its frames", [&] { return d.frame() >= 3600; }, {}, 4000);
    ASSERT_EQ(d.run(), "");
    EXPECT_GT(presses, 100);
    EXPECT_TRUE(errors().empty()) << complaintText();
}

} // namespace

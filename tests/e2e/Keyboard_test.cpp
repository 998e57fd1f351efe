// The game with a keyboard and a game controller only: the keys and buttons go in through the
// KeyDispatcher frame by frame, as the window and the runner's scripts deliver them.
#include <gtest/gtest.h>

#include <string>

#include "E2eDriver.h"
#include "board/AimLine.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FocusRing.h"
#include "play/CirsetOutLayer.h"
#include "play/KeyboardPlay.h"
#include "ui/QuorbelQuit.h"

namespace {

using namespace e2e;
using engine::KeyEvent;

// Dispatches one event straight through the Director's KeyDispatcher. The tests count on the
// effect being there when this returns: the shot count is read right after a fire. Only axis
// events carry a value.
void send(KeyEvent::Kind kind, const std::string& name, float value = 0.f) {
    engine::Director::getInstance()->getKeyDispatcher()->dispatch(KeyEvent{kind, name, value, false});
}
// Down and up go out within one frame, which suits actions taken on a press. Turning the aim needs
// the key held over frames and sends its two halves apart.
void key(const std::string& name) {
    send(KeyEvent::Kind::KeyDown, name);
    send(KeyEvent::Kind::KeyUp, name);
}
void pad(const std::string& button) {
    send(KeyEvent::Kind::PadDown, button);
    send(KeyEvent::Kind::PadUp, button);
}

// Looked up afresh on each call, and null while the running scene holds no such node; callers test
// it or wait for it before they dereference it.
KeyboardPlay* keyboard() { return dynamic_cast<KeyboardPlay*>(findType(runningScene(), "KeyboardPlay")); }
engine::Node* pauseDialog() { return findType(playLayer(), "QuorbelStopGame"); }

/// The keys of a level, or the controller's buttons for the same actions.
struct Hands {
    const char* name;
    // Turning is split into start and stop since the aim moves for as long as the input is held;
    // each other action is one complete press.
    std::function<void()> turnLeftStart, turnLeftStop, fire, swap, skill, pause, back;
};

// The parameter is the row of the hands table, 0 for the keyboard and 1 for the controller; the
// names given to the suite at its end follow the same order.
class KeyboardLevel : public GameTest, public ::testing::WithParamInterface<int> {};

// The steps form a chain: each has a condition to wait for, an action to run once it holds and a
// limit in frames. The action of one step brings about the condition of the next, so their order
// matters.
TEST_P(KeyboardLevel, AimFireSwapLoadASkillPauseAndResume) {
    const Hands hands[] = {
        {"keyboard", [] { send(KeyEvent::Kind::KeyDown, "Left"); }, [] { send(KeyEvent::Kind::KeyUp, "Left"); },
         [] { key("Space"); }, [] { key("Tab"); }, [] { key("1"); }, [] { key("P"); }, [] { key("Escape"); }},
        {"controller", [] { send(KeyEvent::Kind::PadAxis, "leftx", -1.f); },
         [] { send(KeyEvent::Kind::PadAxis, "leftx", 0.f); }, [] { pad("a"); }, [] { pad("x"); },
         [] { pad("y"); }, [] { pad("start"); }, [] { pad("b"); }},
    };
    const Hands& h = hands[GetParam()];
    SCOPED_TRACE(h.name);
    Driver d;
    d.directLevel = 4; // no tutorial
    int shots = 0;
    Circles* ready = nullptr;
    // keyboard() is part of the wait because the next condition dereferences it without a check.
    d.add("level 4 is ready", [] { return playLayer() && playLayer()->isAllInited() && boardReadyToShoot() && keyboard(); },
          [&] { h.turnLeftStart(); }, 900);
    // Left is negative. The key stays down between the two steps, so the angle gets past -10 by
    // holding, not by repeated presses.
    d.add("the aim turns left and the line shows", [] { return keyboard()->getAngle() < -10.f; }, [&] {
        h.turnLeftStop();
        EXPECT_TRUE(board()->getAimLine()->getDrawing());
        shots = playLayer()->referee().getLaveBubbleNum();
        h.fire();
        EXPECT_EQ(playLayer()->referee().getLaveBubbleNum(), shots - 1) << "the shot is counted at once";
    }, 120);
    // Noted only after the reload, so that the pointer is that of the newly loaded bubble; the
    // swap is judged by this pointer changing.
    d.add("the launcher reloads", [] { return boardReadyToShoot(); }, [&] { ready = board()->launcher().getReadyBubble(); }, 600);
    d.add("the ready bubbles swap",
          [&] {
              // Swapping waits until the waiting bubble has settled, as a tap on the launcher does.
              if (board()->launcher().getReadyBubble() == ready) {
                  // The condition itself presses, once every ten frames, since an early press may
                  // have no effect. When the ready bubble differs it must not press again, as a
                  // second swap would bring the old one back.
                  if (d.frame() % 10 == 0) h.swap();
                  return false;
              }
              return boardReadyToShoot();
          },
          [&] { h.skill(); }, 240);
    d.add("a skill is loaded", [] { return playLayer()->skills().isSelected(1); }, [&] { h.pause(); }, 30);
    d.add("the pause dialog opens", [] { return pauseDialog() != nullptr; }, [&] {
        // The level's keys are off while a dialog is open: fire does nothing.
        const int before = playLayer()->referee().getLaveBubbleNum();
        h.fire();
        EXPECT_EQ(playLayer()->referee().getLaveBubbleNum(), before);
        h.back();
    }, 30);
    d.add("Back resumes", [] { return pauseDialog() == nullptr; }, [&] { h.pause(); }, 60);
    d.add("the pause key pauses again", [] { return pauseDialog() != nullptr; }, [&] { h.pause(); }, 30);
    d.add("and the pause key resumes", [] { return pauseDialog() == nullptr; }, {}, 60);
    ASSERT_EQ(d.run(), "");
    EXPECT_TRUE(complaints().empty()) << complaintText();
}

INSTANTIATE_TEST_SUITE_P(Hands, KeyboardLevel, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "Keyboard" : "Controller";
                         });

// The launcher's place is read only once the board is ready, so both hover points are worked out
// inside the step: 100 below it, then 120 to the left and 400 above.
TEST_F(GameTest, TheMouseHoveringAboveTheLauncherShowsTheAimAndAClickFires) {
    Driver d;
    d.directLevel = 4;
    int shots = 0;
    engine::Vec2 above;
    d.add("level 4 is ready", [] { return playLayer() && playLayer()->isAllInited() && boardReadyToShoot(); }, [&] {
        const engine::Vec2 launcher = board()->launcher().getReadyPos(1);
        auto* touches = engine::Director::getInstance()->getTouchDispatcher();
        touches->hover(launcher + engine::Vec2(0, -100)); // below the launcher: no line
        EXPECT_FALSE(board()->getAimLine()->getDrawing());
        above = launcher + engine::Vec2(-120, 400);
        touches->hover(above);
        EXPECT_TRUE(board()->getAimLine()->getDrawing());
        EXPECT_EQ(board()->getAimLine()->getCuePoint(), above);
        shots = playLayer()->referee().getLaveBubbleNum();
        // The click is not checked at once as a key press is: the next step gives it 10 frames to
        // lower the count by one.
        d.tap(above);
    }, 900);
    d.add("the click fired", [&] { return playLayer()->referee().getLaveBubbleNum() == shots - 1; }, {}, 10);
    ASSERT_EQ(d.run(), "");
}

// Two Return presses are needed at the start: the first only brings the ring onto PLAY, the second
// presses it. The node tagged 40 is taken as the sign that the level map is up.
TEST_F(GameTest, MenusByKeysFromTheStartScreenToTheMapAndOutThroughTheQuitDialog) {
    Driver d;
    auto focused = [] { return engine::FocusRing::getInstance()->focused(); };
    d.add("the start screen shows", [] { return findNamed(runningScene(), "btn_play") && shown(findNamed(runningScene(), "btn_play")); },
          [] { key("Return"); }, 300);
    d.add("the first key puts the ring on PLAY", [&] { return focused() && focused()->getName() == "btn_play"; },
          [] { key("Return"); }, 10);
    d.add("Enter pressed PLAY: the level map", [] { return findTagged(runningScene(), 40) != nullptr; },
          [] { key("Escape"); }, 120);
    d.add("Escape goes back to the start screen", [] { return findTagged(runningScene(), 40) == nullptr &&
                                                             shown(findNamed(runningScene(), "btn_play")); },
          [] { key("Escape"); }, 120);
    d.add("Escape there opens the Quit dialog", [] { return findTagged(runningScene(), QuorbelQuit::TAG) != nullptr; }, [&] {
        const auto items = engine::FocusRing::reachableItems();
        // A failed ASSERT leaves only this lambda, not the whole test; it keeps items[0] from
        // being read out of an empty list.
        ASSERT_EQ(items.size(), 2u) << "only the dialog's buttons";
        EXPECT_EQ(items[0]->getName(), "btn_no");
        // The dialog opens with the ring on its default button, NO.
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->getName(), "btn_no");
        key("Right");
        EXPECT_EQ(focused()->getName(), "btn_yes");
        key("Left");
        EXPECT_EQ(focused()->getName(), "btn_no");
        // Completes the walk NO, YES, NO, YES, so that Return in the next step presses YES.
        key("Right");
    }, 60);
    bool ended = false;
    // The ring could be moved without this wait, but a press has to wait until the dialog is no
    // longer busy.
    d.add("the Quit dialog's buttons take presses", [] {
        auto* quit = dynamic_cast<QuorbelQuit*>(findTagged(runningScene(), QuorbelQuit::TAG));
        return quit && !quit->isBusy();
    }, [&] {
        key("Return");
        ended = engine::Director::getInstance()->isEndRequested(); // YES ends the run after this frame
    }, 60);
    ASSERT_EQ(d.run(), "");
    EXPECT_TRUE(ended);
    EXPECT_TRUE(complaints().empty()) << complaintText();
}

/// What a script did to level 4, looked at frame by frame.
struct Seen {
    // Several starting values make a missed sample fail: an angle of 0 is not below -10, a count
    // of -1 is not above 0, and pausedAt560 begins as true although the test wants false.
    float angleAtRelease = 0.f;
    bool lineWhileTurning = false;
    int shotsBefore = -1, shotsAfterFire = -1;
    const Circles* waitingBeforeSwap = nullptr;
    const Circles* readyAfterSwap = nullptr;
    bool skillLoaded = false;
    bool pausedAt520 = false, pausedAt560 = true;
    bool firedWhilePaused = false;
};

class ScriptedLevel : public GameTest, public ::testing::WithParamInterface<const char*> {};

// The runner's --script with key or controller lines: the same file a player's recording holds,
// delivered frame by frame through the script reader, into level 4.
TEST_P(ScriptedLevel, AimsFiresSwapsLoadsASkillPausesAndResumes) {
    Driver d;
    d.directLevel = 4;
    d.options.scriptPath = std::string(QUORBEL_TEST_FIXTURES) + "/scripts/" + GetParam();
    d.frameCap = 600;
    Seen seen;
    int pausedShots = -1;
    // Samples the state at fixed frames that lie between the script's events, so these numbers and
    // the timing in the script files have to change together.
    d.everyFrame = [&](int64_t f) {
        CirsetOutLayer* play = playLayer();
        if (!play || !board()) return;
        // The frame hook runs before the frame's scripted events: the state at f is what f-1 left.
        if (f == 300) seen.shotsBefore = play->referee().getLaveBubbleNum();
        if (f == 330 && keyboard()) {
            seen.angleAtRelease = keyboard()->getAngle();
            seen.lineWhileTurning = board()->getAimLine()->getDrawing();
        }
        if (f == 345) seen.shotsAfterFire = play->referee().getLaveBubbleNum();
        if (f == 440) seen.waitingBeforeSwap = board()->launcher().getWaitingBubble();
        if (f == 470) seen.readyAfterSwap = board()->launcher().getReadyBubble();
        if (f == 495) seen.skillLoaded = play->skills().isSelected(1);
        if (f == 520) {
            seen.pausedAt520 = pauseDialog() != nullptr;
            pausedShots = play->referee().getLaveBubbleNum();
        }
        if (f == 530) seen.firedWhilePaused = play->referee().getLaveBubbleNum() != pausedShots;
        if (f == 560) seen.pausedAt560 = pauseDialog() != nullptr;
    };
    d.add("the script has played", [&] { return d.frame() >= 560; }, {}, 600);
    ASSERT_EQ(d.run(), "");
    EXPECT_LT(seen.angleAtRelease, -10.f) << "half a second of turning left";
    EXPECT_TRUE(seen.lineWhileTurning) << "the aim line shows while aiming";
    ASSERT_GT(seen.shotsBefore, 0);
    EXPECT_EQ(seen.shotsAfterFire, seen.shotsBefore - 1) << "fired";
    // Without this, two null pointers would pass as a successful swap.
    ASSERT_NE(seen.waitingBeforeSwap, nullptr);
    EXPECT_EQ(seen.readyAfterSwap, seen.waitingBeforeSwap) << "the waiting bubble went into the launcher";
    EXPECT_TRUE(seen.skillLoaded) << "the bomb is loaded";
    EXPECT_TRUE(seen.pausedAt520) << "the pause dialog opened";
    EXPECT_FALSE(seen.firedWhilePaused);
    EXPECT_FALSE(seen.pausedAt560) << "Back resumed";
    EXPECT_TRUE(complaints().empty()) << complaintText();
}

// Test names may not contain the dot of a file name, so the name comes from a search for "pad":
// level4_pad.txt gives Controller, level4_keys.txt gives Keyboard.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptedLevel, ::testing::Values("level4_keys.txt", "level4_pad.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).find("pad") != std::string::npos ? "Controller"
                                                                                             : "Keyboard";
                         });

} // namespace

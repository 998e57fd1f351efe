// The dialogs that end a level attempt (result, revive, rating) and the pause dialog.
#include "UiTestSupport.h"

#include <functional>
#include <string>

#include "kit/BGMControl.h"
#include "engine/base/Ref.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"
#include "app/SoleScene.h"
#include "engine/events/NotificationCenter.h"
#include "platform/OpJni.h"
#include "play/CirsetOutLayer.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "ui/GoGameLayer.h"
#include "ui/InteractiveReward.h"
#include "ui/QuorbelBuyLayer.h"
#include "ui/QuorbelChoose.h"
#include "ui/QuorbelGiftBox.h"
#include "ui/QuorbelPraise.h"
#include "ui/QuorbelQuit.h"
#include "ui/QuorbelRebirth.h"
#include "ui/QuorbelStopGame.h"
#include "ui/QuorbelVictory.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace ui_test {
namespace {

// Puts dialogs on an empty scene, the menu scene or a real play layer, drives them with simulated
// taps, raw touches, Back or Escape, and advances frames by hand before looking at what came of
// it. The outcome is read from posted notifications, coins, shots left, sounds, stored rating
// values and which dialogs are still attached. GlobalData, BGMControl, UserDefault and FocusRing
// are shared singletons, so a test or a table pass sets the state it depends on before it makes
// its dialog. A dialog examined after it has closed is held in a RefPtr or looked up again by tag.
const std::vector<std::string> RESULT_MESSAGES = {"result_menu_msg", "result_replay_msg", "result_next_msg"};
/// A level without a tutorial, so no tutorial dialog covers the play screen.
constexpr int PLAIN_LEVEL = 4;

class Dialogs : public UiTest {
protected:
    // Win flag, score and stars go into GlobalData before the dialog is made, since the result it
    // shows comes from there. The scene owns the returned dialog: a caller that looks at it after
    // it may have closed must hold its own reference.
    QuorbelVictory* showResult(bool win, int stars, int score = 5000) {
        GlobalData* g = GlobalData::sharedGlobalData();
        g->setGameWin(win);
        g->setCurrentGainScoreandStar(score, stars);
        Scene* scene = runEmptyScene(); // first: it runs a frame, which would free a dialog made before
        QuorbelVictory* dialog = QuorbelVictory::create();
        scene->addChild(dialog, 34, QuorbelVictory::TAG);
        runSeconds(1.6f); // entrance, stars
        return dialog;
    }
};

// Each button is tapped three times: when ready, while the dialog closes, and after it has gone.
// Only the first tap may count, or one result could start two scene changes.
TEST_F(Dialogs, EachResultButtonPostsExactlyOneNotificationEvenWhenTappedAgain) {
    struct Case {
        bool win;
        const char* button;
        const char* message; // nullptr: the button does nothing
    };
    const Case cases[] = {
        {true, "btn_menu", "result_menu_msg"},
        {true, "btn_continue", "result_next_msg"},
        {true, "btn_restart", nullptr}, // replaying a won level is not offered here
        {false, "btn_menu", "result_menu_msg"},
        {false, "btn_restart", "result_replay_msg"},
    };
    for (const Case& c : cases) {
        QuorbelVictory* dialog = showResult(c.win, 2);
        // Closing takes the dialog off the scene, which would free it. This reference keeps the
        // dialog and its button valid for the third tap and the parent check.
        RefPtr<QuorbelVictory> keep(dialog);
        // Made anew in each pass, so the counts start at zero. It listens for all three messages,
        // so total() also reveals a wrong message and not just a repeated one.
        PostCounter posts(RESULT_MESSAGES);
        Widget* button = widget(dialog->getRoot(), c.button);
        tap(button);
        tap(button); // during the closing animation
        runSeconds(0.5f);
        tap(button); // after the dialog left
        runFrames(2);
        // A button without a message must leave everything as it was: nothing posted and the
        // dialog still on the running scene.
        if (!c.message) {
            EXPECT_EQ(posts.total(), 0) << c.button;
            EXPECT_EQ(dialog->getParent(), running()) << "the dialog stays";
            continue;
        }
        EXPECT_EQ(posts.count(c.message), 1) << c.button;
        EXPECT_EQ(posts.total(), 1) << c.button;
        EXPECT_EQ(dialog->getParent(), nullptr) << c.button;
    }
    EXPECT_EQ(showResult(false, 0)->getRoot()->seekByName("btn_continue"), nullptr) << "no way on from a lost level";
}

TEST_F(Dialogs, EachDialogOpensWithTheRingOnItsDefaultButton) {
    struct Case {
        const char* what;
        // The dialog is made when its pass calls this, not when the table is built. That lets the
        // two result cases set the win flag first, and lets the loop attach the dialog before any
        // frame can free it.
        std::function<Node*()> make;
        const char* button;
    };
    const Case cases[] = {
        {"won result", [] { GlobalData::sharedGlobalData()->setGameWin(true); return QuorbelVictory::create(); }, "btn_continue"},
        {"lost result", [] { GlobalData::sharedGlobalData()->setGameWin(false); return QuorbelVictory::create(); }, "btn_restart"},
        {"pause", [] { return QuorbelStopGame::create(); }, "btn_resume"},
        {"revive offer: the way out, no coins spent", [] { return QuorbelRebirth::create(); }, "btn_close"},
        {"quit", [] { return QuorbelQuit::create(); }, "btn_no"},
        {"gift box", [] { return QuorbelGiftBox::create(); }, "btn_ADplay"},
        {"rating", [] { return QuorbelPraise::create(); }, "btn_close"},
    };
    for (const Case& c : cases) {
        // The ring outlives a pass. Clearing it ensures that the focus found below was set by this
        // dialog and not left over from the previous one.
        engine::FocusRing::getInstance()->focus(nullptr);
        Scene* scene = runEmptyScene();
        scene->addChild(c.make(), 34);
        runFrames(2);
        Node* focused = engine::FocusRing::getInstance()->focused();
        ASSERT_NE(focused, nullptr) << c.what;
        EXPECT_EQ(focused->getName(), c.button) << c.what;
    }
}

TEST_F(Dialogs, StarSoundsComeHalfASecondApartForTheStarsEarned) {
    GlobalData* g = GlobalData::sharedGlobalData();
    g->setGameWin(true);
    g->setCurrentGainScoreandStar(9000, 2);
    runEmptyScene()->addChild(QuorbelVictory::create(), 34, QuorbelVictory::TAG);
    // No time has run since the dialog was attached, so the step times below count from its
    // opening.
    clearSounds();
    struct Step {
        float until;
        int star1, star2, star3;
    };
    // The counts are cumulative. With two stars earned, the first sound falls between 0.15 and
    // 0.25 s and the second between 0.65 and 0.75 s; the last step, at 2 s, shows that the third
    // star stays silent.
    const Step steps[] = {{0.15f, 0, 0, 0}, {0.25f, 1, 0, 0}, {0.65f, 1, 0, 0}, {0.75f, 1, 1, 0}, {2.0f, 1, 1, 0}};
    float at = 0.f;
    for (const Step& s : steps) {
        // Steps hold absolute times, so only the difference is run: from 0.15 to 0.25 is 0.1 s.
        // The table must therefore stay in ascending order.
        runSeconds(s.until - at);
        at = s.until;
        EXPECT_EQ(effectCount("star1"), s.star1) << at;
        EXPECT_EQ(effectCount("star2"), s.star2) << at;
        EXPECT_EQ(effectCount("star3"), s.star3) << at;
    }
}

TEST_F(Dialogs, TheResultPausesTheMusicUntilTheFirstTouch) {
    BGMControl* sound = BGMControl::sharedSoundControl();
    // The music has to be on beforehand, otherwise finding it off after the dialog opens would
    // prove nothing.
    ASSERT_TRUE(sound->GetIsSoundOn());
    QuorbelVictory* dialog = showResult(true, 1);
    EXPECT_FALSE(sound->GetIsSoundOn());
    // Only the start of a touch is sent: the music must return on the press itself, without
    // waiting for a release.
    Director::getInstance()->getTouchDispatcher()->touchBegan(0, worldCenter(widget(dialog->getRoot(), "btn_menu")));
    runFrames(1);
    EXPECT_TRUE(sound->GetIsSoundOn());
    // Cancelled rather than ended, so that the menu button is not pressed and touch 0 is not left
    // down.
    Director::getInstance()->getTouchDispatcher()->touchCancelled(0, Vec2());
}

TEST_F(Dialogs, AResultThatLeavesWithoutATouchStillBringsTheMusicBack) {
    BGMControl* sound = BGMControl::sharedSoundControl();
    showResult(false, 0);
    ASSERT_FALSE(sound->GetIsSoundOn());
    // Replacing the scene takes the dialog away without any input, so its departure alone has to
    // switch the music back on.
    runEmptyScene();
    EXPECT_TRUE(sound->GetIsSoundOn());
}

TEST_F(Dialogs, TheFailScreenSaysWhyALevelWasLost) {
    // Out of shots with the goal open, or the goal met below the first star score.
    for (const bool goalMet : {false, true}) {
        CirsetOutLayer* play = startPlay(PLAIN_LEVEL);
        ASSERT_NE(play, nullptr);
        // Adds the level's whole goal, so the goal counts as met whatever number the level asks
        // for.
        if (goalMet) play->addGainGoalNumber(play->referee().getGoalNumber());
        GlobalData::sharedGlobalData()->setGameWin(false);
        GlobalData::sharedGlobalData()->setCurrentGainScoreandStar(900, 0);
        // The win flag and the 900 points are set before this, and the dialog then goes on the
        // play layer, whose referee holds the goal count that decides between the two texts.
        RefPtr<QuorbelVictory> dialog(QuorbelVictory::create());
        play->addChild(dialog.get(), 34, QuorbelVictory::TAG);
        runFrames(2);
        auto* text = dynamic_cast<Text*>(widget(dialog->getRoot(), "fail_text"));
        ASSERT_NE(text, nullptr);
        // The goal met: how many points the first star still wanted.
        const std::string missing = std::to_string(KelvoJsonData::getInstance()->star1 - 900) + " more points for a star!";
        // The expected text subtracts 900 from the first star's score, which makes sense only
        // above 900. A star1 of 1500, for instance, would give "600 more points for a star!".
        ASSERT_GT(KelvoJsonData::getInstance()->star1, 900);
        EXPECT_EQ(text->getString(), goalMet ? missing : "Out of shots!") << goalMet;
        dialog->removeFromParent();
    }
}

TEST_F(Dialogs, TheReviveBuyButtonNeedsTenCoinsAndTakesThemAll) {
    CirsetOutLayer* play = startPlay(PLAIN_LEVEL);
    ASSERT_NE(play, nullptr);
    struct Case {
        int coins;
        bool enabled;
    };
    // Nine and ten coins lie on either side of the price, so the pair pins the exact limit. Both
    // passes share one play layer.
    for (const Case c : {Case{9, false}, Case{10, true}}) {
        setCoins(c.coins);
        RefPtr<QuorbelRebirth> dialog(QuorbelRebirth::create()); // looked at after it has left
        play->addChild(dialog.get(), 34, QuorbelRebirth::TAG);
        runFrames(2);
        Widget* buy = widget(dialog->getRoot(), "reborn_btn_buy");
        EXPECT_EQ(buy->isEnabled(), c.enabled) << c.coins;
        // Read just before the tap, so the check below is on the change and not on the level's own
        // number of shots.
        const int shots = play->referee().getLaveBubbleNum();
        tap(buy);
        if (!c.enabled) {
            EXPECT_EQ(coins(), c.coins);
            EXPECT_EQ(play->referee().getLaveBubbleNum(), shots);
            EXPECT_EQ(dialog->getParent(), play);
            // The refused purchase leaves the dialog open. It is removed by hand so that the next
            // pass has a single revive offer on the shared play layer.
            dialog->removeFromParent();
            continue;
        }
        EXPECT_EQ(coins(), 0);
        EXPECT_EQ(play->referee().getLaveBubbleNum(), shots + 3);
        EXPECT_EQ(dialog->getParent(), nullptr);
    }
}

TEST_F(Dialogs, AVideoWatchedForAReviveAddsThreeShotsInsteadOfCoins) {
    OpJni::setHost(nullptr); // the real desktop host
    // The fixture's host is no longer the one in use, so the test drops its pointer to it as well.
    m_host = nullptr;
    // Five coins are below the price of ten, so the three extra shots cannot come from a purchase.
    // The unchanged five at the end confirm it.
    setCoins(5);
    CirsetOutLayer* play = startPlay(PLAIN_LEVEL);
    ASSERT_NE(play, nullptr);
    QuorbelRebirth* dialog = QuorbelRebirth::create();
    play->addChild(dialog, 34, QuorbelRebirth::TAG);
    runFrames(2);
    Widget* free = widget(dialog->getRoot(), "btn_free");
    ASSERT_TRUE(free->isVisible());
    const int shots = play->referee().getLaveBubbleNum();
    tap(free);
    runSeconds(4.f); // the video, then the revive a second later
    EXPECT_EQ(play->referee().getLaveBubbleNum(), shots + 3);
    EXPECT_EQ(coins(), 5);
    // Looked up by tag because `dialog` is not held here and may no longer be valid once it has
    // left the play layer.
    EXPECT_EQ(play->getChildByTag(QuorbelRebirth::TAG), nullptr);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
}

TEST_F(Dialogs, ClosingTheReviveOfferShowsTheFailScreenOnce) {
    CirsetOutLayer* play = startPlay(PLAIN_LEVEL);
    GlobalData::sharedGlobalData()->setGameWin(false);
    QuorbelRebirth* dialog = QuorbelRebirth::create();
    play->addChild(dialog, 34, QuorbelRebirth::TAG);
    runFrames(2);
    // The first tap removes the dialog at once: the second one goes to the same place.
    const Vec2 closeAt = worldCenter(widget(dialog->getRoot(), "btn_close"));
    tapAt(closeAt);
    tapAt(closeAt);
    int results = 0;
    // Goes through all the children because getChildByTag gives a single node and would hide a
    // second fail screen made by the second tap. The fail screen is expected on the running scene
    // here, not on the play layer.
    for (Node* child : running()->getChildren()) results += child->getTag() == QuorbelVictory::TAG ? 1 : 0;
    EXPECT_EQ(results, 1);
    auto* result = static_cast<QuorbelVictory*>(running()->getChildByTag(QuorbelVictory::TAG));
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->isWin());
}

TEST_F(Dialogs, TheReviveOfferHidesWhileTheFreeCoinsDialogIsOpen) {
    CirsetOutLayer* play = startPlay(PLAIN_LEVEL);
    QuorbelRebirth* dialog = QuorbelRebirth::create();
    play->addChild(dialog, 34, QuorbelRebirth::TAG);
    runFrames(2);
    tap(widget(dialog->getRoot(), "btn_coins"));
    // The revive offer is only hidden, not removed, so `dialog` stays valid and can be shown again
    // when the coins dialog closes.
    EXPECT_FALSE(dialog->isVisible());
    Node* offer = play->getChildByTag(CirsetOutLayer::TAG_VIDEO_OFFER);
    ASSERT_NE(offer, nullptr);
    runSeconds(0.5f);
    // The close button is searched for under the first child of the offer's last child. This
    // depends on how the offer nests its nodes, so a change to that order breaks the lookup.
    tap(widget(static_cast<Widget*>(offer->getChildren().back()->getChildren()[0]), "btn_close"));
    runSeconds(0.5f);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(play->getChildByTag(CirsetOutLayer::TAG_VIDEO_OFFER), nullptr);
}

TEST_F(Dialogs, RatingAnswersGrowTheRatingLevel) {
    UserDefault* store = UserDefault::getInstance();
    struct Case {
        const char* button;
        int stored; // -1: absent
        int expected;
    };
    // Rating doubles the stored level, 12 to 24, and closing adds five, 11 to 16. With nothing
    // stored the results are 12 and 11, which fits a starting level of 6. Doubling 2000000000
    // would give 4000000000, beyond an int, so the result is held at 2147483647.
    const Case cases[] = {
        {"btn_rate", -1, 12}, {"btn_close", -1, 11}, {"btn_rate", 12, 24}, {"btn_close", 11, 16},
        {"btn_rate", 2000000000, 2147483647}, // doubling stops at the largest int
    };
    for (const Case& c : cases) {
        // The key is deleted for the absent cases, since the answer given in the previous pass is
        // still in the store.
        if (c.stored < 0)
            store->deleteValueForKey("HAVE_RATE_LEVEL");
        else
            store->setIntegerForKey("HAVE_RATE_LEVEL", c.stored);
        // The win flag selects the plain rating form. After a loss the same dialog offers a revive
        // instead.
        GlobalData::sharedGlobalData()->setGameWin(true);
        Scene* scene = runEmptyScene();
        QuorbelPraise* dialog = QuorbelPraise::create();
        scene->addChild(dialog, 34, QuorbelPraise::TAG);
        runFrames(2);
        // The dialog leaves after the answer: the second tap goes to the same place.
        const Vec2 buttonAt = worldCenter(widget(dialog->getRoot(), c.button));
        tapAt(buttonAt);
        runSeconds(0.7f);
        tapAt(buttonAt); // a second answer changes nothing
        runSeconds(1.5f);
        // The fallback of -1 matches none of the expected levels, so a value that was never
        // written fails the check.
        EXPECT_EQ(store->getIntegerForKey("HAVE_RATE_LEVEL", -1), c.expected) << c.button << " " << c.stored;
    }
    EXPECT_TRUE(store->getBoolForKey("HAVE_RATE", false));
    // Three of the five cases press btn_rate. Three openings therefore mean one for each rating,
    // with none from the second taps or from closing.
    EXPECT_EQ(m_host->marketOpened, 3);
}

// The same play layer gets two rating dialogs in turn, one answered by rating and one by closing.
// After a loss the dialog shows its "reborn" part in place of "rate".
TEST_F(Dialogs, RatingAfterALossRevivesAndClosingShowsTheFailScreen) {
    CirsetOutLayer* play = startPlay(PLAIN_LEVEL);
    GlobalData::sharedGlobalData()->setGameWin(false);

    QuorbelPraise* rating = QuorbelPraise::create();
    play->addChild(rating, 34, QuorbelPraise::TAG);
    runFrames(2);
    EXPECT_TRUE(widget(rating->getRoot(), "reborn")->isVisible());
    EXPECT_FALSE(widget(rating->getRoot(), "rate")->isVisible());
    const int shots = play->referee().getLaveBubbleNum();
    tap(widget(rating->getRoot(), "btn_rate"));
    runSeconds(0.5f);
    // Checked at half a second and again at one and a half, so the delay is tested as well as the
    // three shots.
    EXPECT_EQ(play->referee().getLaveBubbleNum(), shots) << "the revive comes a second after rating";
    runSeconds(1.f);
    EXPECT_EQ(play->referee().getLaveBubbleNum(), shots + 3);
    EXPECT_EQ(play->getChildByTag(QuorbelPraise::TAG), nullptr);

    rating = QuorbelPraise::create();
    play->addChild(rating, 34, QuorbelPraise::TAG);
    runFrames(2);
    tap(widget(rating->getRoot(), "btn_close"));
    runSeconds(0.2f); // the button scales back first
    EXPECT_EQ(play->getChildByTag(QuorbelPraise::TAG), nullptr);
    // Closing the rating puts the fail screen on the play layer, whereas closing the revive offer
    // puts it on the running scene.
    auto* result = dynamic_cast<QuorbelVictory*>(play->getChildByTag(QuorbelVictory::TAG));
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->isWin());
}

// Up to 50 the slider snaps to 12 and switches off; from 51 it snaps to 87 and switches on. So 50
// and 51 are the two sides of the limit, while 0 and 100 show that the ends snap inwards too.
TEST_F(Dialogs, PauseSlidersSnapAndSwitchAtTheMiddle) {
    BGMControl* sound = BGMControl::sharedSoundControl();
    struct Case {
        const char* slider;
        bool onBefore;
        int percent;
        int snapped;
        bool onAfter;
        // The click comes only when the switch changes: going from on to 51 stays on and is
        // silent, going from off to 51 clicks once.
        int clicks; // "btn" sounds
    };
    const Case cases[] = {
        {"Slider_music", true, 50, 12, false, 1}, {"Slider_music", false, 51, 87, true, 1},
        {"Slider_music", true, 51, 87, true, 0},  {"Slider_music", false, 0, 12, false, 0},
        {"Slider_sound", true, 50, 12, false, 0}, // the effects are off by the time "btn" would play
        {"Slider_sound", false, 51, 87, true, 1}, {"Slider_sound", true, 100, 87, true, 0},
    };
    for (const Case& c : cases) {
        const bool music = std::string(c.slider) == "Slider_music";
        // The switch that is not under test is turned on. For the music slider this matters to the
        // count, as "btn" is not heard while the effects are off.
        sound->SetIsSoundOn(music ? c.onBefore : true);
        sound->SetIsMusicOn(music ? true : c.onBefore);
        Scene* scene = runEmptyScene();
        QuorbelStopGame* pause = QuorbelStopGame::create();
        scene->addChild(pause, 21);
        runFrames(2);
        auto* slider = dynamic_cast<Slider*>(widget(pause->getRoot(), c.slider));
        ASSERT_NE(slider, nullptr);
        // A newly opened dialog must already show the stored switch, 87 for on and 12 for off.
        EXPECT_EQ(slider->getPercent(), c.onBefore ? 87 : 12);
        runFrames(10); // past the "target" sound's throttle
        clearSounds();
        slider->setPercent(c.percent);
        // The handler is called directly after the value is set, so the test needs no drag and can
        // use exact percentages.
        pause->onSliderChanged(slider);
        EXPECT_EQ(slider->getPercent(), c.snapped) << c.slider << " " << c.percent;
        // The names cross over: Slider_music works the IsSoundOn switch, and Slider_sound works
        // IsMusicOn, which governs the effects.
        EXPECT_EQ(music ? sound->GetIsSoundOn() : sound->GetIsMusicOn(), c.onAfter) << c.slider << " " << c.percent;
        EXPECT_EQ(effectCount("btn"), c.clicks) << c.slider << " " << c.percent;
    }
}

TEST_F(Dialogs, PauseButtonsActOnceAndResumeLetsThePauseOpenAgain) {
    CirsetOutLayer* play = startPlay(PLAIN_LEVEL);
    ASSERT_NE(play, nullptr);
    play->openPauseDialog(false);
    // Held: the first dialog is looked at after it has left the play layer.
    RefPtr<QuorbelStopGame> pause(dynamic_cast<QuorbelStopGame*>(play->getStopGameLayer()));
    ASSERT_TRUE(pause);
    runSeconds(0.5f);
    Widget* resume = widget(pause->getRoot(), "btn_resume");
    tap(resume);
    // The second tap arrives while the dialog is closing and must not disturb the resume.
    tap(resume);
    runSeconds(0.5f);
    EXPECT_EQ(play->getStopGameLayer(), nullptr);
    EXPECT_EQ(pause->getParent(), nullptr);

    play->openPauseDialog(false);
    // Assigning here lets go of the first dialog, so `resume` must not be used from this point on.
    pause = dynamic_cast<QuorbelStopGame*>(play->getStopGameLayer());
    ASSERT_TRUE(pause) << "a new pause dialog after resuming";
    runSeconds(0.5f);
    PostCounter posts({"pause_menu_msg", "pause_replay_msg"});
    Widget* restart = widget(pause->getRoot(), "btn_restart");
    Widget* menu = widget(pause->getRoot(), "btn_menu");
    // Raw touches run no frames in between, so the menu press lands while the dialog is still
    // there. Only the restart, pressed first, may be posted.
    Director::getInstance()->getTouchDispatcher()->touchBegan(0, worldCenter(restart));
    Director::getInstance()->getTouchDispatcher()->touchEnded(0, worldCenter(restart));
    Director::getInstance()->getTouchDispatcher()->touchBegan(0, worldCenter(menu));
    Director::getInstance()->getTouchDispatcher()->touchEnded(0, worldCenter(menu));
    EXPECT_EQ(posts.count("pause_replay_msg"), 1);
    EXPECT_EQ(posts.total(), 1);
}

TEST_F(Dialogs, BackOnThePauseDialogResumesAsItsResumeButtonDoes) {
    CirsetOutLayer* play = startPlay(PLAIN_LEVEL);
    ASSERT_NE(play, nullptr);
    TouchDispatcher* input = Director::getInstance()->getTouchDispatcher();
    input->back(); // opens the pause dialog
    RefPtr<QuorbelStopGame> pause(dynamic_cast<QuorbelStopGame*>(play->getStopGameLayer()));
    ASSERT_TRUE(pause);
    runSeconds(0.5f);
    PostCounter posts({"pause_menu_msg", "pause_replay_msg"});
    input->back();
    input->back(); // a second Back during the closing animation changes nothing
    // Back has to leave the same pressed tag as the Resume button, so that closing takes the same
    // path.
    EXPECT_EQ(pause->getPressedTag(), QuorbelStopGame::TAG_RESUME);
    runSeconds(0.5f);
    EXPECT_EQ(play->getStopGameLayer(), nullptr);
    EXPECT_EQ(pause->getParent(), nullptr);
    // Neither leaving for the map nor restarting may be announced when Back merely resumes.
    EXPECT_EQ(posts.total(), 0);
    // Back opens it again, straight away during its own opening animation too.
    input->back();
    pause = dynamic_cast<QuorbelStopGame*>(play->getStopGameLayer());
    ASSERT_TRUE(pause);
    // No frame has run since the Back that opened the dialog, so this one meets it at the very
    // start of its opening.
    input->back();
    runSeconds(0.5f);
    EXPECT_EQ(play->getStopGameLayer(), nullptr);
}

TEST_F(Dialogs, TheQuitDialogClosesOnNoAndOnBackAndYesEndsTheGameLoop) {
    // "btn_yes" has to come last: the loop does not withdraw the request to end, and the other two
    // answers check that there is none.
    for (const char* answer : {"btn_no", "back", "btn_yes"}) {
        SCOPED_TRACE(answer);
        Scene* scene = runEmptyScene();
        QuorbelQuit* quit = QuorbelQuit::openOnRunningScene();
        ASSERT_NE(quit, nullptr);
        // A second call returns the dialog already open instead of stacking another over it.
        EXPECT_EQ(QuorbelQuit::openOnRunningScene(), quit) << "one at a time";
        runSeconds(0.5f);
        if (std::string(answer) == "back")
            Director::getInstance()->getTouchDispatcher()->back();
        else
            tap(widget(quit->getRoot(), answer));
        runSeconds(0.5f);
        const bool yes = std::string(answer) == "btn_yes";
        // Yes asks the loop to end and leaves the dialog in place, while the other answers remove
        // it and ask for nothing. One flag therefore serves both checks.
        EXPECT_EQ(scene->getChildByTag(QuorbelQuit::TAG) != nullptr, yes);
        EXPECT_EQ(Director::getInstance()->isEndRequested(), yes);
    }
}

TEST_F(Dialogs, TheDesktopHostAnswersBackOnTheStartScreenWithTheQuitDialog) {
    OpJni::setHost(nullptr); // the real desktop host
    Scene* scene = runEmptyScene();
    // A true result means that the host has dealt with Back itself, here by opening the quit
    // dialog on the running scene.
    EXPECT_TRUE(OpJni::host()->onBackPressed());
    EXPECT_NE(scene->getChildByTag(QuorbelQuit::TAG), nullptr);
    EXPECT_FALSE(OpJni::host()->hasStore());
}

/// The Escape key, as the window and the scripts deliver it.
void escape() {
    KeyDispatcher* keys = Director::getInstance()->getKeyDispatcher();
    // Both halves of the press are sent so that the key is not left held down when escape() is
    // called again.
    keys->dispatch(KeyEvent{KeyEvent::Kind::KeyDown, "Escape", 0.f, false});
    keys->dispatch(KeyEvent{KeyEvent::Kind::KeyUp, "Escape", 0.f, false});
}

TEST_F(Dialogs, EscapeAnswersEachDialogOfALevelByItsWayOut) {
    struct Case {
        const char* dialog;
        std::function<void(CirsetOutLayer*)> open;
        std::function<void(CirsetOutLayer*, const PostCounter&)> check;
    };
    // Opens the revive offer as after a loss and returns it, because the free coins case must tap
    // a button inside it. It uses the play layer's own tag for that dialog, by which the checks
    // find it again.
    auto revive = [](CirsetOutLayer* play) {
        GlobalData::sharedGlobalData()->setGameWin(false);
        auto* dialog = QuorbelRebirth::create();
        play->addChild(dialog, 34, CirsetOutLayer::TAG_REVIVE_DIALOG);
        return dialog;
    };
    const Case cases[] = {
        {"pause", [](CirsetOutLayer*) { escape(); }, // Escape in play opens it
         [](CirsetOutLayer* play, const PostCounter& posts) {
             EXPECT_EQ(play->getStopGameLayer(), nullptr) << "resumed";
             EXPECT_EQ(posts.total(), 0);
         }},
        {"shop", [](CirsetOutLayer* play) { play->addBuyUi(1); },
         [](CirsetOutLayer* play, const PostCounter&) {
             EXPECT_EQ(play->getBuyLayer(), nullptr);
             EXPECT_EQ(play->getStopGameLayer(), nullptr) << "closing the shop opens nothing else";
         }},
        {"revive offer", [&](CirsetOutLayer* play) { revive(play); },
         [](CirsetOutLayer* play, const PostCounter&) {
             EXPECT_EQ(play->getChildByTag(CirsetOutLayer::TAG_REVIVE_DIALOG), nullptr);
             auto* result = dynamic_cast<QuorbelVictory*>(running()->getChildByTag(QuorbelVictory::TAG));
             // A failed ASSERT returns only from this lambda, so the loop still goes on to the
             // remaining dialogs.
             ASSERT_NE(result, nullptr) << "declined: the fail screen";
             EXPECT_FALSE(result->isWin());
         }},
        {"free coins over the revive offer",
         [&](CirsetOutLayer* play) {
             QuorbelRebirth* dialog = revive(play);
             // The offer gets two frames on screen before its button is tapped, as in the tests
             // above.
             runFrames(2);
             tap(widget(dialog->getRoot(), "btn_coins"));
         },
         [](CirsetOutLayer* play, const PostCounter&) {
             // Escape must close only the topmost dialog: the coins offer goes, and the revive
             // offer beneath it becomes visible again.
             EXPECT_EQ(play->getChildByTag(CirsetOutLayer::TAG_VIDEO_OFFER), nullptr);
             Node* offer = play->getChildByTag(CirsetOutLayer::TAG_REVIVE_DIALOG);
             ASSERT_NE(offer, nullptr) << "the revive offer stays";
             EXPECT_TRUE(offer->isVisible());
         }},
        {"rating", [](CirsetOutLayer* play) { play->addChild(QuorbelPraise::create(), 34, CirsetOutLayer::TAG_REVIVE_DIALOG); },
         [](CirsetOutLayer* play, const PostCounter&) {
             EXPECT_EQ(play->getChildByTag(CirsetOutLayer::TAG_REVIVE_DIALOG), nullptr);
         }},
        {"result",
         [](CirsetOutLayer* play) {
             GlobalData::sharedGlobalData()->setGameWin(true);
             GlobalData::sharedGlobalData()->setCurrentGainScoreandStar(5000, 2);
             play->addChild(QuorbelVictory::create(), 34, CirsetOutLayer::TAG_RESULT_DIALOG);
         },
         [](CirsetOutLayer*, const PostCounter& posts) {
             EXPECT_EQ(posts.count("result_menu_msg"), 1) << "to the map";
             EXPECT_EQ(posts.total(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        CirsetOutLayer* play = startPlay(PLAIN_LEVEL);
        ASSERT_NE(play, nullptr);
        c.open(play);
        runSeconds(1.6f); // on screen and taking presses
        // Created after the dialog has opened, so that only what Escape causes is counted. It
        // covers the result and the pause messages, so a press reaching the wrong dialog is
        // noticed too.
        PostCounter posts({"result_menu_msg", "result_replay_msg", "result_next_msg", "pause_menu_msg",
                           "pause_replay_msg"});
        escape();
        runSeconds(0.8f);
        c.check(play, posts);
    }
}

TEST_F(Dialogs, EscapeAnswersEachDialogOfTheMenusByItsWayOut) {
    // Looks the menu up afresh on each call, because every pass runs a new scene and a stored
    // pointer would go stale.
    auto menu = [] { return static_cast<SoleScene*>(running()->getChildByTag(SoleScene::TAG)); };
    struct Case {
        const char* dialog;
        int screen; // SoleScene::scene's mode: 0 the start screen, 1 the map
        std::function<void()> open;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"quit", 0, [] { escape(); }, [] { EXPECT_EQ(running()->getChildByTag(QuorbelQuit::TAG), nullptr); }},
        {"free coins on the map", 1, [&] { tap(widget(menu()->getMapLayer()->getTopBar(), "btn_FreeCoins")); },
         [&] {
             EXPECT_EQ(menu()->getVideoOfferLayer(), nullptr);
             EXPECT_NE(menu()->getMapLayer(), nullptr) << "the map stays";
         }},
        {"level start", 1, [&] { menu()->getMapLayer()->addSelectedLayer(); },
         [&] {
             ASSERT_NE(menu()->getMapLayer(), nullptr);
             EXPECT_EQ(menu()->getMapLayer()->getSelectedLayer(), nullptr);
         }},
        {"shop over the level start", 1,
         [&] {
             menu()->getMapLayer()->addSelectedLayer();
             // Opens the shop through the notification, with the level start dialog already on the
             // map, so that two dialogs lie one over the other.
             NotificationCenter::getInstance()->postNotification("selected_addskill_msg");
         },
         [&] {
             GoGameLayer* map = menu()->getMapLayer();
             ASSERT_NE(map, nullptr);
             bool shop = false;
             // The shop is judged by isShown() and not by its presence, so a shop layer that stays
             // among the map's children while hidden counts as closed.
             for (Node* child : map->getChildren())
                 if (auto* b = dynamic_cast<QuorbelBuyLayer*>(child)) shop = shop || b->isShown();
             EXPECT_FALSE(shop);
             EXPECT_NE(map->getSelectedLayer(), nullptr) << "the level start dialog stays";
         }},
        {"gift box", 1,
         [] { running()->addChild(QuorbelGiftBox::create(), QuorbelGiftBox::Z_ORDER, QuorbelGiftBox::TAG); },
         [&] {
             EXPECT_EQ(running()->getChildByTag(QuorbelGiftBox::TAG), nullptr);
             EXPECT_NE(menu()->getMapLayer(), nullptr) << "the map stays";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // A new menu scene for each pass, so a dialog left open by one case cannot take the Escape
        // meant for the next.
        Director::getInstance()->runWithScene(SoleScene::scene(c.screen));
        runSeconds(1.f);
        c.open();
        // Gives the dialog time to open, so that Escape reaches it and not the screen behind it.
        runSeconds(1.6f);
        escape();
        runSeconds(1.f);
        c.check();
    }
}

} // namespace
} // namespace ui_test

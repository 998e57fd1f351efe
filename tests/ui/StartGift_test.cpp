// The start screen, the tutorial, the gift box and the loading screen.
#include "UiTestSupport.h"
#include "platform/OpJni.h"
#include "platform/DesktopHost.h"

#include "engine/ui/FocusRing.h"

#include "kit/BGMControl.h"
#include "app/CirSetOutScene.h"
#include "app/SoleScene.h"
#include "ui/UiDelegate.h"
#include "data/UiConfigDec.h"
#include "engine/base/Ref.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "ui/QuorbelActing.h"
#include "ui/QuorbelGiftBox.h"
#include "ui/QuorbelGuidence.h"
#include "ui/QuorbelStart.h"
#include "ui/ShareCodeDialog.h"
#include "data/KelvoJsonData.h"
#include "data/LevelCode.h"
#include "engine/platform/Clipboard.h"
#include "engine/storage/FileUtils.h"

using namespace engine;

namespace ui_test {
namespace {

// Shared setup for the start screen: a test sets the sound switches or the host first, shows the
// screen in a fresh scene, taps its widgets and reads the effect on the switches, the host or the
// delegate.
class StartScreen : public UiTest {
protected:
    QuorbelStart* show() {
        Scene* scene = runEmptyScene();
        QuorbelStart* start = QuorbelStart::create();
        scene->addChild(start);
        runFrames(1);
        return start;
    }
    // Reads the tick itself, not the switch behind it. The cast is unchecked, so the name must
    // belong to a check box.
    static bool checked(QuorbelStart* start, const std::string& name) {
        return static_cast<CheckBox*>(widget(start->getRoot(), name))->getSelectedState();
    }
};

TEST_F(StartScreen, TheBoxesAreTickedWhileTheirSwitchIsOff) {
    BGMControl* sound = BGMControl::sharedSoundControl();
    struct Case {
        bool music, effects;
    };
    // All four combinations, so a box that followed the other box's switch would be caught.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        // The names cross: the "sound" switch stands for the music and the "music" switch for the
        // effects. The two check boxes are named the same crossed way.
        sound->SetIsSoundOn(c.music);
        sound->SetIsMusicOn(c.effects);
        QuorbelStart* start = show();
        // A tick means off. With music off and effects on, CheckBox_sound is ticked and
        // CheckBox_music is not.
        EXPECT_EQ(checked(start, "CheckBox_sound"), !c.music) << c.music << c.effects;
        EXPECT_EQ(checked(start, "CheckBox_music"), !c.effects) << c.music << c.effects;
        // Whatever the switches say, no level is current while the start screen shows.
        EXPECT_EQ(UserData::sharedUserData()->currentLevel, 0);
    }
}

TEST_F(StartScreen, TappingTheSoundBoxWithTheMusicOffTurnsTheMusicOn) {
    BGMControl* sound = BGMControl::sharedSoundControl();
    // Turned off before the screen is shown, so the box starts out ticked and the tap has to clear
    // it.
    sound->SetIsSoundOn(false);
    QuorbelStart* start = show();
    tap(widget(start->getRoot(), "CheckBox_sound"));
    runSeconds(0.2f);
    EXPECT_TRUE(sound->GetIsSoundOn());
    EXPECT_TRUE(sound->GetIsMusicOn()) << "the effects switch is the other box";
    EXPECT_FALSE(checked(start, "CheckBox_sound"));
    // The tap makes the screen busy while the widget scales back; 0.2 s later it must accept taps
    // again.
    EXPECT_FALSE(start->isBusy());
}

TEST_F(StartScreen, ASecondTapWhileTheFirstScalesBackDoesNothing) {
    QuorbelStart* start = show();
    Widget* rate = widget(start->getRoot(), "btn_like");
    tap(rate);
    // Comes while the screen is still busy with the first tap, so the host is asked once, not
    // twice.
    tap(rate);
    runSeconds(0.2f);
    EXPECT_EQ(m_host->marketOpened, 1);
    tap(rate);
    runSeconds(0.2f);
    EXPECT_EQ(m_host->marketOpened, 2) << "taps work again once the first is done";

    // A box tapped while busy does not lose track of its switch.
    BGMControl* sound = BGMControl::sharedSoundControl();
    Widget* effects = widget(start->getRoot(), "CheckBox_music");
    // Two quick taps count as one: the effects start on, the first tap turns them off and the
    // second is dropped. The box must end ticked to match; one that flipped on both taps would be
    // back to unticked.
    tap(effects);
    tap(effects);
    runSeconds(0.2f);
    EXPECT_FALSE(sound->GetIsMusicOn());
    EXPECT_TRUE(checked(start, "CheckBox_music"));
}

TEST_F(StartScreen, OnTheDesktopTheHeartSaysWhereItWorksAndShareGivesTheLevelsCode) {
    OpJni::setHost(nullptr); // the real desktop host
    QuorbelStart* start = show();
    tap(widget(start->getRoot(), "btn_like"));
    runSeconds(0.2f);
    // The notice hangs on the running scene, not on the start screen, and is found there by its
    // tag.
    Node* notice = running()->getChildByTag(DesktopHost::TAG_NOTICE);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getName(), "desktop_notice");
    // One second beyond the notice's own time, so its removal has surely run.
    runSeconds(DesktopHost::NOTICE_SECONDS + 1.f);
    EXPECT_EQ(running()->getChildByTag(DesktopHost::TAG_NOTICE), nullptr) << "it goes by itself";

    // Share: the code of the level the player is up to, on the clipboard and in its dialog.
    UserData::sharedUserData()->SetUnlockLevel(4);
    // A new screen in a new scene, made after the unlocked level is set to 4.
    start = show();
    tap(widget(start->getRoot(), "btn_share"));
    runSeconds(0.2f);
    auto* dialog = dynamic_cast<ShareCodeDialog*>(running()->getChildByTag(ShareCodeDialog::TAG));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(engine::Clipboard::getText(), dialog->code());
    LevelCode::Contents shared;
    std::string error;
    // A full round trip: the code is decoded again and the result compared with the level file
    // itself, so a code that reads well but holds another level fails too. The error text is
    // printed if decoding fails.
    ASSERT_TRUE(LevelCode::read(dialog->code(), shared, error)) << error;
    LevelContent level4;
    ASSERT_TRUE(KelvoJsonData::readLevelFile(engine::FileUtils::getInstance()->fullPathForFilename("LeveMesag/Level_4.json"), level4));
    EXPECT_TRUE(shared.level == level4);
}

TEST_F(StartScreen, PlayAsksTheMenuSceneAndStaysBusy) {
    // Stands in for the menu scene and records the codes it is sent, so the test sees both which
    // request came and how often.
    struct Delegate : UiDelegate {
        void removeThisNode(int code, Node*) override { codes.push_back(code); }
        void addVideoLoadFailLayer() override {}
        std::vector<int> codes;
    } delegate;
    QuorbelStart* start = show();
    start->setDelegate(&delegate);
    // Within this time, and without a tap, the screen calls the host's reward hook once.
    runSeconds(1.1f);
    EXPECT_EQ(m_host->rewardAwakens, 1);
    Widget* play = widget(start->getRoot(), "btn_play");
    tap(play);
    runSeconds(0.2f);
    // 0.2 s is enough for the rate button to work again, but play stays busy, so this tap must not
    // add a second code.
    tap(play);
    runSeconds(0.2f);
    EXPECT_EQ(delegate.codes, std::vector<int>{19991});
    EXPECT_TRUE(start->isBusy());
    // The closing of the free-coins dialog is what releases the screen here, at once and without a
    // frame in between.
    NotificationCenter::getInstance()->postNotification("free_coins_close_msg");
    EXPECT_FALSE(start->isBusy());
}

/// Stands for the play layer under the tutorial: it counts the touches that reach it.
struct Board : Layer {
    bool onTouchBegan(Touch*) override {
        // Counted on the way down; returning true claims the touch.
        ++touches;
        return true;
    }
    int touches = 0;
};

class Tutorial : public UiTest {
protected:
    static Board* addBoard() {
        auto* board = new Board();
        board->init();
        // Gives up the reference that came with new, so from then on the scene's hold on its child
        // keeps the board alive.
        board->autorelease();
        board->setTouchEnabled(true, 0);
        // Below the tutorial in drawing order, so a touch gets here only if the tutorial lets it
        // pass.
        running()->addChild(board, -1);
        runFrames(1);
        return board;
    }
    /// Level 99 gets the given pages; the tutorial opens over an empty scene.
    QuorbelGuidence* open(const std::vector<std::string>& pages) {
        GUIDPARAM guide;
        guide.level = 99;
        for (const std::string& p : pages) guide.picarray.push_back(GUIDITEM{p, 30, "page " + p});
        // The tutorial gets no argument and finds its pages by the current level, so both the
        // pages and the level are in place before it is created.
        UiConfigDec::getInstance()->guid_param.push_back(guide);
        UserData::sharedUserData()->currentLevel = 99;
        Scene* scene = runEmptyScene();
        QuorbelGuidence* tutorial = QuorbelGuidence::create();
        scene->addChild(tutorial, 100, QuorbelGuidence::TAG);
        runSeconds(0.5f);
        return tutorial;
    }
    static void firstShot() { NotificationCenter::getInstance()->postNotification("shoot_the_first_bubble"); }
};

TEST_F(Tutorial, AFingerOnlyTutorialStaysUntilTheFirstShotAndLetsTouchesThrough) {
    QuorbelGuidence* tutorial = open({"guid_finger"});
    // The first shot removes the tutorial, and its parent is read afterwards.
    RefPtr<QuorbelGuidence> keep(tutorial);
    EXPECT_TRUE(tutorial->hasFinger());
    EXPECT_FALSE(UserData::sharedUserData()->getIsYingdaoEnd());
    // A touch on the board goes past the tutorial's panels.
    Board* board = addBoard();
    tapAt({360, 500});
    EXPECT_EQ(board->touches, 1);
    // No timer may close a finger page: after 5 s it is still there.
    runSeconds(5.f);
    EXPECT_EQ(tutorial->getParent(), running());
    // The post is handled before it returns, so the tutorial is already gone on the next line. A
    // finger page leaves without a closing animation.
    firstShot();
    EXPECT_EQ(tutorial->getParent(), nullptr);
    EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
}

TEST_F(Tutorial, PagesAdvanceAndFiringDuringTheClosingRemovesItOnce) {
    QuorbelGuidence* tutorial = open({"guid_pic_aim", "guid_pic_match"});
    RefPtr<QuorbelGuidence> keep(tutorial);
    Board* board = addBoard();
    tapAt({360, 1100}); // beside the panel: a text page holds the touch, the board sees nothing
    EXPECT_EQ(board->touches, 0);
    EXPECT_TRUE(widget(tutorial->getRoot(), "guid_pic_aim")->isVisible());
    EXPECT_FALSE(widget(tutorial->getRoot(), "guid_pic_match")->isVisible());
    Widget* next = widget(tutorial->getRoot(), "guid_skip_pic");
    // The same button serves both pages: the first tap moves the index from 0 to 1, the next from
    // 1 to 2, which is past the last page and starts the closing.
    tap(next);
    EXPECT_EQ(tutorial->getPageIndex(), 1);
    EXPECT_FALSE(widget(tutorial->getRoot(), "guid_pic_aim")->isVisible());
    EXPECT_TRUE(widget(tutorial->getRoot(), "guid_pic_match")->isVisible());
    tap(next);
    EXPECT_TRUE(tutorial->isClosing());
    firstShot(); // during "Remove"
    tap(next);
    // Neither the shot nor the extra tap may cut the closing short: the tutorial stays until its
    // animation is over and is then removed once.
    EXPECT_EQ(tutorial->getParent(), running()) << "the closing animation still runs";
    runSeconds(0.5f);
    EXPECT_EQ(tutorial->getParent(), nullptr);
    EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
    // Still 2, the number of pages: the tap during the closing did not advance it.
    EXPECT_EQ(tutorial->getPageIndex(), 2);
}

TEST_F(Tutorial, ATextPageShadesAllOfATallScreenAndTheFingerPageLiftsItsShade) {
    Director* director = Director::getInstance();
    // The width sets the scale, 720 / 720 = 1, so the visible area becomes 1560 points high
    // against a design height of 1280. This has to happen before the tutorial opens and lays
    // itself out.
    director->setFrameSize(720, 1560);
    director->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    const Size visible = director->getVisibleSize();
    ASSERT_GT(visible.height, 1280.f);
    QuorbelGuidence* tutorial = open({"guid_pic_aim", "guid_finger"});
    RefPtr<QuorbelGuidence> keep(tutorial);
    // Every shade lies over the whole screen: none stops at the 1280-point design area, which
    // would leave a brighter band above and below the page.
    auto shades = [&]() {
        // Checks each visible shade against the screen and returns how many there are, so the same
        // helper serves both pages.
        int n = 0;
        for (Node* child : tutorial->getChildren()) {
            auto* shade = dynamic_cast<ColorLayer*>(child);
            // Hidden shades are left out, so hiding one lowers the count just as removing it
            // would.
            if (!shade || !shade->isVisible()) continue;
            ++n;
            const Rect box = shade->getBoundingBox();
            EXPECT_LE(box.getMinY(), 0.f);
            EXPECT_GE(box.getMaxY(), visible.height);
            EXPECT_GE(box.size.width, visible.width);
        }
        auto* panel = dynamic_cast<Layout*>(widget(tutorial->getRoot(), "guid_main_pannel"));
        EXPECT_TRUE(panel && !panel->hasBackGroundColor()) << "the panel paints no design-sized shade";
        return n;
    };
    // Counted before the page turns: the test compares the two pages and does not depend on how
    // many shades a text page has.
    const int onTextPage = shades();
    tap(widget(tutorial->getRoot(), "guid_skip_pic"));
    ASSERT_TRUE(tutorial->hasFinger());
    EXPECT_EQ(shades(), onTextPage - 1) << "the finger page keeps only the light shade";
}

class GiftBox : public UiTest {
protected:
    // Opens the box over an empty scene with the layer order and tag the class itself defines, and
    // runs one frame before the test touches it.
    QuorbelGiftBox* open() {
        Scene* scene = runEmptyScene();
        QuorbelGiftBox* box = QuorbelGiftBox::create();
        scene->addChild(box, QuorbelGiftBox::Z_ORDER, QuorbelGiftBox::TAG);
        runFrames(1);
        return box;
    }
};

TEST_F(GiftBox, TheLevelNumberKeepsItsGapFromTheTitle) {
    // One, two and three digits: the number grows wider, yet its left edge has to keep its
    // distance from the title.
    for (int level : {6, 42, 100}) {
        UserData::sharedUserData()->currentLevel = level;
        QuorbelGiftBox* box = open();
        Widget* title = widget(box->getRoot(), "gift_level_title");
        Widget* number = widget(box->getRoot(), "AtlasLabel_level");
        ASSERT_TRUE(title && number);
        // Both edges are taken in world space, so the gap is right even if the two widgets have
        // different parents or anchors.
        const float titleRight = FocusRing::worldRect(title).getMaxX();
        const float numberLeft = FocusRing::worldRect(number).getMinX();
        // The gap may lie between 10 and 30 points: less crowds the title, more makes the number
        // look detached.
        EXPECT_GE(numberLeft - titleRight, 10.f) << "LEVEL " << level;
        EXPECT_LE(numberLeft - titleRight, 30.f) << "LEVEL " << level;
        box->closeGiftBox();
    }
}

TEST_F(GiftBox, PrizeTableAtItsBoundaries) {
    struct Case {
        int c, clickTime, prize;
    };
    // Each group of rows has its own click time, the chests opened before this draw. Each of the
    // first four lowers both limits by 5: prize 3 starts at 20, 15, 10, 5 and 0, prize 5 at 80,
    // 75, 70, 65 and 60. So a draw of 15 gives 1 on the first chest and 3 on the second. After
    // that the limits stay put. A click time of 1000000000 must still give 3, although five times
    // that no longer fits a 32-bit int.
    const Case cases[] = {
        {0, 0, 1},  {19, 0, 1}, {20, 0, 3}, {79, 0, 3}, {80, 0, 5}, {98, 0, 5},
        {14, 1, 1}, {15, 1, 3}, {74, 1, 3}, {75, 1, 5},
        {9, 2, 1},  {10, 2, 3}, {69, 2, 3}, {70, 2, 5},
        {4, 3, 1},  {5, 3, 3},  {64, 3, 3}, {65, 3, 5},
        {0, 4, 3},  {59, 4, 3}, {60, 4, 5},
        {0, 6, 3},  {59, 6, 3}, {60, 6, 5}, {0, 1000000000, 3}, // never 1 shot from the fifth chest on
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuorbelGiftBox::prizeFor(c.c, c.clickTime), c.prize) << "c " << c.c << ", click_time " << c.clickTime;
    EXPECT_EQ(QuorbelGiftBox::drawFor(0.0), 0);
    // A fraction just below 1 gives 98, the highest draw. Draws therefore run from 0 to 98, and on
    // the first chest 80 to 98 bring the top prize.
    EXPECT_EQ(QuorbelGiftBox::drawFor(0.999999), 98);
}

TEST_F(GiftBox, OpeningDrawsAPrizeAndClosingWithoutOpeningLeavesNone) {
    QuorbelGiftBox* box = open();
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
    // Closing alone neither draws a prize nor counts as an opened chest.
    box->closeGiftBox();
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
    EXPECT_EQ(QuorbelGiftBox::click_time, 0);

    box = open();
    int before = 0;
    for (int i = 1; i <= 6; ++i) {
        // Called back to back with no frame in between: the prize and the count are already
        // updated when the call returns.
        box->openChest();
        const int prize = GlobalData::sharedGlobalData()->getGiftBubbleNum();
        EXPECT_TRUE(prize == 1 || prize == 3 || prize == 5) << prize;
        EXPECT_GE(prize, before) << "opening again never lowers the prize";
        before = prize;
        // The sixth table group at work: the fifth opening draws with four chests behind it, where
        // the limit for prize 3 has come down to 0 and a 1 can no longer turn up.
        if (i > 4) {
            EXPECT_NE(prize, 1);
        }
        EXPECT_EQ(QuorbelGiftBox::click_time, i);
        // After each opening there must still be a chest under this tag.
        EXPECT_EQ(box->getChildByTag(QuorbelGiftBox::TAG_CHEST)->getTag(), QuorbelGiftBox::TAG_CHEST);
    }
    // While this shared flag is false, openChest has to ignore the call, so the count stays at 6.
    QuorbelGiftBox::Can_click_refresh = false; // a draw in progress
    box->openChest();
    EXPECT_EQ(QuorbelGiftBox::click_time, 6);
}

TEST_F(GiftBox, PlayGoesThroughTheLoadingScreenIntoTheLevel) {
    QuorbelGiftBox* box = open();
    // Play takes the box out of the scene, and its parent is read afterwards.
    RefPtr<QuorbelGiftBox> keep(box);
    tap(widget(box->getRoot(), "btn_ADplay"));
    EXPECT_EQ(box->getParent(), nullptr);
    // The loading screen has replaced everything else; the count is asserted before the first
    // child is read.
    ASSERT_EQ(running()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<QuorbelActing*>(running()->getChildren()[0]), nullptr);
}

class Loading : public UiTest {};

TEST_F(Loading, APhoneHostHoldsItTwentyTicksTheDesktopOnlyUntilTheLevelIsBuilt) {
    // Two host seconds at 60 frames a second are 120 frames, and 20 ticks in that time make one
    // tick every 6 frames. With 0 seconds the screen goes after a single frame and tick. Both
    // times are tried towards the level and towards the map.
    struct Case {
        bool toMap;
        float hostSeconds;
        int frames;    // frames the screen stays
        int loadTicks; // its tick count when it goes
    } cases[] = {{false, 2.f, 120, 20}, {true, 2.f, 120, 20}, {false, 0.f, 1, 1}, {true, 0.f, 1, 1}};
    for (const Case& c : cases) {
        m_host->loadingSeconds = c.hostSeconds;
        UserData::sharedUserData()->currentLevel = 4;
        // This flag picks the destination: true leads to the map, false into the level.
        GlobalData::sharedGlobalData()->setGiftOrGame(c.toMap);
        Director::getInstance()->replaceScene(QuorbelActing::scene());
        // replaceScene serves the rounds that already have a running scene; if there is none, the
        // loading scene is started directly.
        if (!running()) Director::getInstance()->runWithScene(QuorbelActing::scene());
        runFrames(1);
        // Once the screen has moved on, this pointer is compared but no longer followed, because
        // the scene behind it is freed.
        Scene* loading = running();
        // Held: the screen is looked at after its scene has been replaced and freed.
        RefPtr<QuorbelActing> screen(dynamic_cast<QuorbelActing*>(loading->getChildren()[0]));
        ASSERT_TRUE(screen);
        int frames = 0;
        TouchDispatcher* t = Director::getInstance()->getTouchDispatcher();
        // The limit of 300 frames turns a screen that never leaves into a failed check instead of
        // an endless loop.
        while (running() == loading && frames < 300) {
            // A finger goes down at frames 0, 10, 20 and up at 5, 15, 25, with the back key on
            // every frame: none of it may shorten or prolong the wait.
            if (frames % 10 == 0) t->touchBegan(0, {360, 640});
            if (frames % 10 == 5) t->touchEnded(0, {360, 640});
            t->back();
            runFrames(1);
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, 2) << c.hostSeconds << " s, whatever the player touches";
        EXPECT_EQ(screen->getLoadNum(), c.loadTicks);
        // The loading screen takes the flag back, so a later loading does not inherit this
        // destination.
        EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftOrGame());
        EXPECT_NE(running()->getChildByTag(c.toMap ? SoleScene::TAG : CirSetOutScene::TAG), nullptr);
        // In the one-frame rounds the touch begun at frame 0 has had no end yet; cancelling it
        // keeps it out of the next round.
        t->touchCancelled(0, {});
    }
}

} // namespace
} // namespace ui_test

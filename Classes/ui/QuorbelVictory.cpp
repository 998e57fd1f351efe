/*
 * Shows the outcome of a level, reports it and leads the player on. init copies the win flag,
 * score and stars from GlobalData, loads the win or fail layout and switches the music off;
 * onEnter reports the result and starts the entrance animations, with timed star bursts on a win.
 * The first completed press on a layout button plays "Remove", and its end posts the message for
 * that button and removes the dialog. The share and challenge buttons open a code dialog and leave
 * this one open. Button events, both code dialogs and onExit go through restoreMusic, which acts
 * once.
 */
#include "ui/QuorbelVictory.h"

#include <algorithm>

#include "kit/BGMControl.h"
#include "board/BoardHost.h"
#include "data/KelvoJsonData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "platform/OpJni.h"
#include "board/LaunchOrder.h"
#include "data/LevelCode.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "play/CirsetOutLayer.h"
#include "play/PlayRules.h"
#include "progress/CustomLevels.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "ui/RaceResultPanel.h"
#include "ui/ShareCodeDialog.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

// The board host of `node` when it is the play layer (the dialog asks its parent), or nullptr.
const BoardHost* playLayerHost(engine::Node* node) {
    // The cast gives nullptr for a null node as well as for a parent of another type, so a dialog
    // without a parent needs no check of its own.
    auto* play = dynamic_cast<CirsetOutLayer*>(node);
    return play ? play->boardHost() : nullptr;
}

const char* const WIN_LAYOUT = "UI/Victory_UI.ExportJson";
const char* const FAIL_LAYOUT = "UI/Fail_UI.ExportJson";
const char* const WIN_ANIMATIONS = "Victory_UI.ExportJson";
const char* const FAIL_ANIMATIONS = "Fail_UI.ExportJson";
const char* const FAIL_TEXT_NO_STAR = " more points for a star!"; // after the points still missing
const char* const STAR_ARMATURE_FILE = "qev_effect/qev_win_star/qev_win_star.ExportJson";
constexpr int Z_TREE = 10;
constexpr int Z_BURST = 200;
constexpr float RACE_PANEL_Y = 200.f; // the race's panel centre: between the result panel and Share
constexpr float PRESS_TIME = 0.03f;
constexpr const char* FONT = UIUtil::DIALOG_FONT;

Button* extraButton(Widget* parent, const std::string& name, const std::string& title, const Vec2& at,
                    const std::string& picture, std::function<void()> tap) {
    return UIUtil::addDialogButton(parent, name, title, at, picture, 220.f, 72.f, PRESS_TIME, std::move(tap));
}

} // namespace

QuorbelVictory* QuorbelVictory::create() { return UIUtil::initOrDrop(new QuorbelVictory()); }

QuorbelVictory::~QuorbelVictory() = default;

bool QuorbelVictory::init() {
    if (!Layer::init()) return false;
    BGMControl* sound = BGMControl::sharedSoundControl();
    // The music pauses while the result shows; the first touch on a button brings it back.
    m_savedMusicSwitch = sound->GetIsSoundOn();
    sound->SetIsSoundOn(false);
    UIUtil::playEffect("target");
    GlobalData* globals = GlobalData::sharedGlobalData();
    m_win = globals->getGameWin();
    globals->getCurrentGainScoreandStar(m_score, m_stars);
    // The count is limited to 0 to 3 because it later drives showStarBurst, which indexes arrays
    // of three with star - 1.
    if (m_stars < 0) m_stars = 0;
    if (m_stars > 3) m_stars = 3;

    UIUtil::addBackdrop(this, 200);
    const Size visible = Director::getInstance()->getVisibleSize();
    if (m_win) {
        ArmatureDataManager::getInstance()->addArmatureFileInfo(STAR_ARMATURE_FILE);
        m_root = UIUtil::loadLayout(WIN_LAYOUT);
        m_panel = UIUtil::seek(m_root, "win_panel");
        // Centre the panel a little above the middle of the screen.
        const float e = (m_panel ? m_panel->getPositionY() : visible.height / 2.f + 30.f) - (1280.f - visible.height) / 2.f;
        // With a panel the visible height cancels out and the shift is the panel's y minus 670:
        // laid out at 720, it lowers the tree by 50.
        m_shift = e - visible.height / 2.f - 30.f;
        m_root->setPositionY(m_root->getPositionY() - m_shift);
    } else {
        m_root = UIUtil::loadLayout(FAIL_LAYOUT);
    }
    // Touches go to the extras first (priority - 2), then to this layout (- 1), and last to the
    // dialog itself, which stops whatever the widgets did not take.
    UIUtil::addWidgetLayer(this, m_root, Z_TREE, UIUtil::PRIORITY_RESULT - 1);
    setTouchEnabled(true, UIUtil::PRIORITY_RESULT, true);

    const std::pair<const char*, int> buttons[] = {
        {"btn_continue", TAG_CONTINUE}, {"btn_restart", TAG_RESTART}, {"btn_menu", TAG_MENU}};
    for (const auto& [name, tag] : buttons) {
        // The fail screen gets no handler for continue, so "result_next_msg" can come only from a
        // win.
        if (!m_win && tag == TAG_CONTINUE) continue;
        Widget* button = UIUtil::seek(m_root, name);
        if (!button) continue;
        button->setTag(tag);
        button->addTouchEventListener([this](Widget* w, TouchEventType type) { onButton(w, type); });
    }
    // A won level moves on: replaying it from this screen is not offered.
    if (m_win) UIUtil::setEnabled(UIUtil::seek(m_root, "btn_restart"), false);

    // A challenge says who won; a won level can be shared, or set as a challenge to beat.
    Widget* extras = Widget::create();
    extras->setName("result_extras");
    UIUtil::addWidgetLayer(this, extras, Z_TREE + 1, UIUtil::PRIORITY_RESULT - 2);
    // Both conditions count: the level must come from the custom levels and carry an active
    // challenge. The wording then depends on the win flag as well as on the two scores.
    if (const CustomLevels* custom = CustomLevels::sharedCustomLevels(); custom->isPlaying() && custom->challenge().active) {
        Label* words = Label::createWithTTF(PlayRules::challengeWords(m_win, m_score, custom->challenge().score), FONT,
                                            38.f, 660.f);
        words->setName("result_challenge");
        words->setTextColor(Color3B(255, 226, 120));
        words->setPosition(Vec2(visible.width / 2.f, visible.height - 90.f));
        extras->addChild(words);
    }
    // A race shows both results side by side.
    if (RaceResultPanel* race = RaceResultPanel::create(CirsetOutLayer::running(), m_win, m_score)) {
        race->setPosition(Vec2(visible.width / 2.f, RACE_PANEL_Y));
        extras->addChild(race);
    }
    if (m_win) {
        // The centres are 250 apart and each button is 220 wide, which leaves a gap of 30 between
        // them.
        extraButton(extras, "result_share", "Share", Vec2(visible.width / 2.f - 125.f, 70.f),
                    "MasterMap/ui/btn_orange_small", [this]() { shareLevel(); });
        extraButton(extras, "result_make_challenge", "Challenge", Vec2(visible.width / 2.f + 125.f, 70.f),
                    "MasterMap/ui/btn_purple_small", [this]() { makeChallenge(); });
    }

    UIUtil::setText(UIUtil::seek(m_root, "AtlasLabel_score"), UIUtil::decimal(m_score));
    if (m_win) {
        // Each picture has its own threshold: with 2 stars the first two show and the third is
        // hidden.
        UIUtil::setVisible(UIUtil::seek(m_root, "win_1star"), m_stars >= 1);
        UIUtil::setVisible(UIUtil::seek(m_root, "win_2star"), m_stars >= 2);
        UIUtil::setVisible(UIUtil::seek(m_root, "win_3star"), m_stars == 3);
        // Where the bursts go: the star anchors as laid out, before any animation moves them.
        const char* const anchors[3] = {"win_1star_2", "win_2star_2", "win_3star_2"};
        for (int i = 0; i < 3; ++i) m_burstAt[i] = UIUtil::positionIn(UIUtil::seek(m_root, anchors[i]), this);
    }
    return true;
}

bool QuorbelVictory::onTouchBegan(Touch* touch) {
    (void)touch;
    // The touch is claimed only while the dialog is shown, so a hidden one lets touches through to
    // what lies below.
    return UIUtil::isShown(this);
}

void QuorbelVictory::onEnter() {
    Layer::onEnter();
    UIUtil::focusDefault(UIUtil::seek(m_root, m_win ? "btn_continue" : "btn_restart"));
    const int level = UserData::sharedUserData()->currentLevel;
    const std::string levelText = UIUtil::decimal(level);
    if (m_win) {
        OpJni::finishLevel(levelText);
        OpJni::onEvent("win_level", "level_id", level);
    } else {
        OpJni::failLevel(levelText);
        OpJni::onEvent("fail_level", "level_id", level);
        // A level whose goal was met below the first star score is lost too: say why.
        if (const BoardHost* play = playLayerHost(getParent());
            play && play->getGoalNumber() > 0 && play->getGainGoalNum() >= play->getGoalNumber())
            UIUtil::setText(UIUtil::seek(m_root, "fail_text"),
                            UIUtil::decimal(std::max(1, KelvoJsonData::getInstance()->star1 - m_score)) +
                                FAIL_TEXT_NO_STAR);
    }
    GlobalData* globals = GlobalData::sharedGlobalData();
    // Wins and losses both add one, each time the dialog enters the stage.
    globals->setGameResut(globals->getGameResut() + 1);
    afterEntrance();
}

// A loss needs only its "Add" animation and a sound. A win starts "Add" and "star" together, and
// the end of "star" starts "on".
void QuorbelVictory::afterEntrance() {
    LayoutAnimationManager* animations = LayoutAnimationManager::getInstance();
    RefPtr<QuorbelVictory> self(this);
    if (!m_win) {
        m_onAddEnd = nullptr;
        animations->playAnimation(FAIL_ANIMATIONS, "Add", m_root);
        UIUtil::playEffect("lose");
        return;
    }
    animations->playAnimation(WIN_ANIMATIONS, "Add", m_root);
    // Kept in a member rather than in the animation's own callback so that onExit can cancel it:
    // if the dialog is gone when "star" ends, "on" is not started.
    m_onStarEnd = [this]() { LayoutAnimationManager::getInstance()->playAnimation(WIN_ANIMATIONS, "on", m_root); };
    animations->playAnimation(WIN_ANIMATIONS, "star", m_root, [self]() {
        if (self->m_onStarEnd) self->m_onStarEnd();
    });
    UIUtil::playEffect("win");
    // With 0 stars nothing is scheduled. The star number in the key gives each timer its own name,
    // so one does not stand in for another.
    for (int i = 1; i <= m_stars; ++i) {
        // Stars sound and burst 0.2 s, 0.7 s and 1.2 s in.
        scheduleOnce([this, i](float) { showStarBurst(i); }, static_cast<float>(i) * 0.5f - 0.3f,
                     "star_burst_" + UIUtil::decimal(i));
    }
}

// star counts from 1 to 3. The armature data it needs is loaded by init on a win only, and
// afterEntrance schedules it only there.
void QuorbelVictory::showStarBurst(int star) {
    const char* const sounds[3] = {"star1", "star2", "star3"};
    UIUtil::playEffect(sounds[star - 1]);
    Sprite* holder = Sprite::create();
    // m_burstAt was measured in the dialog's own space, so the holder has to be a child of the
    // dialog and not of the shifted m_root.
    holder->setPosition(m_burstAt[star - 1]);
    Armature* burst = Armature::create("qev_win_star");
    holder->addChild(burst);
    addChild(holder, Z_BURST);
    burst->getAnimation()->play("qev_win_star_Light");
}

// Only the first call has an effect, so a music switch changed later is not overwritten by the
// saved value. If the music was off before the dialog opened, it stays off.
void QuorbelVictory::restoreMusic() {
    if (m_musicRestored) return;
    m_musicRestored = true;
    BGMControl* sound = BGMControl::sharedSoundControl();
    if (sound->GetIsSoundOn() != m_savedMusicSwitch) sound->SetIsSoundOn(m_savedMusicSwitch);
}

void QuorbelVictory::onButton(Widget* widget, TouchEventType type) {
    // Comes before the busy and press checks, so even a touch that starts on a button and is then
    // dragged away brings the music back.
    restoreMusic();
    if (m_busy) return;
    if (!UIUtil::pressFeedback(widget, type, PRESS_TIME, 0.8f, 1.f)) return;
    UIUtil::playEffect("btn");
    // Set before the animation starts: further presses are ignored, and m_pressedTag still holds
    // the first button's tag when the closure below reads it.
    m_busy = true;
    m_pressedTag = widget->getTag();
    m_onRemoveEnd = [this]() {
        const char* message = m_pressedTag == TAG_MENU      ? "result_menu_msg"
                              : m_pressedTag == TAG_RESTART ? "result_replay_msg"
                                                            : "result_next_msg";
        // The message goes out while the dialog is still in the scene; the removal follows it.
        NotificationCenter::getInstance()->postNotification(message);
        removeFromParent();
    };
    RefPtr<QuorbelVictory> self(this);
    LayoutAnimationManager::getInstance()->playAnimation(m_win ? WIN_ANIMATIONS : FAIL_ANIMATIONS, "Remove", m_root,
                                                         [self]() {
                                                             // Taken out first: exactly one notification per dialog.
                                                             auto end = std::move(self->m_onRemoveEnd);
                                                             // A moved-from std::function is not guaranteed to be
                                                             // empty, so it is cleared explicitly.
                                                             self->m_onRemoveEnd = nullptr;
                                                             if (end) end();
                                                         });
}

void QuorbelVictory::shareLevel() {
    restoreMusic();
    const LevelContent& level = *KelvoJsonData::getInstance();
    const int number = UserData::sharedUserData()->currentLevel;
    // The current level number names the level only outside the custom levels, where it would not
    // describe what was played.
    ShareCodeDialog::openForLevel("Share this level", level,
                                  CustomLevels::sharedCustomLevels()->isPlaying() ? "A level of My levels"
                                                                                  : "Level " + std::to_string(number));
}

// Packs the level, the recorded launch order, the score and a seed derived from the last two into
// one code. The level is the one KelvoJsonData holds at the moment of the press.
void QuorbelVictory::makeChallenge() {
    restoreMusic();
    const LevelContent& level = *KelvoJsonData::getInstance();
    const std::vector<std::string>& order = LaunchOrder::record();
    // The seed the challenge's attempts start from: made of what the challenge holds, so the same
    // win gives the same code (and the game's random source is not drawn from here).
    uint32_t seed = 2166136261u;
    // Each byte is mixed in by xor and multiply, with unsigned wrap-around. The comma after each
    // key keeps the boundaries: "ab", "c" hashes as "ab,c," and "a", "bc" as "a,bc,". The cast to
    // uint8_t gives the same result whether char is signed or not.
    for (const std::string& key : order)
        for (char c : key + ",") seed = (seed ^ uint8_t(c)) * 16777619u;
    // The score goes in last, so the same launch order with another score gives another seed. With
    // an empty order the seed depends on the score alone.
    seed ^= static_cast<uint32_t>(m_score);
    std::string code, error;
    // When no challenge code can be made, the player still gets the dialog for the plain level,
    // with the error text where shareLevel puts the level's name.
    if (!LevelCode::makeChallenge(level, seed, m_score, order, code, error)) {
        ShareCodeDialog::openForLevel("Challenge", level, error);
        return;
    }
    ShareCodeDialog::openWithCode("Challenge: beat " + PlayRules::pointsText(m_score), code,
                                  "The same bubbles in the same order, and your score to beat");
}

void QuorbelVictory::onExit() {
    // Leaving without a button press (the scene was replaced) must not leave the music off for good.
    restoreMusic();
    // "Remove" may still be running when the scene is replaced. Its callback then finds no
    // function and posts no message to the new scene.
    m_onAddEnd = nullptr;
    m_onStarEnd = nullptr;
    m_onOnEnd = nullptr;
    m_onRemoveEnd = nullptr;
    Layer::onExit();
}

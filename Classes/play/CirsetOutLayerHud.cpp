// The play layer's HUD ("UI/Game_UI.ExportJson"), the skill slots and their selection, the
// pause and buy buttons, the Back key, the fluff-ball booster and every sound cue.
#include <algorithm>
#include <vector>
#include <string>

#include "app/BGMControl.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "data/DownQuorbelCSV.h"
#include "data/GameNumbers.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"
#include "data/UiConfigDec.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/WidgetReader.h"
#include "platform/OpJni.h"
#include "play/CirsetOutLayer.h"
#include "play/PlayRules.h"
#include "progress/CustomLevels.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "board/GatherCircle.h"
#include "ui/QuorbelStopGame.h"
#include "ui/UIUtil.h"

namespace {

constexpr const char* HUD_FILE = "UI/Game_UI.ExportJson";
constexpr const char* GOAL_STAR_FILE = "qev_effect/qev_GoalStar/qev_GoalStar.ExportJson";
// The HUD takes touches before the play scene, which claims every touch at priority 0.
constexpr int HUD_TOUCH_PRIORITY = -10;
constexpr float PRESS_SCALE = 0.8f;
/// Widest stock count inside a skill's 46-point badge (two digits fit as they are).
constexpr float SKILL_BADGE_DIGITS_WIDTH = 38.f;
constexpr float PRESS_TIME = 0.03f;
// The shrink and the grow-back share this tag, so starting one can stop the other first.
constexpr int ACTION_TAG_PRESS = 2070;

// Clamps before narrowing to a byte, because a plain cast would wrap: 300 becomes 255 instead of
// 44, and -5 becomes 0 instead of 251.
engine::Color3B rgb(int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    return engine::Color3B(c(r), c(g), c(b));
}

void playEffect(const char* name) { BGMControl::sharedSoundControl()->playEffect(name); }

/// "LV.7" for a campaign level; "MY.3" for the player's own level 3, "TRY" for one not saved yet.
std::string levelLabelText() {
    const CustomLevels* custom = CustomLevels::sharedCustomLevels();
    if (!custom->isPlaying()) return "LV." + std::to_string(UserData::sharedUserData()->currentLevel);
    return custom->playingNumber() > 0 ? "MY." + std::to_string(custom->playingNumber()) : std::string("TRY");
}

} // namespace

// ---------------------------------------------------------------------------- HUD build

void CirsetOutLayer::initUi() {
    // 1. The widget tree and its widgets.
    m_hudLayer = engine::TouchGroup::create(HUD_TOUCH_PRIORITY);
    m_hudRoot = engine::WidgetReader::getInstance()->widgetFromFile(HUD_FILE);
    m_hudLayer->addWidget(m_hudRoot);
    addChild(m_hudLayer, Z_HUD);
    fitHudToScreen(m_hudRoot);

    auto find = [this](const std::string& name) { return engine::Helper::seekWidgetByName(m_hudRoot, name); };
    m_progressBar = find("main_progress_bar");
    m_goalPanel = find("main_goal");
    m_goalPic = find("main_goal_pic");
    m_goalNum = find("AtlasLabel_num");
    m_scoreLabel = find("main_score");
    m_pauseBt = find("main_pause_bt");
    m_levelLabel = find("main_level_l");
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        m_starSlots[k] = find("main_star" + n + "_1");
        if (engine::Widget* hidden = find("main_star" + n + "_2")) hidden->setVisible(false);
        m_skillPic[k] = find("main_skill" + n + "_pic");
        m_skillNumPic[k] = find("main_skill" + n + "num_pic");
        m_skillNum[k] = find("main_skill" + n + "_num");
        m_skillBt[k] = find("main_skill" + n + "_bt");
        if (m_skillPic[k]) {
            m_skillPic[k]->setTag(TAG_SKILL1 + k);
            m_skillPic[k]->setTouchEnabled(true);
            m_skillPic[k]->addTouchEventListener(
                [this](engine::Widget* w, engine::TouchEventType t) { mainUseSkillCallback(w, t); });
        }
        if (m_skillBt[k]) {
            m_skillBt[k]->setTag(TAG_BT_BUY1 + k);
            m_skillBt[k]->addTouchEventListener(
                [this](engine::Widget* w, engine::TouchEventType t) { mainBtCallback(w, t); });
        }
    }
    if (m_pauseBt) {
        m_pauseBt->setTag(TAG_BT_PAUSE);
        m_pauseBt->setMinTouchSize(engine::Widget::kFingerUnits);
        m_pauseBt->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { mainBtCallback(w, t); });
    }

    // 2. The three star armatures, hidden until earned.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(GOAL_STAR_FILE);
    for (int k = 0; k < 3; ++k) {
        if (!m_starSlots[k]) continue;
        engine::Armature* star = engine::Armature::create("qev_GoalStar");
        star->setPosition(getStarPosition(k + 1));
        star->setVisible(false);
        m_starSlots[k]->addChild(star);
        m_starArms[k] = star;
    }

    const UiConfigDec* cfg = UiConfigDec::getInstance();
    // 3. The shots-left counter, on the board beside the launcher.
    const LAVEBUBBLEPARAM& lave = cfg->lavebubbleparam;
    m_laveBubbleLabel = engine::LabelAtlas::create("0 ", lave.atlaspng, lave.width, lave.height, '0');
    m_laveBubbleLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_laveBubbleLabel->setScale(lave.scal);
    if (m_mapLayer) {
        m_laveBubbleLabel->setPosition(m_mapLayer->getReadyPos(10));
        m_mapLayer->addChild(m_laveBubbleLabel);
    } else {
        addChild(m_laveBubbleLabel);
    }

    // 4. The level label.
    if (m_levelLabel) {
        const MAINLVPARAM& lv = cfg->mainlvparam;
        if (auto* text = dynamic_cast<engine::Text*>(m_levelLabel)) {
            if (!lv.fonttype.empty()) text->setFontName(lv.fonttype);
            if (lv.fontsize > 0) text->setFontSize(static_cast<float>(lv.fontsize));
        }
        m_levelLabel->setColor(rgb(lv.colorr, lv.colorg, lv.colorb));
        setWidgetText(m_levelLabel, levelLabelText());
    }

    // 5. The price of extra shots.
    if (engine::Widget* price = find("add5_cornnumber")) setWidgetText(price, std::to_string(cfg->mainadd5.goldnumber));

    // 6. Combos, level parameters and skill slots, notifications, first refresh.
    replaceComboBoneWithLabel();
    getUiParam();
    addStarTicks();
    subscribeNotifications();
    refreshShow();
}

// Shifts positions relative to where they are now, so it may run only once per widget tree; a
// second run would add the offsets again.
void CirsetOutLayer::fitHudToScreen(engine::Widget* root) {
    if (!root) return;
    // The layout is drawn for the 720 x 1280 design screen. Over a wider screen the HUD stays
    // above the play column; on a taller one its upper half keeps to the top edge, as the top
    // panel is the edge the board may be pulled under.
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const float design = director->getDesignResolutionSize().height;
    GlobalData* globals = GlobalData::sharedGlobalData();
    if (globals->getFixedHeightLayout()) {
        // Centres the play column's HUD: with 900 units visible and a design width of 720, the
        // root moves right by (900 - 720) / 2 = 90.
        root->setPositionX(root->getPositionX() + (visible.width - globals->getDesignWidth()) / 2);
        // The two panel pictures still run edge to edge, so no board shows beside them.
        for (const char* panel : {"hud_top_bg", "hud_bottom_bg"})
            UIUtil::spanVisibleWidth(UIUtil::seek(root, panel));
    }
    // On a 1440-unit-high view with a 1280 design this is 160: a widget at world height 900 goes
    // to 1060, and one at 500 stays. A view lower than the design gives a negative value and moves
    // the upper widgets down.
    const float dy = visible.height - design;
    if (dy == 0.f) return;
    // Move the outermost widgets whose place lies in the upper half; look inside the others.
    std::vector<engine::Node*> pending(root->getChildren().begin(), root->getChildren().end());
    // Walks the tree with an explicit stack. The children of a moved node are not pushed, because
    // they already follow their parent and would otherwise be shifted twice.
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        // Compares the world height of the node's anchor point; exactly half the design height
        // counts as lower. The shift is added in the parent's coordinates, so it equals the wanted
        // screen distance only while the ancestors are unscaled.
        if (node->convertToWorldSpaceAR(engine::Vec2()).y > design / 2)
            node->setPositionY(node->getPositionY() + dy);
        else
            pending.insert(pending.end(), node->getChildren().begin(), node->getChildren().end());
    }
}

// The flag makes a second call do nothing, since a doubled observer would run each handler twice.
// The lambdas hold a plain `this`, so the observers must not outlive the layer.
void CirsetOutLayer::subscribeNotifications() {
    if (m_subscribed) return;
    m_subscribed = true;
    engine::NotificationCenter* nc = engine::NotificationCenter::getInstance();
    nc->addObserver(this, "buy_xn_nnn_msg", [this]() { redisplayMainUi(); });
    nc->addObserver(this, "pause_replay_msg", [this]() { replayGameMainUi(); });
    nc->addObserver(this, "pause_menu_msg", [this]() { gotoLevelScrollLayer(); });
    nc->addObserver(this, "result_menu_msg", [this]() { gotoLevelScrollLayer(); });
    nc->addObserver(this, "result_replay_msg", [this]() { replayGameMainUi(); });
    nc->addObserver(this, "result_next_msg", [this]() { goToNextLevel(); });
}

void CirsetOutLayer::getUiParam() {
    const KelvoJsonData* level = KelvoJsonData::getInstance();
    const UiConfigDec* cfg = UiConfigDec::getInstance();

    // The goal's look: the first goal map entry with the level's goal key.
    goalIconPicture.clear();
    for (const GOALMAP& g : cfg->goalmaps) {
        if (g.key != level->levelKey) continue;
        goalIconPicture = g.picpath;
        goalIconScale = g.scal;
        goalArmScale = g.armscal;
        goalFlyMovement = g.fly;
        goalCollectMovement = g.collect;
        break;
    }
    m_goal.goalType = level->levelType;
    m_goal.rule = GoalTable::find(level->levelType);
    m_goal.goalNumber = level->levelNumber;
    m_stars.starScore1 = level->star1;
    m_stars.starScore2 = level->star2;
    m_stars.starScore3 = level->star3;

    // The flying item: the armature of the goal's catalogue row (the last one when several match).
    goalArmature.clear();
    if (m_goal.rule && m_goal.rule->catalogue == GoalCatalogue::Tiles) {
        for (const Down_Ddata& row : DownQuorbelCSV::SharedDownDate()->GetDownDate())
            if (row.key == level->levelKey) goalArmature = row.armatureName;
    } else if (m_goal.rule) {
        for (const BUBBLE_DATA& row : QuorbelCSVData::SharedBubbleDate()->GetBubbleDate())
            if (row.key == level->levelKey) goalArmature = row.armatureName;
    }

    ball_number = level->ballNumber + GlobalData::sharedGlobalData()->getGiftBubbleNum() + (m_skills.boosterAddBubble ? 5 : 0);

    // Skill slots: which skill each button shows, with the icon of its first tier.
    const int skills[3] = {cfg->mainskill.first, cfg->mainskill.second, cfg->mainskill.three};
    const float scales[3] = {cfg->mainskill.fscal, cfg->mainskill.sscal, cfg->mainskill.tscal};
    for (int k = 0; k < 3; ++k) {
        m_skills.m_slots[k].skill = skills[k];
        m_skills.m_slots[k].iconScale = scales[k];
        auto* icon = dynamic_cast<engine::ImageView*>(m_skillPic[k]);
        if (icon && skills[k] >= 0 && static_cast<size_t>(skills[k]) < cfg->skillitems.size()) {
            icon->loadTexture(cfg->skillitems[static_cast<size_t>(skills[k])].param[0].picpath);
            icon->setScale(scales[k]);
        }
    }
}

// ---------------------------------------------------------------------------- refresh

void CirsetOutLayer::setWidgetText(engine::Widget* widget, const std::string& text) {
    // The HUD refreshes every frame; a label is only laid out again when its text changes.
    if (auto* atlas = dynamic_cast<engine::TextAtlas*>(widget)) {
        if (atlas->getString() != text) atlas->setString(text);
    } else if (auto* label = dynamic_cast<engine::Text*>(widget)) {
        if (label->getString() != text) label->setString(text);
    }
}

void CirsetOutLayer::refreshShow() {
    setScoreString(score);
    setStarShow();
    // Goal items still arrive after the goal is met (the finishing sequence drops the rest of
    // the board); the count stops at the goal.
    refreshGoalCount();
    refreshHintLine();

    if (m_goalPic) {
        // A level whose goal has no goal map entry shows no goal icon.
        m_goalPic->setVisible(!goalIconPicture.empty());
        if (!goalIconPicture.empty() && m_shownGoalPicture != goalIconPicture) {
            if (auto* icon = dynamic_cast<engine::ImageView*>(m_goalPic)) icon->loadTexture(goalIconPicture);
            m_shownGoalPicture = goalIconPicture;
        }
        m_goalPic->setScale(goalIconScale);
    }

    GlobalData* globals = GlobalData::sharedGlobalData();
    for (int k = 0; k < 3; ++k) {
        m_skills.m_slots[k].stock = std::max(0, globals->GetXXSkillNum(m_skills.m_slots[k].skill));
        const bool owned = m_skills.m_slots[k].stock >= 1;
        UIUtil::setDigitsWithin(m_skillNum[k], std::to_string(m_skills.m_slots[k].stock), SKILL_BADGE_DIGITS_WIDTH);
        if (m_skillNumPic[k]) m_skillNumPic[k]->setVisible(owned);
        if (m_skillNum[k]) m_skillNum[k]->setVisible(owned);
        if (m_skillBt[k]) {
            m_skillBt[k]->setVisible(!owned);
            m_skillBt[k]->setEnabled(!owned);
        }
    }
    if (m_laveBubbleLabel) {
        const std::string shots = std::to_string(ball_number);
        if (m_laveBubbleLabel->getString() != shots) m_laveBubbleLabel->setString(shots);
    }
}

// Drops this layer's reference to the shop and refreshes at once, so newly bought uses replace the
// buy button without waiting for the next frame.
void CirsetOutLayer::redisplayMainUi() {
    m_buyLayer = nullptr;
    refreshShow();
}

void CirsetOutLayer::refreshGold() { PlayDialogs::refreshRevive(getChildByTag(TAG_REVIVE_DIALOG)); }

engine::Size CirsetOutLayer::getUpPannelSize() const {
    return m_goalPanel ? m_goalPanel->getContentSize() : engine::Size();
}

engine::Widget* CirsetOutLayer::getHudWidget(const std::string& name) const {
    return engine::Helper::seekWidgetByName(m_hudRoot, name);
}

engine::Node* CirsetOutLayer::getStopGameLayer() const {
    // The RefPtr keeps the dialog object alive after it has left the tree, so the pointer can
    // still be asked for its parent. Having no parent is what marks the dialog as closed.
    return (m_pauseDialog && m_pauseDialog->getParent()) ? m_pauseDialog.get() : nullptr;
}

engine::Node* CirsetOutLayer::getBuyLayer() const {
    return (m_buyLayer && m_buyLayer->getParent()) ? m_buyLayer.get() : nullptr;
}

int CirsetOutLayer::getSlotSkill(int k) const { return (k >= 1 && k <= 3) ? m_skills.m_slots[k - 1].skill : -1; }
int CirsetOutLayer::getSlotStock(int k) const { return (k >= 1 && k <= 3) ? m_skills.m_slots[k - 1].stock : 0; }
bool CirsetOutLayer::isSlotSelected(int k) const { return (k >= 1 && k <= 3) && m_skills.m_slots[k - 1].selected; }

// ---------------------------------------------------------------------------- skills

void CirsetOutLayer::scaleAction(engine::TouchEventType event, engine::Widget* widget) {
    if (!widget) return;
    if (event == engine::TouchEventType::BEGAN) {
        // Remembers the resting scale for the release: an icon at 0.5 goes to 0.4 and back to 0.5.
        // The one member serves all icons, so it holds the scale of the latest press only.
        m_pressedScale = widget->getScale();
        widget->stopActionByTag(ACTION_TAG_PRESS);
        engine::Action* a = widget->runAction(engine::ScaleTo::create(PRESS_TIME, PRESS_SCALE * m_pressedScale));
        a->setTag(ACTION_TAG_PRESS);
    } else if (event == engine::TouchEventType::ENDED || event == engine::TouchEventType::CANCELED) {
        // Stops a shrink that is still running, otherwise two scale actions would work on the
        // widget at the same time. Move events match neither branch and leave the animation alone.
        widget->stopActionByTag(ACTION_TAG_PRESS);
        engine::Action* a = widget->runAction(engine::ScaleTo::create(PRESS_TIME, m_pressedScale));
        a->setTag(ACTION_TAG_PRESS);
    }
}

bool CirsetOutLayer::skillInputOpen() const { return ball_number > 0 && m_goal.gain_goalnum < m_goal.goalNumber; }

void CirsetOutLayer::mainUseSkillCallback(engine::Widget* sender, engine::TouchEventType event) {
    if (!sender || !m_mapLayer) return;
    Circles* ready = m_mapLayer->getReadyBubble();
    if (!ready || !m_mapLayer->isBoardReady() || m_mapLayer->isReloading() || !skillInputOpen()) return;
    scaleAction(event, sender);
    if (event != engine::TouchEventType::ENDED) return;

    const int k = sender->getTag() - TAG_SKILL1; // 0..2
    if (k < 0 || k > 2) return;
    if (m_skills.m_slots[k].selected) {
        playEffect("selectprop");
        return;
    }
    if (m_skills.m_slots[k].stock >= 1) {
        playEffect("selectprop");
        changeUseSkillFlag(k == 0, k == 1, k == 2);
        // Slot 1 is always the bomb, slot 2 the fireball, slot 3 the rainbow.
        if (k == 0)
            ready->changeToZhaDan();
        else if (k == 1)
            ready->changeToHuoQiu();
        else
            ready->changeToCaiQiu();
        return;
    }
    addBuyUi(m_skills.m_slots[k].skill);
}

void CirsetOutLayer::changeUseSkillFlag(bool s1, bool s2, bool s3) {
    int stocks[3];
    bool selected[3];
    for (int k = 0; k < 3; ++k) {
        stocks[k] = m_skills.m_slots[k].stock;
        selected[k] = m_skills.m_slots[k].selected;
    }
    PlayRules::applySkillSelection(stocks, selected, s1, s2, s3);
    GlobalData* globals = GlobalData::sharedGlobalData();
    for (int k = 0; k < 3; ++k) {
        m_skills.m_slots[k].stock = stocks[k];
        m_skills.m_slots[k].selected = selected[k];
        globals->SetXXSkillNum(m_skills.m_slots[k].skill, stocks[k]);
    }
}

void CirsetOutLayer::cleanUseSkillFlag() {
    for (SkillSlot& slot : m_skills.m_slots) slot.selected = false;
}

void CirsetOutLayer::addBuyUi(int skill) {
    playEffect("btn");
    // Set before the dialog is made, so the choice is already in place while the shop is being
    // built.
    GlobalData::sharedGlobalData()->setBuySkillType(skill);
    m_buyLayer = addDialog(PlayDialogs::Kind::BuyLayer, Z_SHOP, -1);
}

// ---------------------------------------------------------------------------- buttons and Back

bool CirsetOutLayer::tutorialBlocksPause() const {
    const UserData* user = UserData::sharedUserData();
    // Both parts must hold: a level without a guide does not block the pause, and a guided one
    // blocks it until the tutorial is marked as ended.
    return UiConfigDec::getInstance()->getHaveGuid(user->currentLevel) && !user->getIsYingdaoEnd();
}

// Tests nothing itself, so callers first make sure that a pause is allowed and none is open. A
// second call would overwrite m_pauseDialog while the earlier dialog stayed on the stage.
void CirsetOutLayer::openPauseDialog(bool withSound) {
    if (withSound) playEffect("btn");
    m_pauseDialog = addDialog(PlayDialogs::Kind::StopGame, Z_PAUSE, -1);
}

void CirsetOutLayer::mainBtCallback(engine::Widget* sender, engine::TouchEventType event) {
    if (!sender || !skillInputOpen() || event != engine::TouchEventType::ENDED) return;
    const int tag = sender->getTag();
    if (tag == TAG_BT_PAUSE) {
        if (tutorialBlocksPause() || pauseLocked || getStopGameLayer()) return;
        openPauseDialog(true);
    } else if (tag >= TAG_BT_BUY1 && tag <= TAG_BT_BUY3) {
        playEffect("btn");
        addBuyUi(m_skills.m_slots[tag - TAG_BT_BUY1].skill);
    }
}

void CirsetOutLayer::onBackKey() {
    // Back answers the dialog in front the way its own way-out button does (a tap on it, so a
    // dialog still on its way in answers as it does to a finger): the free-coins offer and the
    // shop close, the revive offer is declined, the rating put off, the result leaves for the
    // map, the pause dialog resumes.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    engine::Node* result = getChildByTag(TAG_RESULT_DIALOG);
    if (!result && running) result = running->getChildByTag(TAG_RESULT_DIALOG);
    if (engine::Node* offer = getChildByTag(TAG_VIDEO_OFFER)) {
        UIUtil::tapButton(offer, "btn_close");
        return;
    }
    if (engine::Node* shop = getBuyLayer()) {
        UIUtil::tapButton(shop, "item_btn_close");
        return;
    }
    if (engine::Node* offer = getChildByTag(TAG_REVIVE_DIALOG)) {
        UIUtil::tapButton(offer, "btn_close");
        return;
    }
    if (result) {
        UIUtil::tapButton(result, "btn_menu");
        return;
    }
    if (auto* pause = dynamic_cast<QuorbelStopGame*>(getStopGameLayer())) {
        pause->resume();
        return;
    }
    if (skipFinishing()) return;
    if (tutorialBlocksPause() || pauseLocked || getStopGameLayer()) return;
    openPauseDialog(false);
}

bool CirsetOutLayer::useMaoQiuTool() {
    if (m_skills.boosterMaoQiu && m_mapLayer && m_mapLayer->getGatherCircle()) {
        m_mapLayer->getGatherCircle()->addMaoQiuBall();
        m_mapLayer->getGatherCircle()->addMaoQiuBall();
    }
    return m_skills.boosterMaoQiu;
}

// ---------------------------------------------------------------------------- sound cues

void CirsetOutLayer::musicComplete() { playEffect("complete"); }
void CirsetOutLayer::musicBubbleRemove() { playEffect("eliminate"); }
void CirsetOutLayer::musicShotNotRemove() { playEffect("noeliminate"); }
void CirsetOutLayer::musicBubbleDownToBucket() { playEffect("b_drop_green"); }
void CirsetOutLayer::musicCollideMao(engine::Node* ball) {
    (void)ball;
    playEffect("b_hit_maoqiu1");
}
void CirsetOutLayer::musicCollodeBucket() { playEffect("canhit"); }
void CirsetOutLayer::musicRockRemove() { playEffect("rock"); }
void CirsetOutLayer::musicLightBubbleSpark() { playEffect("lightning"); }
void CirsetOutLayer::musicFireEndBubbleSpark() { playEffect("fire_end"); }
void CirsetOutLayer::musicBlackHoleBlast() { playEffect("blackhole"); }
void CirsetOutLayer::musicBombExplode() {
    playEffect("bomb");
    OpJni::onEvent("prop_bomb", "prop_bomb", 1);
}
void CirsetOutLayer::musicFlameBubble() {
    playEffect("fire");
    OpJni::onEvent("prop_fire", "prop_fire", 1);
}
void CirsetOutLayer::musicShotLaveBubble() { playEffect("bonus"); }
void CirsetOutLayer::musicGemBreak() { playEffect("gembreak"); }
void CirsetOutLayer::musicCatSave() { playEffect("catsave"); }
void CirsetOutLayer::musicBubbleHitWall() { playEffect("wallhit"); }
void CirsetOutLayer::musicSwitchBubble() { playEffect("switch"); }
void CirsetOutLayer::musicStarBegin() { playEffect("starbegin"); }
// These three have no sound of their own; their callers are kept as they are.
void CirsetOutLayer::musicMaoRemove() {}
void CirsetOutLayer::musicBubbleDropInBlackHole() {}
void CirsetOutLayer::musciStopfeiteng() {}

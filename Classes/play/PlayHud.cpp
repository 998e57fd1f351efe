#include "play/PlayHud.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/CircleMapLayer.h"
#include "data/UiConfigDec.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/WidgetReader.h"
#include "play/AttemptReferee.h"
#include "play/PlayRules.h"
#include "play/RaceCounter.h"
#include "play/ScoreKeeper.h"
#include "progress/CustomLevels.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "kit/UIUtil.h"

namespace {

constexpr const char* HUD_FILE = "UI/Game_UI.ExportJson";
constexpr const char* GOAL_STAR_FILE = "qev_effect/qev_GoalStar/qev_GoalStar.ExportJson";
constexpr const char* FONT = "DejaVuSans-Bold.ttf";
// The HUD takes touches before the play scene, which claims every touch at priority 0.
constexpr int HUD_TOUCH_PRIORITY = -10;
constexpr float PRESS_SCALE = 0.8f;
/// Widest stock count inside a skill's 46-point badge (two digits fit as they are).
constexpr float SKILL_BADGE_DIGITS_WIDTH = 38.f;
constexpr float PRESS_TIME = 0.03f;
constexpr int ACTION_TAG_PRESS = 2070;
constexpr int Z_HINT = 31;   // below the level card (32)
constexpr float HINT_FADE = 0.25f;
constexpr float TICK_WIDTH = 4.f;
const engine::Color3B HINT_GOLD(255, 214, 90);
const engine::Color3B COUNT_TEXT(74, 34, 110);

engine::Color3B rgb(int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    return engine::Color3B(c(r), c(g), c(b));
}

void setWidgetText(engine::Widget* widget, const std::string& text) {
    // The HUD refreshes every frame; a label is only laid out again when its text changes.
    if (auto* atlas = dynamic_cast<engine::TextAtlas*>(widget)) {
        if (atlas->getString() != text) atlas->setString(text);
    } else if (auto* label = dynamic_cast<engine::Text*>(widget)) {
        if (label->getString() != text) label->setString(text);
    }
}

/// "LV.7" for a campaign level; "MY.3" for the player's own level 3, "TRY" for one not saved yet.
std::string levelLabelText() {
    const CustomLevels* custom = CustomLevels::sharedCustomLevels();
    if (!custom->isPlaying()) return "LV." + std::to_string(UserData::sharedUserData()->currentLevel);
    return custom->playingNumber() > 0 ? "MY." + std::to_string(custom->playingNumber()) : std::string("TRY");
}

} // namespace

PlayHud::~PlayHud() {
    // A star still in flight calls back into this HUD when it lands (the star outlives its
    // slots: its flight holds it). The slots are still here, so the stars are.
    for (engine::Armature* star : m_starArms)
        if (star) star->stopAllActions();
}

// ---------------------------------------------------------------------------- build

void PlayHud::build(engine::Node* layer, CircleMapLayer* board, const TouchCallback& onSkill,
                    const TouchCallback& onButton, const SoundCallback& sound) {
    m_layer = layer;
    m_board = board;
    m_sound = sound;
    // 1. The widget tree and its widgets.
    m_hudLayer = engine::TouchGroup::create(HUD_TOUCH_PRIORITY);
    m_hudRoot = engine::WidgetReader::getInstance()->widgetFromFile(HUD_FILE);
    m_hudLayer->addWidget(m_hudRoot);
    layer->addChild(m_hudLayer, Z_HUD);
    fitToScreen(m_hudRoot);

    auto find = [this](const std::string& name) { return engine::Helper::seekWidgetByName(m_hudRoot, name); };
    m_progressBar = find("main_progress_bar");
    m_goalPanel = find("main_goal");
    m_goalPic = find("main_goal_pic");
    m_goalNum = find("AtlasLabel_num");
    m_scoreLabel = find("main_score");
    engine::Widget* pauseBt = find("main_pause_bt");
    engine::Widget* levelLabel = find("main_level_l");
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        m_starSlots[k] = find("main_star" + n + "_1");
        if (engine::Widget* hidden = find("main_star" + n + "_2")) hidden->setVisible(false);
    }
    for (int k = 0; k < SkillSlots::COUNT; ++k) {
        const std::string n = std::to_string(k + 1);
        m_skillPic[k] = find("main_skill" + n + "_pic");
        m_skillNumPic[k] = find("main_skill" + n + "num_pic");
        m_skillNum[k] = find("main_skill" + n + "_num");
        m_skillBt[k] = find("main_skill" + n + "_bt");
        if (m_skillPic[k]) {
            m_skillPic[k]->setTag(TAG_SKILL1 + k);
            m_skillPic[k]->setTouchEnabled(true);
            m_skillPic[k]->addTouchEventListener(onSkill);
        }
        if (m_skillBt[k]) {
            m_skillBt[k]->setTag(TAG_BT_BUY1 + k);
            m_skillBt[k]->addTouchEventListener(onButton);
        }
    }
    if (pauseBt) {
        pauseBt->setTag(TAG_BT_PAUSE);
        pauseBt->setMinTouchSize(engine::Widget::kFingerUnits);
        pauseBt->addTouchEventListener(onButton);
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
    if (board) {
        m_laveBubbleLabel->setPosition(board->launcher().getReadyPos(10));
        board->addChild(m_laveBubbleLabel);
    } else {
        layer->addChild(m_laveBubbleLabel);
    }

    // 4. The level label.
    if (levelLabel) {
        const MAINLVPARAM& lv = cfg->mainlvparam;
        if (auto* text = dynamic_cast<engine::Text*>(levelLabel)) {
            if (!lv.fonttype.empty()) text->setFontName(lv.fonttype);
            if (lv.fontsize > 0) text->setFontSize(static_cast<float>(lv.fontsize));
        }
        levelLabel->setColor(rgb(lv.colorr, lv.colorg, lv.colorb));
        setWidgetText(levelLabel, levelLabelText());
    }

    // 5. The price of extra shots.
    if (engine::Widget* price = find("add5_cornnumber")) setWidgetText(price, std::to_string(cfg->mainadd5.goldnumber));
}

void PlayHud::fitToScreen(engine::Widget* root) {
    if (!root) return;
    // The layout is drawn for the 720 x 1280 design screen. Over a wider screen the HUD stays
    // above the play column; on a taller one its upper half keeps to the top edge, as the top
    // panel is the edge the board may be pulled under.
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const float design = director->getDesignResolutionSize().height;
    GlobalData* globals = GlobalData::sharedGlobalData();
    if (globals->getFixedHeightLayout()) {
        root->setPositionX(root->getPositionX() + (visible.width - globals->getDesignWidth()) / 2);
        // The two panel pictures still run edge to edge, so no board shows beside them.
        for (const char* panel : {"hud_top_bg", "hud_bottom_bg"})
            UIUtil::spanVisibleWidth(UIUtil::seek(root, panel));
    }
    const float dy = visible.height - design;
    if (dy == 0.f) return;
    // Move the outermost widgets whose place lies in the upper half; look inside the others.
    std::vector<engine::Node*> pending(root->getChildren().begin(), root->getChildren().end());
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        if (node->convertToWorldSpaceAR(engine::Vec2()).y > design / 2)
            node->setPositionY(node->getPositionY() + dy);
        else
            pending.insert(pending.end(), node->getChildren().begin(), node->getChildren().end());
    }
}

void PlayHud::showSkillIcons(const SkillSlots& skills) {
    const UiConfigDec* cfg = UiConfigDec::getInstance();
    for (int k = 0; k < SkillSlots::COUNT; ++k) {
        const int skill = skills.skillOf(k + 1);
        auto* icon = dynamic_cast<engine::ImageView*>(m_skillPic[k]);
        if (icon && skill >= 0 && static_cast<size_t>(skill) < cfg->skillitems.size()) {
            icon->loadTexture(cfg->skillitems[static_cast<size_t>(skill)].param[0].picpath);
            icon->setScale(skills.iconScaleOf(k + 1));
        }
    }
}

void PlayHud::addStarTicks(const ScoreKeeper& score) {
    if (!m_progressBar) return;
    const engine::Size bar = m_progressBar->getContentSize();
    const int s1 = score.getStarScore(1), s2 = score.getStarScore(2), s3 = score.getStarScore(3);
    for (int k = 0; k < 3; ++k) {
        // Where the bar's fill stands when the score reaches star k + 1 (the star's picture sits
        // over the bar there): a mark under the bar with the score beneath it.
        const int points = score.getStarScore(k + 1);
        const int percent = PlayRules::starBarPercent(points, s1, s2, s3);
        const float x = std::clamp(bar.width * static_cast<float>(percent) / 100.f, TICK_WIDTH / 2.f,
                                   std::max(TICK_WIDTH / 2.f, bar.width - TICK_WIDTH / 2.f));
        engine::Node* tick = engine::Node::create();
        tick->setName("star_tick_" + std::to_string(k + 1));
        tick->setPosition(x, 0.f);
        engine::ColorLayer* mark = engine::ColorLayer::create(engine::Color4B(255, 226, 120, 255), TICK_WIDTH, 9.f);
        mark->setPosition(-TICK_WIDTH / 2.f, -9.f);
        tick->addChild(mark);
        const std::string words = points >= 10000 ? std::to_string(points / 1000) + "k" : PlayRules::pointsText(points);
        // The score sits on a dark plate so that it reads over the panel's gold edge.
        engine::Label* text = engine::Label::createWithTTF(words, FONT, 18.f, 0.f);
        text->setTextColor(engine::Color3B(255, 236, 170));
        text->setPosition(engine::Vec2(0.f, -24.f));
        tick->addChild(text);
        const engine::Size size = text->getContentSize();
        engine::ColorLayer* plate = engine::ColorLayer::create(engine::Color4B(28, 14, 52, 220),
                                                               size.width + 10.f, size.height + 2.f);
        plate->setPosition(-(size.width + 10.f) / 2.f, -24.f - (size.height + 2.f) / 2.f);
        tick->addChild(plate, -1);
        m_progressBar->addChild(tick, 5);
    }
}

// ---------------------------------------------------------------------------- refresh

void PlayHud::refresh(const AttemptReferee& referee, ScoreKeeper& score, const SkillSlots& skills,
                      const GoalLook& goal) {
    setWidgetText(m_scoreLabel, std::to_string(score.getScore()));
    for (int star : score.starsToLight()) lightStar(star, score);
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(m_progressBar))
        bar->setPercent(static_cast<float>(score.getStarBarPercent()));
    // Goal items still arrive after the goal is met (the finishing sequence drops the rest of
    // the board); the count stops at the goal.
    const int goalNumber = std::max(referee.getGoalNumber(), 0);
    refreshGoalCount(std::min(referee.getGainGoalNum(), goalNumber), goalNumber);
    const int shots = referee.getLaveBubbleNum();
    const bool belowStar = score.pointsShortOfStar() > 0;
    refreshHintLine(referee.isGoalMetOrFinishing() && belowStar && shots > 0 && !referee.isUsedGameOver()
                        ? score.pointsShortOfStar()
                        : -1);

    if (m_goalPic) {
        // A level whose goal has no goal map entry shows no goal icon.
        m_goalPic->setVisible(!goal.iconPicture.empty());
        if (!goal.iconPicture.empty() && m_shownGoalPicture != goal.iconPicture) {
            if (auto* icon = dynamic_cast<engine::ImageView*>(m_goalPic)) icon->loadTexture(goal.iconPicture);
            m_shownGoalPicture = goal.iconPicture;
        }
        m_goalPic->setScale(goal.iconScale);
    }
    refreshSkills(skills);
    if (m_laveBubbleLabel) {
        const std::string text = std::to_string(shots);
        if (m_laveBubbleLabel->getString() != text) m_laveBubbleLabel->setString(text);
    }
}

void PlayHud::refreshSkills(const SkillSlots& skills) {
    for (int k = 0; k < SkillSlots::COUNT; ++k) {
        const int stock = skills.stockOf(k + 1);
        const bool owned = stock >= 1;
        UIUtil::setDigitsWithin(m_skillNum[k], std::to_string(stock), SKILL_BADGE_DIGITS_WIDTH);
        if (m_skillNumPic[k]) m_skillNumPic[k]->setVisible(owned);
        if (m_skillNum[k]) m_skillNum[k]->setVisible(owned);
        if (m_skillBt[k]) {
            m_skillBt[k]->setVisible(!owned);
            m_skillBt[k]->setEnabled(!owned);
        }
    }
}

void PlayHud::showShotsLeft(int shots) {
    if (!m_laveBubbleLabel) return;
    m_laveBubbleLabel->setString(std::to_string(shots));
    const auto& colors = UiConfigDec::getInstance()->lavebubblecolor;
    const int i = PlayRules::laveBubbleColorIndex(
        colors.size(), [&](size_t k) { return colors[k].num; }, shots);
    if (i < 0) return;
    const LAVEBUBBLECOLOR& c = colors[static_cast<size_t>(i)];
    m_laveBubbleLabel->setColor(rgb(c.colorr, c.colorg, c.colorb));
    m_laveBubbleLabel->setScale(c.scalx, c.scaly);
}

void PlayHud::refreshGoalCount(int gained, int goal) {
    if (!m_goalCount && m_goalNum && m_goalNum->getParent()) {
        // The atlas counter has no "/": a font label takes its place.
        m_goalNum->setVisible(false);
        m_goalCount = engine::Label::createWithTTF("", FONT, 28.f);
        m_goalCount->setName(GOAL_COUNT);
        m_goalCount->setTextColor(COUNT_TEXT);
        m_goalCount->setPosition(m_goalNum->getPosition());
        m_goalNum->getParent()->addChild(m_goalCount, m_goalNum->getLocalZOrder());
    }
    if (!m_goalCount || (m_countShown[0] == gained && m_countShown[1] == goal)) return;
    m_countShown[0] = gained;
    m_countShown[1] = goal;
    m_goalCount->setString(std::to_string(gained) + " / " + std::to_string(goal));
}

// ---------------------------------------------------------------------------- the hint line

void PlayHud::showHint(const std::string& text, float seconds) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!m_hintLine) {
        m_hintLine = engine::Label::createWithTTF(text, FONT, 30.f, visible.width - 60.f);
        m_hintLine->setName(HINT_LINE);
        m_hintLine->setTextColor(HINT_GOLD);
        const float y = m_board ? m_layer->convertToNodeSpace(m_board->convertToWorldSpace(m_board->launcher().getReadyPos(1))).y + 170.f
                                : visible.height / 2.f;
        m_hintLine->setPosition(visible.width / 2.f, y);
        m_layer->addChild(m_hintLine, Z_HINT);
    }
    m_hintLine->stopAllActions();
    m_hintLine->setString(text);
    m_hintLine->setVisible(true);
    m_hintLine->setOpacity(255);
    if (seconds > 0.f) {
        engine::Label* line = m_hintLine;
        m_hintLine->runAction(engine::Sequence::create(
            {engine::DelayTime::create(seconds), engine::FadeOut::create(HINT_FADE),
             engine::CallFunc::create([line]() { line->setVisible(false); })}));
    }
}

void PlayHud::refreshHintLine(int need) {
    if (need == m_needShown) return;
    m_needShown = need;
    if (need > 0) {
        showHint("Need " + PlayRules::pointsText(need) + " more points for a star", 0.f);
    } else if (m_hintLine) {
        m_hintLine->stopAllActions();
        m_hintLine->setVisible(false);
    }
}

std::string PlayHud::getHintText() const {
    return m_hintLine && m_hintLine->isVisible() ? m_hintLine->getString() : std::string();
}

// ---------------------------------------------------------------------------- stars

void PlayHud::lightStar(int starNumber, ScoreKeeper& score) {
    engine::Armature* star = m_starArms[starNumber - 1];
    score.starFlightBegan();
    if (m_sound) m_sound("starbegin");
    if (!star || !star->getParent()) {
        score.starFlightEnded();
        return;
    }
    // The flight is computed around the star slot's anchor, where the star comes to rest.
    const engine::Vec2 rest = star->getParent()->getAnchorPointInPoints();
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    const PlayRules::Flight f = PlayRules::starFlight(star->getPosition() - rest, visibleHeight);

    star->setVisible(true);
    engine::ArmatureAnimation* anim = star->getAnimation();
    anim->setFrameEventCallFunc([anim](engine::Bone*, const std::string& event, int, int) {
        if (event == "to_fly") anim->play("qev_goalStar_fly");
    });
    anim->play("qev_goalStar_add");

    engine::RefPtr<engine::Armature> keep(star);
    ScoreKeeper* keeper = &score;
    const SoundCallback sound = m_sound;
    const engine::BezierConfig path{f.c1 + rest, f.c2 + rest, f.end + rest};
    star->runAction(engine::Sequence::create({
        engine::EaseSineOut::create(engine::ScaleBy::create(1.0f, 1.1f)),
        engine::Spawn::create({engine::BezierTo::create(f.duration, path), engine::ScaleBy::create(f.duration, 1.0f)}),
        engine::CallFunc::create([keeper, keep, sound]() {
            if (sound) sound("star_lighten");
            keep->getAnimation()->play("qev_goalStar_get");
            keeper->starFlightEnded();
        }),
    }));
}

engine::Vec2 PlayHud::getStarPosition(int star) const {
    // A star appears in the middle of the screen and flies up to its slot; the position is
    // given in the slot's own space, where the armature lives.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre = engine::Director::getInstance()->getVisibleOrigin() +
                                engine::Vec2(visible.width / 2, visible.height / 2);
    engine::Widget* slot = (star >= 1 && star <= 3) ? m_starSlots[star - 1] : nullptr;
    if (!slot) return engine::Vec2(0.f, -visible.height / 2);
    return slot->convertToNodeSpace(centre);
}

// ---------------------------------------------------------------------------- goal items

void PlayHud::flyGoalItem(const GoalLook& goal, const engine::Vec2& start, const std::function<void()>& arrived) {
    // The flight runs in the play layer's space: from the cell to the middle of the goal icon.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Vec2 target(visible.width / 2, visible.height);
    if (m_goalPic) target = m_layer->convertToNodeSpace(m_goalPic->convertToWorldSpaceAR(engine::Vec2()));

    engine::Armature* item = engine::Armature::create(goal.armature);
    item->setPosition(start);
    item->setScale(goal.armScale);
    m_layer->addChild(item, Z_FLYING);
    item->getAnimation()->play(goal.flyMovement);

    const PlayRules::Flight f = PlayRules::goalFlight(start, target, visible.height);
    engine::BezierConfig path{f.c1, f.c2, f.end};
    engine::RefPtr<engine::Armature> keep(item);
    const std::string collect = goal.collectMovement;
    auto* flight = engine::Spawn::create(
        {engine::EaseSineOut::create(engine::BezierTo::create(f.duration, path)),
         engine::Sequence::create({engine::ScaleTo::create(f.duration / 3, 3 * goal.armScale),
                                   engine::ScaleTo::create(f.duration / 1.5f, goal.armScale)})});
    item->runAction(engine::Sequence::create({flight, engine::CallFunc::create([arrived, keep, collect]() {
        arrived();
        // The item leaves at the collect movement's "end" event; a movement without that event
        // (or a missing one) still lets it go when it completes, so no item is left at the icon.
        // The callbacks are owned by the item's own animation, so they hold it weakly: a counted
        // reference there would keep the item alive forever (the animation keeps it for the step).
        engine::Armature* landed = keep.get();
        auto leave = [landed]() {
            if (landed->getParent()) landed->removeFromParentAndCleanup(true);
        };
        landed->getAnimation()->setFrameEventCallFunc([leave](engine::Bone*, const std::string& event, int, int) {
            if (event == "end") leave();
        });
        landed->getAnimation()->setMovementEventCallFunc(
            [leave](engine::Armature*, engine::MovementEventType type, const std::string&) {
                if (type == engine::MovementEventType::COMPLETE) leave();
            });
        landed->getAnimation()->play(collect);
        if (!landed->getAnimation()->isPlaying()) leave();
    })}));
}

// ---------------------------------------------------------------------------- widgets

void PlayHud::scaleAction(engine::TouchEventType event, engine::Widget* widget) {
    if (!widget) return;
    if (event == engine::TouchEventType::BEGAN) {
        m_pressedScale = widget->getScale();
        widget->stopActionByTag(ACTION_TAG_PRESS);
        engine::Action* a = widget->runAction(engine::ScaleTo::create(PRESS_TIME, PRESS_SCALE * m_pressedScale));
        a->setTag(ACTION_TAG_PRESS);
    } else if (event == engine::TouchEventType::ENDED || event == engine::TouchEventType::CANCELED) {
        widget->stopActionByTag(ACTION_TAG_PRESS);
        engine::Action* a = widget->runAction(engine::ScaleTo::create(PRESS_TIME, m_pressedScale));
        a->setTag(ACTION_TAG_PRESS);
    }
}

engine::Widget* PlayHud::getWidget(const std::string& name) const {
    return engine::Helper::seekWidgetByName(m_hudRoot, name);
}

engine::Size PlayHud::getUpPannelSize() const {
    return m_goalPanel ? m_goalPanel->getContentSize() : engine::Size();
}

void PlayHud::addRaceCounter(const RaceRival* rival, const std::string& title) {
    if (!m_layer || m_raceCounter) return;
    // The counter's least gap from the left edge, and its gap from the shots-left counter: below
    // every row the field can hang down to, above the jars.
    constexpr float EDGE_GAP = 8.f, BESIDE = 58.f;
    engine::Vec2 shots(305.f, 390.f);
    if (m_laveBubbleLabel && m_laveBubbleLabel->getParent())
        shots = m_layer->convertToNodeSpace(
            m_laveBubbleLabel->getParent()->convertToWorldSpace(m_laveBubbleLabel->getPosition()));
    m_raceCounter = RaceCounter::create(rival, title);
    m_raceCounter->setPosition(std::max(EDGE_GAP, shots.x - BESIDE - RaceCounter::WIDTH), shots.y - RaceCounter::HEIGHT / 2.f);
    m_layer->addChild(m_raceCounter, Z_HUD + 1);
    m_raceCounter->refresh(0, false);
}

void PlayHud::refreshRace(int64_t frame, bool playerDone) {
    if (m_raceCounter) m_raceCounter->refresh(frame, playerDone);
}

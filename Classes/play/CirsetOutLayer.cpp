// The play layer's set-up, per-frame work and refereeing: shots, goal counting, goal-item
// flights, win and loss, the revive offer, saving and leaving the level. Scoring lives in
// CirsetOutLayerScore.cpp, the HUD, skills and sound cues in CirsetOutLayerHud.cpp.
#include "play/CirsetOutLayer.h"

#include <algorithm>
#include <string>

#include "app/BGMControl.h"
#include "board/AimLine.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/LaunchOrder.h"
#include "data/DownQuorbelCSV.h"
#include "data/GameNumbers.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"
#include "data/UiConfigDec.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/WidgetReader.h"
#include "platform/HostBridge.h"
#include "platform/OpJni.h"
#include "play/LandingGuide.h"
#include "play/PlayRules.h"
#include "progress/CustomLevels.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "board/QuorbelDown.h"
#include "board/RemoveProb.h"

namespace {

// Store keys of the attempt and of the rating prompt.
constexpr const char* KEY_RESURRECTION = "GAME_RESURRECTION";
constexpr const char* KEY_HAVE_RATE = "HAVE_RATE";
constexpr const char* KEY_HAVE_RATE_LEVEL = "HAVE_RATE_LEVEL";
// Before the player ever answered the rating dialog, it follows every won level above 5.
constexpr int DEFAULT_RATE_LEVEL = 5;
// Coins taken for three more shots bought in the revive dialog.
constexpr int REVIVE_PRICE = 10;

int currentLevel() { return UserData::sharedUserData()->currentLevel; }

} // namespace

CirsetOutLayer::CirsetOutLayer() = default;

CirsetOutLayer::~CirsetOutLayer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    if (m_mapLayer && m_mapLayer->getAimLine()) m_mapLayer->getAimLine()->setPredictor(nullptr);
    // A star still in flight calls back into this layer when it lands (the star outlives its
    // slots: its flight holds it). The slots are still here, so the stars are.
    for (engine::Armature* star : m_starArms)
        if (star) star->stopAllActions();
}

CirsetOutLayer* CirsetOutLayer::create(int level, engine::Node* scene, b2World* world) {
    auto* layer = new CirsetOutLayer();
    if (layer->init(level, scene, world)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool CirsetOutLayer::init(int level, engine::Node* scene, b2World* world) {
    if (!engine::Layer::init()) return false;
    m_level = level;
    m_scene = scene;
    m_world = world;

    GlobalData* globals = GlobalData::sharedGlobalData();
    globals->setfreeFuhuo(false);
    globals->getSlectedUiSkill(m_skills.boosterMaoQiu, m_skills.boosterAddBubble, m_skills.boosterDoubleScore);

    // A challenge's attempt starts from its seed and loads its bubbles in the challenge's order;
    // every other attempt records the order it loads them in (a won one can become a challenge).
    if (CustomLevels* custom = CustomLevels::sharedCustomLevels(); custom->isPlaying() && custom->challenge().active) {
        engine::Random::seed(custom->challenge().seed);
        LaunchOrder::beginAttempt(custom->challenge().order);
    } else {
        LaunchOrder::beginAttempt();
    }

    // 1. The board, with the same three values; it reads the level file itself.
    if (world) {
        m_mapLayer = CircleMapLayer::create(level, scene, world);
        if (m_mapLayer) {
            m_mapLayer->setBoardHost(this);
            addChild(m_mapLayer);
            // The aim line ends where the bot's flight says the shot settles.
            m_landingGuide = std::make_unique<LandingGuide>();
            if (m_mapLayer->getAimLine()) m_mapLayer->getAimLine()->setPredictor(m_landingGuide.get());
        }
    } else {
        // Refereeing without a board (tests, tools): the level file is read here.
        KelvoJsonData::getInstance()->InitLveleData(level);
    }
    setTag(TAG_PLAY_LAYER);
    m_levelFileMissing = KelvoJsonData::getInstance()->loadedLevel != level;
    if (m_levelFileMissing)
        ELOG_WARN("level %d: no readable level file; the attempt ends and the level map opens", level);

    // 2. The revive offer counter of this attempt.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(KEY_RESURRECTION, 0);
    store->flush();

    // 3. The HUD, which reads the level parameters, and the card that says what the level asks.
    initUi();
    showLevelCard();
    return true;
}

void CirsetOutLayer::update(float dt) {
    if (m_levelFileMissing) {
        // Without its file the board is empty and no shot could ever end the attempt: leave it
        // for the map once (the scene change happens between frames).
        if (!used_gameover) {
            used_gameover = true;
            gotoLevelScrollLayer();
        }
        return;
    }
    if (m_mapLayer) m_mapLayer->update(dt);
    if (!all_inited && (!m_mapLayer || m_mapLayer->isBoardReady())) allInited();
    refreshShow();
}

void CirsetOutLayer::allInited() {
    all_inited = true;
    hideLevelCardLater();
    // A level's tutorial shows the first time only, not on every retry.
    UserData* user = UserData::sharedUserData();
    if (UiConfigDec::getInstance()->getHaveGuid(currentLevel()) && !user->GetTutorialSeen(currentLevel())) {
        user->SetTutorialSeen(currentLevel());
        hideLevelCard(); // the tutorial says it in its own words
        addDialog(PlayDialogs::Kind::Guidence, Z_TUTORIAL, TAG_TUTORIAL_DIALOG);
    }
    // A level that gives no shot at all never fires one, so nothing else would decide it:
    // it is out of shots from the start (the revive offer, then the result).
    if (ball_number < 1) gameOver();
}

bool CirsetOutLayer::onTouchBegan(engine::Touch* touch) {
    if (skipFinishing()) return true;
    if (!m_mapLayer || m_mapLayer->isBoardReady()) hideLevelCard();
    return m_mapLayer ? m_mapLayer->onTouchBegan(touch) : false;
}

bool CirsetOutLayer::isFinishing() const {
    return (is_win || game_win || use_complate) && !used_gameover && !getChildByTag(TAG_RESULT_DIALOG) &&
           !getChildByTag(TAG_REVIVE_DIALOG);
}

bool CirsetOutLayer::skipFinishing() {
    engine::Director* director = engine::Director::getInstance();
    if (!isFinishing() || director->isRunningAhead()) return false;
    // A minute of play is far more than any finishing sequence takes.
    constexpr int MOST_FRAMES = 60 * 60;
    engine::RefPtr<CirsetOutLayer> self(this);
    director->runAhead(
        [self, director]() {
            return self->isFinishing() && self->getParent() && director->getRunningScene() &&
                   self->getParent()->getParent() == director->getRunningScene();
        },
        MOST_FRAMES);
    return true;
}

void CirsetOutLayer::onTouchMoved(engine::Touch* touch) {
    if (m_mapLayer) m_mapLayer->onTouchMoved(touch);
}

void CirsetOutLayer::onTouchEnded(engine::Touch* touch) {
    if (m_mapLayer) m_mapLayer->onTouchEnded(touch);
}

void CirsetOutLayer::onTouchCancelled(engine::Touch* touch) {
    if (m_mapLayer) m_mapLayer->onTouchCancelled(touch);
}

void CirsetOutLayer::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    m_subscribed = false;
    engine::Layer::onExit();
    engine::WidgetReader::getInstance()->purge();
    engine::TextureCache::getInstance()->removeAllTextures();
}

engine::Node* CirsetOutLayer::addDialog(PlayDialogs::Kind kind, int z, int tag) {
    // A dialog ends the level card's time: it would otherwise stand over a pause or a shop
    // opened before the first shot.
    hideLevelCard();
    engine::Node* dialog = PlayDialogs::create(kind, this);
    addChild(dialog, z, tag);
    return dialog;
}

engine::Vec2 CirsetOutLayer::boardToLayer(const engine::Vec2& boardPoint) const {
    if (!m_mapLayer) return boardPoint;
    return convertToNodeSpace(m_mapLayer->convertToWorldSpace(boardPoint));
}

// ---------------------------------------------------------------------------- shots

void CirsetOutLayer::reduceBubble(int n) {
    if (n > 0) hideLevelCard();
    checkGameCollect();
    // The selected skill is spent with this shot.
    cleanUseSkillFlag();
    engine::NotificationCenter::getInstance()->postNotification("shoot_the_first_bubble");
    BGMControl::sharedSoundControl()->playEffect("shoot");
    ball_number -= n;
    if (m_laveBubbleLabel) m_laveBubbleLabel->setString(std::to_string(ball_number));
    applyLaveBubbleColor();
}

void CirsetOutLayer::applyLaveBubbleColor() {
    const auto& colors = UiConfigDec::getInstance()->lavebubblecolor;
    const int i = PlayRules::laveBubbleColorIndex(
        colors.size(), [&](size_t k) { return colors[k].num; }, ball_number);
    if (i < 0 || !m_laveBubbleLabel) return;
    const LAVEBUBBLECOLOR& c = colors[static_cast<size_t>(i)];
    m_laveBubbleLabel->setColor(engine::Color3B(static_cast<uint8_t>(std::clamp(c.colorr, 0, 255)),
                                                static_cast<uint8_t>(std::clamp(c.colorg, 0, 255)),
                                                static_cast<uint8_t>(std::clamp(c.colorb, 0, 255))));
    m_laveBubbleLabel->setScale(c.scalx, c.scaly);
}

void CirsetOutLayer::add3Bubble(bool free) {
    ball_number += UiConfigDec::getInstance()->addThreeBubbleNum;
    if (!free) {
        GlobalData* globals = GlobalData::sharedGlobalData();
        globals->SetUserGold(globals->GetUserGold() - REVIVE_PRICE);
    }
    reduceBubble(0);
    if (m_mapLayer) m_mapLayer->initReadyBubble();
    used_gameover = false;
}

void CirsetOutLayer::GameResurrection(engine::Node* sender) {
    (void)sender;
    if (getChildByTag(TAG_REVIVE_DIALOG)) removeChildByTag(TAG_REVIVE_DIALOG);
    BGMControl::sharedSoundControl()->playEffect("buy");
    ball_number += UiConfigDec::getInstance()->addThreeBubbleNum;
    reduceBubble(0);
    if (m_mapLayer) m_mapLayer->initReadyBubble();
    used_gameover = false;
}

void CirsetOutLayer::lateGameResurrection() {
    scheduleOnce([this](float) { GameResurrection(nullptr); }, 1.0f, "lateGameResurrection");
}

// ---------------------------------------------------------------------------- goal counting

GoalCell CirsetOutLayer::goalCellOf(const Circles* bubble) const {
    GoalCell cell;
    cell.kind = bubble->getKind();
    cell.part = bubble->getData().partIndex;
    cell.goalKey = bubble->getData().armatureName == goalArmature;
    cell.onTile = m_mapLayer && m_mapLayer->getTile(bubble->getRowIndex(), bubble->getColumnIndex());
    return cell;
}

void CirsetOutLayer::sureRemoveBubble(Circles* bubble) {
    if (!bubble || !bubble->getRowCol().inGrid() || !m_goal.rule) return;
    if (!m_goal.rule->counts(goalCellOf(bubble))) return;
    m_goal.sign_gain_goal += 1;
    if (m_goal.sign_gain_goal == m_goal.goalNumber) is_win = true;
}

void CirsetOutLayer::showRemoveBubble(Circles* bubble) {
    if (goalArmature.empty() || !bubble || !bubble->getRowCol().inGrid() || !m_goal.rule || !m_mapLayer) return;
    if (m_mapLayer->isLevelComplete() || (m_mapLayer->getRemoveProb() && m_mapLayer->getRemoveProb()->isCompleted()))
        return;
    if (!m_goal.rule->flies(goalCellOf(bubble))) return;

    const int row = bubble->getRowIndex();
    const int col = bubble->getColumnIndex();
    engine::Vec2 start = m_mapLayer->getPosByRowAndCol(row, col);
    if (m_goal.rule->tiles) start = m_mapLayer->getTile(row, col)->getPosition();
    if (*m_goal.rule->launchSound) BGMControl::sharedSoundControl()->playEffect(m_goal.rule->launchSound);

    m_goal._gain_goalnum += 1;
    // The flight runs in this layer's space: from the cell (the board layer sits over the play
    // column, shifted on wide screens) to the middle of the goal icon.
    start = boardToLayer(start);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Vec2 target(visible.width / 2, visible.height);
    if (m_goalPic) target = convertToNodeSpace(m_goalPic->convertToWorldSpaceAR(engine::Vec2()));

    engine::Armature* item = engine::Armature::create(goalArmature);
    item->setPosition(start);
    item->setScale(goalArmScale);
    addChild(item, Z_FLYING);
    item->getAnimation()->play(goalFlyMovement);

    const PlayRules::Flight f = PlayRules::goalFlight(start, target, visible.height);
    engine::BezierConfig path{f.c1, f.c2, f.end};
    engine::RefPtr<engine::Armature> keep(item);
    auto* flight = engine::Spawn::create(
        {engine::EaseSineOut::create(engine::BezierTo::create(f.duration, path)),
         engine::Sequence::create({engine::ScaleTo::create(f.duration / 3, 3 * goalArmScale),
                                   engine::ScaleTo::create(f.duration / 1.5f, goalArmScale)})});
    item->runAction(engine::Sequence::create({flight, engine::CallFunc::create([this, keep]() { moveCallback(keep.get()); })}));
}

void CirsetOutLayer::moveCallback(engine::Armature* item) {
    BGMControl::sharedSoundControl()->playEffect("collect");
    if (m_goal.rule && !m_goal.rule->tiles) addGainGoalNumber(1);
    scheduleOnce([this](float) { checkGameCollect(); }, 0.1f, "checkGameCollect");
    if (!item) return;
    // The item leaves at the collect movement's "end" event; a movement without that event
    // (or a missing one) still lets it go when it completes, so no item is left at the icon.
    // The callbacks are owned by the item's own animation, so they hold it weakly: a counted
    // reference there would keep the item alive forever (the animation keeps it for the step).
    auto leave = [item]() {
        if (item->getParent()) item->removeFromParentAndCleanup(true);
    };
    item->getAnimation()->setFrameEventCallFunc(
        [leave](engine::Bone*, const std::string& event, int, int) {
            if (event == "end") leave();
        });
    item->getAnimation()->setMovementEventCallFunc(
        [leave](engine::Armature*, engine::MovementEventType type, const std::string&) {
            if (type == engine::MovementEventType::COMPLETE) leave();
        });
    item->getAnimation()->play(goalCollectMovement);
    if (!item->getAnimation()->isPlaying()) leave();
}

void CirsetOutLayer::checkGameCollect() {
    if (!m_goal.rule || !m_goal.rule->tiles) return;
    if (m_mapLayer) {
        int cleared = 0;
        for (const DOWNDATA& tile : KelvoJsonData::getInstance()->tileList)
            if (tile.inGrid() && !m_mapLayer->getBubble(tile.x, tile.y)) ++cleared;
        m_goal.gain_goalnum = cleared;
    }
    addGainGoalNumber(0);
}

void CirsetOutLayer::popStarNumber() {
    if (!m_goal.rule || !m_goal.rule->tiles) return;
    if (m_goal.sign_gain_goal > 0) m_goal.sign_gain_goal -= 1;
    if (m_goal._gain_goalnum > 0) m_goal._gain_goalnum -= 1;
    addGainGoalNumber(-1);
}

void CirsetOutLayer::addGainGoalNumber(int n) {
    m_goal.gain_goalnum = std::max(0, m_goal.gain_goalnum + n);
    if (used_gameover_but_goalarm_fly && m_goal.gain_goalnum == m_goal._gain_goalnum) {
        // Every flying goal item has arrived: the loss decided meanwhile can be shown now.
        used_gameover_but_goalarm_fly = false;
        setAddBubblePannelVisible(true);
        return;
    }
    if (m_goal.gain_goalnum < m_goal.goalNumber || game_win) return;
    game_win = true;
    pauseLocked = true;
    if (m_mapLayer && m_mapLayer->getRemoveProb()) m_mapLayer->getRemoveProb()->completiong();
}

// ---------------------------------------------------------------------------- end of the level

void CirsetOutLayer::gameOver() {
    if (!game_win && m_goal._gain_goalnum >= m_goal.goalNumber && !use_complate) {
        // The goal was met by items still in flight: finish the board first; it calls back.
        use_complate = true;
        pauseLocked = true;
        if (m_mapLayer && m_mapLayer->getRemoveProb()) m_mapLayer->getRemoveProb()->completiong();
        return;
    }
    if (used_gameover) return;
    used_gameover = true;

    GlobalData* globals = GlobalData::sharedGlobalData();
    const int stars = getStarNum();
    globals->setCurrentGainScoreandStar(score, stars);

    // The goal counts as met when the finishing sequence was started for it, too: floor tiles
    // are recounted from the empty cells, so tiles freed by falling bubbles reach the goal
    // without being counted at removal, and such a level must not end as a loss.
    if (game_win || m_goal._gain_goalnum >= m_goal.goalNumber || m_goal.sign_gain_goal >= m_goal.goalNumber) {
        // A goal met below the first star score is a loss: nothing is stored.
        if (stars >= 1) {
            saveData(stars);
            globals->setGameWin(true);
        } else {
            globals->setGameWin(false);
        }
        const int rateLevel = engine::UserDefault::getInstance()->getIntegerForKey(KEY_HAVE_RATE_LEVEL, DEFAULT_RATE_LEVEL);
        if (PlayRules::goalMetDialog(currentLevel(), rateLevel, OpJni::host()->hasStorePage()) == PlayRules::Dialog::Praise)
            addDialog(PlayDialogs::Kind::Praise, Z_DIALOG, TAG_REVIVE_DIALOG);
        else
            addDialog(PlayDialogs::Kind::Victory, Z_DIALOG, TAG_RESULT_DIALOG);
        return;
    }
    if (ball_number < 1) {
        globals->setGameWin(false);
        if (m_goal.sign_gain_goal != m_goal.gain_goalnum) used_gameover_but_goalarm_fly = true;
        setAddBubblePannelVisible(true);
    }
}

void CirsetOutLayer::setAddBubblePannelVisible(bool visible) {
    if (!visible) return;
    if (getChildByTag(TAG_RESULT_DIALOG) || getChildByTag(TAG_REVIVE_DIALOG)) return;

    engine::UserDefault* store = engine::UserDefault::getInstance();
    const int offered = store->getIntegerForKey(KEY_RESURRECTION, 0);
    if (offered != 0) {
        // A revive was already offered in this attempt, taken or not.
        addDialog(PlayDialogs::Kind::Victory, Z_DIALOG, TAG_RESULT_DIALOG);
        return;
    }
    store->setIntegerForKey(KEY_RESURRECTION, offered + 1);
    store->flush();
    used_gameover = false;

    const int p = PlayRules::percentFromInt31(engine::Random::nextInt31());
    const bool videoReady = OpJni::callIsVideoReady();
    const bool rated = store->getBoolForKey(KEY_HAVE_RATE, false);
    const PlayRules::Dialog d = PlayRules::shortageDialog(videoReady, rated, currentLevel(), p, OpJni::host()->hasStorePage());
    addDialog(d == PlayRules::Dialog::Praise ? PlayDialogs::Kind::Praise : PlayDialogs::Kind::Rebirth, Z_DIALOG,
              TAG_REVIVE_DIALOG);
}

void CirsetOutLayer::saveData(int stars) {
    // A player's own level keeps its record apart; the campaign's progress is not touched.
    if (CustomLevels* custom = CustomLevels::sharedCustomLevels(); custom->isPlaying()) {
        custom->recordResult(custom->playingNumber(), score, stars);
        return;
    }
    UserData* user = UserData::sharedUserData();
    const int level = currentLevel();
    if (user->GetLevelScore(level) < score) user->SetLevelScore(level, score);
    if (user->GetLevelStarNum(level) < stars) user->SetLevelStarNum(level, stars);
    const int levelFiles = UiConfigDec::getInstance()->getMaxConfigLevel();
    if (level == user->GetUnlockLevel() && level < levelFiles) {
        user->SetUnlockLevel(level + 1, false);
        user->SetUnlockLevel(level + 1, true);
    }
}

void CirsetOutLayer::toWinlayer() { addDialog(PlayDialogs::Kind::Victory, Z_DIALOG, TAG_RESULT_DIALOG); }

void CirsetOutLayer::goToNextLevel() {
    // A player's own level has no next level: it goes back where it came from.
    if (CustomLevels::sharedCustomLevels()->isPlaying()) {
        engine::Director::getInstance()->replaceScene(PlayDialogs::customLevelExitScene());
        return;
    }
    UserData* user = UserData::sharedUserData();
    if (user->currentLevel < UiConfigDec::getInstance()->getMaxConfigLevel()) user->currentLevel += 1;
    if (user->currentLevel > UiConfigDec::getInstance()->levelCount) {
        engine::Director::getInstance()->replaceScene(PlayDialogs::menuScene(1));
        return;
    }
    GlobalData* globals = GlobalData::sharedGlobalData();
    globals->setGiftShow(user->currentLevel > LAST_LEVEL_WITHOUT_GIFT);
    globals->setGiftOrGame(user->currentLevel > LAST_LEVEL_WITHOUT_GIFT);
    engine::Director::getInstance()->replaceScene(PlayDialogs::loadingScene());
}

void CirsetOutLayer::replayGameMainUi() {
    // Retry starts the level again at once: not through the map and the gift box.
    GlobalData* globals = GlobalData::sharedGlobalData();
    globals->setGiftShow(false);
    globals->setGiftOrGame(false);
    engine::Director::getInstance()->replaceScene(PlayDialogs::loadingScene());
}

void CirsetOutLayer::gotoLevelScrollLayer() {
    if (CustomLevels::sharedCustomLevels()->isPlaying()) {
        engine::Director::getInstance()->replaceScene(PlayDialogs::customLevelExitScene());
        return;
    }
    GlobalData::sharedGlobalData()->setGiftOrGame(true);
    engine::Director::getInstance()->replaceScene(PlayDialogs::loadingScene());
}


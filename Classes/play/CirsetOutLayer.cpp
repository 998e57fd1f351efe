// The play layer: its set-up, per-frame work and input, and the wiring of its parts — each
// event of the board goes to the referee, the score keeper, the skill slots and the HUD, and the
// layer acts on what the referee answers (the finishing sequence, the dialogs, saving, leaving).
#include "play/CirsetOutLayer.h"

#include <string>

#include "kit/BGMControl.h"
#include "kit/SceneRouter.h"
#include "board/AimLine.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/LaunchOrder.h"
#include "data/DownQuorbelCSV.h"
#include "data/GameNumbers.h"
#include "data/GoalTable.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"
#include "data/UiConfigDec.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/WidgetReader.h"
#include "platform/HostBridge.h"
#include "platform/OpJni.h"
#include "play/PlayRules.h"
#include "play/ScorePopups.h"
#include "play/RaceRival.h"
#include "progress/CustomLevels.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "board/GatherCircle.h"
#include "board/QuorbelDown.h"
#include "board/RemoveProb.h"
#include "kit/UIUtil.h"

namespace {

// Store keys of the attempt and of the rating prompt.
constexpr const char* KEY_RESURRECTION = "GAME_RESURRECTION";
constexpr const char* KEY_HAVE_RATE = "HAVE_RATE";
constexpr const char* KEY_HAVE_RATE_LEVEL = "HAVE_RATE_LEVEL";
// Before the player ever answered the rating dialog, it follows every won level above 5.
constexpr int DEFAULT_RATE_LEVEL = 5;
// Coins taken for three more shots bought in the revive dialog.
constexpr int REVIVE_PRICE = 10;
// Shots the extra-shots booster adds.
constexpr int BOOSTER_SHOTS = 5;
constexpr float HINT_SECONDS = 4.f;

int currentLevel() { return UserData::sharedUserData()->currentLevel; }

void playEffect(const char* name) { BGMControl::sharedSoundControl()->playEffect(name); }

/// The level's tutorial has not been finished: the pause dialog does not open over it.
bool tutorialBlocksPause() {
    const UserData* user = UserData::sharedUserData();
    return UiConfigDec::getInstance()->getHaveGuid(user->currentLevel) && !user->getIsYingdaoEnd();
}

/// What the goal sees of `bubble`: its kind, gem part, whether it has the goal item's armature
/// (`goalArmature`) and whether a floor tile lies under its cell.
GoalCell goalCellOf(const Circles* bubble, const std::string& goalArmature, CircleMapLayer* board) {
    GoalCell cell;
    cell.kind = bubble->getKind();
    cell.part = bubble->getData().partIndex;
    cell.goalKey = bubble->getData().armatureName == goalArmature;
    cell.onTile = board && board->cells().getTile(bubble->getRowIndex(), bubble->getColumnIndex());
    return cell;
}

/// Starts the board's finishing sequence (it calls gameOver at its end).
void startFinishing(CircleMapLayer* board) {
    if (board && board->getRemoveProb()) board->getRemoveProb()->completiong();
}

} // namespace

CirsetOutLayer::CirsetOutLayer() = default;

CirsetOutLayer::~CirsetOutLayer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    if (m_mapLayer && m_mapLayer->getAimLine()) m_mapLayer->getAimLine()->setPredictor(nullptr);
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

CirsetOutLayer* CirsetOutLayer::running() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* sceneLayer = scene ? scene->getChildByTag(SceneRouter::PLAY_SCENE_TAG) : nullptr;
    return sceneLayer ? dynamic_cast<CirsetOutLayer*>(sceneLayer->getChildByTag(TAG_PLAY_LAYER)) : nullptr;
}

bool CirsetOutLayer::init(int level, engine::Node* scene, b2World* world) {
    if (!engine::Layer::init()) return false;
    m_level = level;
    m_scene = scene;

    GlobalData::sharedGlobalData()->setfreeFuhuo(false);
    m_skills.readBoosters();

    // A race's attempt starts from the race's seed; a challenge's from its seed, loading its
    // bubbles in the challenge's order; every other attempt records the order it loads them in
    // (a won one can become a challenge).
    const uint32_t raceSeed = RaceSide::beginAttempt();
    if (raceSeed == 0) {
        if (CustomLevels* custom = CustomLevels::sharedCustomLevels(); custom->isPlaying() && custom->challenge().active) {
            engine::Random::seed(custom->challenge().seed);
            LaunchOrder::beginAttempt(custom->challenge().order);
        } else {
            LaunchOrder::beginAttempt();
        }
    }

    // 1. The board, with the same three values; it reads the level file itself.
    if (world) {
        m_mapLayer = CircleMapLayer::create(level, scene, world);
        if (m_mapLayer) {
            m_mapLayer->setBoardHost(&m_boardHost);
            addChild(m_mapLayer);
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

    // 3. The HUD, the combo animations, the level's parameters, and the card that says what the
    //    level asks.
    m_hud = std::make_unique<PlayHud>();
    m_hud->build(
        this, m_mapLayer, [this](engine::Widget* w, engine::TouchEventType t) { mainUseSkillCallback(w, t); },
        [this](engine::Widget* w, engine::TouchEventType t) { mainBtCallback(w, t); }, playEffect);
    m_popups = std::make_unique<ScorePopups>(this, m_mapLayer, PlayHud::Z_FLYING);
    m_combos.build(this, m_scene ? m_scene->getChildByName(SceneRouter::PLAY_SCENE_UNDERLAY) : nullptr);
    readLevel();
    m_hud->addStarTicks(m_score);
    if (!m_subscribed) {
        m_subscribed = true;
        engine::NotificationCenter* nc = engine::NotificationCenter::getInstance();
        nc->addObserver(this, "buy_xn_nnn_msg", [this]() {
            m_buyLayer = nullptr;
            refreshShow();
        });
        nc->addObserver(this, "pause_replay_msg", [this]() { replayGameMainUi(); });
        nc->addObserver(this, "pause_menu_msg", [this]() { gotoLevelScrollLayer(); });
        nc->addObserver(this, "result_menu_msg", [this]() { gotoLevelScrollLayer(); });
        nc->addObserver(this, "result_replay_msg", [this]() { replayGameMainUi(); });
        nc->addObserver(this, "result_next_msg", [this]() { goToNextLevel(); });
    }
    refreshShow();
    if (raceSeed != 0 && !m_levelFileMissing)
        m_race.start(raceSeed, m_level, m_referee.getGoalNumber(), m_hud.get());
    if (!m_levelFileMissing)
        m_card.show(this, {m_goalLook.iconPicture, m_referee.getGoalType(), m_referee.getGoalNumber(),
                           m_referee.getLaveBubbleNum(), m_score.getStarScore(1)},
                    m_race.rivalWords());
    return true;
}

void CirsetOutLayer::readLevel() {
    const KelvoJsonData* level = KelvoJsonData::getInstance();
    const UiConfigDec* cfg = UiConfigDec::getInstance();

    // The goal's look: the first goal map entry with the level's goal key.
    m_goalLook.iconPicture.clear();
    for (const GOALMAP& g : cfg->goalmaps) {
        if (g.key != level->levelKey) continue;
        m_goalLook.iconPicture = g.picpath;
        m_goalLook.iconScale = g.scal;
        m_goalLook.armScale = g.armscal;
        m_goalLook.flyMovement = g.fly;
        m_goalLook.collectMovement = g.collect;
        break;
    }
    // The flying item: the armature of the goal's catalogue row (the last one when several match).
    m_goalLook.armature.clear();
    const GoalTypeRow* rule = GoalTable::find(level->levelType);
    if (rule && rule->catalogue == GoalCatalogue::Tiles) {
        for (const Down_Ddata& row : DownQuorbelCSV::SharedDownDate()->GetDownDate())
            if (row.key == level->levelKey) m_goalLook.armature = row.armatureName;
    } else if (rule) {
        for (const BUBBLE_DATA& row : QuorbelCSVData::SharedBubbleDate()->GetBubbleDate())
            if (row.key == level->levelKey) m_goalLook.armature = row.armatureName;
    }

    const int shots = level->ballNumber + GlobalData::sharedGlobalData()->getGiftBubbleNum() +
                      (m_skills.hasBoosterAddBubble() ? BOOSTER_SHOTS : 0);
    m_referee.begin(level->levelType, level->levelNumber, shots);
    m_score.begin(level->star1, level->star2, level->star3, m_skills.hasBoosterDoubleScore());

    // Skill slots: which skill each button shows, with the icon of its first tier.
    m_skills.readSlots();
    m_hud->showSkillIcons(m_skills);
}

void CirsetOutLayer::update(float dt) {
    if (m_levelFileMissing) {
        // Without its file the board is empty and no shot could ever end the attempt: leave it
        // for the map once (the scene change happens between frames).
        if (m_referee.answerOnce()) gotoLevelScrollLayer();
        return;
    }
    if (m_mapLayer) m_mapLayer->update(dt);
    if (!all_inited && (!m_mapLayer || m_mapLayer->isBoardReady())) allInited();
    refreshShow();
    m_race.update(m_referee, m_hud.get());
}

void CirsetOutLayer::refreshShow() {
    m_skills.refreshStocks();
    m_hud->refresh(m_referee, m_score, m_skills, m_goalLook);
}

void CirsetOutLayer::allInited() {
    all_inited = true;
    m_card.hideLater();
    // A level's tutorial shows the first time only, not on every retry.
    UserData* user = UserData::sharedUserData();
    if (UiConfigDec::getInstance()->getHaveGuid(currentLevel()) && !user->GetTutorialSeen(currentLevel())) {
        user->SetTutorialSeen(currentLevel());
        m_card.hide(); // the tutorial says it in its own words
        addDialog(PlayDialogs::Kind::Guidence, Z_TUTORIAL, TAG_TUTORIAL_DIALOG);
    }
    // A level that gives no shot at all never fires one, so nothing else would decide it:
    // it is out of shots from the start (the revive offer, then the result).
    if (m_referee.getLaveBubbleNum() < 1) gameOver();
}

// ---------------------------------------------------------------------------- input

bool CirsetOutLayer::onTouchBegan(engine::Touch* touch) {
    if (skipFinishing()) return true;
    if (!m_mapLayer || m_mapLayer->isBoardReady()) m_card.hide();
    return m_mapLayer ? m_mapLayer->onTouchBegan(touch) : false;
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

bool CirsetOutLayer::isFinishing() const {
    return m_referee.isFinishingUnanswered() && !getChildByTag(TAG_RESULT_DIALOG) && !getChildByTag(TAG_REVIVE_DIALOG);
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

void CirsetOutLayer::mainUseSkillCallback(engine::Widget* sender, engine::TouchEventType event) {
    if (!sender || !m_mapLayer) return;
    Circles* ready = m_mapLayer->launcher().getReadyBubble();
    if (!ready || !m_mapLayer->isBoardReady() || m_mapLayer->launcher().isReloading() || !m_referee.isInputOpen()) return;
    m_hud->scaleAction(event, sender);
    if (event != engine::TouchEventType::ENDED) return;

    const int k = sender->getTag() - PlayHud::TAG_SKILL1 + 1; // 1..COUNT
    if (k < 1 || k > SkillSlots::COUNT) return;
    if (m_skills.isSelected(k)) {
        playEffect("selectprop");
        return;
    }
    if (m_skills.stockOf(k) >= 1) {
        playEffect("selectprop");
        m_skills.select(k);
        ready->changeToSkill(m_skills.effectOf(k));
        return;
    }
    addBuyUi(m_skills.skillOf(k));
}

void CirsetOutLayer::mainBtCallback(engine::Widget* sender, engine::TouchEventType event) {
    if (!sender || !m_referee.isInputOpen() || event != engine::TouchEventType::ENDED) return;
    const int tag = sender->getTag();
    if (tag == PlayHud::TAG_BT_PAUSE) {
        if (tutorialBlocksPause() || m_referee.isPauseLocked() || getStopGameLayer()) return;
        openPauseDialog(true);
    } else if (tag >= PlayHud::TAG_BT_BUY1 && tag < PlayHud::TAG_BT_BUY1 + SkillSlots::COUNT) {
        playEffect("btn");
        addBuyUi(m_skills.skillOf(tag - PlayHud::TAG_BT_BUY1 + 1));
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
    if (PlayDialogs::resumePause(getStopGameLayer())) return;
    if (skipFinishing()) return;
    if (tutorialBlocksPause() || m_referee.isPauseLocked() || getStopGameLayer()) return;
    openPauseDialog(false);
}

// ---------------------------------------------------------------------------- the board's events

void CirsetOutLayer::reduceBubble(int n) {
    if (n > 0) m_card.hide();
    checkGameCollect();
    // The selected skill is spent with this shot.
    m_skills.clearSelection();
    engine::NotificationCenter::getInstance()->postNotification("shoot_the_first_bubble");
    playEffect("shoot");
    m_referee.takeShots(n);
    m_hud->showShotsLeft(m_referee.getLaveBubbleNum());
}

void CirsetOutLayer::sureRemoveBubble(Circles* bubble) {
    const GoalTypeRow* rule = m_referee.getGoalRule();
    if (!bubble || !bubble->getRowCol().inGrid() || !rule) return;
    if (rule->counts(goalCellOf(bubble, m_goalLook.armature, m_mapLayer))) m_referee.countDecided();
}

void CirsetOutLayer::showRemoveBubble(Circles* bubble) {
    const GoalTypeRow* rule = m_referee.getGoalRule();
    if (m_goalLook.armature.empty() || !bubble || !bubble->getRowCol().inGrid() || !rule || !m_mapLayer) return;
    if (m_mapLayer->isLevelComplete() || (m_mapLayer->getRemoveProb() && m_mapLayer->getRemoveProb()->isCompleted()))
        return;
    if (!rule->flies(goalCellOf(bubble, m_goalLook.armature, m_mapLayer))) return;

    const int row = bubble->getRowIndex();
    const int col = bubble->getColumnIndex();
    engine::Vec2 start = m_mapLayer->getPosByRowAndCol(row, col);
    if (rule->tiles) start = m_mapLayer->cells().getTile(row, col)->getPosition();
    if (*rule->launchSound) playEffect(rule->launchSound);

    m_referee.countLaunched();
    // The flight runs in this layer's space: from the cell (the board layer sits over the play
    // column, shifted on wide screens) to the middle of the goal icon.
    if (m_mapLayer) start = convertToNodeSpace(m_mapLayer->convertToWorldSpace(start));
    m_hud->flyGoalItem(m_goalLook, start, [this]() {
        playEffect("collect");
        if (m_referee.getGoalRule() && !m_referee.isTileGoal()) addGainGoalNumber(1);
        scheduleOnce([this](float) { checkGameCollect(); }, 0.1f, "checkGameCollect");
    });
}

void CirsetOutLayer::checkGameCollect() {
    if (!m_referee.isTileGoal()) return;
    if (m_mapLayer) {
        int cleared = 0;
        for (const DOWNDATA& tile : KelvoJsonData::getInstance()->tileList)
            if (tile.inGrid() && !m_mapLayer->cells().getBubble(tile.x, tile.y)) ++cleared;
        m_referee.setArrived(cleared);
    }
    addGainGoalNumber(0);
}

void CirsetOutLayer::popStarNumber() {
    if (!m_referee.isTileGoal()) return;
    m_referee.withdrawTile();
    addGainGoalNumber(-1);
}

void CirsetOutLayer::addGainGoalNumber(int n) {
    switch (m_referee.addArrived(n)) {
    case AttemptReferee::Step::ShowShortage: setAddBubblePannelVisible(true); break;
    case AttemptReferee::Step::StartFinishing: startFinishing(m_mapLayer); break;
    case AttemptReferee::Step::None: break;
    }
}

void CirsetOutLayer::bubbleCutLoose(Circles* bubble) {
    const GoalTypeRow* rule = m_referee.getGoalRule();
    if (!bubble || !rule || m_referee.isGameWin() || m_referee.isGameWinStarted()) return;
    GoalCell cell;
    cell.kind = bubble->getKind();
    cell.part = bubble->getData().partIndex;
    cell.goalKey = bubble->getKey() == KelvoJsonData::getInstance()->levelKey;
    if (!rule->lost(cell)) return;
    UserData* user = UserData::sharedUserData();
    if (user->GetFallenGoalHintShown()) return;
    user->SetFallenGoalHintShown();
    m_hud->showHint("Only popped ones count: a fallen one is lost", HINT_SECONDS);
}

bool CirsetOutLayer::useMaoQiuTool() {
    if (m_skills.hasBoosterMaoQiu() && m_mapLayer && m_mapLayer->getGatherCircle()) {
        m_mapLayer->getGatherCircle()->addMaoQiuBall();
        m_mapLayer->getGatherCircle()->addMaoQiuBall();
    }
    return m_skills.hasBoosterMaoQiu();
}

// ---------------------------------------------------------------------------- end of the level

void CirsetOutLayer::gameOver() {
    const AttemptReferee::End end = m_referee.decideEnd();
    if (end == AttemptReferee::End::StartFinishing) {
        // The goal was met by items still in flight: finish the board first; it calls back.
        startFinishing(m_mapLayer);
        return;
    }
    if (end == AttemptReferee::End::Answered) return;

    GlobalData* globals = GlobalData::sharedGlobalData();
    const int stars = m_score.getStarNum();
    globals->setCurrentGainScoreandStar(m_score.getScore(), stars);
    if (end == AttemptReferee::End::GoalMet) {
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
    if (end == AttemptReferee::End::OutOfShots) {
        globals->setGameWin(false);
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
    m_referee.reopen();

    const int p = PlayRules::percentFromInt31(engine::Random::nextInt31());
    const bool videoReady = OpJni::callIsVideoReady();
    const bool rated = store->getBoolForKey(KEY_HAVE_RATE, false);
    const PlayRules::Dialog d = PlayRules::shortageDialog(videoReady, rated, currentLevel(), p, OpJni::host()->hasStorePage());
    addDialog(d == PlayRules::Dialog::Praise ? PlayDialogs::Kind::Praise : PlayDialogs::Kind::Rebirth, Z_DIALOG,
              TAG_REVIVE_DIALOG);
}

void CirsetOutLayer::saveData(int stars) {
    const int score = m_score.getScore();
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

// ---------------------------------------------------------------------------- dialogs

engine::Node* CirsetOutLayer::addDialog(PlayDialogs::Kind kind, int z, int tag) {
    // A dialog ends the level card's time: it would otherwise stand over a pause or a shop
    // opened before the first shot.
    m_card.hide();
    engine::Node* dialog = PlayDialogs::create(kind, this);
    addChild(dialog, z, tag);
    return dialog;
}

void CirsetOutLayer::add3Bubble(bool free) {
    m_referee.giveShots(UiConfigDec::getInstance()->addThreeBubbleNum);
    if (!free) {
        GlobalData* globals = GlobalData::sharedGlobalData();
        globals->SetUserGold(globals->GetUserGold() - REVIVE_PRICE);
    }
    reduceBubble(0);
    if (m_mapLayer) m_mapLayer->launcher().initReadyBubble();
    m_referee.reopen();
}

void CirsetOutLayer::GameResurrection(engine::Node* sender) {
    (void)sender;
    if (getChildByTag(TAG_REVIVE_DIALOG)) removeChildByTag(TAG_REVIVE_DIALOG);
    playEffect("buy");
    m_referee.giveShots(UiConfigDec::getInstance()->addThreeBubbleNum);
    reduceBubble(0);
    if (m_mapLayer) m_mapLayer->launcher().initReadyBubble();
    m_referee.reopen();
}

void CirsetOutLayer::lateGameResurrection() {
    scheduleOnce([this](float) { GameResurrection(nullptr); }, 1.0f, "lateGameResurrection");
}

void CirsetOutLayer::toWinlayer() { addDialog(PlayDialogs::Kind::Victory, Z_DIALOG, TAG_RESULT_DIALOG); }

void CirsetOutLayer::refreshGold() { PlayDialogs::refreshRevive(getChildByTag(TAG_REVIVE_DIALOG)); }

engine::Node* CirsetOutLayer::getStopGameLayer() const {
    return (m_pauseDialog && m_pauseDialog->getParent()) ? m_pauseDialog.get() : nullptr;
}

engine::Node* CirsetOutLayer::getBuyLayer() const {
    return (m_buyLayer && m_buyLayer->getParent()) ? m_buyLayer.get() : nullptr;
}

void CirsetOutLayer::openPauseDialog(bool withSound) {
    if (withSound) playEffect("btn");
    m_pauseDialog = addDialog(PlayDialogs::Kind::StopGame, Z_PAUSE, -1);
}

void CirsetOutLayer::addBuyUi(int skill) {
    playEffect("btn");
    GlobalData::sharedGlobalData()->setBuySkillType(skill);
    m_buyLayer = addDialog(PlayDialogs::Kind::BuyLayer, Z_SHOP, -1);
}

// ---------------------------------------------------------------------------- leaving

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

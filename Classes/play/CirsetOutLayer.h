#pragma once
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "play/AttemptReferee.h"
#include "play/ComboShow.h"
#include "play/LevelCard.h"
#include "play/PlayBoardHost.h"
#include "play/PlayDialogs.h"
#include "play/PlayHud.h"
#include "play/RaceSide.h"
#include "play/ScoreKeeper.h"
#include "play/SkillSlots.h"

class b2World;
class BoardHost;
class Circles;
class CircleMapLayer;
class ScorePopups;

namespace engine {
class Scene;
class Touch;
} // namespace engine

/// The level play layer: one per level attempt, made by the play scene with
/// `create(level, scene, world)`. It owns the board layer as a child (tag 39 is its own tag) and
/// the parts of the attempt, and wires them:
/// - `AttemptReferee` — shots left, the goal's counters, win and loss;
/// - `ScoreKeeper` — score, combo count, stars;
/// - `SkillSlots` — the HUD's skill slots and the boosters taken along;
/// - `PlayHud` — the HUD, the star and goal-item flights, the hint line;
/// - `ScorePopups`, `ComboShow`, `LevelCard` — the score pop-ups, the combo animations, the
///   level start card;
/// - `PlayBoardHost` — the board's host, which brings the board's calls here.
/// The layer itself acts on the referee's answers: it starts the board's finishing sequence,
/// opens the dialogs (through PlayDialogs), saves a won level and leaves the level.
///
/// Everything runs on the game-loop thread. The play scene calls `update(dt)` every frame (the
/// layer does not schedule itself) and forwards touches and the Back key.
class CirsetOutLayer : public engine::Layer {
public:
    /// Tags and depths of the children this layer adds (the HUD's own: PlayHud).
    enum {
        TAG_PLAY_LAYER = 39,
        TAG_RESULT_DIALOG = 7777,     ///< QuorbelVictory, depth 34
        TAG_REVIVE_DIALOG = 81111,    ///< QuorbelRebirth or QuorbelPraise, depth 34
        TAG_TUTORIAL_DIALOG = 888999, ///< QuorbelGuidence, depth 100
        TAG_VIDEO_OFFER = 1111,       ///< InteractiveReward opened by the revive dialog, depth 23
        Z_SHOP = 20,
        Z_PAUSE = 21,
        Z_DIALOG = 34,
        Z_TUTORIAL = 100,
    };

    /// `world` is the play scene's Box2D world (the board destroys it with itself). With a null
    /// world no board is built: the layer then referees and scores on its own (tests, tools).
    static CirsetOutLayer* create(int level, engine::Node* scene, b2World* world);
    /// The play layer of the running scene (its child SceneRouter::PLAY_SCENE_TAG, then that
    /// layer's child TAG_PLAY_LAYER), or nullptr.
    static CirsetOutLayer* running();
    bool init(int level, engine::Node* scene, b2World* world);
    const char* typeName() const override { return "CirsetOutLayer"; }

    // ------------------------------------------------------------------ per frame and input
    /// Per-frame work with the frame's dt in seconds: the board's frame, the one-time start
    /// step once the board's opening scroll has ended, then the HUD refresh.
    void update(float dt) override;
    /// Touches are passed on to the board layer's touch handlers unchanged.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    /// The Back key during play: answers the dialog in front, or opens the pause dialog unless
    /// the tutorial or the finishing sequence forbids it.
    void onBackKey() override;
    void onExit() override;

    // ------------------------------------------------------------------ the board's events
    /// A shot was fired (n = 1), or extra shots were granted (n = 0). Either way the tile goal is
    /// recounted, the selected skill is spent, "shoot_the_first_bubble" is posted, the "shoot"
    /// sound plays and the counter is redrawn; only n is taken off the shots left.
    void reduceBubble(int n);
    /// A grid bubble is being removed: counts it toward the goal.
    void sureRemoveBubble(Circles* bubble);
    /// A grid bubble's removal is being shown: launches the goal item when it is one.
    void showRemoveBubble(Circles* bubble);
    /// Withdraws one counted floor tile (tile goals only).
    void popStarNumber();
    /// A goal bubble that falls is not counted: the first time ever, one line says so.
    void bubbleCutLoose(Circles* bubble);
    /// The shot resolution has come to rest: decides whether the level is over.
    void gameOver();
    /// Called by the board once the opening scroll ends: places the fluff-ball booster's balls.
    bool useMaoQiuTool();
    /// From the shot that meets the goal until the result (or rating) dialog opens: the goal
    /// items' flights, the fall of the field, the leftover shots thrown.
    bool isFinishing() const;
    /// A tap or key during the finishing sequence: runs it at once to its end, frame by frame
    /// as it would have run (the same score and record), without drawing or sounds. Returns
    /// whether it did (false outside the sequence).
    bool skipFinishing();

    // ------------------------------------------------------------------ goal bookkeeping
    /// Once the board's opening scroll has ended: the card's time, the tutorial, a level that
    /// gives no shot.
    void allInited();
    /// Tile goals: recounts the cleared tile cells.
    void checkGameCollect();
    /// `n` more goal items arrived; acts on the referee's answer.
    void addGainGoalNumber(int n);
    /// The out-of-shots step (`visible` true): the revive offer, the rating dialog or the
    /// result dialog.
    void setAddBubblePannelVisible(bool visible);
    /// Stores a won level's score, stars and the next unlock level.
    void saveData(int stars);

    // ------------------------------------------------------------------ dialogs and host
    /// Three more shots (revive dialog); costs 10 coins unless `free`.
    void add3Bubble(bool free);
    /// Three more shots granted by the rating dialog or a rewarded video; `sender` is unused.
    void GameResurrection(engine::Node* sender = nullptr);
    /// GameResurrection one second later (after a rewarded video watched for a revive).
    void lateGameResurrection();
    /// Opens the result dialog.
    void toWinlayer();
    void goToNextLevel();
    /// Retry (result or pause dialog): the same level again, straight through the loading screen.
    void replayGameMainUi();
    void gotoLevelScrollLayer();
    /// Coins were credited: refresh an open revive dialog.
    void refreshGold();
    /// The pause dialog calls this with null when it closes (resume).
    void setStopGameLayer(engine::Node* pauseDialog) { m_pauseDialog = pauseDialog; }
    /// The open pause dialog, or null (a dialog that left the stage counts as closed).
    engine::Node* getStopGameLayer() const;
    /// The open skill shop, or null.
    engine::Node* getBuyLayer() const;
    /// Opens the pause dialog (the pause button's and the Back key's common step).
    void openPauseDialog(bool withSound);
    /// Opens the skill shop for one skill number (index in "skillitems").
    void addBuyUi(int skill);
    /// Touch events of the skill icons.
    void mainUseSkillCallback(engine::Widget* sender, engine::TouchEventType event);
    /// Touch events of the pause button and the buy buttons.
    void mainBtCallback(engine::Widget* sender, engine::TouchEventType event);
    /// The HUD shows the referee's, the score keeper's and the slots' state (every frame).
    void refreshShow();

    // ------------------------------------------------------------------ the parts
    AttemptReferee& referee() { return m_referee; }
    ScoreKeeper& scoreKeeper() { return m_score; }
    SkillSlots& skills() { return m_skills; }
    /// Null only while the layer is being set up.
    PlayHud* hud() const { return m_hud.get(); }
    ScorePopups* popups() const { return m_popups.get(); }
    ComboShow& combos() { return m_combos; }
    const PlayHud::GoalLook& goalLook() const { return m_goalLook; }
    engine::Node* getLevelCard() const { return m_card.getNode(); }
    /// What the board talks to.
    BoardHost* boardHost() { return &m_boardHost; }
    CircleMapLayer* getMapLayer() const { return m_mapLayer; }
    int getLevel() const { return m_level; }
    bool isLevelFileMissing() const { return m_levelFileMissing; }
    bool isAllInited() const { return all_inited; }

    /// The race against the bot (its clock runs in every attempt; see RaceSide).
    RaceSide& race() { return m_race; }

protected:
    using engine::Layer::init; // the base set-up, run by the one above; not to be called alone
    CirsetOutLayer();
    ~CirsetOutLayer() override;

    /// The level's goal, shots, star scores and skill slots (once, in the set-up).
    void readLevel();
    /// Adds a new dialog of `kind` as a child at `z` with `tag` (see PlayDialogs).
    engine::Node* addDialog(PlayDialogs::Kind kind, int z, int tag);

    // The parts, declared before the HUD so that they outlive its flights' last callbacks.
    AttemptReferee m_referee;
    ScoreKeeper m_score;
    SkillSlots m_skills;
    PlayHud::GoalLook m_goalLook;
    ComboShow m_combos;
    LevelCard m_card;
    PlayBoardHost m_boardHost{*this};
    std::unique_ptr<PlayHud> m_hud;
    std::unique_ptr<ScorePopups> m_popups;

    bool all_inited = false;                     ///< allInited ran (after the opening scroll)
    engine::RefPtr<engine::Node> m_pauseDialog;  // the open pause dialog (a child at depth 21)
    engine::RefPtr<engine::Node> m_buyLayer;     // the open skill shop (a child at depth 20)
    int m_level = 0;
    engine::Node* m_scene = nullptr;             // weak: the play scene layer (CirSetOutScene, tag 41)
    CircleMapLayer* m_mapLayer = nullptr;        // weak: child
    bool m_subscribed = false;
    RaceSide m_race;
    /// The level file could not be read: the attempt ends at the first frame, back to the map.
    bool m_levelFileMissing = false;
};

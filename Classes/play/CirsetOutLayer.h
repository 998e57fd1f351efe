#pragma once
#include <memory>
#include <string>
#include <vector>

#include "board/BoardHost.h"
#include "data/GoalTable.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "play/ComboWithHit.h"
#include "play/PlayDialogs.h"

class b2World;
class Circles;
class CircleMapLayer;
class LandingGuide;

namespace engine {
class Scene;
class Touch;
class Armature;
class LabelAtlas;
class Label;
class Widget;
class TouchGroup;
} // namespace engine

/// The level play layer: one per level attempt, made by the play scene with
/// `create(level, scene, world)`. It owns the board layer as a child (tag 39 is its own tag),
/// referees the attempt (shots left, goal, win and loss, revive, saving, leaving), keeps the
/// score, stars and combos, drives the HUD and the skills, and is the one place through which
/// the board, the bubbles and the jars ask for sound effects (the BoardHost calls).
///
/// Everything runs on the game-loop thread. The play scene calls `update(dt)` every frame (the
/// layer does not schedule itself) and forwards touches and the Back key.
class CirsetOutLayer : public engine::Layer, public BoardHost {
public:
    /// Tags and depths of the children this layer adds.
    enum {
        TAG_PLAY_LAYER = 39,
        TAG_RESULT_DIALOG = 7777,     ///< QuorbelVictory, depth 34
        TAG_REVIVE_DIALOG = 81111,    ///< QuorbelRebirth or QuorbelPraise, depth 34
        TAG_TUTORIAL_DIALOG = 888999, ///< QuorbelGuidence, depth 100
        TAG_VIDEO_OFFER = 1111,       ///< InteractiveReward opened by the revive dialog, depth 23
        TAG_BT_PAUSE = 2061,
        TAG_BT_BUY1 = 2062,
        TAG_BT_BUY2 = 2063,
        TAG_BT_BUY3 = 2064,
        TAG_SKILL1 = 2067,
        TAG_SKILL2 = 2068,
        TAG_SKILL3 = 2069,
        Z_HUD = 11,
        Z_SHOP = 20,
        Z_PAUSE = 21,
        Z_FLYING = 33,
        Z_DIALOG = 34,
        Z_TUTORIAL = 100,
        Z_COMBO_POP = 50000,
        Z_COMBO_UNDER_BOARD = -1, ///< combo animations without a number, drawn before the board layer
    };

    /// `world` is the play scene's Box2D world (the board destroys it with itself). With a null
    /// world no board is built: the layer then referees and scores on its own (tests, tools).
    static CirsetOutLayer* create(int level, engine::Node* scene, b2World* world);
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
    /// The Back key during play: opens the pause dialog unless a dialog or the finishing
    /// sequence forbids it.
    void onBackKey() override;
    void onExit() override;

    // ------------------------------------------------------------------ shots and goal (board)
    /// A shot was fired (n = 1), or extra shots were granted (n = 0). Either way the tile goal is
    /// recounted, the selected skill is spent, "shoot_the_first_bubble" is posted, the "shoot"
    /// sound plays and the counter is redrawn; only n is taken off the shots left.
    void reduceBubble(int n) override;
    /// Shots left.
    int getLaveBubbleNum() const override { return ball_number; }
    /// The goal has been counted as reached; the launcher fires no more shots.
    bool isGameWin() const override { return is_win; }
    /// A grid bubble is being removed: counts it toward the goal.
    void sureRemoveBubble(Circles* bubble) override;
    /// A grid bubble's removal is being shown: launches the goal item when it is one.
    void showRemoveBubble(Circles* bubble) override;
    /// Withdraws one counted floor tile (tile goals only).
    void popStarNumber() override;
    /// The shot resolution has come to rest: decides whether the level is over.
    void gameOver() override;
    /// False once the finishing sequence has started (no swap, no pause, no skills).
    bool isAcceptInput() const override { return !pauseLocked; }
    /// From the shot that meets the goal until the result (or rating) dialog opens: the goal
    /// items' flights, the fall of the field, the leftover shots thrown.
    bool isFinishing() const;
    /// A tap or key during the finishing sequence: runs it at once to its end, frame by frame
    /// as it would have run (the same score and record), without drawing or sounds. Returns
    /// whether it did (false outside the sequence).
    bool skipFinishing();

    // ------------------------------------------------------------------ goal bookkeeping
    void allInited();
    void checkGameCollect();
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
    /// "buy_xn_nnn_msg": the skill shop closed; forget it and refresh.
    void redisplayMainUi();
    /// Coins were credited: refresh an open revive dialog.
    void refreshGold();
    /// The pause dialog calls this with null when it closes (resume).
    void setStopGameLayer(engine::Node* pauseDialog) { m_pauseDialog = pauseDialog; }
    /// The open pause dialog, or null (a dialog that left the stage counts as closed).
    engine::Node* getStopGameLayer() const;
    /// The open skill shop, or null.
    engine::Node* getBuyLayer() const;

    // ------------------------------------------------------------------ score, stars, combos
    /// Points for a removed grid bubble at `point` (layer coordinates): × combo, × 2 with the
    /// double-score booster.
    void addScore(int points, const engine::Vec2& point, Circles* bubble = nullptr) override;
    /// Bonus points (jars, fluff balls): no combo, no doubling; big pop-up style.
    void addBigScore(int points, const engine::Vec2& point) override;
    /// After every resolved shot: consecutive clearing shots (0 after one that cleared nothing).
    void gameComb(int n) override;
    /// 0..3 from the score and the level's three star scores.
    int getStarNum() const;
    void setScoreString(int value);
    /// Per-frame star check and star bar.
    void setStarShow();
    /// Star bar percent for the current score (0..100, truncated).
    int getStarBarPercent() const;
    void replaceComboBoneWithLabel();
    engine::Vec2 getStarPosition(int star) const;
    /// The x in this layer's space nearest to `at.x` at which a label `widestWidth` wide,
    /// centred there, lies wholly on screen.
    float clampedLabelX(const engine::Vec2& at, float widestWidth) const;
    /// The score pop-up; returns the label (null with an empty style list). It is moved in from
    /// the side walls so that its whole number stays on screen; a big one is never wider, at the
    /// top of its pop, than the room between two jars.
    engine::LabelAtlas* makeScoreLabel(int value, const engine::Vec2& point, bool big);
    /// Shows points that arrive together as one pop-up: the pops of a combo (ordinary points less
    /// than POPUP_MERGE_MS after the last) add up in the combo's first pop-up, the points of one
    /// jar (or fluff ball: big points in the same POPUP_SLOT_W x POPUP_SLOT_H slot) in that jar's.
    /// The merged pop-up shows the sum, in the style of the sum, and pops again; an older pop-up
    /// still showing where a new one pops is taken away, so numbers never overlap. Returns the label.
    engine::LabelAtlas* showPoints(int value, const engine::Vec2& point, bool big);
    static constexpr int64_t POPUP_MERGE_MS = 350;
    static constexpr float POPUP_SLOT_W = 144.f, POPUP_SLOT_H = 160.f;
    /// Widest a big pop-up may be at the top of its pop: the jars are 144 apart.
    static constexpr float BIG_POPUP_MAX_WIDTH = 136.f;

    // ------------------------------------------------------------------ HUD and skills
    void initUi();
    void refreshShow();
    void getUiParam();
    /// Touch events of the three skill icons.
    void mainUseSkillCallback(engine::Widget* sender, engine::TouchEventType event);
    /// Touch events of the pause button and the three buy buttons.
    void mainBtCallback(engine::Widget* sender, engine::TouchEventType event);
    /// Selects exactly the slots given; gives back the use of a slot that was selected and
    /// takes one use of each slot selected now.
    void changeUseSkillFlag(bool s1, bool s2, bool s3);
    /// Clears the selection without giving anything back (the shot spent it).
    void cleanUseSkillFlag();
    /// Opens the skill shop for one skill number (index in "skillitems").
    void addBuyUi(int skill);
    void scaleAction(engine::TouchEventType event, engine::Widget* widget);
    /// Called by the board once the opening scroll ends: places the fluff-ball booster's balls.
    bool useMaoQiuTool() override;
    /// Size of the HUD's top panel "main_goal" (design units).
    engine::Size getUpPannelSize() const override;
    /// Opens the pause dialog (the pause button's and the Back key's common step).
    void openPauseDialog(bool withSound);

    // ------------------------------------------------------------------ rules the player sees
    /// Names of the nodes below (scripts and tests find them by name).
    static constexpr const char* LEVEL_CARD = "level_card";
    static constexpr const char* GOAL_COUNT = "goal_count";
    static constexpr const char* HINT_LINE = "hint_line";
    /// The level start card over the field: the goal in words and picture, the shots, the score
    /// for one star. It stays until the first touch once the board is ready (it takes no touch),
    /// or for a few seconds after that when nothing touches it.
    void showLevelCard();
    /// Fades the card out (the first touch on the ready board); nothing when it is gone.
    void hideLevelCard();
    /// Fades the card a few seconds after the board is ready when nothing took it away before.
    void hideLevelCardLater();
    engine::Node* getLevelCard() const { return m_levelCard; }
    /// Tick marks "star_tick_1".."star_tick_3" on the star bar where each star's score lies.
    void addStarTicks();
    /// The goal counter "8 / 14" beside the goal picture; redrawn when a count changes.
    void refreshGoalCount();
    /// The line under the HUD: "Need N more points" while the goal is met below one star and
    /// shots remain; a hint for a few seconds.
    void refreshHintLine();
    void showHint(const std::string& text, float seconds);
    /// A goal bubble that falls is not counted: the first time ever, one line says so.
    void bubbleCutLoose(Circles* bubble) override;
    /// What the hint line says now ("" when hidden).
    std::string getHintText() const;

    // ------------------------------------------------------------------ sound cues
    void musicComplete() override;
    void musicBubbleRemove() override;
    void musicShotNotRemove() override;
    void musicBubbleDownToBucket() override;
    void musicCollideMao(engine::Node* ball = nullptr) override;
    void musicCollodeBucket() override;
    void musicRockRemove() override;
    void musicLightBubbleSpark() override;
    void musicFireEndBubbleSpark() override;
    void musicBlackHoleBlast() override;
    void musicBombExplode() override;
    void musicFlameBubble() override;
    void musicShotLaveBubble() override;
    void musicGemBreak() override;
    void musicCatSave() override;
    void musicBubbleHitWall() override;
    void musicSwitchBubble() override;
    void musicStarBegin();
    void musicMaoRemove() override;
    void musicBubbleDropInBlackHole() override;
    void musciStopfeiteng();

    // ------------------------------------------------------------------ read access
    CircleMapLayer* getMapLayer() const { return m_mapLayer; }
    b2World* getWorld() const { return m_world; }
    int getLevel() const { return m_level; }
    int getGoalType() const override { return m_goal.goalType; }
    int getGoalNumber() const override { return m_goal.goalNumber; }
    int getGainGoalNum() const override { return m_goal.gain_goalnum; }
    int getSignGainGoal() const { return m_goal.sign_gain_goal; }
    const std::string& getGoalArmature() const { return goalArmature; }
    bool isGameWinStarted() const { return game_win; }
    bool isUsedGameOver() const { return used_gameover; }
    bool isUseComplate() const { return use_complate; }
    bool isAllInited() const { return all_inited; }
    bool isPauseLocked() const { return pauseLocked; }
    bool isLevelFileMissing() const { return m_levelFileMissing; }
    int getScore() const { return score; }
    int getComboCount() const { return comboCount; }
    int getStarScore(int n) const { return n == 1 ? m_stars.starScore1 : n == 2 ? m_stars.starScore2 : n == 3 ? m_stars.starScore3 : 0; }
    bool isStarShown(int n) const { return n == 1 ? m_stars.starShown1 : n == 2 ? m_stars.starShown2 : n == 3 ? m_stars.starShown3 : false; }
    int getStarsFlying() const { return m_stars.starsFlying; }
    bool hasBoosterMaoQiu() const { return m_skills.boosterMaoQiu; }
    bool hasBoosterDoubleScore() const { return m_skills.boosterDoubleScore; }
    /// Slot k = 1..3: skill number, stock, selected flag.
    int getSlotSkill(int k) const;
    int getSlotStock(int k) const;
    bool isSlotSelected(int k) const;
    const std::vector<COMBOFONTWITHHIT>& getComboNumbers() const { return comboNumbers; }
    const std::vector<COMBOARMWITHHIT>& getComboArms() const { return comboArms; }
    engine::LabelAtlas* getLaveBubbleLabel() const { return m_laveBubbleLabel; }
    engine::Widget* getHudWidget(const std::string& name) const;

    /// Test and tool hooks: set the score or shots directly (bypassing pop-ups and sounds).
    void setScoreForTest(int value) { score = value; }
    void setComboCountForTest(int n) { comboCount = n; }
    void setLaveBubbleNumForTest(int n) { ball_number = n; }

protected:
    using engine::Layer::init; // the base set-up, run by the one above; not to be called alone
    CirsetOutLayer();
    ~CirsetOutLayer() override;

    /// Adds a new dialog of `kind` as a child at `z` with `tag` (see PlayDialogs).
    engine::Node* addDialog(PlayDialogs::Kind kind, int z, int tag);
    /// Converts a point given in the board's space into this layer's space.
    engine::Vec2 boardToLayer(const engine::Vec2& boardPoint) const;
    /// What the goal sees of `bubble` (of the goal's kind: it has the goal item's armature).
    GoalCell goalCellOf(const Circles* bubble) const;
    void setWidgetText(engine::Widget* widget, const std::string& text);
    void moveCallback(engine::Armature* item);
    void createStarArm(engine::Armature* star);
    void starMoveCallback(engine::Armature* star);
    void subscribeNotifications();
    /// Places the HUD tree for the actual screen (see the .cpp).
    void fitHudToScreen(engine::Widget* root);
    void applyLaveBubbleColor();
    bool tutorialBlocksPause() const;
    bool skillInputOpen() const;

    struct SkillSlot {
        int skill = 0;       ///< index into "skillitems"
        float iconScale = 1.f;
        int stock = 0;       ///< uses owned, never below 0
        bool selected = false;
    };

    /// The goal of the attempt and its three counters, which decide win and loss. A goal bubble
    /// is counted three times on its way: when its removal is decided, when its item is launched
    /// towards the goal icon, and when the item arrives.
    struct GoalProgress {
        int goalType = -1;       ///< GoalType of the level; -1 until the level is read
        const GoalTypeRow* rule = nullptr; ///< its row of GoalTable; nullptr: a goal nothing counts
        int goalNumber = 0;      ///< how many the goal asks for
        int sign_gain_goal = 0;  ///< decided (sureRemoveBubble); reaching goalNumber sets is_win, which stops the launcher
        int _gain_goalnum = 0;   ///< launched towards the icon (showRemoveBubble)
        int gain_goalnum = 0;    ///< arrived (tiles: cleared tile cells, recounted); reaching goalNumber ends the level
    };
    /// The three star scores of the level and the stars the bar shows.
    struct StarState {
        int starScore1 = 0, starScore2 = 0, starScore3 = 0;             ///< points for one, two, three stars
        bool starShown1 = false, starShown2 = false, starShown3 = false; ///< lit on the star bar
        int starsFlying = 0;                                             ///< star animations still on their way to the bar
    };
    /// The HUD's three skill slots and the boosters taken from the level start dialog.
    struct SkillState {
        SkillSlot m_slots[3];            ///< slots 1..3 at index 0..2
        bool boosterMaoQiu = false;      ///< fluff balls from the start
        bool boosterAddBubble = false;   ///< five more shots
        bool boosterDoubleScore = false; ///< every pop scores twice
    };

    // --- attempt (goals, win and loss) ---
    int ball_number = 0;                 ///< shots left
    GoalProgress m_goal;
    std::string goalArmature;
    std::string goalIconPicture;
    float goalIconScale = 1.f;
    float goalArmScale = 1.f;
    std::string goalFlyMovement;
    std::string goalCollectMovement;
    bool game_win = false;               ///< the goal is met and the win has begun (once)
    bool is_win = false;                 ///< the goal's removals are decided: the launcher fires no more
    bool used_gameover = false;          ///< the end of shots has been answered (a dialog is up); a revive clears it
    bool use_complate = false;           ///< the finishing sequence was started (once)
    bool used_gameover_but_goalarm_fly = false; ///< out of shots while goal items still fly: decided on their arrival
    bool all_inited = false;             ///< allInited ran (after the opening scroll)
    bool pauseLocked = false;            ///< the level is won or finishing: the pause dialog no longer opens
    SkillState m_skills;

    // --- score, stars, combos ---
    int score = 0;
    int comboCount = 0;
    StarState m_stars;
    /// The pop-ups that may still take points (see showPoints).
    struct ScorePopup {
        engine::RefPtr<engine::LabelAtlas> label;
        int key = 0;
        int total = 0;
        int64_t lastMs = 0;
        engine::Vec2 point;
        bool big = false;
    };
    std::vector<ScorePopup> m_popups;
    engine::Armature* m_starArms[3] = {nullptr, nullptr, nullptr}; // weak: children of the star slots
    std::vector<COMBOFONTWITHHIT> comboNumbers;
    std::vector<COMBOARMWITHHIT> comboArms;

    // --- HUD ---
    engine::TouchGroup* m_hudLayer = nullptr;   // weak: child at depth 11
    engine::Widget* m_hudRoot = nullptr;         // weak
    engine::LabelAtlas* m_laveBubbleLabel = nullptr; // weak: child of the board layer
    engine::Widget* m_levelLabel = nullptr;      // weak: "main_level_l"
    // Widgets of the HUD tree (weak: the tree lives as long as this layer).
    engine::Widget* m_goalPanel = nullptr;       // "main_goal"
    engine::Widget* m_goalPic = nullptr;         // "main_goal_pic"
    engine::Widget* m_goalNum = nullptr;         // "AtlasLabel_num"
    engine::Widget* m_scoreLabel = nullptr;      // "main_score"
    engine::Widget* m_progressBar = nullptr;     // "main_progress_bar"
    engine::Widget* m_starSlots[3] = {nullptr, nullptr, nullptr};    // "main_starN_1"
    engine::Widget* m_skillPic[3] = {nullptr, nullptr, nullptr};     // "main_skillN_pic"
    engine::Widget* m_skillNumPic[3] = {nullptr, nullptr, nullptr};  // "main_skillNnum_pic"
    engine::Widget* m_skillNum[3] = {nullptr, nullptr, nullptr};     // "main_skillN_num"
    engine::Widget* m_skillBt[3] = {nullptr, nullptr, nullptr};      // "main_skillN_bt"
    engine::Widget* m_pauseBt = nullptr;         // "main_pause_bt"
    std::string m_shownGoalPicture;              // the picture "main_goal_pic" holds
    engine::Node* m_levelCard = nullptr;         // weak: child "level_card" until it fades
    engine::Label* m_goalCount = nullptr;        // weak: "8 / 14" (in place of "AtlasLabel_num")
    engine::Label* m_hintLine = nullptr;         // weak: child "hint_line"
    int m_countShown[2] = {-1, -1};              // gained and goal the counter shows
    int m_needShown = -1;                        // the points the hint line asks for (-1: none)
    float m_hintFor = 0.f;                       // seconds a hint still shows
    engine::RefPtr<engine::Node> m_pauseDialog;  // the open pause dialog (a child at depth 21)
    engine::RefPtr<engine::Node> m_buyLayer;     // the open skill shop (a child at depth 20)
    float m_pressedScale = 1.f;

    // --- owners ---
    int m_level = 0;
    engine::Node* m_scene = nullptr;             // weak: the play scene layer (CirSetOutScene, tag 41)
    b2World* m_world = nullptr;                  // weak: owned by the play scene, destroyed by the board
    CircleMapLayer* m_mapLayer = nullptr;        // weak: child
    std::unique_ptr<LandingGuide> m_landingGuide; // where the board's aim line ends
    bool m_subscribed = false;
    /// The level file could not be read: the attempt ends at the first frame, back to the map.
    bool m_levelFileMissing = false;
};

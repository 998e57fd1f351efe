#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Widget.h"
#include "play/SkillSlots.h"

class AttemptReferee;
class CircleMapLayer;
class RaceCounter;
class RaceRival;
class ScoreKeeper;

namespace engine {
class Armature;
class Label;
class LabelAtlas;
class Node;
class TouchGroup;
} // namespace engine

/// The play screen's HUD ("UI/Game_UI.ExportJson"): score, star bar with its ticks and its
/// three stars, goal icon and the goal counter "8 / 14", skill icons with their stock badges and
/// buy buttons, pause button, level label, the shots-left counter beside the launcher, the line
/// under the HUD ("Need N more points for a star", hints), and the goal items flying to the
/// goal icon. It shows what the referee, the score keeper and the skill slots hold; it decides
/// nothing.
///
/// Lifetime: made by the play layer in its set-up and owned by it. The widget tree is a child of
/// the play layer (depth Z_HUD), the shots-left counter a child of the board; this object points
/// at them weakly and lives exactly as long as the play layer.
class PlayHud {
public:
    /// Depths in the play layer.
    static constexpr int Z_HUD = 11;
    static constexpr int Z_FLYING = 33;
    /// Names of nodes the HUD adds (scripts and tests find them by name).
    static constexpr const char* GOAL_COUNT = "goal_count";
    static constexpr const char* HINT_LINE = "hint_line";
    /// Tags of the HUD's buttons (the skill icons are TAG_SKILL1 + k - 1 for slot k).
    enum { TAG_BT_PAUSE = 2061, TAG_BT_BUY1 = 2062, TAG_SKILL1 = 2067 };
    static_assert(TAG_BT_BUY1 + SkillSlots::COUNT <= TAG_SKILL1, "the buy buttons' tags run into the skill icons'");

    /// How the level's goal looks: the flying item's armature and movements, the icon.
    struct GoalLook {
        std::string armature;         ///< the flying goal item; empty: the goal has no items
        std::string iconPicture;      ///< the goal icon; empty: none shown
        float iconScale = 1.f;
        float armScale = 1.f;         ///< resting scale of the flying item
        std::string flyMovement, collectMovement;
    };
    using TouchCallback = std::function<void(engine::Widget*, engine::TouchEventType)>;
    /// Plays a sound effect by name (the stars' sounds).
    using SoundCallback = std::function<void(const char*)>;

    PlayHud() = default;
    ~PlayHud();
    PlayHud(const PlayHud&) = delete;
    PlayHud& operator=(const PlayHud&) = delete;

    /// Builds the HUD into `layer` (and the shots-left counter onto `board`, may be null): the
    /// skill icons call `onSkill`, the pause and buy buttons `onButton`; sounds go to `sound`.
    void build(engine::Node* layer, CircleMapLayer* board, const TouchCallback& onSkill, const TouchCallback& onButton,
               const SoundCallback& sound);
    /// The skill icons' pictures (the first tier of each slot's skill) and scales.
    void showSkillIcons(const SkillSlots& skills);
    /// The star bar's tick marks "star_tick_1".."star_tick_3" where each star's score lies.
    void addStarTicks(const ScoreKeeper& score);
    /// Every frame: score, stars (starting a star's flight when one is earned), goal counter,
    /// hint line, goal icon, skill badges, shots left.
    void refresh(const AttemptReferee& referee, ScoreKeeper& score, const SkillSlots& skills, const GoalLook& goal);
    /// The shots-left counter after a shot: its number and its colour.
    void showShotsLeft(int shots);
    /// In a race: the bot's counter (RaceCounter, titled `title`) beside the launcher, left of
    /// the shots-left counter. `rival` is the play layer's and outlives the HUD's nodes.
    void addRaceCounter(const RaceRival* rival, const std::string& title);
    /// The race's counter at the player's frame `frame` (nothing without a race).
    void refreshRace(int64_t frame, bool playerDone);

    /// A goal item's flight from `start` (layer coordinates) to the goal icon; `arrived` runs
    /// when it lands, then the item plays its collect movement and leaves.
    void flyGoalItem(const GoalLook& goal, const engine::Vec2& start, const std::function<void()>& arrived);
    /// Shows `text` on the line under the HUD, for `seconds` (0: until changed).
    void showHint(const std::string& text, float seconds);
    /// What the hint line says now ("" when hidden).
    std::string getHintText() const;
    /// The press animation of a HUD button.
    void scaleAction(engine::TouchEventType event, engine::Widget* widget);

    engine::Widget* getWidget(const std::string& name) const;
    /// Size of the top panel "main_goal" (design units).
    engine::Size getUpPannelSize() const;
    engine::LabelAtlas* getLaveBubbleLabel() const { return m_laveBubbleLabel; }
    /// Where star n (1..3) appears before it flies, in its slot's space.
    engine::Vec2 getStarPosition(int star) const;

private:
    void fitToScreen(engine::Widget* root);
    void lightStar(int star, ScoreKeeper& score);
    void refreshGoalCount(int gained, int goal);
    void refreshHintLine(int need);
    void refreshSkills(const SkillSlots& skills);

    engine::Node* m_layer = nullptr;               // weak: the play layer
    CircleMapLayer* m_board = nullptr;             // weak: the board layer, or null
    engine::TouchGroup* m_hudLayer = nullptr;      // weak: child of the play layer at Z_HUD
    engine::Widget* m_hudRoot = nullptr;           // weak
    engine::LabelAtlas* m_laveBubbleLabel = nullptr; // weak: child of the board layer
    // Widgets of the HUD tree (weak: the tree lives as long as the play layer).
    engine::Widget* m_goalPanel = nullptr;         // "main_goal"
    engine::Widget* m_goalPic = nullptr;           // "main_goal_pic"
    engine::Widget* m_goalNum = nullptr;           // "AtlasLabel_num"
    engine::Widget* m_scoreLabel = nullptr;        // "main_score"
    engine::Widget* m_progressBar = nullptr;       // "main_progress_bar"
    engine::Widget* m_starSlots[3] = {nullptr, nullptr, nullptr};   // "main_starN_1"
    engine::Armature* m_starArms[3] = {nullptr, nullptr, nullptr};  // children of the star slots
    engine::Widget* m_skillPic[SkillSlots::COUNT] = {};    // "main_skillN_pic"
    engine::Widget* m_skillNumPic[SkillSlots::COUNT] = {}; // "main_skillNnum_pic"
    engine::Widget* m_skillNum[SkillSlots::COUNT] = {};    // "main_skillN_num"
    engine::Widget* m_skillBt[SkillSlots::COUNT] = {};     // "main_skillN_bt"
    std::string m_shownGoalPicture;                // the picture "main_goal_pic" holds
    engine::Label* m_goalCount = nullptr;          // weak: "8 / 14" (in place of "AtlasLabel_num")
    engine::Label* m_hintLine = nullptr;           // weak: child "hint_line" of the play layer
    RaceCounter* m_raceCounter = nullptr;          // weak: child "race_counter" of the play layer, in a race
    int m_countShown[2] = {-1, -1};                // gained and goal the counter shows
    int m_needShown = -1;                          // the points the hint line asks for (-1: none)
    float m_pressedScale = 1.f;
    SoundCallback m_sound;
};

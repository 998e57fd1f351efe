#pragma once
#include <cstddef>
#include <string>

// The skill slots, one table for the game and its content tool: this header includes nothing of
// the game, so tools/assetgen writes the configuration's skill lists and the HUD's layout from the
// same rows the game reads them by.

/// What the skill in a slot does.
enum class SkillEffect {
    Bomb,        ///< the ready bubble becomes a bomb (Circles::changeToSkill loads the HUD's effects)
    Fireball,    ///< … a fireball
    Rainbow,     ///< … a rainbow bubble
    FluffBalls,  ///< booster: two fluff balls from the start
    ExtraShots,  ///< booster: five more shots
    DoubleScore, ///< booster: every popped bubble scores twice
};

/// One skill slot: a button offering one skill, on the play screen's HUD (the skills used in a
/// level) or on the level start dialog (the boosters taken into one). Its widgets are named
/// after `slot` ("main_skill2_pic", "selected_skill2_pic"); its stock is the store's
/// "SKILL_NUM_<skill number>".
struct SkillSlotRow {
    int slot;             ///< 1, 2, … from the left
    const char* skillKey; ///< the configuration's key of the slot's skill number ("first" of "mainskill")
    const char* scaleKey; ///< … and of its icon's scale ("fscal")
    SkillEffect effect;
    // What the content tool writes for the slot (the game reads it back from the configuration):
    int skill;             ///< its skill number, the index of its entry in "skillitems"
    const char* name;      ///< the content tool's word for its picture ("bomb")
    const char* picture;   ///< its icon, the picture of each of its shop tiers
    double iconScale;      ///< its icon's scale
    int price1, price3, price9; ///< coins for 1, 3 and 9 uses: the shop's three tiers
    int startStock;        ///< uses a new player is given ("initskill")
    double x;              ///< the icon's centre on the HUD, design units from the left (HUD slots)
};

class SkillTable {
public:
    /// The HUD's slots, left to right ("mainskill").
    static constexpr SkillSlotRow HUD[] = {
        {1, "first", "fscal", SkillEffect::Bomb, 0, "bomb", "MasterMap/ui/skill_bomb.png", 0.8, 60, 150, 400, 2, 210},
        {2, "second", "sscal", SkillEffect::Fireball, 1, "fire", "MasterMap/ui/skill_fire.png", 0.8, 80, 200, 520, 2, 360},
        {3, "three", "tscal", SkillEffect::Rainbow, 2, "rainbow", "MasterMap/ui/skill_rainbow.png", 0.8, 100, 250, 650, 2, 510},
    };
    /// The level start dialog's slots, left to right ("selectedskill").
    static constexpr SkillSlotRow BOOSTERS[] = {
        {1, "first", "fscal", SkillEffect::FluffBalls, 3, "fluff", "MasterMap/ui/booster_fluff.png", 0.9, 40, 100, 270, 1, 0},
        {2, "second", "sscal", SkillEffect::ExtraShots, 4, "shots", "MasterMap/ui/shots_plus.png", 0.9, 50, 120, 330, 1, 0},
        {3, "three", "tscal", SkillEffect::DoubleScore, 5, "double", "MasterMap/ui/booster_double.png", 0.9, 60, 150, 400, 1, 0},
    };
    static constexpr int HUD_SLOTS = static_cast<int>(std::size(HUD));
    static constexpr int BOOSTER_SLOTS = static_cast<int>(std::size(BOOSTERS));
    /// The most slots either screen has (fixed-size arrays of slots).
    static constexpr int MAX_SLOTS = HUD_SLOTS > BOOSTER_SLOTS ? HUD_SLOTS : BOOSTER_SLOTS;

    /// A slot's widget: `before` + slot + `after` ("main_skill" 2 "_pic").
    static std::string widget(const char* before, int slot, const char* after) {
        return before + std::to_string(slot) + after;
    }
};

#pragma once
#include <array>

#include "data/SkillTable.h"

/// The HUD's skill slots of one level attempt and the boosters taken along from the level
/// start dialog, one per row of SkillTable::HUD and SkillTable::BOOSTERS. Slot k = 1..COUNT holds a skill number (its index in the configuration's
/// "skillitems"), its icon's scale, its stock (uses owned, read from the play globals, never
/// below 0) and whether it is selected. A use is taken when a slot is selected and given back
/// when another slot replaces it; the shot that fires a selected skill spends it
/// (`clearSelection`). Every stock change is written to the play globals at once.
///
/// No nodes: the HUD draws the slots (PlayHud), the play layer turns the ready bubble.
class SkillSlots {
public:
    /// How many slots the HUD has.
    static constexpr int COUNT = SkillTable::HUD_SLOTS;

    /// The boosters chosen in the level start dialog (the play globals' selection).
    void readBoosters();
    /// The slots' skills and icon scales from the configuration's "mainskill".
    void readSlots();
    /// Every slot's stock from the play globals (0 when negative); each frame.
    void refreshStocks();

    /// Skill number, icon scale, stock and selection of slot k (1..COUNT); -1, 1, 0 and false
    /// for any other k.
    int skillOf(int k) const;
    float iconScaleOf(int k) const;
    int stockOf(int k) const;
    bool isSelected(int k) const;
    /// What slot k's skill does to the ready bubble (its row of SkillTable::HUD).
    SkillEffect effectOf(int k) const { return SkillTable::HUD[k >= 1 && k <= COUNT ? k - 1 : 0].effect; }

    /// Selects slot k alone (0: none): the slot that was selected gets its use back, slot k gives
    /// one. The stocks are written to the play globals.
    void select(int k);
    /// Clears the selection without giving anything back (the shot spent it).
    void clearSelection();

    /// A booster with this effect was taken along.
    bool hasBooster(SkillEffect effect) const;
    bool hasBoosterMaoQiu() const { return hasBooster(SkillEffect::FluffBalls); }
    bool hasBoosterAddBubble() const { return hasBooster(SkillEffect::ExtraShots); }
    bool hasBoosterDoubleScore() const { return hasBooster(SkillEffect::DoubleScore); }

private:
    struct Slot {
        int skill = 0;         ///< index into "skillitems"
        float iconScale = 1.f;
        int stock = 0;         ///< uses owned, never below 0
        bool selected = false;
    };
    const Slot* slot(int k) const { return k >= 1 && k <= COUNT ? &m_slots[k - 1] : nullptr; }

    Slot m_slots[COUNT]; ///< slots 1..COUNT at index 0..COUNT-1
    std::array<bool, SkillTable::BOOSTER_SLOTS> m_boosters{}; ///< taken along, by booster slot
};

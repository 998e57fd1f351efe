/*
 * Mirrors the skill stocks of the play globals into HUD slots and tracks which slot is selected.
 * The slots' skills must be read before their stocks, since each stock is looked up by skill
 * number.
 */
#include "play/SkillSlots.h"

#include <algorithm>

#include "data/UiConfigDec.h"
#include "play/PlayRules.h"
#include "progress/GlobalData.h"

void SkillSlots::readBoosters() { m_boosters = GlobalData::sharedGlobalData()->getSlectedUiSkill(); }

bool SkillSlots::hasBooster(SkillEffect effect) const {
    for (int i = 0; i < SkillTable::BOOSTER_SLOTS; ++i)
        if (m_boosters[static_cast<size_t>(i)] && SkillTable::BOOSTERS[i].effect == effect) return true;
    return false;
}

void SkillSlots::readSlots() {
    const SKILLSHOW& shown = UiConfigDec::getInstance()->mainskill;
    for (int k = 0; k < COUNT; ++k) {
        m_slots[k].skill = shown.skillOf(k + 1);
        m_slots[k].iconScale = shown.scaleOf(k + 1);
    }
}

void SkillSlots::refreshStocks() {
    GlobalData* globals = GlobalData::sharedGlobalData();
    for (Slot& s : m_slots) s.stock = std::max(0, globals->GetXXSkillNum(s.skill));
}

int SkillSlots::skillOf(int k) const { return slot(k) ? slot(k)->skill : -1; }
float SkillSlots::iconScaleOf(int k) const { return slot(k) ? slot(k)->iconScale : 1.f; }
int SkillSlots::stockOf(int k) const { return slot(k) ? slot(k)->stock : 0; }
bool SkillSlots::isSelected(int k) const { return slot(k) && slot(k)->selected; }

// The rule works on plain arrays, so the slots are copied out and back. With slot 1 selected at
// stock 2, choosing slot 3 at stock 5 leaves them at 3 and 4.
void SkillSlots::select(int k) {
    int stocks[COUNT];
    bool selected[COUNT];
    for (int i = 0; i < COUNT; ++i) {
        stocks[i] = m_slots[i].stock;
        selected[i] = m_slots[i].selected;
    }
    PlayRules::applySkillSelection(stocks, selected, k);
    GlobalData* globals = GlobalData::sharedGlobalData();
    for (int i = 0; i < COUNT; ++i) {
        m_slots[i].stock = stocks[i];
        m_slots[i].selected = selected[i];
        // Written back at once, because refreshStocks reads the globals each frame and would
        // otherwise undo the change.
        globals->SetXXSkillNum(m_slots[i].skill, stocks[i]);
    }
}

void SkillSlots::clearSelection() {
    for (Slot& s : m_slots) s.selected = false;
}

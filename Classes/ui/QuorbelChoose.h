#pragma once
#include <functional>
#include <string>

#include "data/SkillTable.h"

#include "engine/scene/Layer.h"

class UiDelegate;
namespace engine {
enum class TouchEventType;
class Widget;
}

/// The level start dialog over the level map: the level's number, stars and goal, and the
/// boosters the player may take into the level, one slot per row of SkillTable::BOOSTERS. Added
/// by GoGameLayer::addSelectedLayer at z-order 18. Posts "selected_addskill_msg" (after setting
/// buySkillType) and "selected_play_msg".
/// Below it, "Race the bot" (RaceButton `level_start_race`).
class QuorbelChoose : public engine::Layer {
public:
    static constexpr int SLOTS = SkillTable::BOOSTER_SLOTS;
    /// Slot k's buy button is tagged TAG_BUY1 + k - 1, its picture TAG_PIC1 + k - 1 (names only:
    /// each widget's handler knows its slot).
    static constexpr int TAG_BUY1 = 2051, TAG_PIC1 = 2056;
    static constexpr int TAG_PLAY = 2054, TAG_CLOSE = 2055;
    static constexpr const char* RACE_BUTTON = "level_start_race";
    static constexpr const char* RACE_LINE = "level_start_race_line"; ///< the line under a greyed RACE_BUTTON

    static QuorbelChoose* create();
    bool init() override;
    const char* typeName() const override { return "QuorbelChoose"; }

    void setMainScene(UiDelegate* scene) { m_mainScene = scene; }
    /// Removes the dialog.
    void closelayer(engine::Ref* sender);
    /// Refreshes level number, stars, stocks, buy buttons and selection marks.
    void refresh();

    /// Slot `slot` (0-based) of the dialog.
    bool isSkillSelected(int slot) const { return slot >= 0 && slot < SLOTS && m_selected[slot]; }
    int getSkillNumber(int slot) const { return slot >= 0 && slot < SLOTS ? m_skill[slot] : -1; }
    int getSkillStock(int slot) const { return slot >= 0 && slot < SLOTS ? m_stock[slot] : 0; }
    engine::Widget* getRoot() const { return m_root; }

    /// Blocks every touch that misses the dialog's widgets.
    bool onTouchBegan(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;

protected:
    QuorbelChoose() = default;
    ~QuorbelChoose() override;

private:
    void onButton(engine::Widget* widget, engine::TouchEventType type);
    void onBuyButton(int slot, engine::Widget* widget, engine::TouchEventType type);
    void onSkillPicture(int slot, engine::Widget* widget, engine::TouchEventType type);
    void setInputEnabled(bool on);
    void requestPurchase(int slot);
    void finishPlay();

    UiDelegate* m_mainScene = nullptr; // weak: the menu scene
    engine::Widget* m_root = nullptr; // child
    int m_skill[SLOTS] = {};
    int m_stock[SLOTS] = {};
    float m_picScale[SLOTS] = {};
    bool m_selected[SLOTS] = {};
    int m_closeTag = -1;
    float m_closeScale = 1.f;
    bool m_closing = false;
    std::function<void()> m_onAddEnd, m_onRemoveEnd;
    engine::Widget* m_play = nullptr, *m_close = nullptr;
    engine::Widget* m_buyButtons[SLOTS] = {};
    engine::Widget* m_pictures[SLOTS] = {}; // skill pictures
};

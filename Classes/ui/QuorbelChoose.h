#pragma once
#include <functional>

#include "engine/scene/Layer.h"

class SoleScene;
namespace engine {
enum class TouchEventType;
class Widget;
}

/// The level start dialog over the level map: the level's number, stars and goal, and three skills
/// the player may take into the level. Added by GoGameLayer::addSelectedLayer at z-order 18.
/// Posts "selected_addskill_msg" (after setting buySkillType) and "selected_play_msg".
class QuorbelChoose : public engine::Layer {
public:
    static constexpr int TAG_BUY1 = 2051, TAG_BUY2 = 2052, TAG_BUY3 = 2053;
    static constexpr int TAG_PLAY = 2054, TAG_CLOSE = 2055;
    static constexpr int TAG_PIC1 = 2056, TAG_PIC2 = 2057, TAG_PIC3 = 2058;

    static QuorbelChoose* create();
    bool init() override;
    const char* typeName() const override { return "QuorbelChoose"; }

    void setMainScene(SoleScene* scene) { m_mainScene = scene; }
    /// Removes the dialog.
    void closelayer(engine::Ref* sender);
    /// Refreshes level number, stars, stocks, buy buttons and selection marks.
    void refresh();

    bool isSkillSelected(int slot) const { return slot >= 0 && slot < 3 && m_selected[slot]; }
    int getSkillNumber(int slot) const { return slot >= 0 && slot < 3 ? m_skill[slot] : -1; }
    int getSkillStock(int slot) const { return slot >= 0 && slot < 3 ? m_stock[slot] : 0; }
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
    void onSkillPicture(engine::Widget* widget, engine::TouchEventType type);
    void setInputEnabled(bool on);
    void requestPurchase(int slot);
    void finishPlay();

    SoleScene* m_mainScene = nullptr; // weak
    engine::Widget* m_root = nullptr; // child
    int m_skill[3] = {0, 1, 2};
    int m_stock[3] = {0, 0, 0};
    float m_picScale[3] = {1.f, 1.f, 1.f};
    bool m_selected[3] = {false, false, false};
    int m_closeTag = -1;
    float m_closeScale = 1.f;
    bool m_closing = false;
    std::function<void()> m_onAddEnd, m_onRemoveEnd;
    engine::Widget* m_buttons[5] = {};  // buy 1-3, play, close
    engine::Widget* m_pictures[3] = {}; // skill pictures
};

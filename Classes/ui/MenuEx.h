#pragma once
#include "engine/base/Vec2.h"
#include "engine/ui/Menu.h"

namespace engine {
class Layer;
}

/// The level buttons' menu: a Menu that activates its item only when the finger moved less than
/// 20 points in x and in y between touch down and touch up, so a drag that scrolls the level list
/// never starts a level. Touch down, move and up are also handed to an optional delegate layer
/// while that layer takes touches.
class MenuEx : public engine::Menu {
public:
    /// Points the finger may move (in x, and separately in y) for a release to count as a tap.
    static constexpr float DRAG_TOLERANCE = 20.f;

    static MenuEx* create(int touchPriority);
    const char* typeName() const override { return "MenuEx"; }

    /// The layer that hears this menu's touches too (weak; may be null).
    void setDelegateLayer(engine::Layer* layer) { m_delegateLayer = layer; }
    engine::Layer* getDelegateLayer() const { return m_delegateLayer; }

    /// True when a touch from `start` to `end` is a tap (moved less than the tolerance on both axes).
    static bool isTap(const engine::Vec2& start, const engine::Vec2& end);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

protected:
    MenuEx() = default;

private:
    bool delegateTakesTouches() const;

    engine::Layer* m_delegateLayer = nullptr; // weak: the level map outlives its buttons
    engine::Vec2 m_touchStart;
};

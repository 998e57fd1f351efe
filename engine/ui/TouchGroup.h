#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {

class Touch;
class Widget;

/// The widget layer: a full-screen layer that holds widget trees and routes single touches to
/// them at its touch priority (default 0; lower goes first). A touch that begins on a widget (the
/// topmost touch-enabled, enabled, visible one under the finger, in drawing order) is claimed and
/// swallowed; a touch that hits no widget passes on to later handlers. That widget alone then
/// hears MOVED, and ENDED (finger lifted inside it) or CANCELED (outside, or cancelled).
class TouchGroup : public Layer {
public:
    static TouchGroup* create();
    static TouchGroup* create(int touchPriority);
    bool init() override;
    const char* typeName() const override { return "TouchGroup"; }

    /// Adds a widget tree to the layer's root (retained by it).
    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    void clear();
    /// The first widget of that name in any tree of the layer, or nullptr.
    Widget* getWidgetByName(const std::string& name) const;
    Widget* getWidgetByTag(int tag) const;
    /// The invisible full-screen panel that holds the added trees.
    Widget* getRootWidget() const { return m_root; }

    void setTouchPriority(int priority);
    /// The widget the finger is on, for the touch in progress (nullptr when none).
    Widget* getTouchedWidget() const { return m_touched.get(); }

    /// The topmost touch-enabled widget under `worldPoint` in `root`'s tree, or nullptr.
    static Widget* findTouchTarget(Widget* root, const Vec2& worldPoint);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    TouchGroup() = default;
    ~TouchGroup() override = default;
    bool isShownOnStage() const;

    Widget* m_root = nullptr; // child
    RefPtr<Widget> m_touched;
};

/// The game's name for the widget layer.
using WidgetLayer = TouchGroup;

} // namespace engine

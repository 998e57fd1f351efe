#pragma once
#include "engine/scene/Layer.h"

namespace engine {
enum class TouchEventType;
class Widget;
class Armature;
class ColorLayer;
}

/// The tutorial dialog over a level with tutorial pages in the configuration. It shows the pages one
/// by one and closes when they run out or when the first bubble is fired ("shoot_the_first_bubble").
/// The play layer adds it with tag 888999. Sets the tutorial-finished flag when it closes.
class QuorbelGuidence : public engine::Layer {
public:
    static constexpr int TAG = 888999;

    static QuorbelGuidence* create();
    bool init() override;
    const char* typeName() const override { return "QuorbelGuidence"; }

    /// Shows page i (past the last page: closes).
    void showPage(int index);
    int getPageIndex() const { return m_page; }
    bool isClosing() const { return m_closing; }
    bool hasFinger() const { return m_finger != nullptr; }
    engine::Widget* getRoot() const { return m_root; }

    void onEnter() override;
    void onExit() override;

protected:
    QuorbelGuidence() = default;
    ~QuorbelGuidence() override;

private:
    void onSkip(engine::Widget* widget, engine::TouchEventType type);
    void onFirstShot();
    void finish();

    engine::Widget* m_root = nullptr;
    engine::Widget* m_label = nullptr;
    engine::Armature* m_finger = nullptr; // child while shown
    /// The page panel's shade, full-window so that it also covers a taller or wider screen (child).
    engine::ColorLayer* m_pageShade = nullptr;
    int m_level = 0;
    int m_page = 0;
    float m_skipScale = 1.f;
    bool m_closing = false;
    bool m_finished = false;
};

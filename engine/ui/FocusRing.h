#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Rect.h"
#include "engine/input/KeyEvent.h"

namespace engine {

class Node;

/// Keyboard and controller use of menus and dialogs: a visible ring around one button that the
/// arrow keys (or the d-pad, or the left stick) move to the nearest button that way, Tab moves
/// in reading order (Shift+Tab back), and Enter, Space or the controller's A press.
///
/// The buttons offered are those a finger could press now: touch-enabled, enabled, shown
/// widgets with a touch listener (and check boxes) in widget layers, and enabled menu items,
/// inside the visible area — taken from the touch-enabled layers in the order touches reach
/// them (lower priority first) and none from below the first shown modal layer (a dialog).
/// Pressing is a tap at the button's middle through the TouchDispatcher, so a press does
/// exactly what a finger does. The first key shows the ring without moving or pressing.
///
/// One per program; install() starts listening (at KeyDispatcher::PRECEDENCE_FOCUS_RING, so a
/// screen's own keys come first). The ring is a node on the running scene, drawn above
/// everything; it follows its button each frame while shown and goes with its scene.
class FocusRing {
public:
    static FocusRing* getInstance();
    static void destroyInstance();

    void install();
    void uninstall();

    /// The buttons a press could reach now, in reading order (top to bottom, left to right).
    static std::vector<Node*> reachableItems();
    /// A modal layer is shown on the running scene (a dialog is open).
    static bool isModalShown();
    /// A node's rectangle in design (world) coordinates.
    static Rect worldRect(const Node* node);

    /// The key handler; true when the key was the ring's.
    bool handle(const KeyEvent& event);
    /// The button with the ring, or nullptr while none is shown.
    Node* focused() const;
    /// Puts the ring on `node` (nullptr hides it).
    void focus(Node* node);
    /// Taps the focused button; false when none is focused.
    bool press();

private:
    FocusRing() = default;
    enum class Move { Left, Right, Up, Down, Next, Previous };
    void move(Move move);
    Node* ringNode();

    RefPtr<Node> m_target;
    RefPtr<Node> m_ring;
    bool m_installed = false;
    bool m_stickLatched = false;
};

} // namespace engine

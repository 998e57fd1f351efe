#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Vec2.h"
#include "engine/ui/Widget.h"

namespace engine {
class Button;
class ColorLayer;
class Label;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
class TouchGroup;
class Widget;
}

/// Helpers shared by the menus, the dialogs, the editor and the play layer's HUD: the two-sprite
/// menu items, layout loading, widget look-ups, the press feedback. (The play layer of the
/// running scene: CirsetOutLayer::running.)
class UIUtil {
public:
    /// The pressed sprite's scale and its shift, as a fraction of the picture size.
    static constexpr float PRESSED_SCALE = 0.92f;
    static constexpr float PRESSED_SHIFT = 0.05f;
    /// Action tag of the press feedback (a new press replaces a running one).
    static constexpr int SCALE_ACTION_TAG = 0x5CA1E;

    /// Widest coin count on the coin pill ("btn_coins.png", shown by the revive dialog and the skill
    /// shop): 76 points lie between its coin and its plus, and the layouts draw the count at 0.8.
    static constexpr float COIN_PILL_DIGITS_WIDTH = 76.f / 0.8f;

    /// Touch priorities of the modal dialogs (lower goes first). Each dialog's widget layer sits
    /// one below its own blocker, which swallows every other touch while the dialog is shown, so
    /// nothing under a dialog (the board, the level list) reacts to a tap beside its buttons.
    static constexpr int PRIORITY_TUTORIAL = -150;
    static constexpr int PRIORITY_PAUSE = -200;
    static constexpr int PRIORITY_CHOOSE = -250;
    static constexpr int PRIORITY_BUY = -300;
    static constexpr int PRIORITY_RESULT = -400;
    static constexpr int PRIORITY_GIFT = -1260;
    static constexpr int PRIORITY_TOP_DIALOG = -1280;
    /// The loading screen and the coin reward layer take every touch at this priority.
    static constexpr int PRIORITY_SCREEN_BLOCK = -128;

    /// The dialogs' `create()`: runs `init()` on a node fresh from `new` (reference count 1); hands
    /// it to the release pool when that succeeds, else releases it and gives nullptr.
    template <class T>
    static T* initOrDrop(T* node) {
        if (node->init()) {
            node->autorelease();
            return node;
        }
        node->release();
        return nullptr;
    }

    /// A menu item made from two sprites of one picture: the pressed sprite is scaled 0.92 and moved
    /// by 5 % of its width and height so that it stays about centred. `normalOut`/`pressedOut`
    /// receive the two sprites (the level buttons draw stars and numbers on both).
    static engine::MenuItemSprite* createMenuItem(const std::string& picture,
                                                  std::function<void(engine::Ref*)> callback,
                                                  engine::Sprite** normalOut = nullptr,
                                                  engine::Sprite** pressedOut = nullptr);

    /// The font of the dialogs drawn in code (the share and code dialogs, the result's extras).
    static constexpr const char* DIALOG_FONT = "DejaVuSans-Bold";
    /// A button of "<picture>.png" (pressed: "<picture>_p.png" when there is one) stretched to
    /// `width` x `height`, titled in the dialog font; on release it plays "btn" and calls `tap`.
    static engine::Button* addDialogButton(engine::Widget* parent, const std::string& name, const std::string& title,
                                           const engine::Vec2& at, const std::string& picture, float width,
                                           float height, float pressTime, std::function<void()> tap);
    /// A label in the dialog font named `name` at `at` (wrapped at `width` when it is not 0).
    static engine::Label* addDialogLabel(engine::Node* parent, const std::string& name, const std::string& text,
                                         const engine::Vec2& at, float size, const engine::Color3B& colour,
                                         float width = 0.f);
    /// A widget tree from a layout file (never null: a missing file gives an empty panel and one
    /// log line). The 720 x 1280 tree is centred in the visible area.
    static engine::Widget* loadLayout(const std::string& file);
    /// Widens the backdrop picture `widget` (a bar drawn for the 720-point design width, centred in
    /// the visible area) so that it spans the whole visible width of a wider screen; its height and
    /// its widgets are left alone. Tolerates null.
    static void spanVisibleWidth(engine::Widget* widget);
    /// A widget layer at `priority` holding `root`, added to `parent` at `z`.
    static engine::TouchGroup* addWidgetLayer(engine::Node* parent, engine::Widget* root, int z, int priority);
    /// The widget named `name` under `root`, or nullptr.
    static engine::Widget* seek(engine::Widget* root, const std::string& name);
    /// The Back key's way out of a dialog: a tap in the middle of the shown widget named `name`
    /// anywhere under `dialog`, through the touch dispatcher as a finger's would be (so a busy or
    /// covered button answers as it does to a finger). False when there is no such widget shown.
    static bool tapButton(engine::Node* dialog, const std::string& name);
    /// Shows `text` on a digit-atlas label, a font label or a button title.
    static void setText(engine::Widget* widget, const std::string& text);
    /// Shows `text` on a digit-atlas widget, shrunk about its centre when it is wider than
    /// `maxWidth` (in the widget's own units, before its layout scale), so that a big number stays
    /// inside its plate or badge. Other widgets get `setText`.
    static void setDigitsWithin(engine::Widget* widget, const std::string& text, float maxWidth);
    /// A full-window black colour layer of `opacity`, added to `parent` at z-order `z`; a layer
    /// `parent` becomes modal (the dialogs' blockers).
    static engine::ColorLayer* addBackdrop(engine::Node* parent, uint8_t opacity, int z = 0);
    /// The menus' background picture ("MasterMap/bg_game&level&main.jpg") stretched over the
    /// visible size, added to `parent` at z-order `z` (the map, My levels, the editor, loading).
    static engine::Sprite* addScreenBackground(engine::Node* parent, int z = 0);
    /// Scales `node` to `scale` in `seconds` (replacing a running press feedback).
    static void scaleTo(engine::Node* node, float seconds, float scale);
    /// The press feedback every dialog button shares: BEGAN scales the button to `pressedScale`,
    /// CANCELED back to `restScale`; only ENDED answers true, and the caller acts and brings the
    /// button back itself (some wait for that scale to finish).
    static bool pressFeedback(engine::Widget* widget, engine::TouchEventType type, float seconds, float pressedScale,
                              float restScale);
    /// Scales `node` to `scale` in `seconds`, then runs `then`.
    static void scaleThen(engine::Node* node, float seconds, float scale, std::function<void()> then);
    /// Enables or disables a widget's touch, tolerating null.
    static void setTouch(engine::Widget* widget, bool on);
    /// Enables or disables a widget (and its look), tolerating null.
    static void setEnabled(engine::Widget* widget, bool on);
    static void setVisible(engine::Node* node, bool on);
    /// A dialog opens with the keyboard's focus ring on its default button (Enter presses it,
    /// the arrows and Tab move on from it). Null does nothing.
    static void focusDefault(engine::Widget* button);
    /// Sets a title and a value side by side ("LEVEL" and its number) `gap` units apart, the pair
    /// centred where the two were laid out, so that a long value never runs into the title.
    static void placeSideBySide(engine::Node* title, engine::Node* value, float gap);

    /// True when `node` and all its ancestors are visible.
    static bool isShown(const engine::Node* node);
    /// The anchor point of `node` in the space of its ancestor `ancestor` (or the world when
    /// `ancestor` is null or not an ancestor).
    static engine::Vec2 positionIn(const engine::Node* node, const engine::Node* ancestor);

    static void playEffect(const std::string& name);
    /// The host reports a rewarded video ready.
    static bool isVideoReady();
    /// Coins of the player (never below 0 for display).
    static int coinsForDisplay();
    /// coins += amount, saturating at the int range.
    static void addCoins(int amount);
    /// Decimal text of `value`.
    static std::string decimal(int value);
    /// The number at the start of `text` (optional sign and digits; 0 without digits).
    static int leadingInt(const std::string& text);
};

/*
 * Gathers the helpers that screens and dialogs share: building buttons, labels and layouts,
 * fitting them to the visible area, press animations, and small coin and number functions. Layouts
 * are designed for 720 x 1280 and are moved or stretched to the real visible size. Press
 * animations go through scaleTo and scaleThen, which share one action tag so that a new scale
 * replaces the running one. addDialogButton joins these parts: pressFeedback filters the touch
 * events, scaleTo restores the size, then the sound and the caller's action follow.
 */
#include "kit/UIUtil.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "kit/BGMControl.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Helper.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetReader.h"
#include "platform/OpJni.h"
#include "progress/GlobalData.h"

using namespace engine;

// Both states use the same picture; only the pressed sprite is scaled and moved. The shift is a
// fraction of the picture's content size, so a picture 200 wide moves 200 * PRESSED_SHIFT to the
// side.
MenuItemSprite* UIUtil::createMenuItem(const std::string& picture, std::function<void(Ref*)> callback,
                                       Sprite** normalOut, Sprite** pressedOut) {
    Sprite* normal = Sprite::create(picture);
    Sprite* pressed = Sprite::create(picture);
    const Size size = pressed->getContentSize();
    pressed->setScale(PRESSED_SCALE);
    pressed->setPosition(pressed->getPosition() + Vec2(size.width * PRESSED_SHIFT, size.height * PRESSED_SHIFT));
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, std::move(callback));
    if (normalOut) *normalOut = normal;
    if (pressedOut) *pressedOut = pressed;
    return item;
}

Widget* UIUtil::loadLayout(const std::string& file) {
    Widget* root = WidgetReader::getInstance()->widgetFromFile(file);
    const Size visible = Director::getInstance()->getVisibleSize();
    // Centres the 720 x 1280 design in the visible area by moving it half the difference: a 720 x
    // 1560 view shifts the root by (0, 140). A smaller view gives a negative shift.
    root->setPosition(root->getPosition() + Vec2((visible.width - 720.f) / 2.f, (visible.height - 1280.f) / 2.f));
    return root;
}

// Only ever widens: a 720-wide widget in a 960-wide view gets scaleX 1.333, and one already wide
// enough keeps its scale. The height is not touched, so the picture is stretched, not enlarged.
void UIUtil::spanVisibleWidth(Widget* widget) {
    if (!widget) return;
    const float width = widget->getContentSize().width;
    const float visible = Director::getInstance()->getVisibleSize().width;
    if (width <= 0.f || visible <= width) return;
    widget->setScaleX(visible / width);
}

TouchGroup* UIUtil::addWidgetLayer(Node* parent, Widget* root, int z, int priority) {
    TouchGroup* group = TouchGroup::create(priority);
    group->addWidget(root);
    parent->addChild(group, z);
    return group;
}

Widget* UIUtil::seek(Widget* root, const std::string& name) { return Helper::seekWidgetByName(root, name); }

namespace {

// Searches depth first. A widget's own tree is asked first, then each child in turn, so widgets
// hanging below plain nodes are reached as well.
Widget* seekUnder(Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (auto* w = dynamic_cast<Widget*>(node))
        if (Widget* found = Helper::seekWidgetByName(w, name)) return found;
    for (Node* child : node->getChildren())
        if (Widget* found = seekUnder(child, name)) return found;
    return nullptr;
}

/// Not a finger's id: Back's tap never ends a finger's drag.
constexpr int BACK_TAP_TOUCH_ID = 9;

} // namespace

// Sends a real press and release through the dispatcher at the button's centre, so it takes the
// same path as a finger. True means that the tap was sent, not that the button acted on it. The
// point is worked out before the press, and the widget is not used after the release, since its
// action may have closed the dialog.
bool UIUtil::tapButton(Node* dialog, const std::string& name) {
    Widget* w = seekUnder(dialog, name);
    if (!w || !isShown(w) || !w->isRunning()) return false;
    const Rect r = FocusRing::worldRect(w);
    const Vec2 at(r.getMidX(), r.getMidY());
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(BACK_TAP_TOUCH_ID, at);
    touches->touchEnded(BACK_TAP_TOUCH_ID, at);
    return true;
}

// A null widget, or one of another type, fails all three casts and is silently left as it is.
void UIUtil::setText(Widget* widget, const std::string& text) {
    if (auto* atlas = dynamic_cast<TextAtlas*>(widget)) {
        atlas->setString(text);
    } else if (auto* label = dynamic_cast<Text*>(widget)) {
        label->setString(text);
    } else if (auto* button = dynamic_cast<Button*>(widget)) {
        button->setTitleText(text);
    }
}

void UIUtil::setDigitsWithin(Widget* widget, const std::string& text, float maxWidth) {
    auto* atlas = dynamic_cast<TextAtlas*>(widget);
    if (!atlas) {
        setText(widget, text);
        return;
    }
    // The play HUD refreshes every frame: the glyphs are laid out again only when the text changes.
    if (atlas->getString() != text) atlas->setString(text);
    LabelAtlas* label = atlas->getLabel();
    if (!label) return;
    // The glyph row sits at the widget's origin (anchor 0,0) and gives the widget its size: scaling
    // the row and moving it in by half the lost size keeps the text centred where the layout put it.
    const Size size = label->getContentSize();
    // A maxWidth of 0 or less turns the limit off. A row 200 x 40 with maxWidth 150 gets scale
    // 0.75 and moves in by (25, 5); when a shorter text fits again, scale 1 puts it back at (0,
    // 0).
    const bool tooWide = size.width > maxWidth && maxWidth > 0.f;
    const float scale = tooWide ? maxWidth / size.width : 1.f;
    if (label->getScale() == scale) return;
    label->setScale(scale);
    label->setPosition((1.f - scale) * size.width / 2.f, (1.f - scale) * size.height / 2.f);
}

// The modal flag is set on the parent, and only if that is a Layer; a plain node just gets the
// dimming. Nothing here clears the flag when the returned layer is removed.
ColorLayer* UIUtil::addBackdrop(Node* parent, uint8_t opacity, int z) {
    ColorLayer* layer = ColorLayer::create(Color4B(0, 0, 0, opacity));
    parent->addChild(layer, z);
    // A dimmed screen is a dialog: nothing below it takes a press (the focus ring included).
    if (auto* dialog = dynamic_cast<engine::Layer*>(parent)) dialog->setModal(true);
    return layer;
}

Sprite* UIUtil::addScreenBackground(Node* parent, int z) {
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* background = Sprite::create("MasterMap/bg_game&level&main.jpg");
    background->setPosition(visible.width / 2, visible.height / 2);
    const Size pic = background->getContentSize();
    // Each axis is scaled on its own, so the picture fills the view without keeping its
    // proportions. The check avoids dividing by the size of an empty picture.
    if (pic.width > 0 && pic.height > 0) background->setScale(visible.width / pic.width, visible.height / pic.height);
    parent->addChild(background, z);
    return background;
}

// True only for ENDED, the moment to act. That case leaves the widget at its pressed scale, so the
// caller must bring it back, as addDialogButton does with scaleTo.
bool UIUtil::pressFeedback(engine::Widget* widget, engine::TouchEventType type, float seconds, float pressedScale,
                           float restScale) {
    switch (type) {
    case engine::TouchEventType::BEGAN:
        scaleTo(widget, seconds, pressedScale);
        return false;
    case engine::TouchEventType::CANCELED:
        scaleTo(widget, seconds, restScale);
        return false;
    case engine::TouchEventType::MOVED:
        return false;
    case engine::TouchEventType::ENDED:
        break;
    }
    return true;
}

void UIUtil::scaleTo(Node* node, float seconds, float scale) {
    if (!node) return;
    // Without this, a quick press and release would leave two scale actions pulling the node
    // towards different sizes.
    node->stopActionByTag(SCALE_ACTION_TAG);
    Action* action = ScaleTo::create(seconds, scale);
    action->setTag(SCALE_ACTION_TAG);
    node->runAction(action);
}

// The callback is part of the tagged sequence, so a later scaleTo or scaleThen on the same node
// cancels it before it runs. It is not called for a null node either.
void UIUtil::scaleThen(Node* node, float seconds, float scale, std::function<void()> then) {
    if (!node) return;
    node->stopActionByTag(SCALE_ACTION_TAG);
    Action* action = Sequence::create({ScaleTo::create(seconds, scale), CallFunc::create(std::move(then))});
    action->setTag(SCALE_ACTION_TAG);
    node->runAction(action);
}

void UIUtil::setTouch(Widget* widget, bool on) {
    if (widget) widget->setTouchEnabled(on);
}

void UIUtil::setEnabled(Widget* widget, bool on) {
    if (!widget) return;
    widget->setEnabled(on);
    widget->setBright(on);
}

void UIUtil::focusDefault(Widget* button) {
    if (button) FocusRing::getInstance()->focus(button);
}

// Keeps the middle of the pair where it was and sets the gap between them. Title at 100 to 180,
// value at 200 to 240 and gap 10: the middle is 170, the total 130, so the title moves to 105 and
// the value to 195. Both nodes need the same parent, with the title on the left.
void UIUtil::placeSideBySide(Node* title, Node* value, float gap) {
    if (!title || !value) return;
    // The absolute value keeps the width positive for a node mirrored by a negative scale.
    auto width = [](const Node* n) { return n->getContentSize().width * std::fabs(n->getScaleX()); };
    auto left = [&width](const Node* n) { return n->getPositionX() - n->getAnchorPoint().x * width(n); };
    const float middle = (left(title) + left(value) + width(value)) / 2.f;
    const float start = middle - (width(title) + gap + width(value)) / 2.f;
    title->setPositionX(start + title->getAnchorPoint().x * width(title));
    value->setPositionX(start + width(title) + gap + value->getAnchorPoint().x * width(value));
}

void UIUtil::setVisible(Node* node, bool on) {
    if (node) node->setVisible(on);
}

// A node counts as shown only if all its ancestors are visible too. Null gives true, so callers
// such as tapButton test for it first.
bool UIUtil::isShown(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Collects transforms upwards and stops before the ancestor's own, which gives the node's anchor
// point in the ancestor's space. If the ancestor is null or not above the node, the walk ends at
// the root.
Vec2 UIUtil::positionIn(const Node* node, const Node* ancestor) {
    if (!node) return {};
    AffineTransform t = AffineTransform::identity();
    const Node* n = node;
    for (; n && n != ancestor; n = n->getParent()) t = n->getNodeToParentTransform().concat(t);
    return t.apply(node->getAnchorPointInPoints());
}

void UIUtil::playEffect(const std::string& name) { BGMControl::sharedSoundControl()->playEffect(name); }

bool UIUtil::isVideoReady() { return OpJni::callIsVideoReady(); }

// A negative balance is shown as 0; the stored value stays negative.
int UIUtil::coinsForDisplay() {
    const int coins = GlobalData::sharedGlobalData()->GetUserGold();
    return coins > 0 ? coins : 0;
}

void UIUtil::addCoins(int amount) {
    GlobalData* g = GlobalData::sharedGlobalData();
    // Summed in 64 bits so that the clamp sees the true result: 2147483000 plus 1000 becomes
    // INT_MAX instead of overflowing. A negative amount takes coins away and may bring the balance
    // below zero.
    int64_t sum = static_cast<int64_t>(g->GetUserGold()) + amount;
    if (sum > INT_MAX) sum = INT_MAX;
    if (sum < INT_MIN) sum = INT_MIN;
    g->SetUserGold(static_cast<int>(sum));
}

std::string UIUtil::decimal(int value) { return std::to_string(value); }

// Reads blanks, one optional sign and then digits up to the first other character: " -12ab" gives
// -12, and text without leading digits gives 0.
int UIUtil::leadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // The sign is applied afterwards, which makes the lowest result -INT_MAX.
        if (value > INT_MAX) {
            value = INT_MAX;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

engine::Button* UIUtil::addDialogButton(engine::Widget* parent, const std::string& name, const std::string& title,
                                        const engine::Vec2& at, const std::string& picture, float width,
                                        float height, float pressTime, std::function<void()> tap) {
    // The pressed picture is optional; without a "_p.png" file the button gets an empty name for
    // it.
    const std::string pressed = engine::FileUtils::getInstance()->isFileExist(picture + "_p.png")
                                    ? picture + "_p.png"
                                    : std::string();
    engine::Button* b = engine::Button::create(picture + ".png", pressed);
    // Lets the given width and height decide the button's size instead of the picture's own.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(engine::Size(width, height));
    b->setName(name);
    b->setPosition(at);
    b->setTitleText(title);
    b->setTitleFontName(DIALOG_FONT);
    b->setTitleFontSize(28.f);
    b->setTitleColor(engine::Color3B(255, 246, 230));
    b->addTouchEventListener([tap, pressTime](engine::Widget* w, engine::TouchEventType type) {
        if (!pressFeedback(w, type, pressTime, 0.9f, 1.f)) return;
        scaleTo(w, pressTime, 1.f);
        playEffect("btn");
        // Runs last because the action may remove the button; nothing after it touches the widget.
        // The tap must hold a function, as calling an empty one throws.
        tap();
    });
    parent->addChild(b);
    return b;
}

engine::Label* UIUtil::addDialogLabel(engine::Node* parent, const std::string& name, const std::string& text,
                                      const engine::Vec2& at, float size, const engine::Color3B& colour,
                                      float width) {
    engine::Label* l = engine::Label::createWithTTF(text, DIALOG_FONT, size, width);
    l->setName(name);
    l->setPosition(at);
    l->setTextColor(colour);
    parent->addChild(l);
    return l;
}

/*
 * Shows a dialog over the running scene that turns a pasted level code into a custom level. The
 * Paste button and Ctrl+V both go through paste to enter, which hands the text to CustomLevels and
 * either shows the returned message in the status label or closes the dialog and reports the new
 * level. The key handler lives from onEnter to onExit. Closing may free the dialog, so whatever is
 * needed afterwards has to be in local variables first.
 */
#include "ui/EnterCodeDialog.h"

#include "data/LevelCode.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "progress/CustomLevels.h"
#include "progress/GlobalData.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const Color3B TEXT_ON_PANEL(84, 44, 110); // the panel is light
const Color3B TEXT_REFUSED(180, 40, 30);
constexpr float PRESS_TIME = 0.05f;
constexpr float PANEL_W = 660.f, PANEL_H = 520.f;

Label* addLabel(Node* parent, const std::string& name, const std::string& text, const Vec2& at, float size,
                float width = 0.f) {
    return UIUtil::addDialogLabel(parent, name, text, at, size, TEXT_ON_PANEL, width);
}

Button* addButton(Widget* parent, const std::string& name, const std::string& title, const Vec2& at,
                  const std::string& picture, std::function<void()> tap) {
    return UIUtil::addDialogButton(parent, name, title, at, picture, 200.f, 70.f, PRESS_TIME, std::move(tap));
}

} // namespace

// The tag on the running scene keeps it to one dialog: if one is there it is returned as it is,
// still with the callback it was opened with, and `added` is dropped. Null comes back when no
// scene runs or build fails.
EnterCodeDialog* EnterCodeDialog::open(std::function<void(int, const std::string&)> added) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    if (auto* open = dynamic_cast<EnterCodeDialog*>(running->getChildByTag(TAG))) return open;
    auto* dialog = new EnterCodeDialog();
    dialog->m_added = std::move(added);
    if (!dialog->build()) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    running->addChild(dialog, Z_ORDER, TAG);
    return dialog;
}

bool EnterCodeDialog::build() {
    if (!Layer::init()) return false;
    setName("code_dialog");
    const Size visible = Director::getInstance()->getVisibleSize();
    GlobalData* globals = GlobalData::sharedGlobalData();
    // With the fixed-height layout the design column is centred in the window: 1600 wide with a
    // design width of 720 gives left 440 and the centre cx 800.
    const float left = globals->getFixedHeightLayout() ? visible.width / 2 - globals->getDesignWidth() / 2 : 0.f;
    const float cx = left + 360.f, cy = visible.height / 2;
    UIUtil::addBackdrop(this, 200);
    m_root = Widget::create();
    m_root->setName("code_root");
    UIUtil::addWidgetLayer(this, m_root, 10, UIUtil::PRIORITY_TOP_DIALOG);
    // One step after the widgets' priority, so the buttons are asked first and the layer takes
    // what they leave.
    setTouchEnabled(true, UIUtil::PRIORITY_TOP_DIALOG + 1, true);
    setKeypadEnabled(true);
    ImageView* panel = ImageView::create("MasterMap/ui/panel_big.png");
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(Size(PANEL_W, PANEL_H));
    panel->setPosition(Vec2(cx, cy));
    m_root->addChild(panel);
    const float top = cy + PANEL_H / 2;
    addLabel(m_root, "code_title", "Enter a level code", Vec2(cx, top - 60.f), 36.f);
    // A page reads no clipboard but its own: there a code arrives as its link.
    const char* help = Clipboard::isSystem() && !Clipboard::readsOtherPrograms()
                           ? "Here Paste takes only a code copied in this game: open a code's link to play its level."
                           : "Copy a level code, or its link, from a message; then tap Paste (or press Ctrl+V). The "
                             "level joins My levels.";
    addLabel(m_root, "code_help", help, Vec2(cx, top - 150.f), 24.f, PANEL_W - 90.f);
    m_status = addLabel(m_root, "code_status", "", Vec2(cx, cy - 40.f), 24.f, PANEL_W - 90.f);
    Button* pasteButton = addButton(m_root, "code_paste", "Paste", Vec2(cx - 120.f, cy - PANEL_H / 2 + 70.f),
                                    "MasterMap/ui/btn_green_small", [this]() { paste(); });
    addButton(m_root, "code_close", "Close", Vec2(cx + 120.f, cy - PANEL_H / 2 + 70.f), "MasterMap/ui/btn_red_small",
              [this]() { close(); });
    UIUtil::focusDefault(pasteButton);
    return true;
}

void EnterCodeDialog::onEnter() {
    Layer::onEnter();
    if (KeyDispatcher* keys = Director::getInstance()->getKeyDispatcher())
        keys->addHandler(this, [keys, this](const KeyEvent& e) {
            const bool ctrl = keys->isKeyDown("Left Ctrl") || keys->isKeyDown("Right Ctrl");
            // Other keys, and V without Ctrl, return false and so are not taken here.
            if (e.kind != KeyEvent::Kind::KeyDown || !ctrl || e.name != "V") return false;
            paste();
            return true;
        });
}

void EnterCodeDialog::onExit() {
    // The handler holds a bare `this`, so it must go before the dialog can.
    if (KeyDispatcher* keys = Director::getInstance()->getKeyDispatcher()) keys->removeHandler(this);
    Layer::onExit();
}

bool EnterCodeDialog::enter(const std::string& text) {
    int number = 0;
    std::string message;
    if (!CustomLevels::sharedCustomLevels()->addFromCode(text, number, message)) {
        m_statusText = message;
        if (m_status) {
            m_status->setString(message);
            // The colour is not set back anywhere: an accepted code closes the dialog, so no good
            // message follows in this label.
            m_status->setTextColor(TEXT_REFUSED);
        }
        return false;
    }
    m_statusText = message;
    // Moved out before close, which may free the dialog with its members; from there on just the
    // locals are used.
    auto added = std::move(m_added);
    close();
    if (added) added(number, message);
    return true;
}

void EnterCodeDialog::paste() {
    // One more than a code may be: a longer text is refused as too long, not cut into a code.
    enter(Clipboard::getText(LevelCode::MAX_CODE_CHARS + 1));
}

void EnterCodeDialog::close() {
    // The scene may hold the last reference: this one keeps the object alive until
    // removeFromParent has returned.
    RefPtr<EnterCodeDialog> keep(this);
    removeFromParent();
}

void EnterCodeDialog::onBackKey() {
    UIUtil::playEffect("btn");
    close();
}

bool EnterCodeDialog::onTouchBegan(Touch* touch) {
    (void)touch;
    return true;
}

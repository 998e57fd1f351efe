/*
 * Builds a modal dialog over the running scene in one of two forms, chosen by whether there is a
 * code. openForLevel tries to make the code and passes it to openWithCode, or builds the error
 * form with the reason. Both paths end in openOnRunningScene, which hands the dialog to the scene
 * and replaces one already open. The first copy to the clipboard comes only after that, so a
 * dialog that could not open leaves the clipboard alone.
 */
#include "ui/ShareCodeDialog.h"

#include <algorithm>
#include <functional>

#include "data/LevelCode.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "progress/GlobalData.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const Color3B TEXT_ON_PANEL(84, 44, 110); // the panel is light
const Color3B TEXT_CODE(40, 90, 150);
constexpr float PRESS_TIME = 0.05f;
constexpr float PANEL_W = 660.f, PANEL_H = 700.f;

Label* addLabel(Node* parent, const std::string& name, const std::string& text, const Vec2& at, float size,
                float width = 0.f) {
    return UIUtil::addDialogLabel(parent, name, text, at, size, TEXT_ON_PANEL, width);
}

Button* addButton(Widget* parent, const std::string& name, const std::string& title, const Vec2& at,
                  const std::string& picture, std::function<void()> tap) {
    return UIUtil::addDialogButton(parent, name, title, at, picture, 200.f, 70.f, PRESS_TIME, std::move(tap));
}

/// The code in lines of LINE_LETTERS, at most MOST_LINES (the last ends in "…" when cut).
std::string codeLines(const std::string& code) {
    std::string out;
    const size_t per = ShareCodeDialog::LINE_LETTERS;
    for (size_t line = 0, at = 0; at < code.size(); ++line, at += per) {
        if (line == ShareCodeDialog::MOST_LINES) {
            // Reached only when eight full lines are written and letters remain: 256 letters still
            // show whole, 257 do not. The last line loses three letters and gains the mark, so 32
            // letters become 29 and "…". The cut counts bytes, so it relies on one-byte letters.
            out.resize(out.size() - 3);
            out += "\xE2\x80\xA6"; // …
            break;
        }
        // The break goes before a line, not after it, so the text never ends in an empty line.
        if (line > 0) out += '\n';
        out += code.substr(at, per);
    }
    return out;
}

// The link as shown: cut to what fits the panel's width in its 22-point bold letters.
constexpr size_t LINK_LETTERS = 38;

std::string shortLink(const std::string& code) {
    const std::string link = LevelCode::link(code);
    // A link of 39 letters shows its first 37 and the mark, 38 in all; one of 38 is shown whole.
    return link.size() > LINK_LETTERS ? link.substr(0, LINK_LETTERS - 1) + "\xE2\x80\xA6" : link;
}

} // namespace

// Takes over the caller's creation reference, also on failure: with no running scene the dialog is
// released here, and the caller must not touch it after a null return.
ShareCodeDialog* ShareCodeDialog::openOnRunningScene(ShareCodeDialog* dialog) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running || !dialog) {
        if (dialog) dialog->release();
        return nullptr;
    }
    if (Node* open = running->getChildByTag(TAG)) open->removeFromParent();
    dialog->autorelease();
    running->addChild(dialog, Z_ORDER, TAG);
    return dialog;
}

ShareCodeDialog* ShareCodeDialog::openWithCode(const std::string& title, const std::string& code,
                                               const std::string& note) {
    auto* dialog = new ShareCodeDialog();
    if (!dialog->build(title, code, note, std::string())) {
        if (dialog) dialog->release();
        return nullptr;
    }
    ShareCodeDialog* opened = openOnRunningScene(dialog);
    // Copied after build has made the status label, so the outcome can be shown in it.
    if (opened) opened->copy();
    return opened;
}

ShareCodeDialog* ShareCodeDialog::openForLevel(const std::string& title, const LevelContent& level,
                                               const std::string& note) {
    std::string code, error;
    if (LevelCode::make(level, code, error)) return openWithCode(title, code, note);
    auto* dialog = new ShareCodeDialog();
    // The empty code puts build into its error form, with the reason in place of the letters.
    if (!dialog->build(title, std::string(), note, error)) {
        if (dialog) dialog->release();
        return nullptr;
    }
    return openOnRunningScene(dialog);
}

bool ShareCodeDialog::build(const std::string& title, const std::string& code, const std::string& note,
                            const std::string& error) {
    if (!Layer::init()) return false;
    setName("share_dialog");
    m_code = code;
    const Size visible = Director::getInstance()->getVisibleSize();
    GlobalData* globals = GlobalData::sharedGlobalData();
    // In the fixed-height layout the design area is centred in a wider view: with 1280 visible and
    // a design width of 720, left is 280 and cx 640. Otherwise cx is 360.
    const float left = globals->getFixedHeightLayout() ? visible.width / 2 - globals->getDesignWidth() / 2 : 0.f;
    const float cx = left + 360.f, cy = visible.height / 2;
    UIUtil::addBackdrop(this, 200);
    m_root = Widget::create();
    m_root->setName("share_root");
    UIUtil::addWidgetLayer(this, m_root, 10, UIUtil::PRIORITY_TOP_DIALOG);
    // One priority number above the widget layer's, so the buttons and the dialog itself are
    // registered apart; onTouchBegan claims whatever reaches the dialog.
    setTouchEnabled(true, UIUtil::PRIORITY_TOP_DIALOG + 1, true);
    setKeypadEnabled(true);

    ImageView* panel = ImageView::create("MasterMap/ui/panel_big.png");
    // Turned off first so that the size set next holds instead of the picture's own.
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(Size(PANEL_W, PANEL_H));
    panel->setPosition(Vec2(cx, cy));
    m_root->addChild(panel);
    const float top = cy + PANEL_H / 2;
    addLabel(m_root, "share_title", title, Vec2(cx, top - 60.f), 36.f);
    if (!note.empty()) addLabel(m_root, "share_note", note, Vec2(cx, top - 110.f), 24.f, PANEL_W - 80.f);
    // In this form m_status stays null and there is no Copy button.
    if (code.empty()) {
        addLabel(m_root, "share_status", error, Vec2(cx, cy + 40.f), 26.f, PANEL_W - 100.f);
    } else {
        Label* letters = addLabel(m_root, "share_code", codeLines(code), Vec2(cx, cy + 70.f), 20.f);
        letters->setTextColor(TEXT_CODE);
        addLabel(m_root, "share_length", "Code " + LevelCode::nameOf(code) + " \xC2\xB7 " + std::to_string(code.size()) +
                                             " letters",
                 Vec2(cx, cy - 110.f), 22.f);
        addLabel(m_root, "share_link", shortLink(code), Vec2(cx, cy - 145.f), 22.f);
        m_status = addLabel(m_root, "share_status", "", Vec2(cx, cy - 195.f), 22.f, PANEL_W - 100.f);
        addButton(m_root, "share_copy", "Copy", Vec2(cx - 120.f, cy - PANEL_H / 2 + 70.f), "MasterMap/ui/btn_green_small",
                  [this]() { copy(); });
    }
    // Alone, Close sits in the middle; beside Copy the two 200-wide buttons stand 120 either side
    // of it, leaving a gap of 40.
    Button* closeButton =
        addButton(m_root, "share_close", "Close", Vec2(code.empty() ? cx : cx + 120.f, cy - PANEL_H / 2 + 70.f),
                  "MasterMap/ui/btn_red_small", [this]() { close(); });
    UIUtil::focusDefault(closeButton);
    return true;
}

void ShareCodeDialog::copy() {
    if (m_code.empty()) return;
    const bool copied = Clipboard::setText(m_code);
    if (m_status)
        m_status->setString(copied ? "Copied. Entered in My levels, or opened as the link, it plays this level."
                                   : "The clipboard refused the code: copy it by hand.");
}

void ShareCodeDialog::close() {
    // Leaving the scene can drop the last reference while a button handler or onBackKey is still
    // running on this object; the local reference keeps it alive until the return.
    RefPtr<ShareCodeDialog> keep(this);
    removeFromParent();
}

void ShareCodeDialog::onBackKey() {
    UIUtil::playEffect("btn");
    close();
}

// Claims every touch, wherever it lands, so that the scene below does not react while the dialog
// is open.
bool ShareCodeDialog::onTouchBegan(Touch* touch) {
    (void)touch;
    return true;
}

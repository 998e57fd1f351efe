/*
 * Asks whether to quit and makes sure that only one answer takes effect. openOnRunningScene()
 * reuses a dialog that is already open, and init() builds the widgets, while the opening animation
 * waits for onEnter(). The buttons and the Back key end in leaveGame() or stay(); whichever runs
 * first sets m_busy, which is not cleared again. Staying plays the closing animation, whose end
 * callback removes the dialog.
 */
#include "ui/QuorbelQuit.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const char* const LAYOUT = "UI/Quit_UI.ExportJson";
const char* const ANIMATIONS = "Quit_UI.ExportJson";
constexpr int Z_TREE = 10;
constexpr float PRESS_TIME = 0.03f;

} // namespace

QuorbelQuit* QuorbelQuit::create() { return UIUtil::initOrDrop(new QuorbelQuit()); }

QuorbelQuit* QuorbelQuit::openOnRunningScene() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    // The cast also checks the type, so another node that happens to carry the tag is not returned
    // as the dialog.
    if (auto* open = dynamic_cast<QuorbelQuit*>(running->getChildByTag(TAG))) return open;
    QuorbelQuit* dialog = create();
    if (dialog) running->addChild(dialog, Z_ORDER, TAG);
    return dialog;
}

QuorbelQuit::~QuorbelQuit() = default;

bool QuorbelQuit::init() {
    if (!Layer::init()) return false;
    UIUtil::addBackdrop(this, 200);
    UIUtil::playEffect("target");
    m_root = UIUtil::loadLayout(LAYOUT);
    UIUtil::addWidgetLayer(this, m_root, Z_TREE, UIUtil::PRIORITY_TOP_DIALOG);
    // The widgets listen one priority step earlier; the layer swallows only what they leave.
    setTouchEnabled(true, UIUtil::PRIORITY_TOP_DIALOG + 1, true);
    // Needed for onBackKey() to be called on this layer.
    setKeypadEnabled(true);
    const std::pair<const char*, int> buttons[] = {{"btn_yes", TAG_YES}, {"btn_no", TAG_NO}};
    for (int i = 0; i < 2; ++i) {
        Widget* button = UIUtil::seek(m_root, buttons[i].first);
        m_buttons[i] = button;
        // A button absent from the layout leaves a null slot and gets no listener.
        if (!button) continue;
        button->setTag(buttons[i].second);
        button->addTouchEventListener([this](Widget* w, TouchEventType type) { onButton(w, type); });
    }
    return true;
}

bool QuorbelQuit::onTouchBegan(Touch* touch) {
    (void)touch;
    return UIUtil::isShown(this);
}

void QuorbelQuit::onEnter() {
    Layer::onEnter();
    // "No" is the default, so a stray confirm key does not end the game.
    UIUtil::focusDefault(UIUtil::seek(m_root, "btn_no"));
    RefPtr<QuorbelQuit> self(this);
    LayoutAnimationManager::getInstance()->playAnimation(ANIMATIONS, "Add", m_root, [self]() {
        auto end = std::move(self->m_onAddEnd);
        self->m_onAddEnd = nullptr;
        if (end) end();
    });
}

void QuorbelQuit::onExit() {
    // Drops both callbacks, so an animation that ends after the dialog has left finds nothing to
    // run.
    m_onAddEnd = nullptr;
    m_onRemoveEnd = nullptr;
    Layer::onExit();
}

// Back means "No" here and goes through the same stay() as the button.
void QuorbelQuit::onBackKey() {
    UIUtil::playEffect("btn");
    stay();
}

void QuorbelQuit::stay() {
    if (m_busy) return;
    // Stays set while the dialog closes, so neither "Yes" nor a second Back gets through during
    // the animation.
    m_busy = true;
    // Holds a plain this pointer; the animation callback below owns the counted reference that
    // keeps the dialog alive until this has run.
    m_onRemoveEnd = [this]() {
        RefPtr<QuorbelQuit> keep(this);
        removeFromParent();
    };
    RefPtr<QuorbelQuit> self(this);
    LayoutAnimationManager::getInstance()->playAnimation(ANIMATIONS, "Remove", m_root, [self]() {
        // Moved into a local before the call. Removing the dialog runs onExit(), which clears
        // m_onRemoveEnd, and a function still stored there would be destroyed in the middle of its
        // own run.
        auto end = std::move(self->m_onRemoveEnd);
        self->m_onRemoveEnd = nullptr;
        if (end) end();
    });
}

void QuorbelQuit::leaveGame() {
    if (m_busy) return;
    m_busy = true;
    ELOG_INFO("quorbel: leaving the game");
    Director::getInstance()->end();
}

void QuorbelQuit::onButton(Widget* widget, TouchEventType type) {
    if (m_busy) return;
    // Only an accepted press goes on; until then pressFeedback() just animates the button between
    // 0.8 and 1.
    if (!UIUtil::pressFeedback(widget, type, PRESS_TIME, 0.8f, 1.f)) return;
    UIUtil::playEffect("btn");
    UIUtil::scaleTo(widget, PRESS_TIME, 1.f);
    if (widget->getTag() == TAG_YES)
        leaveGame();
    else
        stay();
}

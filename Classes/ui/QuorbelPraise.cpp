/*
 * Asks for a rating and then sends the player on: to the play layer's toWinlayer(), or back into
 * the level when a rating follows a loss. The widgets are built on the first onEnter(), and the
 * outcome of the level is read once in init(). A press goes from onButton() through a short scale
 * animation to act(), which stores the new threshold before anything else moves on. m_answered
 * then keeps the buttons dead, so one dialog gives one answer.
 */
#include "ui/QuorbelPraise.h"

#include <climits>

#include "engine/storage/UserDefault.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "platform/OpJni.h"
#include "play/CirsetOutLayer.h"
#include "progress/GlobalData.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const char* const LAYOUT = "UI/FiveStar_UI.ExportJson";
const char* const KEY_RATED = "HAVE_RATE";
const char* const KEY_RATE_LEVEL = "HAVE_RATE_LEVEL";
constexpr int Z_TREE = 10;
constexpr float PRESS_TIME = 0.1f;
constexpr float AFTER_RATING = 1.f;
constexpr float BUSY_TIME = 0.5f;

} // namespace

QuorbelPraise* QuorbelPraise::create() { return UIUtil::initOrDrop(new QuorbelPraise()); }

bool QuorbelPraise::init() {
    if (!Layer::init()) return false;
    // Kept from creation on, so the widgets shown and the step taken after rating follow the same
    // outcome.
    m_win = GlobalData::sharedGlobalData()->getGameWin();
    return true;
}

// Doubles the value, 6 to 12 to 24, and stops at INT_MAX where doubling would overflow. The test
// divides the limit instead of multiplying the value, so it cannot overflow itself.
int QuorbelPraise::rateLevelAfterRating(int stored) { return stored > INT_MAX / 2 ? INT_MAX : stored * 2; }

// Adds five, 6 to 11 to 16, with the same stop at INT_MAX.
int QuorbelPraise::rateLevelAfterClosing(int stored) { return stored > INT_MAX - 5 ? INT_MAX : stored + 5; }

bool QuorbelPraise::onTouchBegan(Touch* touch) {
    (void)touch;
    // A hidden dialog lets touches pass; only a shown one blocks them.
    return UIUtil::isShown(this);
}

void QuorbelPraise::onEnter() {
    Layer::onEnter();
    // onEnter() runs again if the layer is put back on the stage; the backdrop, widgets and
    // listeners must not be added twice.
    if (m_built) return;
    m_built = true;
    UIUtil::addBackdrop(this, 200);
    m_root = UIUtil::loadLayout(LAYOUT);
    UIUtil::addWidgetLayer(this, m_root, Z_TREE, UIUtil::PRIORITY_TOP_DIALOG);
    // One step behind the widgets' priority, so the buttons get a touch before the layer swallows
    // it.
    setTouchEnabled(true, UIUtil::PRIORITY_TOP_DIALOG + 1, true);
    const std::pair<const char*, int> buttons[] = {{"btn_rate", TAG_RATE}, {"btn_close", TAG_CLOSE}};
    for (const auto& [name, tag] : buttons) {
        Widget* button = UIUtil::seek(m_root, name);
        if (!button) continue;
        button->setTag(tag);
        button->addTouchEventListener([this](Widget* w, TouchEventType type) { onButton(w, type); });
    }
    // One layout serves both cases: "rate" is shown after a win, "reborn" after a loss.
    UIUtil::setVisible(UIUtil::seek(m_root, "rate"), m_win);
    UIUtil::setVisible(UIUtil::seek(m_root, "reborn"), !m_win);
    UIUtil::focusDefault(UIUtil::seek(m_root, "btn_close"));
}

void QuorbelPraise::onButton(Widget* widget, TouchEventType type) {
    // m_busy covers the scale animation before act(); m_answered covers everything after it,
    // including the one-second wait once the player has rated.
    if (m_busy || m_answered) return;
    if (!UIUtil::pressFeedback(widget, type, PRESS_TIME, 0.8f, 1.f)) return;
    m_busy = true;
    // The tag is read now and copied into the callback, which then needs no widget.
    const int tag = widget->getTag();
    UIUtil::scaleThen(widget, PRESS_TIME, 1.f, [this, tag]() { act(tag); });
}

void QuorbelPraise::act(int tag) {
    // One answer per dialog: the store grows once.
    m_answered = true;
    scheduleOnce([this](float) { m_busy = false; }, BUSY_TIME, "busy");
    UserDefault* store = UserDefault::getInstance();
    const int stored = store->getIntegerForKey(KEY_RATE_LEVEL, DEFAULT_RATE_LEVEL);
    // The removal at the end of the closing branch may drop the last outside reference while this
    // method still runs.
    RefPtr<QuorbelPraise> keep(this);
    if (tag == TAG_RATE) {
        OpJni::callToMarket();
        store->setBoolForKey(KEY_RATED, true);
        store->setIntegerForKey(KEY_RATE_LEVEL, rateLevelAfterRating(stored));
        // Written out before the delayed step, so the answer is kept even if the dialog goes away
        // during the wait.
        store->flush();
        scheduleOnce(
            [this](float) {
                // GameResurrection() may remove this dialog, and the calls after it still use the
                // layer, so it holds itself here.
                RefPtr<QuorbelPraise> self(this);
                if (CirsetOutLayer* play = CirsetOutLayer::running()) {
                    if (m_win)
                        play->toWinlayer();
                    else
                        play->GameResurrection(this); // removes this dialog and adds three shots
                }
                removeAllChildren();
                removeFromParent();
            },
            AFTER_RATING, "after_rating");
        return;
    }
    // Every tag other than TAG_RATE counts as closing.
    store->setIntegerForKey(KEY_RATE_LEVEL, rateLevelAfterClosing(stored));
    store->flush();
    if (CirsetOutLayer* play = CirsetOutLayer::running()) play->toWinlayer();
    removeAllChildren();
    removeFromParent();
}

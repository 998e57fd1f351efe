/*
 * Translates keys, controller and mouse hover into launcher calls and simulated taps on the HUD.
 * Single presses arrive in onKey, while held turn keys and the stick are polled in update; both go
 * through boardHasKeys before they reach the board. The turning works on m_angle, which aimPoint
 * converts into the target that showAim and fire hand to the launcher. Hovering aims straight at
 * the mouse and leaves m_angle as it was.
 */
#include "play/KeyboardPlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/AimLine.h"
#include "board/CircleMapLayer.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Widget.h"
#include "play/CirsetOutLayer.h"
#include "play/PlayDialogs.h"

namespace {
constexpr float kDegrees = 3.14159265f / 180.f;
/// The touch id of a key's tap on a HUD button (apart from the finger and the mouse, touch 0).
constexpr int kKeyTapTouchId = 8;

bool anyKey(const engine::KeyDispatcher* keys, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (keys->isKeyDown(n)) return true;
    return false;
}
} // namespace

// The node comes back autoreleased, so the caller has to add it to a parent to keep it.
KeyboardPlay* KeyboardPlay::create(CirsetOutLayer* playLayer) {
    auto* node = new KeyboardPlay(playLayer);
    node->init();
    node->autorelease();
    return node;
}

void KeyboardPlay::onEnter() {
    Node::onEnter();
    engine::Director* d = engine::Director::getInstance();
    // Both handlers capture this and are registered under it, so onExit has to remove them before
    // the node can go away.
    d->getKeyDispatcher()->addHandler(this, [this](const engine::KeyEvent& e) { return onKey(e); });
    d->getTouchDispatcher()->addHoverHandler(this, [this](const engine::Vec2& p) { onHover(p); });
    scheduleUpdate();
}

void KeyboardPlay::onExit() {
    engine::Director* d = engine::Director::getInstance();
    if (d->getKeyDispatcher()) d->getKeyDispatcher()->removeHandler(this);
    if (d->getTouchDispatcher()) d->getTouchDispatcher()->removeHoverHandler(this);
    unscheduleUpdate();
    Node::onExit();
}

CircleMapLayer* KeyboardPlay::board() const { return m_play ? m_play->getMapLayer() : nullptr; }

// A non-null board also proves m_play non-null, so the board test must stay first. onKey relies on
// this before it calls nextSkill.
bool KeyboardPlay::boardHasKeys() const {
    CircleMapLayer* b = board();
    return b && !m_play->referee().isPauseLocked() && !engine::FocusRing::isModalShown();
}

// Needs a board; showAim and fire check for one first. The angle is measured from straight up, so
// sine gives x and cosine gives y: 30 degrees lands about 350 right of and 606 above the launcher.
engine::Vec2 KeyboardPlay::aimPoint() const {
    CircleMapLayer* b = board();
    const engine::Vec2 from = b->launcher().getReadyPos(1);
    const float a = m_angle * kDegrees;
    return from + engine::Vec2(std::sin(a), std::cos(a)) * AIM_REACH;
}

void KeyboardPlay::showAim() {
    CircleMapLayer* b = board();
    if (!b || !b->launcher().canAim()) return;
    b->launcher().aimAt(aimPoint());
    m_aiming = true;
}

void KeyboardPlay::fire() {
    CircleMapLayer* b = board();
    if (!b || !b->launcher().canAim()) return;
    if (b->launcher().fireAt(aimPoint())) m_aiming = false;
}

void KeyboardPlay::tapHud(const char* widgetName) {
    engine::Widget* w = m_play ? m_play->hud()->getWidget(widgetName) : nullptr;
    if (!w || !w->isRunning()) return;
    const engine::Rect r = engine::FocusRing::worldRect(w);
    const engine::Vec2 at(r.getMidX(), r.getMidY());
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // Began and ended at the same point, the middle of the widget, so it counts as a tap and not a
    // drag.
    touches->touchBegan(kKeyTapTouchId, at);
    touches->touchEnded(kKeyTapTouchId, at);
}

void KeyboardPlay::nextSkill() {
    int current = 0;
    const int slots = SkillSlots::COUNT;
    for (int k = 1; k <= slots; ++k)
        if (m_play->skills().isSelected(k)) current = k;
    // Walks the slots in a circle from the one after the selected. With three slots and 2 selected
    // it tries 3, then 1; with none selected current is 0 and it tries 1, 2, 3. If no other slot
    // has stock, nothing is tapped.
    for (int step = 1; step <= slots; ++step) {
        const int k = (current + step - 1) % slots + 1;
        if (k != current && m_play->skills().stockOf(k) >= 1) {
            tapHud(SkillTable::widget("main_skill", k, "_pic").c_str());
            return;
        }
    }
}

bool KeyboardPlay::onKey(const engine::KeyEvent& e) {
    // Any key or button during the finishing sequence runs it to its end.
    if (e.isDown() && e.kind != engine::KeyEvent::Kind::PadAxis && m_play && m_play->skipFinishing()) return true;
    // P (Start on a controller) pauses and, with the pause dialog open, resumes.
    if (m_play && ((e.kind == engine::KeyEvent::Kind::KeyDown && e.name == "P") || e.isPad("start")) &&
        PlayDialogs::resumePause(m_play->getStopGameLayer()))
        return true;
    // The two checks above must run before this one, since an open pause dialog makes boardHasKeys
    // false and P could then no longer resume.
    if (!boardHasKeys()) return false;
    // The stick aims here (polled each frame), it does not move a focus ring.
    if (e.kind == engine::KeyEvent::Kind::PadAxis) return e.name == "leftx" || e.name == "lefty";
    if (!e.isDown()) return false;
    // Keyboard and controller names differ only in case for some buttons: "A" on the keyboard
    // turns, "a" on the controller fires. Each branch therefore tests key along with the name.
    const bool key = e.kind == engine::KeyEvent::Kind::KeyDown;
    const std::string& n = e.name;
    if ((key && (n == "Left" || n == "Right" || n == "A" || n == "D")) ||
        (!key && (n == "dpleft" || n == "dpright"))) {
        // A new press starts again at the slow rate. The line is shown at once, but the turning
        // itself is left to update.
        m_heldFor = 0.f;
        showAim();
    } else if ((key && (n == "Space" || n == "Up" || n == "Return" || n == "Keypad Enter")) || (!key && n == "a")) {
        fire();
    } else if ((key && (n == "Tab" || n == "Down")) || (!key && n == "x")) {
        if (CircleMapLayer* b = board(); b && b->launcher().canAim()) b->launcher().swapReadyBubbles();
    } else if (key && n.size() == 1 && n[0] >= '1' && n[0] - '0' <= SkillSlots::COUNT) {
        tapHud(SkillTable::widget("main_skill", n[0] - '0', "_pic").c_str());
    } else if (!key && n == "y") {
        nextSkill();
    } else if ((key && n == "P") || (!key && n == "start")) {
        tapHud("main_pause_bt");
    } else {
        return false;
    }
    return true;
}

void KeyboardPlay::onHover(const engine::Vec2& designPoint) {
    CircleMapLayer* b = board();
    if (!b || !boardHasKeys() || !b->launcher().canAim()) return;
    // The launcher works in board coordinates, so the hover point is converted before it is
    // compared or aimed at.
    const engine::Vec2 t = b->convertTouchToBoard(designPoint);
    m_aiming = false; // the mouse has the aim now
    // The mouse must be at least 30 units above the ready bubble to aim: with the bubble at y =
    // 100, points below 130 hide the line.
    if (t.y < b->launcher().getReadyPos(1).y + 30.f) {
        b->launcher().hideAim();
        return;
    }
    b->launcher().aimAt(t);
}

void KeyboardPlay::update(float dt) {
    // The keys first: asking the board whether it takes keys looks through the whole scene,
    // which is work for a frame with a key held, not for every frame.
    const engine::KeyDispatcher* keys = engine::Director::getInstance()->getKeyDispatcher();
    const bool left = anyKey(keys, {"Left", "A"}) || keys->isPadDown("dpleft");
    const bool right = anyKey(keys, {"Right", "D"}) || keys->isPadDown("dpright");
    float stick = keys->padAxis("leftx");
    // Small deflections count as zero, so a stick that does not rest exactly in the centre cannot
    // creep the aim.
    if (std::fabs(stick) < STICK_DEAD_ZONE) stick = 0.f;
    if ((!left && !right && stick == 0.f) || !boardHasKeys()) {
        m_heldFor = 0.f;
        return;
    }
    float turn = 0.f; // degrees per second, positive to the right
    // Left and right held together cancel out, and the stick decides instead. One direction alone
    // takes precedence over the stick.
    if (left != right) {
        m_heldFor += dt;
        // Rises from 30 degrees per second by 160 for each second held: 70 after a quarter second,
        // and the cap of 150 after 0.75 seconds.
        const float rate = std::min(TURN_MAX, TURN_START + TURN_ACCELERATION * m_heldFor);
        turn = right ? rate : -rate;
    } else {
        m_heldFor = 0.f;
        // The stick has no build-up; half deflection turns at 60 degrees per second.
        turn = stick * STICK_TURN;
    }
    if (turn == 0.f) return;
    // Scaling by dt makes the turn independent of the frame rate, and the clamp stops it at 72
    // degrees to either side.
    m_angle = std::clamp(m_angle + turn * dt, -MAX_ANGLE, MAX_ANGLE);
    showAim();
}

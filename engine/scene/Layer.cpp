/*
 * Turns a layer's touch and Back-key settings into registrations with the TouchDispatcher. While
 * the layer is off stage the setters just store their values, and onEnter registers with them;
 * onExit takes the handlers out again. The base touch methods claim nothing, so a subclass
 * overrides them to react to input.
 */
#include "engine/scene/Layer.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() = default;

Layer::~Layer() {
    // Normally gone with onExit already; a layer destroyed while registered must not be called.
    if (TouchDispatcher* d = Director::getInstance()->getTouchDispatcher()) {
        d->removeHandler(this);
        d->removeBackHandler(this);
    }
}

Layer* Layer::create() {
    Layer* l = new Layer();
    if (!l->init()) {
        l->release();
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Layer::init() {
    if (!Node::init()) return false;
    // Position now places the bottom-left corner, while the (0.5, 0.5) anchor still makes scale
    // and rotation work about the centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled, int priority, bool swallow) {
    const bool changed = enabled != m_touchEnabled || priority != m_touchPriority || swallow != m_swallow;
    m_touchEnabled = enabled;
    m_touchPriority = priority;
    m_swallow = swallow;
    // Dropping the handlers first matters: registerInput skips a touch handler that is already
    // present, so the old priority and swallow flag would stay in force.
    if (changed && m_running) {
        unregisterInput();
        registerInput();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == m_keypadEnabled) return;
    m_keypadEnabled = enabled;
    if (m_running) {
        unregisterInput();
        registerInput();
    }
}

bool Layer::onTouchBegan(Touch* touch) {
    (void)touch;
    return false;
}

void Layer::onTouchMoved(Touch* touch) {
    (void)touch;
}

void Layer::onTouchEnded(Touch* touch) {
    (void)touch;
}

void Layer::onTouchCancelled(Touch* touch) {
    (void)touch;
}

void Layer::onBackKey() {}

void Layer::onEnter() {
    Node::onEnter();
    // Node::onEnter enters the children first, so child layers register before this one.
    registerInput();
}

void Layer::onExit() {
    unregisterInput();
    Node::onExit();
}

void Layer::registerInput() {
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    if (!d) return;
    if (m_touchEnabled && !d->hasHandler(this)) {
        TouchHandler h;
        h.owner = this;
        h.priority = m_touchPriority;
        h.swallow = m_swallow;
        // The lambdas hold a bare `this` and take no reference, so the handlers must be gone
        // before the layer is destroyed.
        h.onBegan = [this](Touch* t) { return onTouchBegan(t); };
        h.onMoved = [this](Touch* t) { onTouchMoved(t); };
        h.onEnded = [this](Touch* t) { onTouchEnded(t); };
        h.onCancelled = [this](Touch* t) { onTouchCancelled(t); };
        h.isActive = [this]() { return isRunning(); };
        d->addHandler(h);
    }
    if (m_keypadEnabled) d->addBackHandler(this, [this]() { onBackKey(); });
}

void Layer::unregisterInput() {
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    if (!d) return;
    d->removeHandler(this);
    d->removeBackHandler(this);
}

} // namespace engine

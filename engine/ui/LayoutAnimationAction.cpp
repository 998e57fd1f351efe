#include "engine/ui/LayoutAnimationAction.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"

namespace engine {

LayoutAnimationAction* LayoutAnimationAction::create(std::shared_ptr<const LayoutAnimation> animation,
                                                     std::function<void()> onEnd) {
    auto* a = new LayoutAnimationAction();
    a->m_animation = animation ? std::move(animation) : std::make_shared<const LayoutAnimation>();
    a->m_onEnd = std::move(onEnd);
    a->m_duration = std::max(0.f, a->m_animation->duration);
    a->autorelease();
    return a;
}

LayoutAnimationAction* LayoutAnimationAction::clone() const {
    LayoutAnimationAction* a = create(m_animation, m_onEnd);
    a->setTag(getTag());
    return a;
}

void LayoutAnimationAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.f;
    m_done = false;
    m_targets.clear();
    auto* root = dynamic_cast<Widget*>(target);
    for (const LayoutTrack& track : m_animation->tracks)
        m_targets.emplace_back(root ? Helper::seekWidgetByName(root, track.widget) : nullptr);
    // The first keys take effect at once, so nothing shows in its resting state for a frame.
    update(0.f);
}

void LayoutAnimationAction::update(float t) {
    const float seconds = std::clamp(t, 0.f, 1.f) * m_duration;
    for (size_t i = 0; i < m_animation->tracks.size() && i < m_targets.size(); ++i)
        if (m_targets[i]) applyTrack(m_animation->tracks[i], m_targets[i].get(), seconds);
}

void LayoutAnimationAction::step(float dt) {
    if (m_done) return;
    m_elapsed += dt;
    // Frame steps add up to the duration only approximately in floats: within a tenth of a
    // millisecond counts as the end, so a 0.3 s animation ends on its 18th frame.
    if (m_elapsed < m_duration - 1e-4f) {
        update(m_elapsed / m_duration);
        return;
    }
    update(1.f);
    m_done = true;
    if (m_onEnd) {
        // The callback may remove the tree (and this action with it).
        RefPtr<LayoutAnimationAction> keep(this);
        std::function<void()> onEnd = std::move(m_onEnd);
        m_onEnd = nullptr;
        onEnd();
    }
}

namespace {

/// Value of one numeric property at `seconds`: held before the first key that sets it and after
/// the last, eased in between with the earlier key's curve. False when no key sets it.
template <class Getter> bool sample(const std::vector<LayoutKey>& keys, float seconds, Getter get, float* out) {
    const LayoutKey* before = nullptr;
    const LayoutKey* after = nullptr;
    for (const LayoutKey& key : keys) {
        if (!get(key)) continue;
        if (key.t <= seconds) before = &key;
        else if (!after) after = &key;
    }
    if (!before && !after) return false;
    if (!before) {
        *out = *get(*after);
        return true;
    }
    if (!after || after->t <= before->t) {
        *out = *get(*before);
        return true;
    }
    const float f = (seconds - before->t) / (after->t - before->t);
    const float v0 = *get(*before), v1 = *get(*after);
    *out = v0 + (v1 - v0) * Easing::apply(before->ease, f);
    return true;
}

} // namespace

void LayoutAnimationAction::applyTrack(const LayoutTrack& track, Widget* widget, float seconds) {
    if (!widget) return;
    const auto& keys = track.keys;
    float v = 0.f;
    Vec2 pos = widget->getPosition();
    bool moved = false;
    if (sample(keys, seconds, [](const LayoutKey& k) { return k.x; }, &v)) pos.x = v, moved = true;
    if (sample(keys, seconds, [](const LayoutKey& k) { return k.y; }, &v)) pos.y = v, moved = true;
    if (moved) widget->setPosition(pos);
    if (sample(keys, seconds, [](const LayoutKey& k) { return k.scaleX; }, &v)) widget->setScaleX(v);
    if (sample(keys, seconds, [](const LayoutKey& k) { return k.scaleY; }, &v)) widget->setScaleY(v);
    if (sample(keys, seconds, [](const LayoutKey& k) { return k.rotation; }, &v)) widget->setRotation(v);
    if (sample(keys, seconds, [](const LayoutKey& k) { return k.opacity; }, &v))
        widget->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
    // Visibility switches at its key's time.
    const LayoutKey* shown = nullptr;
    for (const LayoutKey& key : keys)
        if (key.visible && key.t <= seconds) shown = &key;
    if (shown) widget->setVisible(*shown->visible);
}

} // namespace engine

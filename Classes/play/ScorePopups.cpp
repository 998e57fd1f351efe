#include "play/ScorePopups.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/GameNumbers.h"
#include "data/UiConfigDec.h"
#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelAtlas.h"
#include "play/PlayRules.h"

namespace {

engine::Color3B rgb(int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return engine::Color3B(c(r), c(g), c(b));
}

/// A pop-up grows to this much of its size, then shrinks back, before it rises; a big one (at a
/// jar) less, so that neighbouring jars' pop-ups never touch.
constexpr float POP_SCALE = 1.5f, BIG_POP_SCALE = 1.2f;

} // namespace

ScorePopups::ScorePopups(engine::Node* layer, engine::Node* board, int z) : m_layer(layer), m_board(board), m_z(z) {}

ScorePopups::~ScorePopups() = default;

float ScorePopups::clampedLabelX(const engine::Vec2& at, float widestWidth) const {
    // Pop-ups near a side wall (the jars at the edges, a bubble in the first column) are moved
    // in just far enough that the whole number stays on screen, even at its widest.
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const float left = m_layer->convertToNodeSpace(origin).x;
    const float right = m_layer->convertToNodeSpace(origin + engine::Vec2(visible.width, 0.f)).x;
    const float half = widestWidth / 2.f;
    if (right - left <= 2.f * half) return (left + right) / 2.f;
    return std::clamp(at.x, left + half, right - half);
}

engine::LabelAtlas* ScorePopups::showPoints(int value, const engine::Vec2& point, bool big) {
    const int64_t now = engine::Clock::nowMs();
    std::erase_if(m_popups, [](const Popup& p) { return !p.label || !p.label->getParent(); });
    // Ordinary points belong to the combo under way; big ones to their jar or fluff ball.
    const int key = big ? 1 + static_cast<int>(std::floor(point.x / POPUP_SLOT_W)) * 64 +
                              static_cast<int>(std::floor(point.y / POPUP_SLOT_H)) + 32
                        : 0;
    Popup* shown = nullptr;
    for (Popup& p : m_popups) {
        if (p.key != key || now - p.lastMs > POPUP_MERGE_MS) continue;
        p.total = addPoints(p.total, value);
        p.lastMs = now;
        p.label->removeFromParent();
        p.label = makeScoreLabel(p.total, p.point, big);
        shown = &p;
        break;
    }
    if (!shown) {
        Popup p;
        p.label = makeScoreLabel(value, point, big);
        if (!p.label) return nullptr;
        p.key = key;
        p.total = value;
        p.lastMs = now;
        p.point = point;
        p.big = big;
        m_popups.push_back(p);
        shown = &m_popups.back();
    }
    if (!shown->label) return nullptr;
    // An older number still rising where the new one pops goes at once: numbers never overlap.
    auto box = [](const Popup& p) {
        const engine::Size s = p.label->getContentSize();
        const float pop = p.big ? BIG_POP_SCALE : POP_SCALE;
        const float w = s.width * std::fabs(p.label->getScaleX()) * pop, h = s.height * std::fabs(p.label->getScaleY()) * pop;
        return engine::Rect(p.label->getPositionX() - w / 2.f, p.label->getPositionY() - h / 2.f, w, h);
    };
    const engine::Rect mine = box(*shown);
    for (Popup& p : m_popups)
        if (&p != shown && p.label && p.label->getParent() && box(p).intersectsRect(mine)) p.label->removeFromParent();
    return shown->label.get();
}

engine::LabelAtlas* ScorePopups::makeScoreLabel(int value, const engine::Vec2& point, bool big) {
    const UiConfigDec* cfg = UiConfigDec::getInstance();
    const std::vector<SCOREPARAM>& styles = big ? cfg->bigscoreparam : cfg->scoreparam;
    const int i = PlayRules::scoreStyleIndex(
        styles.size(), [&](size_t k) { return styles[k].socre; }, value);
    if (i < 0) return nullptr;
    const SCOREPARAM& style = styles[static_cast<size_t>(i)];

    // The point comes in board coordinates; over a wide screen the board is shifted to the
    // middle, and so is the pop-up.
    const engine::Vec2 at = m_board ? m_layer->convertToNodeSpace(m_board->convertToWorldSpace(point)) : point;

    engine::LabelAtlas* label =
        engine::LabelAtlas::create(std::to_string(value), style.atlaspng, style.width, style.height, '0');
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float pop = big ? BIG_POP_SCALE : POP_SCALE;
    float fit = 1.f;
    const float widest = label->getContentSize().width * std::fabs(style.scalx) * pop;
    if (big && widest > BIG_POPUP_MAX_WIDTH) fit = BIG_POPUP_MAX_WIDTH / widest;
    label->setScale(style.scalx * fit, style.scaly * fit);
    label->setPosition(clampedLabelX(at, widest * fit), at.y);
    if (style.setcolor) label->setColor(rgb(style.colorr, style.colorg, style.colorb));
    m_layer->addChild(label, m_z);
    label->runAction(engine::Sequence::create({
        engine::EaseSineOut::create(engine::ScaleBy::create(0.1f, pop)),
        engine::EaseSineIn::create(engine::ScaleBy::create(0.1f, 1.f / pop)),
        engine::MoveBy::create(0.7f * style.displaytime, engine::Vec2(0.f, style.ydistance)),
        engine::FadeOut::create(0.3f * style.displaytime),
        engine::RemoveSelf::create(),
    }));
    return label;
}

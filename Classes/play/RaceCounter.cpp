/*
 * Draws the bot's progress panel and rewrites its line only when needed. create() builds the panel
 * and its two labels through setUp(); after that each refresh() asks the rival for its standing at
 * the player's frame, compares it with what was shown last, and fetches new words only on a
 * difference.
 */
#include "play/RaceCounter.h"

#include "engine/scene/ColorLayer.h"
#include "engine/text/Label.h"
#include "play/RaceRival.h"

namespace {

constexpr const char* FONT = "DejaVuSans-Bold.ttf";
const engine::Color4B PANEL(36, 18, 64, 210);
const engine::Color4B RIM(120, 220, 255, 255);
const engine::Color3B TITLE(150, 228, 255);
const engine::Color3B LINE(255, 255, 255);

} // namespace

RaceCounter* RaceCounter::create(const RaceRival* rival, const std::string& title) {
    auto* node = new RaceCounter();
    if (node->setUp(rival, title)) {
        node->autorelease();
        return node;
    }
    // Callers get null when the set-up fails, and the half-built node is let go here.
    node->release();
    return nullptr;
}

bool RaceCounter::setUp(const RaceRival* rival, const std::string& title) {
    if (!Node::init()) return false;
    m_rival = rival;
    setName(NAME);
    setContentSize(engine::Size(WIDTH, HEIGHT));
    addChild(engine::ColorLayer::create(PANEL, WIDTH, HEIGHT));
    addChild(engine::ColorLayer::create(RIM, 4.f, HEIGHT)); // a bar on its left: the bot's colour
    engine::Label* head = engine::Label::createWithTTF(title, FONT, 16.f);
    head->setTextColor(TITLE);
    head->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    head->setPosition(engine::Vec2(14.f, HEIGHT - 15.f));
    addChild(head);
    m_line = engine::Label::createWithTTF("", FONT, 20.f);
    m_line->setName(TEXT_NAME);
    m_line->setTextColor(LINE);
    m_line->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    m_line->setPosition(engine::Vec2(14.f, 20.f));
    addChild(m_line);
    return true;
}

void RaceCounter::refresh(int64_t frame, bool playerDone) {
    if (!m_rival) return;
    const RaceRival::Standing s = m_rival->standingAt(playerDone ? RaceRival::MAX_FRAME : frame);
    // These five values stand for the whole text. The state is among them because "Starting..."
    // can give way to a standing with equal numbers. The fifth is 0 or 1, never the initial -1, so
    // the first refresh always writes the line.
    const int shown[5] = {static_cast<int>(m_rival->state()), s.shots, s.goal, s.goalOf,
                          m_rival->resultShownAt(frame, playerDone) ? 1 : 0};
    bool same = true;
    for (int i = 0; i < 5; ++i) same = same && shown[i] == m_shown[i];
    if (same) return;
    for (int i = 0; i < 5; ++i) m_shown[i] = shown[i];
    m_text = m_rival->counterText(frame, playerDone);
    m_line->setString(m_text);
}

/*
 * Shows the player's race result beside the bot's and follows the bot until it ends. setUp closes
 * the attempt, writes the player's column once from the values it was given, and calls refresh for
 * the rest. From onEnter on, update calls refresh again every frame, and refresh polls the race
 * through m_layer and rewrites the bot's column and the verdict only when something shown has
 * changed.
 */
#include "ui/RaceResultPanel.h"

#include "engine/scene/ColorLayer.h"
#include "engine/text/Label.h"
#include "play/CirsetOutLayer.h"
#include "play/RaceChoice.h"
#include "play/RaceRival.h"
#include "kit/UIUtil.h"

namespace {

constexpr float WIDTH = 600.f;
constexpr float HEIGHT = 176.f;
constexpr float COLUMN = 280.f;
const engine::Color4B PANEL(36, 18, 64, 225);
const engine::Color3B GOLD(255, 214, 90);
const engine::Color3B YOU(255, 255, 255);
const engine::Color3B BOT(150, 228, 255);

} // namespace

// On success the creation reference goes to the autorelease pool, so the caller must add the panel
// to a parent to keep it; on failure it is dropped here.
RaceResultPanel* RaceResultPanel::create(CirsetOutLayer* layer, bool won, int score) {
    if (!layer || !layer->race().getRace()) return nullptr;
    auto* panel = new RaceResultPanel();
    if (panel->setUp(layer, won, score)) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

bool RaceResultPanel::setUp(CirsetOutLayer* layer, bool won, int score) {
    if (!Node::init()) return false;
    m_layer = layer;
    m_won = won;
    m_score = score;
    // Shots are read before endAttempt and frames after it; keep that order when moving lines.
    m_shots = layer->race().getRaceShots();
    layer->race().endAttempt(layer->hud());
    setName(NAME);
    setContentSize(engine::Size(WIDTH, HEIGHT));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(engine::ColorLayer::create(PANEL, WIDTH, HEIGHT));
    m_verdict = UIUtil::addDialogLabel(this, VERDICT_NAME, "", engine::Vec2(WIDTH / 2.f, HEIGHT - 24.f), 28.f, GOLD);
    // The column centres come to 150 and 450, so the 280-wide columns span 10 to 290 and 310 to
    // 590, with 20 between them.
    const float left = WIDTH / 2.f - COLUMN / 2.f - 10.f, right = WIDTH / 2.f + COLUMN / 2.f + 10.f;
    UIUtil::addDialogLabel(this, "result_race_you_title", "YOU", engine::Vec2(left, HEIGHT - 60.f), 18.f, YOU);
    const char* bot = layer->race().getRace()->request().rival == RaceChoice::Rival::Expert ? "BOT: EXPERT" : "BOT: CASUAL";
    UIUtil::addDialogLabel(this, "result_race_bot_title", bot, engine::Vec2(right, HEIGHT - 60.f), 18.f, BOT);
    UIUtil::addDialogLabel(this, PLAYER_NAME,
                           RaceRival::sideText(won, m_shots, score, layer->race().getAttemptFrames()),
                           engine::Vec2(left, 52.f), 22.f, YOU, COLUMN);
    m_bot = UIUtil::addDialogLabel(this, BOT_NAME, "", engine::Vec2(right, 52.f), 22.f, BOT, COLUMN);
    // The bot's label and the verdict are still empty; the shown values start at -1, so this first
    // pass fills them.
    refresh();
    return true;
}

void RaceResultPanel::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void RaceResultPanel::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void RaceResultPanel::update(float dt) {
    (void)dt;
    refresh();
}

void RaceResultPanel::refresh() {
    const RaceRival* race = m_layer ? m_layer->race().getRace() : nullptr;
    // Without a race the labels keep their last text.
    if (!race) return;
    const RaceRival::Standing s = race->standingAt(RaceRival::MAX_FRAME);
    const int state = static_cast<int>(race->state());
    // Skips setting the same strings again on every frame.
    if (state == m_shownState && s.shots == m_shownShots && s.goal == m_shownGoal) return;
    m_shownState = state;
    m_shownShots = s.shots;
    m_shownGoal = s.goal;
    switch (race->state()) {
    case RaceRival::State::Finished: {
        const RaceRival::Result& r = race->result();
        m_bot->setString(RaceRival::sideText(r.won, r.shots, r.score, r.frames));
        m_verdict->setString(RaceRival::verdict(m_won, m_shots, m_score, r));
        unscheduleUpdate(); // decided: nothing changes any more
        break;
    }
    case RaceRival::State::Failed:
        m_bot->setString("Left the race:\n" + race->failure());
        m_verdict->setString("No race this time");
        unscheduleUpdate();
        break;
    case RaceRival::State::Waiting:
    case RaceRival::State::Playing:
        // One shot and 3 of 10 reads "1 shot   3 / 10".
        m_bot->setString("Still playing\n" + std::to_string(s.shots) + (s.shots == 1 ? " shot   " : " shots   ") +
                         std::to_string(s.goal) + " / " + std::to_string(s.goalOf));
        m_verdict->setString("The bot is still playing...");
        break;
    }
}

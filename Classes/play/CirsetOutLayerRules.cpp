// The rules a player can see on the play screen: the level start card, the star bar's ticks,
// the goal counter "8 / 14", and the line that says what is missing ("Need N more points") or
// what a fall did to the goal.
#include "play/CirsetOutLayer.h"

#include <algorithm>
#include <string>

#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "data/GameNumbers.h"
#include "data/GoalTable.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"
#include "play/PlayRules.h"
#include "progress/CustomLevels.h"
#include "progress/UserData.h"

namespace {

constexpr const char* FONT = "DejaVuSans-Bold.ttf";
constexpr float CARD_WIDTH = 560.f;
constexpr float CARD_HEIGHT = 400.f;
constexpr float CARD_FADE = 0.25f;
constexpr float CARD_SECONDS = 3.f; // how long the card stays once the board is ready, untouched
constexpr int Z_CARD = 32;   // above the HUD (11), below flying goal items (33) and dialogs (34)
constexpr int Z_HINT = 31;
constexpr float TICK_WIDTH = 4.f;
constexpr float HINT_SECONDS = 4.f;
const engine::Color3B CARD_TEXT(255, 255, 255);
const engine::Color3B CARD_GOLD(255, 214, 90);
const engine::Color3B COUNT_TEXT(74, 34, 110);

// The label is added to the parent before it is returned, so callers can chain setName on the
// result and need not keep the pointer. A caller passes a width only where the text may need more
// than one line, as the goal words do.
engine::Label* label(engine::Node* parent, const std::string& text, float size, const engine::Color3B& colour,
                     const engine::Vec2& at, float width = 0.f) {
    engine::Label* l = engine::Label::createWithTTF(text, FONT, size, width);
    l->setTextColor(colour);
    l->setPosition(at);
    parent->addChild(l);
    return l;
}

/// The catalogue's name of a bubble kind ("red"), "" when the kind is not in it.
std::string kindName(const std::string& key) {
    // The first row with the key wins. An unknown key gives an empty name, which goes on to
    // GoalTable::words as it is.
    for (const BUBBLE_DATA& row : QuorbelCSVData::SharedBubbleDate()->GetBubbleDate())
        if (row.key == key) return row.extra3;
    return "";
}

} // namespace

// Builds the card from m_goal, m_stars, ball_number and goalIconPicture as they stand now; the
// texts are fixed from then on, so these must be filled in before the call. A card already up is
// left alone, and m_levelCard is both that guard and the handle the hiding methods use.
void CirsetOutLayer::showLevelCard() {
    if (m_levelCard || m_levelFileMissing) return;
    const KelvoJsonData* level = KelvoJsonData::getInstance();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::Node* card = engine::Node::create();
    card->setName(LEVEL_CARD);
    card->setContentSize(engine::Size(CARD_WIDTH, CARD_HEIGHT));
    card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    card->setPosition(visible.width / 2.f, visible.height * 0.52f);
    card->addChild(engine::ColorLayer::create(engine::Color4B(36, 18, 64, 232), CARD_WIDTH, CARD_HEIGHT));
    // A gold rim: four thin bars.
    const engine::Color4B rim(255, 214, 90, 255);
    card->addChild(engine::ColorLayer::create(rim, CARD_WIDTH, 4.f));
    engine::ColorLayer* top = engine::ColorLayer::create(rim, CARD_WIDTH, 4.f);
    top->setPosition(0.f, CARD_HEIGHT - 4.f);
    card->addChild(top);
    card->addChild(engine::ColorLayer::create(rim, 4.f, CARD_HEIGHT));
    engine::ColorLayer* right = engine::ColorLayer::create(rim, 4.f, CARD_HEIGHT);
    right->setPosition(CARD_WIDTH - 4.f, 0.f);
    card->addChild(right);

    const float cx = CARD_WIDTH / 2.f;
    const CustomLevels* custom = CustomLevels::sharedCustomLevels();
    // The challenge counts only while a custom level is being played, so one that is still set
    // does not alter the card of a numbered level.
    const bool challenge = custom->isPlaying() && custom->challenge().active;
    // A level of My levels that came from a code is called by its code's name ("Code 4Mi7Fw").
    const std::string named = custom->isPlaying() ? custom->nameOf(custom->playingNumber()) : std::string();
    // The order of the tests matters: a challenge hides the level's own name, a name beats the
    // general "Your level", and only a level that is not custom shows its number.
    const std::string title = challenge           ? std::string("A challenge")
                              : !named.empty()      ? named
                              : custom->isPlaying() ? std::string("Your level")
                                                    : "Level " + std::to_string(UserData::sharedUserData()->currentLevel);
    label(card, title, 30.f, CARD_GOLD, engine::Vec2(cx, CARD_HEIGHT - 40.f));
    // The texts below have fixed places, so a card without a picture keeps an empty gap here and
    // nothing moves up.
    if (!goalIconPicture.empty()) {
        engine::Sprite* icon = engine::Sprite::create(goalIconPicture);
        icon->setName("level_card_goal_pic");
        icon->setPosition(cx, CARD_HEIGHT - 125.f);
        card->addChild(icon);
    }
    const std::string words = GoalTable::words(m_goal.goalType, level->levelKey, kindName(level->levelKey),
                                                  m_goal.goalNumber);
    // The width of 560 - 40 = 520 leaves 20 on each side of the card, so long goal words wrap
    // inside the rim.
    label(card, words, 40.f, CARD_TEXT, engine::Vec2(cx, CARD_HEIGHT - 215.f), CARD_WIDTH - 40.f)
        ->setName("level_card_goal");
    label(card, std::to_string(ball_number) + (ball_number == 1 ? " shot" : " shots"), 30.f, CARD_TEXT,
          engine::Vec2(cx, CARD_HEIGHT - 280.f))
        ->setName("level_card_shots");
    label(card, "One star at " + PlayRules::pointsText(m_stars.starScore1) + " points", 30.f, CARD_GOLD,
          engine::Vec2(cx, CARD_HEIGHT - 335.f))
        ->setName("level_card_star");
    // This extra line stands at height 28, under the star line at 65, and fits without moving the
    // others.
    if (challenge)
        label(card, "Beat " + PlayRules::pointsText(custom->challenge().score), 32.f, CARD_GOLD,
              engine::Vec2(cx, CARD_HEIGHT - 372.f))
            ->setName("level_card_beat");
    addChild(card, Z_CARD);
    m_levelCard = card;
}

// The timer runs on the card itself, so it goes when the card goes. If the player closes the card
// at 2.9 seconds, the timer can still fire during the fade, but hideLevelCard then finds
// m_levelCard null and does nothing.
void CirsetOutLayer::hideLevelCardLater() {
    if (!m_levelCard) return;
    // The card is read while the board settles; left alone it makes way for the board, so that
    // a player who waits sees what they aim at.
    m_levelCard->runAction(engine::Sequence::create(
        {engine::DelayTime::create(CARD_SECONDS), engine::CallFunc::create([this]() { hideLevelCard(); })}));
}

void CirsetOutLayer::hideLevelCard() {
    if (!m_levelCard) return;
    engine::Node* card = m_levelCard;
    // The pointer is cleared before the fade starts: the card removes itself 0.25 seconds later,
    // and nothing may reach it through m_levelCard after that. A second call during the fade
    // returns at once.
    m_levelCard = nullptr;
    card->runAction(engine::Sequence::create({engine::FadeOut::create(CARD_FADE), engine::RemoveSelf::create()}));
}

// Reads the three star scores once, so they must be set before this runs. Each call adds three new
// nodes to the bar, so one call per bar is enough.
void CirsetOutLayer::addStarTicks() {
    if (!m_progressBar) return;
    const engine::Size bar = m_progressBar->getContentSize();
    const int scores[3] = {m_stars.starScore1, m_stars.starScore2, m_stars.starScore3};
    for (int k = 0; k < 3; ++k) {
        // Where the bar's fill stands when the score reaches star k + 1 (the star's picture sits
        // over the bar there): a mark under the bar with the score beneath it.
        const int percent =
            PlayRules::starBarPercent(scores[k], m_stars.starScore1, m_stars.starScore2, m_stars.starScore3);
        // Keeps the whole mark on the bar: at 100 percent of a bar 400 wide, x is 398 and not 400.
        // The inner max holds the upper bound at 2 or more, because std::clamp needs its bounds in
        // order even when the bar is narrower than a tick.
        const float x = std::clamp(bar.width * static_cast<float>(percent) / 100.f, TICK_WIDTH / 2.f,
                                   std::max(TICK_WIDTH / 2.f, bar.width - TICK_WIDTH / 2.f));
        engine::Node* tick = engine::Node::create();
        tick->setName("star_tick_" + std::to_string(k + 1));
        tick->setPosition(x, 0.f);
        engine::ColorLayer* mark = engine::ColorLayer::create(engine::Color4B(255, 226, 120, 255), TICK_WIDTH, 9.f);
        mark->setPosition(-TICK_WIDTH / 2.f, -9.f);
        tick->addChild(mark);
        // From 10000 up the score is cut to whole thousands to keep the text narrow, so 12900
        // reads "12k"; 9999 and less are written in full.
        const std::string points = scores[k] >= 10000 ? std::to_string(scores[k] / 1000) + "k"
                                                      : PlayRules::pointsText(scores[k]);
        // The score sits on a dark plate so that it reads over the panel's gold edge.
        engine::Label* text = label(tick, points, 18.f, engine::Color3B(255, 236, 170), engine::Vec2(0.f, -24.f));
        // The plate is measured from the finished text, so it has to be made after it. A text of
        // 40 by 20 gets a plate of 50 by 22 with its lower left corner at (-25, -35), which
        // centres it on the text at (0, -24).
        const engine::Size size = text->getContentSize();
        engine::ColorLayer* plate = engine::ColorLayer::create(engine::Color4B(28, 14, 52, 220),
                                                               size.width + 10.f, size.height + 2.f);
        plate->setPosition(-(size.width + 10.f) / 2.f, -24.f - (size.height + 2.f) / 2.f);
        // The negative order draws the plate behind the text, though it is added later.
        tick->addChild(plate, -1);
        m_progressBar->addChild(tick, 5);
    }
}

void CirsetOutLayer::refreshGoalCount() {
    const int goal = std::max(m_goal.goalNumber, 0);
    // Gains beyond the goal are not shown: 15 gained of 14 reads "14 / 14".
    const int gained = std::min(m_goal.gain_goalnum, goal);
    if (!m_goalCount && m_goalNum && m_goalNum->getParent()) {
        // The atlas counter has no "/": a font label takes its place.
        m_goalNum->setVisible(false);
        m_goalCount = engine::Label::createWithTTF("", FONT, 28.f);
        m_goalCount->setName(GOAL_COUNT);
        m_goalCount->setTextColor(COUNT_TEXT);
        m_goalCount->setPosition(m_goalNum->getPosition());
        // The new label takes the old counter's parent, position and drawing order, so the panel's
        // layout holds for it too.
        m_goalNum->getParent()->addChild(m_goalCount, m_goalNum->getLocalZOrder());
    }
    // The text is rebuilt only when a number has changed. Without a label the method leaves before
    // m_countShown is written, so a count is not marked as shown while there is nothing to show
    // it.
    if (!m_goalCount || (m_countShown[0] == gained && m_countShown[1] == goal)) return;
    m_countShown[0] = gained;
    m_countShown[1] = goal;
    m_goalCount->setString(std::to_string(gained) + " / " + std::to_string(goal));
}

// One label serves all hints, so a new text replaces the one on screen. With seconds at 0 or less
// the line stays until another hint or refreshHintLine changes it.
void CirsetOutLayer::showHint(const std::string& text, float seconds) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!m_hintLine) {
        m_hintLine = engine::Label::createWithTTF(text, FONT, 30.f, visible.width - 60.f);
        m_hintLine->setName(HINT_LINE);
        m_hintLine->setTextColor(CARD_GOLD);
        // The height is worked out only when the label is first made, 170 above the board's ready
        // position 1, or at mid-screen when there is no map layer yet.
        const float y = m_mapLayer ? boardToLayer(m_mapLayer->getReadyPos(1)).y + 170.f : visible.height / 2.f;
        m_hintLine->setPosition(visible.width / 2.f, y);
        addChild(m_hintLine, Z_HINT);
    }
    // An earlier timed hint may still be waiting or fading. Its actions must stop first, or they
    // would hide the new text; opacity and visibility are then restored because a fade may have
    // lowered them.
    m_hintLine->stopAllActions();
    m_hintLine->setString(text);
    m_hintLine->setVisible(true);
    m_hintLine->setOpacity(255);
    if (seconds > 0.f) {
        engine::Label* line = m_hintLine;
        m_hintLine->runAction(engine::Sequence::create(
            {engine::DelayTime::create(seconds), engine::FadeOut::create(CARD_FADE),
             engine::CallFunc::create([line]() { line->setVisible(false); })}));
    }
}

// Tells the player how far the first star is once the goal is met, while shots remain and the game
// is not over. With the star at 5000 and a score of 4200 the line asks for 800; in other cases
// need is -1, which means nothing to say.
void CirsetOutLayer::refreshHintLine() {
    const bool goalMet = is_win || game_win || use_complate;
    const int need = goalMet && score < m_stars.starScore1 && ball_number > 0 && !used_gameover
                         ? m_stars.starScore1 - score
                         : -1;
    // Acts only on a change. While need stays at -1, a timed hint from bubbleCutLoose is therefore
    // left to run out by itself and is not hidden here.
    if (need == m_needShown) return;
    m_needShown = need;
    if (need > 0) {
        showHint("Need " + PlayRules::pointsText(need) + " more points for a star", 0.f);
    } else if (m_hintLine) {
        m_hintLine->stopAllActions();
        m_hintLine->setVisible(false);
    }
}

// A hint that is fading still counts as visible, so its text is returned until the fade has ended
// and the line is hidden.
std::string CirsetOutLayer::getHintText() const {
    return m_hintLine && m_hintLine->isVisible() ? m_hintLine->getString() : std::string();
}

// Explains a lost goal bubble the first time the goal's rule reports one. The rule is asked before
// the user data, so a fall that costs nothing does not use up the single showing.
void CirsetOutLayer::bubbleCutLoose(Circles* bubble) {
    if (!bubble || !m_goal.rule || is_win || game_win) return;
    GoalCell cell;
    cell.kind = bubble->getKind();
    cell.part = bubble->getData().partIndex;
    cell.goalKey = bubble->getKey() == KelvoJsonData::getInstance()->levelKey;
    if (!m_goal.rule->lost(cell)) return;
    UserData* user = UserData::sharedUserData();
    if (user->GetFallenGoalHintShown()) return;
    // The flag lives in the shared user data and not in this layer, so a new play layer does not
    // repeat the hint while it is set.
    user->SetFallenGoalHintShown();
    showHint("Only popped ones count: a fallen one is lost", HINT_SECONDS);
}

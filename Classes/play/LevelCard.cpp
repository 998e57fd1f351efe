/*
 * Puts up a card that tells the player the level's title, goal, shots and the score for one star,
 * then fades it away. The show method builds the whole card and remembers it in m_card; hideLater
 * starts a delay that ends in hide, which can also be called directly. A non-null m_card means a
 * card is up: it makes a second show do nothing, and a null one does the same for both hide
 * methods.
 */
#include "play/LevelCard.h"

#include <string>

#include "data/GoalTable.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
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
const engine::Color3B CARD_TEXT(255, 255, 255);
const engine::Color3B CARD_GOLD(255, 214, 90);
const engine::Color3B CARD_RACE(150, 228, 255); // the race counter's colour

// Adds the text to parent and returns the label, so that the caller can name it.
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
    // Keys are compared in table order and the first match is used.
    for (const BUBBLE_DATA& row : QuorbelCSVData::SharedBubbleDate()->GetBubbleDate())
        if (row.key == key) return row.extra3;
    return "";
}

} // namespace

void LevelCard::show(engine::Node* layer, const Contents& contents, const std::string& race) {
    if (m_card) return;
    const KelvoJsonData* level = KelvoJsonData::getInstance();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::Node* card = engine::Node::create();
    card->setName(LEVEL_CARD);
    card->setContentSize(engine::Size(CARD_WIDTH, CARD_HEIGHT));
    card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // With the anchor in the middle, the card is centred across the screen and sits slightly above
    // half its height.
    card->setPosition(visible.width / 2.f, visible.height * 0.52f);
    card->addChild(engine::ColorLayer::create(engine::Color4B(36, 18, 64, 232), CARD_WIDTH, CARD_HEIGHT));
    // A gold rim: four thin bars.
    const engine::Color4B rim(255, 214, 90, 255);
    card->addChild(engine::ColorLayer::create(rim, CARD_WIDTH, 4.f));
    // The bottom and left bars stay at the card's origin; this one moves up to y = 396 and the
    // right one across to x = 556, so that all four lie inside the 560 by 400 card.
    engine::ColorLayer* top = engine::ColorLayer::create(rim, CARD_WIDTH, 4.f);
    top->setPosition(0.f, CARD_HEIGHT - 4.f);
    card->addChild(top);
    card->addChild(engine::ColorLayer::create(rim, 4.f, CARD_HEIGHT));
    engine::ColorLayer* right = engine::ColorLayer::create(rim, 4.f, CARD_HEIGHT);
    right->setPosition(CARD_WIDTH - 4.f, 0.f);
    card->addChild(right);

    // Children are placed from the card's lower left corner, so the rows below count down from
    // CARD_HEIGHT: the title at 360, the shots at 120, the star at 65.
    const float cx = CARD_WIDTH / 2.f;
    const CustomLevels* custom = CustomLevels::sharedCustomLevels();
    // A challenge counts only while a custom level is being played. The same flag picks the title
    // and adds the score to beat at the bottom.
    const bool challenge = custom->isPlaying() && custom->challenge().active;
    // A level of My levels that came from a code is called by its code's name ("Code 4Mi7Fw").
    const std::string named = custom->isPlaying() ? custom->nameOf(custom->playingNumber()) : std::string();
    // The most specific title wins: challenge, then the level's own name, then "Your level".
    // Outside custom levels it is the current number, as in "Level 12".
    const std::string title = challenge           ? std::string("A challenge")
                              : !named.empty()      ? named
                              : custom->isPlaying() ? std::string("Your level")
                                                    : "Level " + std::to_string(UserData::sharedUserData()->currentLevel);
    label(card, title, 30.f, CARD_GOLD, engine::Vec2(cx, CARD_HEIGHT - 40.f));
    if (!race.empty())
        label(card, race, 22.f, CARD_RACE, engine::Vec2(cx, CARD_HEIGHT - 72.f))->setName("level_card_race");
    // Without a picture the space stays empty; the rows below have fixed places and do not move
    // up.
    if (!contents.goalPicture.empty()) {
        engine::Sprite* icon = engine::Sprite::create(contents.goalPicture);
        icon->setName("level_card_goal_pic");
        icon->setPosition(cx, CARD_HEIGHT - 125.f);
        card->addChild(icon);
    }
    const std::string words = GoalTable::words(contents.goalType, level->levelKey, kindName(level->levelKey),
                                                  contents.goalNumber);
    // The goal text is given a width of 520, which leaves 20 units free on each side of the card.
    label(card, words, 40.f, CARD_TEXT, engine::Vec2(cx, CARD_HEIGHT - 215.f), CARD_WIDTH - 40.f)
        ->setName("level_card_goal");
    // Only exactly one shot takes the singular; zero reads "0 shots".
    label(card, std::to_string(contents.shots) + (contents.shots == 1 ? " shot" : " shots"), 30.f, CARD_TEXT,
          engine::Vec2(cx, CARD_HEIGHT - 280.f))
        ->setName("level_card_shots");
    label(card, "One star at " + PlayRules::pointsText(contents.star1) + " points", 30.f, CARD_GOLD,
          engine::Vec2(cx, CARD_HEIGHT - 335.f))
        ->setName("level_card_star");
    if (challenge)
        label(card, "Beat " + PlayRules::pointsText(custom->challenge().score), 32.f, CARD_GOLD,
              engine::Vec2(cx, CARD_HEIGHT - 372.f))
            ->setName("level_card_beat");
    layer->addChild(card, Z_CARD);
    m_card = card;
}

// The delay runs as an action of the card, so it needs the card on a running stage. The callback
// holds a bare this, so this object must still exist when the delay ends.
void LevelCard::hideLater() {
    if (!m_card) return;
    // The card is read while the board settles; left alone it makes way for the board, so that
    // a player who waits sees what they aim at.
    m_card->runAction(engine::Sequence::create(
        {engine::DelayTime::create(CARD_SECONDS), engine::CallFunc::create([this]() { hide(); })}));
}

void LevelCard::hide() {
    if (!m_card) return;
    engine::Node* card = m_card;
    // Cleared before the fade starts, so a repeated hide does not start a second fade and show can
    // build a new card meanwhile. The old card takes itself off the layer after its quarter
    // second.
    m_card = nullptr;
    card->runAction(engine::Sequence::create({engine::FadeOut::create(CARD_FADE), engine::RemoveSelf::create()}));
}


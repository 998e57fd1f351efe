/*
 * Builds one level's button on a map: a numbered disc that shows earned stars when open, or a
 * padlock when locked, plus a badge on hard levels. Creation reads the player's progress and
 * checks for the level's file, fixes the locked and hard states from them, then dresses the normal
 * and pressed pictures alike. A tap on an open node goes to the caller's selector, while a locked
 * one shakes and plays a sound instead. The states are set once here, so later progress does not
 * alter the pictures of a node already built.
 */
#include "ui/ChallengeSprite.h"

#include "data/NamePattern.h"
#include "data/UiConfigDec.h"
#include <algorithm>

#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/MenuItemSprite.h"
#include "progress/UserData.h"
#include "ui/GoGameLayer.h"
#include "ui/MenuEx.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const char* const PIC_NODE = "MasterMap/map_node.png";
const char* const PIC_NODE_LOCK = "MasterMap/map_node_lock.png";
const char* const PIC_LOCK = "MasterMap/map_lock.png";
const char* const PIC_STAR_ON = "MasterMap/level_star1.png";
const char* const PIC_STAR_OFF = "MasterMap/level_star2.png";
const char* const PIC_HARD = "MasterMap/level_hard.png";
const char* const LEVEL_FILE = "LeveMesag/Level_%d.json";
const char* const DIGITS = "UI/UI/font/font_game&level_03.png";
constexpr int DIGIT_W = 42, DIGIT_H = 60;
constexpr int MENU_PRIORITY = 20;
/// The number fills at most this width of the 92-unit face, at most at this scale ("1" to "100").
constexpr float NUMBER_WIDTH = 80.f, NUMBER_SCALE = 0.7f;
/// Stars hang under the disc on a slight arc, at half their size.
constexpr float STAR_SCALE = 0.5f, STAR_STEP = 34.f, STAR_Y = -4.f, STAR_ARC = 6.f;
/// The hard badge sits on the disc's top right rim, clear of three digits.
constexpr float HARD_SCALE = 0.6f, HARD_X = 106.f, HARD_Y = 102.f;
/// The padlock sits at the foot of the disc, under the number.
constexpr float LOCK_Y = 12.f;
constexpr float SHAKE_STEP = 0.05f, SHAKE_DX = 9.f;

// Stars light from the left: with 2 earned, the first two are lit and the third is dark. Their x
// offsets from the centre are -34, 0 and 34, and the middle one sits 6 lower, at y -10. Zero gives
// three dark stars.
void addStars(Node* onto, int earned, const Size& size) {
    for (int i = 0; i < 3; ++i) {
        Sprite* star = Sprite::create(i < earned ? PIC_STAR_ON : PIC_STAR_OFF);
        star->setScale(STAR_SCALE);
        star->setPosition(size.width / 2.f + STAR_STEP * static_cast<float>(i - 1), STAR_Y - (i == 1 ? STAR_ARC : 0.f));
        onto->addChild(star);
    }
}

void addNumber(Node* onto, int level, const Size& size, bool locked) {
    const std::string text = UIUtil::decimal(level);
    LabelAtlas* number = LabelAtlas::create(text, DIGITS, DIGIT_W, DIGIT_H, '0');
    number->setAnchorPoint(Vec2(0.5f, 0.5f));
    number->setPosition(size.width / 2.f, size.height / 2.f + (locked ? 8.f : 2.f));
    // The unscaled width is 42 per digit, and the smaller scale wins. "10" is 84 wide, 80 / 84 =
    // 0.95, so the 0.7 cap holds; "100" is 126 wide and gets 80 / 126 = 0.63. A locked number
    // shrinks by a further 0.85.
    const float width = static_cast<float>(DIGIT_W) * static_cast<float>(text.size());
    number->setScale(std::min(NUMBER_SCALE, NUMBER_WIDTH / width) * (locked ? 0.85f : 1.f));
    if (locked) number->setOpacity(170);
    onto->addChild(number);
}

void addPicture(Node* onto, const char* picture, float x, float y, float scale) {
    Sprite* s = Sprite::create(picture);
    s->setScale(scale);
    s->setPosition(x, y);
    onto->addChild(s);
}

} // namespace

// Numbers below 1 fail before the file system is asked.
bool ChallengeSprite::levelFileExists(int level) {
    return level >= 1 && FileUtils::getInstance()->isFileExist(formatPattern(LEVEL_FILE, {level}));
}

ChallengeSprite* ChallengeSprite::create(int level, Layer* target, std::function<void(Ref*)> selector) {
    auto* node = new ChallengeSprite();
    if (node->initWithLevel(level, target, std::move(selector))) {
        node->autorelease();
        return node;
    }
    // Gives up the reference taken by new, as the failed node never reached the autorelease pool.
    node->release();
    return nullptr;
}

bool ChallengeSprite::initWithLevel(int level, Layer* target, std::function<void(Ref*)> selector) {
    if (!Node::init()) return false;
    m_level = level;
    UserData* user = UserData::sharedUserData();
    const int unlock = user->GetUnlockLevel();
    const int stars = user->GetLevelStarNum(level);
    // A level without its file cannot be played: its node stays locked whatever the progress.
    m_comingSoon = !levelFileExists(level);
    m_locked = level > unlock || m_comingSoon;
    // A level locked only by progress still shows its hard badge; one without a file never does.
    m_hard = !m_comingSoon && UiConfigDec::getInstance()->isHardLevel(level);

    Sprite* normal = nullptr;
    Sprite* pressed = nullptr;
    // A locked node takes the tap too, to say no.
    auto onTap = [this, selector = std::move(selector)](Ref* sender) {
        if (m_locked) {
            shake();
            return;
        }
        if (selector) selector(sender);
    };
    MenuItemSprite* item = UIUtil::createMenuItem(m_locked ? PIC_NODE_LOCK : PIC_NODE, onTap, &normal, &pressed);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(GoGameLayer::nodeX(level), 0.f);
    // The offset tag lets the item be told apart by its level number.
    item->setTag(level + GoGameLayer::LEVEL_TAG_BASE);
    m_item = item;

    MenuEx* menu = MenuEx::create(MENU_PRIORITY);
    menu->setDelegateLayer(target);
    // With the menu at the origin, the item's x from nodeX counts in this node's own coordinates.
    menu->setPosition(0.f, 0.f);
    menu->setAnchorPoint(Vec2(0.5f, 0.5f));
    menu->addChild(item);
    addChild(menu);
    m_menu = menu;

    const Size size = item->getContentSize();
    // Each look needs its own number, lock, stars and badge, because a node can have only one
    // parent.
    for (Node* look : {static_cast<Node*>(normal), static_cast<Node*>(pressed)}) {
        addNumber(look, level, size, m_locked);
        if (m_locked)
            addPicture(look, PIC_LOCK, size.width / 2.f, LOCK_Y, 1.f);
        else
            addStars(look, stars, size);
        if (m_hard) addPicture(look, PIC_HARD, HARD_X, HARD_Y, HARD_SCALE);
    }
    return true;
}

void ChallengeSprite::shake() {
    if (!m_item) return;
    // A tap during a shake would otherwise start from a displaced spot. The moves are relative, so
    // the old run is stopped and the item put back first, or the offset would stay for good.
    m_item->stopActionByTag(SHAKE_ACTION_TAG);
    m_item->setPosition(GoGameLayer::nodeX(m_level), 0.f);
    const Vec2 d(SHAKE_DX, 0.f);
    // The steps add up to zero (9 - 18 + 18 - 18 + 9), so the item ends where it began, after 5 x
    // 0.05 = 0.25 seconds.
    Action* a = m_item->runAction(Sequence::create({MoveBy::create(SHAKE_STEP, d), MoveBy::create(SHAKE_STEP, d * -2.f),
                                                     MoveBy::create(SHAKE_STEP, d * 2.f), MoveBy::create(SHAKE_STEP, d * -2.f),
                                                     MoveBy::create(SHAKE_STEP, d)}));
    // Both the restart above and isShaking find the running shake by this tag.
    if (a) a->setTag(SHAKE_ACTION_TAG);
    UIUtil::playEffect("noeliminate");
}

bool ChallengeSprite::isShaking() const { return m_item && m_item->getActionByTag(SHAKE_ACTION_TAG) != nullptr; }

#include "ui/ChallengeSprite.h"

#include "data/NamePattern.h"
#include "data/UiConfigDec.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/MenuItemSprite.h"
#include "progress/UserData.h"
#include "ui/GoGameLayer.h"
#include "ui/MenuEx.h"
#include "ui/UIUtil.h"

using namespace engine;

namespace {

const char* const PIC_LOCK = "MasterMap/level_lock.png";
const char* const PIC_UNLOCK = "MasterMap/level_unlock.png";
const char* const PIC_STAR_ON = "MasterMap/level_star1.png";
const char* const PIC_STAR_OFF = "MasterMap/level_star2.png";
const char* const PIC_HARD = "MasterMap/level_hard.png";
const char* const LEVEL_FILE = "LeveMesag/Level_%d.json";
/// The hard badge sits on the top right rim of the number disc (disc centre 48, 70; radius 44).
constexpr float HARD_X = 84.f, HARD_Y = 104.f;
const char* const DIGITS = "UI/UI/font/font_game&level_03.png";
constexpr int DIGIT_W = 42, DIGIT_H = 60;
constexpr int MENU_PRIORITY = 20;
/// Stars sit right of the middle, 80 points apart, just above the button's middle.
constexpr float STAR_X = 0.65f, STAR_STEP = 80.f, STAR_DY = 5.f;
/// The centre of the best-score plate in the unlocked button picture, as fractions of its size (y up).
constexpr float SCORE_PLATE_X = 245.f / 600.f, SCORE_PLATE_Y = 1.f - 62.f / 140.f;

void addStars(Node* onto, int earned, const Size& itemSize) {
    for (int i = 0; i < 3; ++i) {
        Sprite* star = Sprite::create(i < earned ? PIC_STAR_ON : PIC_STAR_OFF);
        star->setPosition(STAR_X * itemSize.width + STAR_STEP * static_cast<float>(i), itemSize.height / 2.f + STAR_DY);
        onto->addChild(star);
    }
}

void addNumbers(Node* onto, int level, int best, const Size& size) {
    LabelAtlas* number = LabelAtlas::create(UIUtil::decimal(level), DIGITS, DIGIT_W, DIGIT_H, '0');
    number->setAnchorPoint(Vec2(0.5f, 0.5f));
    number->setPosition(0.08f * size.width, 0.52f * size.height);
    number->setScale(0.7f);
    onto->addChild(number);
    LabelAtlas* score = LabelAtlas::create(UIUtil::decimal(best), DIGITS, DIGIT_W, DIGIT_H, '0');
    score->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Centred on the plate drawn into the button picture (x 150..340, y 36..88 from its top).
    score->setPosition(SCORE_PLATE_X * size.width, SCORE_PLATE_Y * size.height);
    score->setScale(0.6f);
    onto->addChild(score);
}

void addHardBadge(Node* onto) {
    Sprite* badge = Sprite::create(PIC_HARD);
    badge->setPosition(HARD_X, HARD_Y);
    onto->addChild(badge);
}

} // namespace

bool ChallengeSprite::levelFileExists(int level) {
    return level >= 1 && FileUtils::getInstance()->isFileExist(formatPattern(LEVEL_FILE, {level}));
}

ChallengeSprite* ChallengeSprite::create(int level, Layer* target, std::function<void(Ref*)> selector) {
    auto* node = new ChallengeSprite();
    if (node->initWithLevel(level, target, std::move(selector))) {
        node->autorelease();
        return node;
    }
    node->release();
    return nullptr;
}

bool ChallengeSprite::initWithLevel(int level, Layer* target, std::function<void(Ref*)> selector) {
    if (!Node::init()) return false;
    m_level = level;
    UserData* user = UserData::sharedUserData();
    const int unlock = user->GetUnlockLevel();
    const int stars = user->GetLevelStarNum(level);
    // A level without its file cannot be played: its button stays locked whatever the progress.
    m_comingSoon = !levelFileExists(level);
    m_locked = level > unlock || m_comingSoon;
    m_hard = !m_comingSoon && UiConfigDec::getInstance()->isHardLevel(level);

    Sprite* normal = nullptr;
    Sprite* pressed = nullptr;
    MenuItemSprite* item = UIUtil::createMenuItem(m_locked ? PIC_LOCK : PIC_UNLOCK, std::move(selector), &normal, &pressed);
    const Size visible = Director::getInstance()->getVisibleSize();
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(visible.width / 2.f, 0.f);
    item->setTag(level + GoGameLayer::LEVEL_TAG_BASE);
    item->setScale(0.9f);
    m_item = item;

    MenuEx* menu = MenuEx::create(MENU_PRIORITY);
    menu->setDelegateLayer(target);
    menu->setPosition(0.f, 0.f);
    menu->setAnchorPoint(Vec2(0.5f, 0.5f));
    menu->addChild(item);
    addChild(menu);
    m_menu = menu;

    const Size size = item->getContentSize();
    if (m_locked) {
        item->setEnabled(false);
        // The last level of the list, and one still to come, show only their lock.
        if (level != UiConfigDec::getInstance()->levelCount && !m_comingSoon) addStars(item, 0, size);
        if (m_hard) addHardBadge(item);
        return true;
    }
    addStars(normal, stars, size);
    addStars(pressed, stars, size);
    if (m_hard) {
        addHardBadge(normal);
        addHardBadge(pressed);
    }
    const int best = user->GetLevelScore(level);
    addNumbers(normal, level, best, size);
    addNumbers(pressed, level, best, size);
    return true;
}

/*
 * Pays out a coin reward and shows it on a short timeline that starts in onEnter(). After half a
 * second credit() adds the host's amount to the player's gold and refreshes whichever screen
 * displays it, then show() builds the shade, the panel and the falling coin animation. Both read
 * the amount from OpJni::_coinsReward at that moment, so it must be set before the delay ends. A
 * second timer, also started in onEnter(), removes the layer, which swallows touches for as long
 * as it is on the stage.
 */
#include "ui/QuorbelGoldsLayer.h"

#include "kit/SceneRouter.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "platform/OpJni.h"
#include "play/CirsetOutLayer.h"
#include "ui/GoGameLayer.h"
#include "ui/InteractiveReward.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const char* const COIN_FILE = "qev_effect/qev_coin/qev_coin.ExportJson";
const char* const PANEL = "MasterMap/coins_reward/coins_reward_bottom.png";
const char* const COIN = "MasterMap/coins_reward/coins.png";
/// The amount, "+50", in the game's font in the gold of the coin digits.
const char* const AMOUNT_FONT = "DejaVuSans-Bold";
constexpr float AMOUNT_SIZE = 52.f;
const engine::Color3B AMOUNT_COLOR(255, 214, 90);
constexpr float SHOW_DELAY = 0.5f;
constexpr float LIFETIME = 4.5f;
constexpr float SOUND_DELAY = 0.3f;
constexpr int Z_COIN_ANIMATION = 1000;

} // namespace

QuorbelGoldsLayer* QuorbelGoldsLayer::create() { return UIUtil::initOrDrop(new QuorbelGoldsLayer()); }

bool QuorbelGoldsLayer::init() {
    if (!Layer::init()) return false;
    // It lies over everything and takes every touch while it lives. The Back key is left alone:
    // it keeps reaching the screen beneath.
    setTouchEnabled(true, UIUtil::PRIORITY_SCREEN_BLOCK, true);
    const Size visible = Director::getInstance()->getVisibleSize();
    // The layer is anchored at its centre and placed at the centre of the window, with the
    // window's size as its content size. Children therefore still use coordinates that start at
    // the window's lower left corner.
    setIgnoreAnchorPointForPosition(false);
    setContentSize(visible);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setPosition(visible.width / 2.f, visible.height / 2.f);
    // The armature data has to be loaded before show() creates "qev_coin" from it.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(COIN_FILE);
    return true;
}

bool QuorbelGoldsLayer::onTouchBegan(Touch* touch) {
    (void)touch;
    // Claiming the touch, together with the swallowing asked for in init(), keeps it from the
    // screens beneath.
    return true;
}

void QuorbelGoldsLayer::onBackKey() {}

void QuorbelGoldsLayer::onEnter() {
    Layer::onEnter();
    scheduleOnce(
        [this](float) {
            // The gold is added first, so the screens beneath already show the new balance when
            // the panel pops up.
            credit();
            show();
        },
        SHOW_DELAY, "credit");
    // This timer also counts from onEnter(), not from show(): the panel is on view for about 4.5 -
    // 0.5 = 4 s.
    scheduleOnce([this](float) { removeFromParent(); }, LIFETIME, "remove");
}

// Adds the reward at most once per call, to the play scene if there is one, otherwise to the menu
// scene. With an amount of zero or less, no running scene, or neither tag found, it returns early
// and m_credited stays 0.
void QuorbelGoldsLayer::credit() {
    const int reward = OpJni::_coinsReward;
    if (reward <= 0) return;
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return;
    // The play scene is tested first and returns from its branch, so the menu branch below cannot
    // add the same reward again.
    if (running->getChildByTag(SceneRouter::PLAY_SCENE_TAG)) {
        UIUtil::addCoins(reward);
        m_credited = reward;
        if (CirsetOutLayer* play = CirsetOutLayer::running()) play->refreshGold();
        return;
    }
    Node* menu = running->getChildByTag(SceneRouter::MENU_SCENE_TAG);
    if (!menu) return;
    UIUtil::addCoins(reward);
    m_credited = reward;
    // A dynamic_cast of null gives null, so a menu without the map or without the video offer just
    // skips that refresh.
    if (auto* map = dynamic_cast<GoGameLayer*>(menu->getChildByTag(GoGameLayer::TAG))) map->flushShow(nullptr);
    if (auto* offer = dynamic_cast<InteractiveReward*>(menu->getChildByTag(InteractiveReward::TAG))) offer->refreshShow();
}

void QuorbelGoldsLayer::show() {
    const Size visible = Director::getInstance()->getVisibleSize();
    addChild(ColorLayer::create(Color4B(0, 0, 0, 50)));

    Sprite* panel = Sprite::create(PANEL);
    panel->setPosition(visible.width / 2.f, visible.height / 2.f);
    addChild(panel);
    const Size size = panel->getContentSize();
    Sprite* coin = Sprite::create(COIN);
    // Coin and amount are placed in the panel's own space, so they grow and squash with it. On a
    // panel 400 wide the coin sits at 200 - 80 = 120 and the amount at 200 + 25 = 225.
    coin->setPosition(size.width / 2.f - 80.f, size.height / 2.f);
    panel->addChild(coin);
    // "+50": the digit atlas has no plus sign, so the amount is written in the game's font.
    Label* amount = Label::createWithTTF("+" + UIUtil::decimal(OpJni::_coinsReward), AMOUNT_FONT, AMOUNT_SIZE);
    amount->setTextColor(AMOUNT_COLOR);
    amount->setAnchorPoint(Vec2(0.5f, 0.5f));
    amount->setPosition(size.width / 2.f + 25.f, size.height / 2.f);
    panel->addChild(amount);

    Armature* coins = Armature::create("qev_coin");
    // Placed at the middle of the window's top edge, and above the panel through its high z-order.
    coins->setPosition(visible.width / 2.f, visible.height);
    addChild(coins, Z_COIN_ANIMATION);
    coins->getAnimation()->play("qev_coin_add");

    // The panel starts at nothing, swells to 1.3, stretches wide (1.5 x 1.1), then tall (1.1 x
    // 1.5), and settles at 1.3. The four steps take 0.1 + 0.1 + 0.1 + 0.2 = 0.5 s.
    panel->setScale(0.f);
    panel->runAction(Sequence::create({ScaleTo::create(0.1f, 1.3f), ScaleTo::create(0.1f, 1.5f, 1.1f),
                                       ScaleTo::create(0.1f, 1.1f, 1.5f), ScaleTo::create(0.2f, 1.3f)}));
    // Runs on the layer, not the panel, and lands 0.3 s into the pop, which is about 0.8 s after
    // the layer entered.
    runAction(Sequence::create({DelayTime::create(SOUND_DELAY), CallFunc::create([]() { UIUtil::playEffect("buy"); })}));
}

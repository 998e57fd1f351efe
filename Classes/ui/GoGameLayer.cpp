#include "ui/GoGameLayer.h"

#include <algorithm>

#include "app/SoleScene.h"
#include "app/UiDelegate.h"
#include "data/GameNumbers.h"
#include "data/KelvoCSVData.h"
#include "data/UiConfigDec.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetReader.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "ui/ChallengeSprite.h"
#include "ui/QuorbelActing.h"
#include "ui/QuorbelBuyLayer.h"
#include "ui/QuorbelChoose.h"
#include "ui/QuorbelGiftBox.h"
#include "ui/UIUtil.h"

using namespace engine;

namespace {

const char* const LAYOUT = "UI/Level_UI.ExportJson";
const char* const BACKGROUND = "MasterMap/bg_game&level&main.jpg";
const char* const COIN_ARMATURE = "qev_coin";
const char* const COIN_MOVEMENT = "qev_coin_add";
constexpr int Z_TOP_BAR = 15;
constexpr int Z_SELECTED = 18;
constexpr int Z_BUY = 20;
constexpr int Z_COIN_ANIMATION = 1000;
/// The top bar takes touches before the level list (0) and its buttons (20).
constexpr int TOP_BAR_PRIORITY = -10;
/// Seconds before the gift box opens over the map (levels above LAST_LEVEL_WITHOUT_GIFT).
constexpr float GIFT_DELAY = 0.3f;
/// Widest coin count in the top bar: 116 points between the coin icon and the plus button, and
/// the layout draws the count at 0.85.
constexpr float COIN_DIGITS_WIDTH = 116.f / 0.85f;

const char* const COIN_PACK_MESSAGES[] = {"shop_099_msg", "shop_499_msg", "shop_999_msg", "shop_1999_msg",
                                          "shop_4999_msg"};

} // namespace

/// The table view's data source and delegate: one row per configured level.
class GoGameLayer::Source : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Source(GoGameLayer* owner) : m_owner(owner) {}

    int numberOfCellsInTableView(TableView*) override { return std::max(UiConfigDec::getInstance()->levelCount, 0); }

    Size tableCellSizeForIndex(TableView*, int) override { return Size(720.f, ROW_HEIGHT * layoutScale()); }

    TableViewCell* tableCellAtIndex(TableView*, int idx) override {
        // Cells are not reused: each row builds its button afresh from the stored progress.
        TableViewCell* cell = TableViewCell::create();
        const Size visible = Director::getInstance()->getVisibleSize();
        cell->setContentSize(Size(visible.width, ROW_HEIGHT * layoutScale()));
        cell->setAnchorPoint(Vec2(0.5f, 0.5f));
        GoGameLayer* owner = m_owner;
        cell->addChild(ChallengeSprite::create(idx + 1, owner, [owner](Ref* sender) { owner->onPlay(sender); }));
        return cell;
    }

private:
    GoGameLayer* m_owner; // weak: owns this source
};

GoGameLayer::GoGameLayer() : m_source(std::make_unique<Source>(this)) {}

GoGameLayer::~GoGameLayer() {
    // The table may outlive this layer in the release pool: it must not call a dead source.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

GoGameLayer* GoGameLayer::create() { return UIUtil::initOrDrop(new GoGameLayer()); }

float GoGameLayer::layoutScale() {
    const Size visible = Director::getInstance()->getVisibleSize();
    if (visible.width <= 0.f || visible.height <= 0.f) return 1.f;
    if (GlobalData::sharedGlobalData()->getFixedHeightLayout()) return 1280.f / visible.height;
    return 0.5625f / (visible.width / visible.height);
}

float GoGameLayer::initialOffsetY(int levelCount, int k, float rowHeight) {
    const float n = static_cast<float>(levelCount);
    if (k <= 3) return (6.f - n) * rowHeight + rowHeight / 2.f;
    if (k < levelCount - 2) return (static_cast<float>(k) - n + 3.f) * rowHeight + rowHeight / 2.f;
    return rowHeight / 2.f;
}

bool GoGameLayer::init() {
    if (!Layer::init()) return false;
    setTag(TAG);
    // Touches only: the Back key stays with the menu scene, which asks this map through closelayer.
    setTouchEnabled(true);

    KelvoCSVData::ShareLevelMapData()->initData();
    const Size visible = Director::getInstance()->getVisibleSize();
    const float f = layoutScale();

    Sprite* bg = Sprite::create(BACKGROUND);
    bg->setPosition(visible.width / 2.f, visible.height / 2.f);
    const Size bgSize = bg->getContentSize();
    if (bgSize.width > 0.f && bgSize.height > 0.f)
        bg->setScale(visible.width / bgSize.width, visible.height / bgSize.height);
    addChild(bg);

    TableView* table = TableView::create(m_source.get(), Size(visible.width, LIST_HEIGHT * f));
    table->setDelegate(m_source.get());
    table->setAnchorPoint(Vec2(0.5f, 0.5f));
    table->setPosition(0.f, visible.height / 2.f - LIST_HEIGHT * f / 2.f);
    table->setVerticalFillOrder(TableView::FillOrder::TopDown);
    table->setOverscanRows(1); // buttons hang half a row below their row: keep the row above the view built
    addChild(table);
    table->reloadData();
    m_tableView = table;

    UserData* user = UserData::sharedUserData();
    const int k = user->currentLevel != 0 ? user->currentLevel : user->GetUnlockLevel();
    table->setContentOffset(Vec2(0.f, initialOffsetY(UiConfigDec::getInstance()->levelCount, k, ROW_HEIGHT * f)), false);

    initTop();
    flushShow();

    if (GlobalData::sharedGlobalData()->getGiftShow())
        scheduleOnce([this](float) { startCurrentLevel(); }, GIFT_DELAY, "gift_show");
    return true;
}

void GoGameLayer::initTop() {
    Widget* top = WidgetReader::getInstance()->widgetFromFile(LAYOUT);
    const Size visible = Director::getInstance()->getVisibleSize();
    // The bar keeps to the top of the screen whatever its height.
    top->setPosition(top->getPosition() + Vec2((visible.width - 720.f) / 2.f, visible.height - 1280.f));
    UIUtil::addWidgetLayer(this, top, Z_TOP_BAR, TOP_BAR_PRIORITY);
    m_topBar = top;
    // On a wide screen the bar's picture runs edge to edge; its buttons keep to the design column.
    UIUtil::spanVisibleWidth(UIUtil::seek(top, "top_bg"));

    m_btnCoins = UIUtil::seek(top, "btn_coins");
    m_btnFreeCoins = UIUtil::seek(top, "btn_FreeCoins");
    Widget* back = UIUtil::seek(top, "btn_back");
    m_btnAdd = UIUtil::seek(top, "btn_add");
    m_coinLabel = dynamic_cast<TextAtlas*>(UIUtil::seek(top, "AtlasLabel_coins"));
    const std::pair<Widget*, int> buttons[] = {{m_btnCoins, TAG_FREE_COINS}, {back, TAG_BACK}, {m_btnFreeCoins, TAG_FREE_COINS}};
    for (const auto& [button, tag] : buttons) {
        if (!button) continue;
        button->setTag(tag);
        // The coin buttons rest at 0.8 of their size, the back button at full size.
        m_restScale[button] = button->getScale() / (tag == TAG_FREE_COINS ? 0.8f : 1.f);
        button->addTouchEventListener([this](Widget* w, TouchEventType type) { onTopButton(w, type); });
    }
}

void GoGameLayer::onTopButton(Widget* widget, TouchEventType type) {
    const bool coinButton = widget->getTag() == TAG_FREE_COINS;
    auto it = m_restScale.find(widget);
    const float unit = it == m_restScale.end() ? 1.f : it->second;
    const float rest = unit * (coinButton ? 0.8f : 1.f);
    switch (type) {
    case TouchEventType::BEGAN:
        UIUtil::scaleTo(widget, 0.03f, unit * (coinButton ? 0.6f : 0.8f));
        return;
    case TouchEventType::CANCELED:
        UIUtil::scaleTo(widget, 0.03f, rest);
        return;
    case TouchEventType::MOVED:
        return;
    case TouchEventType::ENDED:
        break;
    }
    UIUtil::playEffect("btn");
    UIUtil::scaleTo(widget, 0.03f, rest);
    RefPtr<GoGameLayer> keep(this);
    if (m_delegate)
        m_delegate->removeThisNode(widget->getTag(), this);
    else
        removeFromParent();
}

void GoGameLayer::flushShow() {
    UIUtil::setDigitsWithin(m_coinLabel, UIUtil::decimal(UIUtil::coinsForDisplay()), COIN_DIGITS_WIDTH);
    if (UIUtil::isVideoReady()) {
        UIUtil::setVisible(m_btnAdd, true);
        UIUtil::setEnabled(m_btnCoins, true);
        UIUtil::setVisible(m_btnFreeCoins, true);
        UIUtil::setEnabled(m_btnFreeCoins, true);
    } else {
        UIUtil::setVisible(m_btnFreeCoins, false);
        UIUtil::setEnabled(m_btnFreeCoins, false);
        UIUtil::setVisible(m_btnAdd, false);
        UIUtil::setEnabled(m_btnCoins, false);
    }
}

void GoGameLayer::flushShow(Ref* sender) {
    if (!sender) playCoinAnimation();
    flushShow();
}

void GoGameLayer::playCoinAnimation() {
    const Size visible = Director::getInstance()->getVisibleSize();
    Armature* coins = Armature::create(COIN_ARMATURE);
    coins->setPosition(visible.width / 2.f, visible.height);
    addChild(coins, Z_COIN_ANIMATION);
    coins->getAnimation()->setMovementEventCallFunc([](Armature* a, MovementEventType type, const std::string&) {
        if (type == MovementEventType::COMPLETE) a->removeFromParent();
    });
    coins->getAnimation()->play(COIN_MOVEMENT);
}

QuorbelChoose* GoGameLayer::getSelectedLayer() const {
    return m_selectedLayer && m_selectedLayer->getParent() == this ? m_selectedLayer.get() : nullptr;
}

void GoGameLayer::addSelectedLayer() {
    if (QuorbelChoose* open = getSelectedLayer()) open->removeFromParent();
    QuorbelChoose* dialog = QuorbelChoose::create();
    dialog->setMainScene(m_mainScene);
    addChild(dialog, Z_SELECTED);
    m_selectedLayer = dialog;
}

QuorbelBuyLayer* GoGameLayer::getShownShop() const {
    for (Node* child : getChildren())
        if (auto* shop = dynamic_cast<QuorbelBuyLayer*>(child); shop && shop->isShown()) return shop;
    return nullptr;
}

bool GoGameLayer::closelayer(Ref* sender) {
    (void)sender;
    QuorbelChoose* open = getSelectedLayer();
    m_selectedLayer.reset();
    if (!open) return false;
    open->removeFromParent();
    return true;
}

void GoGameLayer::onPlay(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    UserData::sharedUserData()->currentLevel = item->getTag() - LEVEL_TAG_BASE;
    UIUtil::playEffect("btn");
    startCurrentLevel();
}

void GoGameLayer::startCurrentLevel() {
    Director* director = Director::getInstance();
    Scene* running = director->getRunningScene();
    if (UserData::sharedUserData()->currentLevel > LAST_LEVEL_WITHOUT_GIFT) {
        // One gift box at a time: a second tap while it opens does not stack another.
        if (running && !running->getChildByTag(QuorbelGiftBox::TAG))
            running->addChild(QuorbelGiftBox::create(), QuorbelGiftBox::Z_ORDER, QuorbelGiftBox::TAG);
        return;
    }
    director->replaceScene(QuorbelActing::scene());
}

void GoGameLayer::onEnter() {
    Layer::onEnter();
    NotificationCenter* nc = NotificationCenter::getInstance();
    nc->addObserver(this, "selected_play_msg", [this]() { startCurrentLevel(); });
    nc->addObserver(this, "selected_addskill_msg", [this]() {
        flushShow();
        addChild(QuorbelBuyLayer::create(), Z_BUY);
    });
    nc->addObserver(this, "buy_xn_nnn_msg", [this]() {
        flushShow();
        addSelectedLayer();
    });
    for (const char* name : COIN_PACK_MESSAGES) nc->addObserver(this, name, [this]() { flushShow(nullptr); });
}

void GoGameLayer::onExit() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    WidgetReader::getInstance()->purge();
    TextureCache::getInstance()->removeAllTextures();
    TextureCache::getInstance()->removeUnusedTextures();
    Layer::onExit();
}

/*
 * Builds the scrolling level map and starts the level the player picks. init flattens the chapters
 * into one list of rows, headers and levels alike, and the table view then asks Source for cells,
 * which fillRow draws from that list and the stored progress. Opening, wheel, keys and marker
 * button all scroll by setting m_scrollTarget in the same offset rule, so moves can follow on from
 * each other. A tapped node, the start dialog's notification and the gift timer all end in
 * startCurrentLevel, which reads the level from UserData. Notifications and input handlers are
 * bound to being on stage: onEnter adds them and onExit takes them off.
 */
#include "ui/GoGameLayer.h"

#include <algorithm>
#include <cmath>

#include "ui/UiDelegate.h"
#include "data/GameNumbers.h"
#include "data/KelvoCSVData.h"
#include "data/UiConfigDec.h"
#include "engine/armature/Armature.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/KeyEvent.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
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
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const char* const LAYOUT = "UI/Level_UI.ExportJson";
const char* const COIN_ARMATURE = "qev_coin";
const char* const COIN_MOVEMENT = "qev_coin_add";
// Stacking over the list, which has the default z-order: top bar, bottom strip (Z_BOTTOM), start
// dialog, shop over that dialog, and the flying coins over them all.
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

const char* const PIC_DOT = "MasterMap/map_dot.png";
const char* const PIC_MARKER = "MasterMap/map_marker.png";
const char* const PIC_CHAPTER = "MasterMap/map_chapter.png";
const char* const PIC_TO_MARKER = "MasterMap/map_to_current.png";
const char* const PIC_STAR = "MasterMap/ui/star_small.png";
const char* const FONT = "DejaVuSans-Bold";
const Color3B TEXT_LIGHT(255, 246, 230);
const Color3B TEXT_IDEA(255, 224, 150);
const Color3B LOCKED_TINT(150, 150, 165);
constexpr int Z_BOTTOM = 16;
/// The path's dots keep clear of the two discs they join (of the stars under the upper one), one every
/// DOT_STEP units.
constexpr float DOT_CLEAR = 62.f, DOT_CLEAR_ABOVE = 88.f, DOT_STEP = 26.f;
/// The marker stands over its node, leaning away from the node above (clear of its stars), and bobs.
constexpr float MARKER_DX = 40.f, MARKER_Y = 80.f, MARKER_SCALE = 0.75f, MARKER_BOB = 10.f, MARKER_BOB_SECONDS = 0.5f;
/// The banner's texts, in its own units (640 x 132, y up): name and idea on the left, the
/// chapter's stars in the plate at the right.
constexpr float BANNER_TEXT_X = 240.f, BANNER_NAME_Y = 84.f, BANNER_IDEA_Y = 40.f, BANNER_TEXT_WIDTH = 430.f;
constexpr float BANNER_IDEA_HEIGHT = 56.f;
constexpr float BANNER_STAR_X = 500.f, BANNER_STARS_X = 570.f, BANNER_STARS_Y = 63.f;
/// The bottom strip: the stars' total at the left, the marker button at the right of the play
/// column ("My levels" is in the middle).
constexpr float BOTTOM_Y = 88.f, TOTAL_STAR_X = 46.f, TOTAL_TEXT_X = 76.f, TO_MARKER_X = 650.f;

// Each of these leads to flushShow(nullptr), which plays the coin animation before the count is
// refreshed.
const char* const COIN_PACK_MESSAGES[] = {"shop_099_msg", "shop_499_msg", "shop_999_msg", "shop_1999_msg",
                                          "shop_4999_msg"};

} // namespace

/// The table view's data source and delegate: one row per configured level.
class GoGameLayer::Source : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Source(GoGameLayer* owner) : m_owner(owner) {}

    int numberOfCellsInTableView(TableView*) override { return static_cast<int>(m_owner->m_rows.size()); }

    // The height has to stay the same product that offsetForLevel and scrollByRows use, or their
    // offsets would no longer land on rows.
    Size tableCellSizeForIndex(TableView*, int) override { return Size(720.f, ROW_HEIGHT * layoutScale()); }

    TableViewCell* tableCellAtIndex(TableView*, int idx) override {
        // Cells are not reused: each row builds its button afresh from the stored progress.
        TableViewCell* cell = TableViewCell::create();
        const Size visible = Director::getInstance()->getVisibleSize();
        cell->setContentSize(Size(visible.width, ROW_HEIGHT * layoutScale()));
        cell->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_owner->fillRow(cell, idx);
        return cell;
    }

private:
    GoGameLayer* m_owner; // weak: owns this source
};

// The source exists before init runs, since the table is given a bare pointer to it and asks it
// for rows at once.
GoGameLayer::GoGameLayer() : m_source(std::make_unique<Source>(this)) {}

GoGameLayer::~GoGameLayer() {
    // The table may outlive this layer in the release pool: it must not call a dead source.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

GoGameLayer* GoGameLayer::create() { return UIUtil::initOrDrop(new GoGameLayer()); }

// A window of 720 x 1280 gives 1. A taller one of 720 x 1440 has the ratio 0.5 and gives 1.125, so
// rows and list window grow with the height. The early 1 avoids a division by zero while the
// window has no size.
float GoGameLayer::layoutScale() {
    const Size visible = Director::getInstance()->getVisibleSize();
    if (visible.width <= 0.f || visible.height <= 0.f) return 1.f;
    if (GlobalData::sharedGlobalData()->getFixedHeightLayout()) return 1280.f / visible.height;
    return 0.5625f / (visible.width / visible.height);
}

// The window holds six rows (930 / 155) and the offset grows towards the end of the list. The
// middle case puts row k third from the top, the first and last cases stop at the list's ends, and
// the extra half row shows what hangs below a row. With 20 rows of 155, k = 2 gives -2092.5, k =
// 10 gives -1007.5 and k = 19 gives 77.5. The cases meet without a jump: k = 3 and k = n - 3 fit
// the middle formula too.
float GoGameLayer::initialOffsetY(int levelCount, int k, float rowHeight) {
    const float n = static_cast<float>(levelCount);
    if (k <= 3) return (6.f - n) * rowHeight + rowHeight / 2.f;
    if (k < levelCount - 2) return (static_cast<float>(k) - n + 3.f) * rowHeight + rowHeight / 2.f;
    return rowHeight / 2.f;
}

// The sine repeats every six levels: levels 1 to 6 stand at +75, +150, +75, -75, -150 and -75 from
// the middle, so two neighbours never share an x except across no turn of the path.
float GoGameLayer::nodeX(int level) {
    const float middle = Director::getInstance()->getVisibleSize().width / 2.f;
    return middle + PATH_SWING * std::sin(static_cast<float>(level - 1) * static_cast<float>(M_PI) / 3.f +
                                          static_cast<float>(M_PI) / 6.f);
}

// The table starts out filled with -1, so a level that no chapter covers gives -1 just as one out
// of range does.
int GoGameLayer::rowOfLevel(int level) const {
    if (level < 1 || level > static_cast<int>(m_levelRow.size())) return -1;
    return m_levelRow[static_cast<size_t>(level - 1)];
}

float GoGameLayer::offsetForLevel(int level) const {
    const int rows = static_cast<int>(m_rows.size());
    // A level without a row counts as row 0 and shows the top of the list. The rule counts rows
    // from 1, hence row + 1 below.
    const int row = std::max(rowOfLevel(level), 0);
    return initialOffsetY(rows, row + 1, ROW_HEIGHT * layoutScale());
}

// Each level counts for 0 to 3 whatever is stored, so the sum cannot pass the "of" figure shown
// beside it. An empty range (last below first) gives 0.
int GoGameLayer::starsOf(int first, int last) {
    UserData* user = UserData::sharedUserData();
    int stars = 0;
    for (int level = first; level <= last; ++level) stars += std::clamp(user->GetLevelStarNum(level), 0, 3);
    return stars;
}

void GoGameLayer::fillRow(Node* cell, int idx) {
    if (idx < 0 || idx >= static_cast<int>(m_rows.size())) return;
    const Row& row = m_rows[static_cast<size_t>(idx)];
    // Level 0 marks a header row; real levels start at 1.
    if (row.level == 0) {
        addChapterHeader(cell, row.chapter);
        return;
    }
    const int level = row.level;
    // The path up to the node above (none under a chapter's banner), drawn first: under the nodes.
    if (idx > 0 && m_rows[static_cast<size_t>(idx - 1)].level != 0) {
        // In the cell's coordinates this node stands at y 0 and the one above it exactly one row
        // higher, so the dots reach up into the space of the row above.
        const Vec2 from(nodeX(level), 0.f), to(nodeX(level - 1), ROW_HEIGHT * layoutScale());
        const float length = (to - from).length();
        const Vec2 along = (to - from) * (1.f / std::max(length, 1.f));
        // From level 4 (x -75) up to level 3 (x +75) at scale 1 the length is about 215.7, so dots
        // fall at 62, 88 and 114; the next, 140, is past the limit of about 128.2. Straighter
        // stretches get fewer dots. The 0.5 keeps a dot that lands on the limit from being lost to
        // rounding.
        for (float d = DOT_CLEAR; d <= length - DOT_CLEAR_ABOVE + 0.5f; d += DOT_STEP) {
            Sprite* dot = Sprite::create(PIC_DOT);
            dot->setPosition(from + along * d);
            cell->addChild(dot);
        }
    }
    GoGameLayer* owner = this;
    // The callback holds a bare pointer to the layer, which is also the target the node's menu
    // forwards its touches to.
    cell->addChild(ChallengeSprite::create(level, owner, [owner](Ref* sender) { owner->onPlay(sender); }));
    if (level == m_markerLevel) {
        Sprite* marker = Sprite::create(PIC_MARKER);
        marker->setName(NAME_MARKER);
        marker->setScale(MARKER_SCALE);
        // Level 2 (+150) lies right of level 1 (+75), so its marker leans right to +190; level 4
        // (-75) lies left of level 3, so its marker goes to -115. For level 1 the formula gives
        // the absent level 0 an x of -75, and the marker leans right.
        const float away = nodeX(level) >= nodeX(level - 1) ? 1.f : -1.f;
        marker->setPosition(nodeX(level) + away * MARKER_DX, MARKER_Y);
        // The two moves cancel out, so the marker does not drift however long it bobs.
        marker->runAction(RepeatForever::create(
            Sequence::create({EaseSineInOut::create(MoveBy::create(MARKER_BOB_SECONDS, Vec2(0.f, MARKER_BOB))),
                              EaseSineInOut::create(MoveBy::create(MARKER_BOB_SECONDS, Vec2(0.f, -MARKER_BOB)))})));
        // Above the dots and the node, which were added at the default z-order.
        cell->addChild(marker, 1);
    }
}

void GoGameLayer::addChapterHeader(Node* cell, int chapter) {
    if (chapter < 0 || chapter >= static_cast<int>(m_chapters.size())) return;
    const MapChapter& c = m_chapters[static_cast<size_t>(chapter)];
    Sprite* banner = Sprite::create(PIC_CHAPTER);
    banner->setName(chapterNodeName(chapter));
    // At y 0 like the nodes, so the banner too hangs half below its row; its texts are its
    // children and use its own units.
    banner->setPosition(Director::getInstance()->getVisibleSize().width / 2.f, 0.f);
    // A chapter not yet reached shows dimmed.
    if (c.first > UserData::sharedUserData()->GetUnlockLevel()) banner->setColor(LOCKED_TINT);
    cell->addChild(banner);
    Label* name = Label::createWithTTF(c.name, FONT, 38.f);
    name->setTextColor(TEXT_LIGHT);
    name->setPosition(BANNER_TEXT_X, BANNER_NAME_Y);
    banner->addChild(name);
    Label* idea = Label::createWithTTF(c.idea, FONT, 21.f, BANNER_TEXT_WIDTH);
    idea->setTextColor(TEXT_IDEA);
    idea->setPosition(BANNER_TEXT_X, BANNER_IDEA_Y);
    // At most two lines' height on the banner: a longer idea is written smaller.
    if (const float h = idea->getContentSize().height; h > BANNER_IDEA_HEIGHT) idea->setScale(BANNER_IDEA_HEIGHT / h);
    banner->addChild(idea);
    Sprite* star = Sprite::create(PIC_STAR);
    star->setPosition(BANNER_STAR_X, BANNER_STARS_Y);
    banner->addChild(star);
    // Both ends count: a chapter of levels 1 to 10 has 30 stars to earn.
    const int most = 3 * (c.last - c.first + 1);
    Label* stars = Label::createWithTTF(std::to_string(starsOf(c.first, c.last)) + "/" + std::to_string(most), FONT, 26.f);
    stars->setTextColor(TEXT_LIGHT);
    stars->setPosition(BANNER_STARS_X, BANNER_STARS_Y);
    banner->addChild(stars);
}

void GoGameLayer::scrollToMarker() {
    if (!m_tableView) return;
    // Kept in m_scrollTarget as well, so a wheel notch during this move goes on from the marker's
    // place.
    m_scrollTarget = offsetForLevel(m_markerLevel);
    m_tableView->setContentOffsetInDuration(Vec2(0.f, m_scrollTarget), SCROLL_TO_MARKER_SECONDS);
}

void GoGameLayer::scrollByRows(float rows) {
    if (!m_tableView) return;
    // A move still running goes on from where it was going, so quick notches add up.
    const float from = m_tableView->isScrolling() && !m_tableView->isDragging() ? m_scrollTarget
                                                                                 : m_tableView->getContentOffset().y;
    // The ends the opening rule uses: half a row past the table's own, so that the first banner
    // and the last node, which hang half a row below their rows, show whole.
    const float h = ROW_HEIGHT * layoutScale();
    const float lo = m_tableView->minContainerOffset().y + h / 2.f, hi = m_tableView->maxContainerOffset().y + h / 2.f;
    // std::clamp needs a lower bound that is not above the upper one; the min keeps this true if a
    // list shorter than its window turns the two ends round.
    m_scrollTarget = std::clamp(from + rows * h, std::min(lo, hi), hi);
    m_tableView->setContentOffsetInDuration(Vec2(0.f, m_scrollTarget), SCROLL_SECONDS);
}

bool GoGameLayer::onKey(const std::string& key) {
    // With the start dialog open the map leaves the keys alone, and the false lets them go on to
    // others.
    if (!m_tableView || getSelectedLayer()) return false;
    // Six rows fit, so a page is five and one row stays in view as a landmark.
    const float page = std::max(1.f, std::floor(LIST_HEIGHT / ROW_HEIGHT) - 1.f);
    const float all = static_cast<float>(m_rows.size());
    // Home and End simply ask for as many rows as the list has; scrollByRows stops them at the
    // ends.
    if (key == "PageUp") scrollByRows(-page);
    else if (key == "PageDown") scrollByRows(page);
    else if (key == "Home") scrollByRows(-all);
    else if (key == "End") scrollByRows(all);
    else return false;
    return true;
}

bool GoGameLayer::init() {
    if (!Layer::init()) return false;
    setTag(TAG);
    // Touches only: the Back key stays with the menu scene, which asks this map through closelayer.
    setTouchEnabled(true);

    const int levelCount = std::max(UiConfigDec::getInstance()->levelCount, 0);
    m_chapters = MapChapters::load(levelCount);
    // One slot per level, indexed by level - 1 below, so the chapters' ranges have to lie within
    // 1..levelCount.
    m_levelRow.assign(static_cast<size_t>(levelCount), -1);
    for (size_t c = 0; c < m_chapters.size(); ++c) {
        m_rows.push_back(Row{0, static_cast<int>(c)});
        for (int level = m_chapters[c].first; level <= m_chapters[c].last; ++level) {
            // The size before the push is the index the row is about to get. With chapters 1..10
            // and 11..20, level 1 is row 1 and level 11 is row 12, after two headers.
            m_levelRow[static_cast<size_t>(level - 1)] = static_cast<int>(m_rows.size());
            m_rows.push_back(Row{level, static_cast<int>(c)});
        }
    }
    // An unlock level past the last one puts the marker on the last. The inner max keeps the
    // clamp's bounds in order when there are no levels.
    m_markerLevel = std::clamp(UserData::sharedUserData()->GetUnlockLevel(), 1, std::max(levelCount, 1));

    KelvoCSVData::ShareLevelMapData()->initData();
    const Size visible = Director::getInstance()->getVisibleSize();
    const float f = layoutScale();

    UIUtil::addScreenBackground(this);

    TableView* table = TableView::create(m_source.get(), Size(visible.width, LIST_HEIGHT * f));
    table->setDelegate(m_source.get());
    table->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Centres the list window: the position is its lower edge, half its height below the middle of
    // the screen.
    table->setPosition(0.f, visible.height / 2.f - LIST_HEIGHT * f / 2.f);
    table->setVerticalFillOrder(TableView::FillOrder::TopDown);
    table->setOverscanRows(1); // buttons hang half a row below their row: keep the row above the view built
    addChild(table);
    // Cells can be built from here on, so rows, chapters and marker level must be set before this
    // call.
    table->reloadData();
    m_tableView = table;

    UserData* user = UserData::sharedUserData();
    // A currentLevel of 0 means none has been picked, and the list opens at the unlock level
    // instead.
    const int k = user->currentLevel != 0 ? user->currentLevel : user->GetUnlockLevel();
    m_scrollTarget = offsetForLevel(std::clamp(k, 1, std::max(levelCount, 1)));
    table->setContentOffset(Vec2(0.f, m_scrollTarget), false);

    initTop();
    initBottom();
    // Comes after initTop, which finds the label and the buttons that this fills.
    flushShow();

    if (GlobalData::sharedGlobalData()->getGiftShow())
        scheduleOnce([this](float) { startCurrentLevel(); }, GIFT_DELAY, "gift_show");
    return true;
}

// Loads the top bar from its layout, moves it from the 720 x 1280 design to the real window and
// wires its buttons to onTopButton. At 1000 x 1440 the bar shifts 140 to the right and 160 up.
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
    if (m_btnFreeCoins) m_btnFreeCoins->setMinTouchSize(Widget::kFingerUnits);
    Widget* back = UIUtil::seek(top, "btn_back");
    m_btnAdd = UIUtil::seek(top, "btn_add");
    m_coinLabel = dynamic_cast<TextAtlas*>(UIUtil::seek(top, "AtlasLabel_coins"));
    // Both coin buttons carry the same tag, so the delegate gets the same request from either and
    // onTopButton gives them the same press feedback.
    const std::pair<Widget*, int> buttons[] = {{m_btnCoins, TAG_FREE_COINS}, {back, TAG_BACK}, {m_btnFreeCoins, TAG_FREE_COINS}};
    for (const auto& [button, tag] : buttons) {
        if (!button) continue;
        button->setTag(tag);
        // The coin buttons rest at 0.8 of their size, the back button at full size.
        m_restScale[button] = button->getScale() / (tag == TAG_FREE_COINS ? 0.8f : 1.f);
        button->addTouchEventListener([this](Widget* w, TouchEventType type) { onTopButton(w, type); });
    }
}

void GoGameLayer::initBottom() {
    GlobalData* globals = GlobalData::sharedGlobalData();
    const Size visible = Director::getInstance()->getVisibleSize();
    // Left edge of the design column: the strip keeps to it, centred, with the fixed-height
    // layout, and starts at the window's edge otherwise.
    const float left = globals->getFixedHeightLayout() ? visible.width / 2.f - globals->getDesignWidth() / 2.f : 0.f;
    Sprite* star = Sprite::create(PIC_STAR);
    star->setPosition(left + TOTAL_STAR_X, BOTTOM_Y);
    addChild(star, Z_BOTTOM);
    const int levels = std::max(UiConfigDec::getInstance()->levelCount, 0);
    // The total is counted once, when the map is built; flushShow does not touch it.
    m_starTotal = Label::createWithTTF(std::to_string(starsOf(1, levels)) + " / " + std::to_string(3 * levels), FONT, 28.f);
    m_starTotal->setName(NAME_STAR_TOTAL);
    m_starTotal->setTextColor(TEXT_LIGHT);
    m_starTotal->setAnchorPoint(Vec2(0.f, 0.5f));
    m_starTotal->setPosition(left + TOTAL_TEXT_X, BOTTOM_Y);
    addChild(m_starTotal, Z_BOTTOM);

    Widget* root = Widget::create();
    Button* toMarker = Button::create(PIC_TO_MARKER);
    toMarker->setName(NAME_TO_MARKER);
    toMarker->setPosition(Vec2(left + TO_MARKER_X, BOTTOM_Y));
    toMarker->addTouchEventListener([this](Widget* w, TouchEventType type) {
        // Goes on only when the helper returns true; other touch events end here.
        if (!UIUtil::pressFeedback(w, type, 0.05f, 0.9f, 1.f)) return;
        UIUtil::scaleTo(w, 0.05f, 1.f);
        UIUtil::playEffect("btn");
        scrollToMarker();
    });
    root->addChild(toMarker);
    // One below the top bar's priority, so this button is asked before the bar and well before the
    // level nodes.
    UIUtil::addWidgetLayer(this, root, Z_BOTTOM, TOP_BAR_PRIORITY - 1);
}

void GoGameLayer::onTopButton(Widget* widget, TouchEventType type) {
    const bool coinButton = widget->getTag() == TAG_FREE_COINS;
    auto it = m_restScale.find(widget);
    // A widget that initTop did not record is taken to have the scale 1.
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
    // The delegate may drop this layer while handling the request; the reference keeps it alive
    // until the method returns. With no delegate the layer removes itself, whichever button was
    // tapped.
    RefPtr<GoGameLayer> keep(this);
    if (m_delegate)
        m_delegate->removeThisNode(widget->getTag(), this);
    else
        removeFromParent();
}

// Free coins are offered only while a video is ready. Otherwise the free-coins button and the plus
// sign disappear, while the coin button is just disabled. The count is fitted to the room between
// icon and plus, about 136 units before the layout's 0.85.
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

// The missing sender is the signal for the animation; any real sender gives a plain refresh.
void GoGameLayer::flushShow(Ref* sender) {
    if (!sender) playCoinAnimation();
    flushShow();
}

void GoGameLayer::playCoinAnimation() {
    const Size visible = Director::getInstance()->getVisibleSize();
    Armature* coins = Armature::create(COIN_ARMATURE);
    coins->setPosition(visible.width / 2.f, visible.height);
    addChild(coins, Z_COIN_ANIMATION);
    // The armature takes itself off the layer when its movement completes, so repeated purchases
    // leave nothing behind.
    coins->getAnimation()->setMovementEventCallFunc([](Armature* a, MovementEventType type, const std::string&) {
        if (type == MovementEventType::COMPLETE) a->removeFromParent();
    });
    coins->getAnimation()->play(COIN_MOVEMENT);
}

QuorbelChoose* GoGameLayer::getSelectedLayer() const {
    // The reference keeps a dialog alive even after it has closed itself, so the parent, not the
    // pointer, tells whether it is open.
    return m_selectedLayer && m_selectedLayer->getParent() == this ? m_selectedLayer.get() : nullptr;
}

void GoGameLayer::addSelectedLayer() {
    // One start dialog at a time: an open one is removed before the new one is added.
    if (QuorbelChoose* open = getSelectedLayer()) open->removeFromParent();
    QuorbelChoose* dialog = QuorbelChoose::create();
    dialog->setMainScene(m_mainScene);
    addChild(dialog, Z_SELECTED);
    m_selectedLayer = dialog;
}

QuorbelBuyLayer* GoGameLayer::getShownShop() const {
    // No pointer to the shop is kept, so the children are searched, and a shop that is no longer
    // shown is passed over.
    for (Node* child : getChildren())
        if (auto* shop = dynamic_cast<QuorbelBuyLayer*>(child); shop && shop->isShown()) return shop;
    return nullptr;
}

bool GoGameLayer::closelayer(Ref* sender) {
    (void)sender;
    QuorbelChoose* open = getSelectedLayer();
    // Dropped first: an open dialog is still held as a child until the removal below, and a closed
    // one is let go here.
    m_selectedLayer.reset();
    if (!open) return false;
    open->removeFromParent();
    return true;
}

void GoGameLayer::onPlay(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    // Set before startCurrentLevel, which reads it: an item with tag 6007 starts level 7.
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
    // The dialog's request for skills opens the shop over it; the next notification brings back a
    // fresh start dialog, after refreshing the coins.
    nc->addObserver(this, "selected_addskill_msg", [this]() {
        flushShow();
        addChild(QuorbelBuyLayer::create(), Z_BUY);
    });
    nc->addObserver(this, "buy_xn_nnn_msg", [this]() {
        flushShow();
        addSelectedLayer();
    });
    for (const char* name : COIN_PACK_MESSAGES) nc->addObserver(this, name, [this]() { flushShow(nullptr); });
    Director* director = Director::getInstance();
    director->getTouchDispatcher()->addWheelHandler(this, [this](const Vec2&, float notches) {
        // A positive notch scrolls up: +1 becomes -1.5 rows. With the start dialog open the wheel
        // does nothing.
        if (!getSelectedLayer()) scrollByRows(-notches * WHEEL_ROWS);
    });
    director->getKeyDispatcher()->addHandler(this, [this](const KeyEvent& e) {
        return e.kind == KeyEvent::Kind::KeyDown && onKey(e.name);
    });
}

void GoGameLayer::onExit() {
    // The callbacks added in onEnter hold a bare `this`, so all three registrations have to go
    // when the layer leaves the stage.
    NotificationCenter::getInstance()->removeAllObservers(this);
    Director::getInstance()->getTouchDispatcher()->removeWheelHandler(this);
    Director::getInstance()->getKeyDispatcher()->removeHandler(this);
    WidgetReader::getInstance()->purge();
    TextureCache::getInstance()->removeAllTextures();
    TextureCache::getInstance()->removeUnusedTextures();
    Layer::onExit();
}

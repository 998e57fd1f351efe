/*
 * Builds a paged list of the player's saved levels in code and turns taps into scene changes or
 * dialogs. init lays out the fixed controls once under m_root, while showPage throws away and
 * rebuilds m_rows, reading CustomLevels afresh each time. Row buttons carry just a level number
 * into the static play, edit and share methods, so they need no pointer to this layer. Horizontal
 * positions are offsets from m_left, which must be set before anything is placed.
 */
#include "ui/MyLevelsLayer.h"

#include <algorithm>
#include <vector>

#include "kit/BGMControl.h"
#include "kit/SceneRouter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "progress/CustomLevels.h"
#include "data/KelvoJsonData.h"
#include "progress/GlobalData.h"
#include "ui/EnterCodeDialog.h"
#include "ui/ShareCodeDialog.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

constexpr int WIDGET_PRIORITY = -10;
constexpr float PRESS_TIME = 0.05f;
constexpr float ROW_HEIGHT = 124.f;
constexpr float LIST_TOP_GAP = 190.f; // from the top of the screen to the first row's centre
constexpr const char* FONT = "DejaVuSans-Bold";
const Color3B TEXT_LIGHT(255, 246, 230);
// The level map's button: centred under the list of levels.
constexpr float MAP_BUTTON_X = 360.f, MAP_BUTTON_Y = 88.f;

Label* label(Node* parent, const std::string& text, const Vec2& at, float size) {
    Label* l = Label::createWithTTF(text, FONT, size);
    l->setPosition(at);
    l->setTextColor(TEXT_LIGHT);
    parent->addChild(l);
    return l;
}

// Returns a button without a parent, so the caller must add it to a node. The tap function is
// copied into the listener and lives as long as the button does.
Button* makeButton(const std::string& name, const std::string& title, const Vec2& at, const Size& size,
                   const std::string& picture, std::function<void()> tap) {
    FileUtils* files = FileUtils::getInstance();
    // The pressed picture is optional: without a "_p.png" file beside the normal one, an empty
    // name is passed instead.
    const std::string pressed = files->isFileExist(picture + "_p.png") ? picture + "_p.png" : std::string();
    Button* b = Button::create(picture + ".png", pressed);
    // Stops the picture's own size from deciding the button's size, so that the size set next
    // holds.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(size);
    b->setName(name);
    b->setPosition(at);
    b->setTitleText(title);
    b->setTitleFontName(FONT);
    // The title takes 46% of the height, at most 28: a height of 60 gives 27.6, while 64 would
    // give 29.44 and is cut to 28.
    b->setTitleFontSize(std::min(28.f, size.height * 0.46f));
    b->setTitleColor(TEXT_LIGHT);
    b->addTouchEventListener([tap](Widget* w, TouchEventType type) {
        if (!UIUtil::pressFeedback(w, type, PRESS_TIME, 0.9f, 1.f)) return;
        // Scale and sound come before tap(), since tap() may replace the whole scene.
        UIUtil::scaleTo(w, PRESS_TIME, 1.f);
        UIUtil::playEffect("btn");
        tap();
    });
    return b;
}

} // namespace

MyLevelsLayer* MyLevelsLayer::create() { return UIUtil::initOrDrop(new MyLevelsLayer()); }

bool MyLevelsLayer::init() {
    if (!Layer::init()) return false;
    setName("MyLevelsLayer");
    setTag(TAG);
    const Size visible = Director::getInstance()->getVisibleSize();
    m_height = visible.height;
    GlobalData* globals = GlobalData::sharedGlobalData();
    // Centres the design-width column on a wider screen: a visible width of 1000 and a design
    // width of 720 give 500 - 360 = 140. In the other layout the column starts at 0.
    m_left = globals->getFixedHeightLayout() ? visible.width / 2 - globals->getDesignWidth() / 2 : 0.f;

    UIUtil::addScreenBackground(this);

    m_root = Widget::create();
    m_root->setName("mylevels");
    UIUtil::addWidgetLayer(this, m_root, 1, WIDGET_PRIORITY);
    label(m_root, "My levels", Vec2(m_left + 360.f, m_height - 70.f), 44.f);
    addButton("mylevels_back", "Back", 80.f, m_height - 70.f, 130.f, 60.f, "MasterMap/ui/btn_red_small",
              [this]() { onBackKey(); });
    addButton("mylevels_create", "Create", 630.f, m_height - 70.f, 150.f, 60.f, "MasterMap/ui/btn_blue_small", []() {
        SceneRouter::editNewLevel(true);
    });
    addButton("mylevels_enter_code", "Enter a code", 590.f, 70.f, 220.f, 60.f, "MasterMap/ui/btn_purple_small",
              [this]() {
                  EnterCodeDialog::open([this](int number, const std::string& message) {
                      const std::vector<int> levels = CustomLevels::sharedCustomLevels()->savedLevels();
                      const auto at = std::find(levels.begin(), levels.end(), number);
                      // Turns to the page that holds the new level: index 9 is on page 9 / 7 = 1.
                      // If the number is not in the list, the index equals the list's size and
                      // showPage clamps the result to the last page.
                      showPage(static_cast<int>(at - levels.begin()) / PAGE_ROWS);
                      if (m_notice) m_notice->setString(message);
                  });
              });
    // Belongs to m_root and not to m_rows, so the message survives a page rebuild.
    m_notice = label(m_root, "", Vec2(m_left + 360.f, m_height - 116.f), 22.f);
    m_notice->setName("mylevels_notice");
    addButton("mylevels_prev", "<", 80.f, 70.f, 90.f, 60.f, "MasterMap/ui/btn_orange_small",
              [this]() { showPage(m_page - 1); });
    addButton("mylevels_next", ">", 300.f, 70.f, 90.f, 60.f, "MasterMap/ui/btn_orange_small",
              [this]() { showPage(m_page + 1); });
    // Must follow the creation of the two page buttons, because showPage looks them up by name to
    // show or hide them.
    showPage(0);
    setKeypadEnabled(true);
    return true;
}

Button* MyLevelsLayer::addButton(const std::string& name, const std::string& title, float x, float y, float w,
                                 float h, const std::string& picture, std::function<void()> tap) {
    Button* b = makeButton(name, title, Vec2(m_left + x, y), Size(w, h), picture, std::move(tap));
    m_root->addChild(b);
    return b;
}

// Accepts any page number, which is why the page buttons can pass m_page - 1 or m_page + 1
// unchecked.
void MyLevelsLayer::showPage(int page) {
    CustomLevels* custom = CustomLevels::sharedCustomLevels();
    const std::vector<int> levels = custom->savedLevels();
    // Rounds up: 14 levels give 20 / 7 = 2 pages and 15 give 21 / 7 = 3. An empty list gives 0,
    // raised to 1 so that the clamp's upper bound never falls below its lower one.
    const int pages = std::max(1, (static_cast<int>(levels.size()) + PAGE_ROWS - 1) / PAGE_ROWS);
    m_page = std::clamp(page, 0, pages - 1);
    // The buttons that turn pages sit outside m_rows, so a rebuild never destroys the button whose
    // tap is still running. On the first call there is nothing to remove.
    if (m_rows) m_rows->removeFromParentAndCleanup(true);
    m_rows = Widget::create();
    m_rows->setName("mylevels_rows");
    m_root->addChild(m_rows);

    if (levels.empty()) {
        label(m_rows, "No levels of your own yet:", Vec2(m_left + 360.f, m_height / 2 + 30.f), 30.f);
        label(m_rows, "tap Create to make one", Vec2(m_left + 360.f, m_height / 2 - 20.f), 30.f);
    }
    for (int i = 0; i < PAGE_ROWS; ++i) {
        // Position in the whole list, not on the page: row 3 of page 2 is 2 * 7 + 3 = 17. The last
        // page may run out early, which ends the loop.
        const size_t index = static_cast<size_t>(m_page * PAGE_ROWS + i);
        if (index >= levels.size()) break;
        const int n = levels[index];
        // Rows go downwards: row 0 is centred 190 below the top and row 6 is 190 + 6 * 124 = 934
        // below it.
        const float y = m_height - LIST_TOP_GAP - static_cast<float>(i) * ROW_HEIGHT;
        ImageView* plate = ImageView::create("MasterMap/ui/editor_bar.png");
        plate->ignoreContentAdaptWithSize(false);
        // 14 less than the row pitch, which leaves that much space between neighbouring plates.
        plate->setContentSize(Size(680.f, ROW_HEIGHT - 14.f));
        plate->setPosition(Vec2(m_left + 360.f, y));
        plate->setName("mylevel_" + std::to_string(n));
        m_rows->addChild(plate);
        const std::string name = custom->nameOf(n), origin = custom->originOf(n);
        // An unnamed level is shown by its number, and the origin line below is left out when
        // there is none.
        label(m_rows, name.empty() ? "Level " + std::to_string(n) : name, Vec2(m_left + 120.f, y + 26.f), 28.f);
        label(m_rows, "Best " + std::to_string(custom->bestScore(n)), Vec2(m_left + 120.f, y - 14.f), 22.f);
        if (!origin.empty()) label(m_rows, origin, Vec2(m_left + 120.f, y - 42.f), 18.f);
        const int stars = custom->stars(n);
        // Three stars are drawn whatever the score, the earned ones first: 2 stars give full,
        // full, empty at x offsets 250, 290 and 330.
        for (int s = 0; s < 3; ++s) {
            Sprite* star = Sprite::create(s < stars ? "MasterMap/ui/star_small.png" : "MasterMap/ui/star_small_empty.png");
            star->setPosition(Vec2(m_left + 250.f + 40.f * static_cast<float>(s), y));
            m_rows->addChild(star);
        }
        // Named by level number and not by row, so a button's name stays the same when its level
        // moves to another page.
        m_rows->addChild(makeButton("mylevel_play_" + std::to_string(n), "Play", Vec2(m_left + 418.f, y),
                                    Size(104.f, 64.f), "MasterMap/ui/btn_green_small", [n]() { playLevel(n); }));
        m_rows->addChild(makeButton("mylevel_edit_" + std::to_string(n), "Edit", Vec2(m_left + 528.f, y),
                                    Size(104.f, 64.f), "MasterMap/ui/btn_blue_small", [n]() { editLevel(n); }));
        m_rows->addChild(makeButton("mylevel_share_" + std::to_string(n), "Share", Vec2(m_left + 638.f, y),
                                    Size(104.f, 64.f), "MasterMap/ui/btn_orange_small", [n]() { shareLevel(n); }));
    }
    // m_page counts from 0 and the text from 1. The offset 360 - 170 = 190 is midway between the
    // page buttons at 80 and 300.
    label(m_rows, std::to_string(m_page + 1) + " / " + std::to_string(pages), Vec2(m_left + 360.f - 170.f, 70.f), 26.f);
    // Hides the button that would lead past either end, so a single page shows neither.
    UIUtil::setVisible(UIUtil::seek(m_root, "mylevels_prev"), m_page > 0);
    UIUtil::setVisible(UIUtil::seek(m_root, "mylevels_next"), m_page + 1 < pages);
}

void MyLevelsLayer::onBackKey() {
    BGMControl::sharedSoundControl()->playEffect("btn");
    Director::getInstance()->replaceScene(SceneRouter::menuScene(SceneRouter::MENU_MAP));
}

bool MyLevelsLayer::playLevel(int number) {
    CustomLevels* custom = CustomLevels::sharedCustomLevels();
    return SceneRouter::playLevelFile(custom->pathOf(number), number, CustomLevels::Return::Map);
}

bool MyLevelsLayer::shareLevel(int number) {
    CustomLevels* custom = CustomLevels::sharedCustomLevels();
    LevelContent level;
    // The file is read before any dialog opens, so an unreadable level returns false with nothing
    // on screen. True means that the dialog was really created.
    if (!KelvoJsonData::readLevelFile(custom->pathOf(number), level)) return false;
    const std::string name = custom->nameOf(number);
    return ShareCodeDialog::openForLevel("Share this level", level,
                                         name.empty() ? "Level " + std::to_string(number) + " of My levels" : name) != nullptr;
}

bool MyLevelsLayer::editLevel(int number) {
    return SceneRouter::editLevelFile(CustomLevels::sharedCustomLevels()->pathOf(number));
}

void MyLevelsLayer::addMapButton(Node* map) {
    const Size visible = Director::getInstance()->getVisibleSize();
    GlobalData* globals = GlobalData::sharedGlobalData();
    // Works out the same column offset as init, because this static method has no layer whose
    // m_left it could use.
    const float left = globals->getFixedHeightLayout() ? visible.width / 2 - globals->getDesignWidth() / 2 : 0.f;
    Widget* root = Widget::create();
    root->setName("my_levels_entry");
    Button* entry = makeButton("btn_my_levels", "My levels", Vec2(left + MAP_BUTTON_X, MAP_BUTTON_Y), Size(260.f, 76.f),
                               "MasterMap/ui/btn_purple_small", []() {
                                   Director::getInstance()->replaceScene(SceneRouter::menuScene(SceneRouter::MENU_MY_LEVELS));
                               });
    entry->setMinTouchSize(Widget::kFingerUnits);
    root->addChild(entry);
    UIUtil::addWidgetLayer(map, root, 16, WIDGET_PRIORITY - 1);
}

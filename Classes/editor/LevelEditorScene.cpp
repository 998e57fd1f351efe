/*
 * Runs the level editor's screen over a session kept in the shared LevelEditorModel, so the work
 * outlives the scene when Try replaces it. The start functions fill that model before scene() is
 * called; init() then builds the controls once and has the refresh methods fill them from the
 * model. Touches, keys and buttons change the model first and then call afterEdit(), which redraws
 * grid and settings from it. Saving, trying and asking the bot check the level before anything is
 * written. The bot plays a written copy and is polled frame by frame until its verdict is in.
 */
#include "editor/LevelEditorScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>

#include "kit/BGMControl.h"
#include "board/BoardAnimation.h"
#include "board/BubbleGrid.h"
#include "kit/SceneRouter.h"
#include "data/DownQuorbelCSV.h"
#include "data/GameNumbers.h"
#include "data/GoalTable.h"
#include "data/KelvoJsonData.h"
#include "data/LevelChecks.h"
#include "data/LevelWriter.h"
#include "data/NamePattern.h"
#include "data/QuorbelCSVData.h"
#include "data/UpQuorbelCSV.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/platform/ChildProcesses.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "bot/BalanceRunner.h"
#include "bot/LevelBotJudge.h"
#include "progress/CustomLevels.h"
#include "progress/GlobalData.h"
#include "rules/GB2ShapeCache.h"
#include "ui/ShareCodeDialog.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

// The screen, in design units: a bar across the top, the grid, two pages of controls below.
constexpr float TOP_BAR = 150.f;
// Also the lower limit for grid touches: cellAtWorld() gives no cell for a point under this height
// or inside the top bar.
constexpr float BOTTOM_PANEL = 400.f;
// Row 0 hangs this far below the bar when the grid is scrolled to the top.
constexpr float GRID_TOP_GAP = 4.f;
// Touch priority of the controls; the layer that takes the grid strokes registers with 0 in
// init().
constexpr int WIDGET_PRIORITY = -10;
constexpr float PRESS_TIME = 0.05f;
/// Room left on either side of a button's title, together.
constexpr float TITLE_MARGIN = 22.f;
// Steps of the number controls.
constexpr int STAR_STEP = 500;
// One tap moves the tuned chance by this much, so 20 becomes 25 or 15.
constexpr int CHANCE_STEP = 5;
// The chance a kind starts with when chooseLauncherKind() puts it into the launcher.
constexpr int NEW_KIND_CHANCE = 20;
// Where Try writes the level it plays (in the save folder; never one of the player's levels).
constexpr const char* TRY_FILE = "editor_try.json";
// What the bot plays when asked (the same folder).
constexpr const char* JUDGE_FILE = "editor_bot.json";
// Said when the bot is asked where it cannot play: it plays in processes of its own, and only
// the browser build has none.
constexpr const char* BOT_UNAVAILABLE = "The bot cannot play in the browser";
constexpr const char* FONT = "DejaVuSans-Bold";
const Color3B TEXT_LIGHT(255, 246, 230);

// Gems are drawn by their main cell over the seven cells, anchored as on the board.
constexpr const char* GEM_SHAPE_FILE = "crash/gem.plist";
constexpr const char* GEM_SHAPE = "gem";

// The three tables are reached through these helpers so that initData() has been called before
// anything reads them.
QuorbelCSVData* bubbles() {
    QuorbelCSVData* c = QuorbelCSVData::SharedBubbleDate();
    c->initData();
    return c;
}
DownQuorbelCSV* floorTiles() {
    DownQuorbelCSV* c = DownQuorbelCSV::SharedDownDate();
    c->initData();
    return c;
}
UpQuorbelCSV* covers() {
    UpQuorbelCSV* c = UpQuorbelCSV::SharedUpDate();
    c->initData();
    return c;
}

// Gives null for a key the catalogue does not have, which a level file from elsewhere may contain,
// so callers have to test the result.
const BUBBLE_DATA* bubbleKind(const std::string& key) {
    for (const BUBBLE_DATA& b : bubbles()->GetBubbleDate())
        if (b.key == key) return &b;
    return nullptr;
}

/// The picture a bubble of this cell shows on the board: its armature (a gem's names its colour).
std::string bubblePicture(const BUBBLE_DATA& kind, int cellColor) {
    // Only display mode "1" has a pattern for a name, filled in with the cell's colour; the colour
    // is ignored for the other kinds.
    return kind.displayMode == "1" ? formatPattern(kind.armatureName, {cellColor}) : kind.armatureName;
}

Armature* staticArmature(const std::string& name) {
    Armature* a = Armature::create(name);
    playMovement(a, movementName(name, "Static"));
    return a;
}

} // namespace

// ---------------------------------------------------------------------------- sessions

Scene* LevelEditorScene::scene() {
    // If the layer could not be created the scene comes back without it, so a non-null result does
    // not prove that the editor is there. TAG is the handle by which the layer can be found in the
    // scene.
    Scene* scene = Scene::create();
    if (LevelEditorScene* layer = create()) scene->addChild(layer, 0, TAG);
    return scene;
}

// The result may be null, which is why scene() tests it before adding the layer.
LevelEditorScene* LevelEditorScene::create() { return UIUtil::initOrDrop(new LevelEditorScene()); }

// Has to run before scene(), because init() draws whatever level the shared model holds at that
// moment.
void LevelEditorScene::startNew() { LevelEditorModel::sharedEditorModel()->reset(LevelEditorModel::emptyLevel()); }

// For level 7 the name becomes "LeveMesag/Level_7.json". A number below 1 is refused before the
// file system is asked.
bool LevelEditorScene::startFromShippedLevel(int level) {
    const std::string name = formatPattern("LeveMesag/Level_%d.json", {level});
    FileUtils* files = FileUtils::getInstance();
    if (level < 1 || !files->isFileExist(name)) {
        ELOG_WARN("editor: there is no level %d (%s)", level, name.c_str());
        return false;
    }
    // Parsed into a local first: when reading or parsing fails, the function returns before
    // reset() and the session that was open stays untouched.
    LevelContent content;
    std::string text;
    if (!KelvoJsonData::readLevelText(files->fullPathForFilename(name), text) ||
        !KelvoJsonData::parseLevel(text, name, content))
        return false;
    // A copy: saving makes it one of the player's own levels, the shipped file stays as it is.
    LevelEditorModel::sharedEditorModel()->reset(content);
    // init() shows this title as its first status line, unless the editor is coming back from Try.
    LevelEditorModel::sharedEditorModel()->title = "A copy of level " + std::to_string(level) + ": Save keeps it as yours";
    return true;
}

// Like the shipped variant, this replaces the session only after the file has been read in full.
bool LevelEditorScene::startFromFile(const std::string& path) {
    LevelContent content;
    if (!KelvoJsonData::readLevelFile(path, content)) return false;
    LevelEditorModel* model = LevelEditorModel::sharedEditorModel();
    model->reset(content);
    // One of the player's own files keeps its number.
    CustomLevels* custom = CustomLevels::sharedCustomLevels();
    // equivalent() compares the files themselves, so a relative and an absolute path to one file
    // still match. With an error code passed in, a file that is missing counts as no match instead
    // of throwing.
    std::error_code ec;
    for (int n : custom->savedLevels())
        if (std::filesystem::equivalent(custom->pathOf(n), path, ec)) model->setSavedNumber(n);
    // A saved number above 0 marks one of the player's levels: number 3 gives "My level 3", while
    // any other file is named by its last path part, as in "From test.json".
    model->title = model->savedNumber() > 0 ? "My level " + std::to_string(model->savedNumber())
                                            : "From " + std::filesystem::path(path).filename().string();
    return true;
}

LevelEditorModel* LevelEditorScene::model() const { return LevelEditorModel::sharedEditorModel(); }

// ---------------------------------------------------------------------------- building

bool LevelEditorScene::init() {
    // The order below matters: the content is loaded before pictures are made from it, and the
    // refresh calls come after both pages are built, since they write into labels and buttons
    // created there.
    if (!Layer::init()) return false;
    setName("LevelEditorScene");
    // Whatever was played before, the editor works on its own level.
    CustomLevels* custom = CustomLevels::sharedCustomLevels();
    // Read before endPlay(), which ends the very play this asks about.
    const bool backFromTry = custom->isPlaying() && custom->returnTo() == CustomLevels::Return::Editor;
    custom->endPlay();
    SceneRouter::loadSharedContent();
    // refreshGrid() takes the gem's anchor point from this shape file, so it must be loaded before
    // the first draw.
    GB2ShapeCache::sharedGB2ShapeCache()->addShapesWithFile(GEM_SHAPE_FILE);

    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    m_height = visible.height;
    GlobalData* globals = GlobalData::sharedGlobalData();
    // Left edge of the column of controls. In a fixed-height layout the column is centred: with
    // 1280 units visible and a design width of 720 it starts at 640 - 360 = 280. Otherwise it
    // starts at 0.
    m_left = globals->getFixedHeightLayout() ? visible.width / 2 - globals->getDesignWidth() / 2 : 0.f;

    UIUtil::addScreenBackground(this);

    // Drawing order on this layer: grid 1, cursor 2, bars 3, controls 4. The bars must stay above
    // the grid and below the buttons that sit on them.
    m_gridLayer = Node::create();
    m_gridLayer->setName("editor_grid");
    addChild(m_gridLayer, 1);
    m_cursor = Sprite::create("MasterMap/ui/editor_cursor.png");
    m_cursor->setName("editor_cursor");
    addChild(m_cursor, 2);

    // The bars sit over the grid's partly shown rows.
    for (float y : {visible.height - TOP_BAR / 2, BOTTOM_PANEL / 2}) {
        Sprite* bar = Sprite::create("MasterMap/ui/editor_bar.png");
        bar->setPosition(visible.width / 2, y);
        const Size s = bar->getContentSize();
        // The bar's centre tells which one it is: the lower one sits at 200, under the 400 limit,
        // and gets the panel's height; the upper one gets 150.
        const float h = y > BOTTOM_PANEL ? TOP_BAR : BOTTOM_PANEL;
        // The picture is stretched to the full visible width. A picture without a size is left
        // unscaled, which avoids a division by zero.
        if (s.width > 0 && s.height > 0) bar->setScale(visible.width / s.width, h / s.height);
        addChild(bar, 3);
    }

    m_root = Widget::create();
    m_root->setName("editor_controls");
    UIUtil::addWidgetLayer(this, m_root, 4, WIDGET_PRIORITY);
    buildTopBar();
    buildPaintPage();
    buildLevelPage();
    showPage(true);

    // The brush of the session (back from Try, the same one), else the first palette entry.
    m_brush = model()->brush;
    // With an empty catalogue there is no first entry to take, and the brush keeps its empty key.
    if (m_brush.key.empty() && !bubbles()->GetBubbleDate().empty())
        m_brush = {LevelEditorModel::Brush::Layer::Bubble, bubbles()->GetBubbleDate().front().key};
    refreshPalette();
    refreshSettings();
    refreshGrid();
    if (backFromTry)
        setStatus("Back from trying it: every edit is kept");
    else
        setStatus(model()->title.empty() ? std::string("A new level: paint it, then Try or Save") : model()->title);

    setTouchEnabled(true, 0, true);
    setKeypadEnabled(true);
    return true;
}

void LevelEditorScene::onEnter() {
    Layer::onEnter();
    // The editor's keys come before the menus' focus ring; what it does not use goes on to it.
    if (KeyDispatcher* keys = Director::getInstance()->getKeyDispatcher())
        keys->addHandler(this, [keys, this](const KeyEvent& e) {
            // Key releases are declined here, so each press acts once and the release remains
            // available to other handlers.
            if (e.kind != KeyEvent::Kind::KeyDown) return false;
            return onKey(e.name, keys->isKeyDown("Left Ctrl") || keys->isKeyDown("Right Ctrl"));
        });
}

// The key handler captures this layer, so it has to be removed before the layer can go away;
// otherwise a later key press would call into a deleted object.
void LevelEditorScene::onExit() {
    if (KeyDispatcher* keys = Director::getInstance()->getKeyDispatcher()) keys->removeHandler(this);
    Layer::onExit();
}

// Positions are in design units and get m_left added here, so callers must not add it themselves.
// The parent is expected to sit at the origin, as the pages and m_root do.
Button* LevelEditorScene::addButton(Widget* parent, const std::string& name, const std::string& title,
                                    const Vec2& at, const Size& size, Tap tap, const std::string& picture) {
    // Pressed and disabled pictures where the picture set has them.
    FileUtils* files = FileUtils::getInstance();
    // For "MasterMap/ui/btn_red_small" and "_p" this looks for "MasterMap/ui/btn_red_small_p.png"
    // and gives an empty name when there is no such file.
    auto variant = [&](const char* suffix) {
        const std::string name = picture + suffix + ".png";
        return files->isFileExist(name) ? name : std::string();
    };
    Button* b = Button::create(picture + ".png", variant("_p"), variant("_d"));
    // Switched off before the size is set, so that the requested size decides and not the
    // picture's own.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(size);
    b->setName(name);
    b->setPosition(Vec2(m_left + at.x, at.y));
    if (!title.empty()) {
        b->setTitleText(title);
        b->setTitleFontName(FONT);
        // The title fits inside the button's face, whatever its length ("Ask bot").
        float fontSize = std::min(26.f, size.height * 0.48f);
        // Measures the title at the starting size and shrinks it in proportion. On a 110 by 56
        // button the start is min(26, 26.88) = 26; a title measured 100 wide then gets 26 * (110 -
        // 22) / 100 = 22.88. The min() keeps a short title from growing, and a title of no width
        // skips the division.
        if (Label* measure = Label::createWithTTF(title, FONT, fontSize); measure->getContentSize().width > 0.f)
            fontSize = std::min(fontSize, fontSize * (size.width - TITLE_MARGIN) / measure->getContentSize().width);
        b->setTitleFontSize(fontSize);
        b->setTitleColor(TEXT_LIGHT);
    }
    // The listener holds its own copy of tap, because it lives on after this call. The action
    // comes last, after the button's own feedback, since Back and Try hand over to another scene.
    b->addTouchEventListener([tap](Widget* w, TouchEventType type) {
        if (!UIUtil::pressFeedback(w, type, PRESS_TIME, 0.9f, 1.f)) return;
        UIUtil::scaleTo(w, PRESS_TIME, 1.f);
        UIUtil::playEffect("btn");
        tap();
    });
    parent->addChild(b);
    return b;
}

// Adds m_left just as addButton() does, so labels and buttons can share the same design
// coordinates.
Label* LevelEditorScene::addLabel(Node* parent, const std::string& text, const Vec2& at, float size, float width) {
    Label* l = Label::createWithTTF(text, FONT, size, width);
    l->setPosition(Vec2(m_left + at.x, at.y));
    l->setTextColor(TEXT_LIGHT);
    parent->addChild(l);
    return l;
}

void LevelEditorScene::buildTopBar() {
    const float y = m_height - 45.f;
    const Size size(110.f, 56.f);
    struct Entry {
        const char* name;
        const char* title;
        Tap tap;
        const char* picture;
    };
    const Entry entries[] = {
        {"editor_back", "Back", [this]() { onBackKey(); }, "MasterMap/ui/btn_red_small"},
        {"editor_undo", "Undo", [this]() { undo(); }, "MasterMap/ui/btn_blue_small"},
        {"editor_redo", "Redo", [this]() { redo(); }, "MasterMap/ui/btn_blue_small"},
        {"editor_save", "Save", [this]() { save(); }, "MasterMap/ui/btn_green_small"},
        {"editor_try", "Try", [this]() { tryLevel(); }, "MasterMap/ui/btn_orange_small"},
        {"editor_bot", "Ask bot", [this]() { askBot(); }, "MasterMap/ui/btn_purple_small"},
    };
    // Buttons 110 wide are placed every 119 units, leaving gaps of 9; the sixth is centred at 62 +
    // 5 * 119 = 657 and ends at 712.
    float x = 62.f;
    for (const Entry& e : entries) {
        Button* b = addButton(m_root, e.name, e.title, Vec2(x, y), size, e.tap, e.picture);
        // Where the bot cannot play (a web page starts no processes) its button shows greyed;
        // a tap says why.
        if (std::string(e.name) == "editor_bot" && !ChildProcesses::available()) b->setBright(false);
        x += 119.f;
    }
    m_statusLabel = addLabel(m_root, "", Vec2(320.f, m_height - 108.f), 22.f, 600.f);
    m_statusLabel->setName("editor_status");
    // Stays hidden until pollBot() has a finished verdict with suggested stars; asking the bot
    // again or using the stars hides it once more.
    m_botUseButton = addButton(m_root, "editor_bot_use", "Use", Vec2(662.f, m_height - 108.f), Size(100.f, 46.f),
                               [this]() { useBotStars(); }, "MasterMap/ui/btn_green_small");
    m_botUseButton->setVisible(false);
    // The bot's progress, on its track, under the status line while the bot plays.
    ImageView* track = ImageView::create("MasterMap/ui/loading_bar_bg.png");
    // askBot() and pollBot() find the track by this name to show and hide it, so a rename has to
    // be made there too.
    track->setName("editor_bot_track");
    track->setScale(1.2f, 0.5f);
    track->setPosition(Vec2(m_left + 320.f, m_height - 139.f));
    m_root->addChild(track);
    m_botBar = LoadingBar::create("MasterMap/ui/loading_bar.png", 0.f);
    m_botBar->setName("editor_bot_progress");
    m_botBar->setScale(1.2f, 0.5f);
    m_botBar->setPosition(Vec2(m_left + 320.f, m_height - 139.f));
    // Added after its track at the same spot and scale, so that the filling is drawn over it.
    m_root->addChild(m_botBar);
    track->setVisible(false);
    m_botBar->setVisible(false);
}

void LevelEditorScene::buildPaintPage() {
    m_paintPage = Widget::create();
    m_paintPage->setName("editor_paint_page");
    m_root->addChild(m_paintPage);
    // The two tabs hang on m_root and not on a page, since they must stay visible whichever page
    // is hidden.
    addButton(m_root, "editor_tab_paint", "Paint", Vec2(80.f, 370.f), Size(140.f, 44.f), [this]() { showPage(true); },
              "MasterMap/ui/btn_purple_small");
    addButton(m_root, "editor_tab_level", "Level", Vec2(230.f, 370.f), Size(140.f, 44.f), [this]() { showPage(false); },
              "MasterMap/ui/btn_purple_small");

    // The palette: every bubble kind, then every cover, then every floor tile, seven a row.
    struct Entry {
        LevelEditorModel::Brush brush;
        std::string picture;
    };
    std::vector<Entry> entries;
    // Gems are pictured in colour 1 whatever colour is selected; the chosen colour is told by the
    // title of the Gem button.
    for (const BUBBLE_DATA& b : bubbles()->GetBubbleDate())
        entries.push_back({{LevelEditorModel::Brush::Layer::Bubble, b.key}, bubblePicture(b, 1)});
    for (const Up_Ddata& u : covers()->GetUpDate())
        entries.push_back({{LevelEditorModel::Brush::Layer::Overlay, u.key}, u.armatureName});
    for (const Down_Ddata& d : floorTiles()->GetDownDate())
        entries.push_back({{LevelEditorModel::Brush::Layer::Tile, d.key}, d.armatureName});
    const float slot = 96.f;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // Entry 9 lands in column 2 of row 1, at x = 72 + 2 * 96 = 264 and y = 295 - 90 = 205. The
        // tools below are centred at y = 115, which leaves two rows, or 14 entries, above them.
        const float x = 72.f + static_cast<float>(i % 7) * slot;
        const float y = 295.f - static_cast<float>(i / 7) * 90.f;
        // Copied for the tap, because e refers into a local vector that is gone by the time the
        // button is pressed.
        const LevelEditorModel::Brush brush = e.brush;
        Button* b = addButton(m_paintPage, "palette_" + e.brush.key, "", Vec2(x, y), Size(84.f, 84.f),
                              [this, brush]() { chooseBrush(brush); }, "MasterMap/ui/editor_slot");
        Armature* picture = staticArmature(e.picture);
        // Gems are drawn over seven cells: shown smaller in their slot.
        const bool big = e.brush.layer == LevelEditorModel::Brush::Layer::Bubble && bubbleKind(e.brush.key) &&
                         bubbleKind(e.brush.key)->kind == BubbleKind::GEM;
        picture->setScale(big ? 0.4f : 1.f);
        picture->setPosition(42.f, 42.f);
        b->addChild(picture);
        // refreshPalette() walks these pairs to move the highlight to the button whose key matches
        // the brush.
        m_paletteButtons.emplace_back(e.brush.key, b);
    }

    const float y = 115.f;
    m_eraseButton = addButton(m_paintPage, "editor_erase", "Erase", Vec2(78.f, y), Size(130.f, 56.f),
                              [this]() { setErasing(!m_erasing); }, "MasterMap/ui/btn_red_small");
    addButton(m_paintPage, "editor_fill", "Fill row", Vec2(218.f, y), Size(130.f, 56.f), [this]() { fillCursorRow(); });
    m_gemColorButton = addButton(m_paintPage, "editor_gem_color", "Gem 1", Vec2(358.f, y), Size(130.f, 56.f), [this]() {
        // Cycles through 1 to 7 without ever giving 0: 3 becomes 4, and 7 % 7 + 1 brings 7 back to
        // 1.
        model()->setGemColor(model()->gemColor() % 7 + 1);
        refreshPalette();
    });
    // Row 0 is the top of the level, so going up means a negative step.
    addButton(m_paintPage, "editor_up", "Up", Vec2(498.f, y), Size(120.f, 56.f), [this]() { scrollBy(-SCROLL_ROWS); });
    addButton(m_paintPage, "editor_down", "Down", Vec2(630.f, y), Size(120.f, 56.f), [this]() { scrollBy(SCROLL_ROWS); });
    m_rowsLabel = addLabel(m_paintPage, "", Vec2(360.f, 42.f), 22.f, 700.f);
    m_rowsLabel->setName("editor_rows");
}

void LevelEditorScene::buildLevelPage() {
    m_levelPage = Widget::create();
    m_levelPage->setName("editor_level_page");
    m_root->addChild(m_levelPage);
    const Size pm(54.f, 48.f);
    // Builds a caption, a minus and a plus button, and a value label between them. The label is
    // returned empty; refreshSettings() writes the number. The step function is captured by value,
    // since the buttons outlive this call, and receives -1 or 1.
    auto stepper = [&](const std::string& name, const Vec2& at, const std::string& caption,
                       std::function<void(int)> step) -> Label* {
        addLabel(m_levelPage, caption, at + Vec2(0.f, 34.f), 18.f);
        addButton(m_levelPage, name + "_minus", "-", at + Vec2(-82.f, 0.f), pm, [step]() { step(-1); },
                  "MasterMap/ui/btn_orange_small");
        addButton(m_levelPage, name + "_plus", "+", at + Vec2(82.f, 0.f), pm, [step]() { step(1); },
                  "MasterMap/ui/btn_orange_small");
        Label* value = addLabel(m_levelPage, "", at, 22.f);
        value->setName(name);
        return value;
    };

    // The goal: what it asks for, of which kind, how many.
    m_goalTypeButton = addButton(m_levelPage, "editor_goal_type", "", Vec2(140.f, 300.f), Size(230.f, 56.f), [this]() {
        LevelEditorModel* m = model();
        // Changing the type may force a change of key, so both are made inside one stroke and
        // belong to a single edit.
        m->beginStroke();
        m->setGoalType(GoalTable::next(m->level().levelType));
        // Must follow setGoalType(), because goalKeys() reads the type from the level. A key that
        // the new type does not allow is replaced by the first allowed one; when the type has no
        // keys, the old key is left alone.
        const std::vector<std::string> keys = goalKeys();
        if (!keys.empty() && std::find(keys.begin(), keys.end(), m->level().levelKey) == keys.end())
            m->setGoalKey(keys.front());
        m->endStroke();
        afterEdit();
    });
    addButton(m_levelPage, "editor_goal_key_prev", "<", Vec2(320.f, 300.f), pm, [this]() { stepGoalKey(-1); },
              "MasterMap/ui/btn_orange_small");
    m_goalKeyLabel = addLabel(m_levelPage, "", Vec2(440.f, 300.f), 22.f);
    m_goalKeyLabel->setName("editor_goal_key");
    addButton(m_levelPage, "editor_goal_key_next", ">", Vec2(560.f, 300.f), pm, [this]() { stepGoalKey(1); },
              "MasterMap/ui/btn_orange_small");
    addButton(m_levelPage, "editor_share", "Share", Vec2(655.f, 300.f), Size(110.f, 56.f), [this]() { share(); },
              "MasterMap/ui/btn_green_small");
    m_goalNumberLabel = stepper("editor_goal_number", Vec2(130.f, 210.f), "Goal number", [this](int d) {
        // Widened before adding, so a step up from the largest int cannot overflow here;
        // setGoalNumber() receives the true sum. The other steppers do the same.
        model()->setGoalNumber(static_cast<long long>(model()->level().levelNumber) + d);
        afterEdit();
    });
    m_shotsLabel = stepper("editor_shots", Vec2(360.f, 210.f), "Shots", [this](int d) {
        model()->setShots(static_cast<long long>(model()->level().ballNumber) + d);
        afterEdit();
    });
    m_chanceLabel = stepper("editor_chance", Vec2(590.f, 210.f), "Chance", [this](int d) {
        // Nothing is being tuned until a launcher kind has been picked, and then the two buttons
        // do nothing.
        if (m_chanceKey.empty()) return;
        model()->setChance(m_chanceKey, static_cast<long long>(model()->chanceOf(m_chanceKey)) + d * CHANCE_STEP);
        afterEdit();
    });
    for (int i = 0; i < 3; ++i) {
        // Stars count from 1 in the model but from 0 in the label array, and the tap captures this
        // number, not the loop variable. The three controls sit at x = 130, 360 and 590.
        const int which = i + 1;
        m_starLabels[i] = stepper("editor_star" + std::to_string(which), Vec2(130.f + 230.f * i, 120.f),
                                  std::to_string(which) + (which == 1 ? " star" : " stars"), [this, which](int d) {
                                      const LevelContent& l = model()->level();
                                      // Read at the time of the tap, so each step starts from the
                                      // current score: a second star at 1500 goes to 2000 or 1000.
                                      const int now = which == 1 ? l.star1 : which == 2 ? l.star2 : l.star3;
                                      model()->setStar(which, static_cast<long long>(now) + d * STAR_STEP);
                                      afterEdit();
                                  });
    }

    // The launcher: a toggle for each kind a ready bubble may take, its chance under it.
    addLabel(m_levelPage, "Launcher: a tap puts a kind in, picks it, or takes it out", Vec2(360.f, 80.f), 16.f);
    float x = 50.f;
    for (const BUBBLE_DATA& b : bubbles()->GetBubbleDate()) {
        // Gems get no launcher button, so the launcher cannot be given one from this page.
        if (b.kind == BubbleKind::GEM) continue;
        // A copy of its own for the tap and for the two lists that refreshSettings() uses.
        const std::string key = b.key;
        Button* button = addButton(m_levelPage, "launcher_" + key, "", Vec2(x, 44.f), Size(56.f, 56.f),
                                   [this, key]() { chooseLauncherKind(key); }, "MasterMap/ui/editor_slot");
        Armature* picture = staticArmature(bubblePicture(b, 1));
        picture->setScale(0.7f);
        picture->setPosition(28.f, 28.f);
        button->addChild(picture);
        m_launcherButtons.emplace_back(key, button);
        Label* chance = addLabel(m_levelPage, "", Vec2(x, 8.f), 16.f);
        m_launcherChances.emplace_back(key, chance);
        x += 62.f;
    }
}

// Only visibility changes. Both pages stay built, so the refresh methods may write to the hidden
// one at any time.
void LevelEditorScene::showPage(bool paint) {
    m_paintPage->setVisible(paint);
    m_levelPage->setVisible(!paint);
}

// ---------------------------------------------------------------------------- the grid

Vec2 LevelEditorScene::cellWorldPosition(const RowCol& cell) const {
    // With topRow 0 the scroll is -(150 + 4) = -154, which places row 0 under the top bar and its
    // gap. Each row scrolled adds one ROW_PITCH. Drawing and touch both go through this method, so
    // they cannot drift apart.
    const float scrollY = static_cast<float>(model()->topRow * ROW_PITCH) - TOP_BAR - GRID_TOP_GAP;
    return cellCentre(cell.row, cell.col, m_height, scrollY) + Vec2(m_left, 0.f);
}

RowCol LevelEditorScene::cellAtWorld(const Vec2& point) const {
    // The default RowCol stands for no cell; the touch methods recognise it by inGrid() being
    // false.
    if (point.y < BOTTOM_PANEL || point.y > m_height - TOP_BAR) return RowCol();
    // The nearest cell centre of the rows shown (the board's nearest-cell rule).
    RowCol best;
    // Compared with squared distances, so no root is needed. A factor of 1.5 on the square accepts
    // points up to about 1.22 radii from a centre; anything further away gives no cell.
    float bestDistance = static_cast<float>(CELL_RADIUS * CELL_RADIUS * 1.5);
    const int top = model()->topRow;
    // Searches one row beyond the drawn ones on either side, clamped to the grid: with top 0 it
    // begins at row 0, not -1. Because the comparison admits equality, a point exactly between two
    // neighbours goes to the one visited later.
    for (int row = std::max(0, top - 1); row <= std::min(GRID_ROW_COUNT - 1, top + VISIBLE_ROWS); ++row)
        for (int col = 0; col < gridRowLength(row); ++col) {
            const Vec2 d = cellWorldPosition(RowCol(row, col)) - point;
            const float dist = d.x * d.x + d.y * d.y;
            if (dist <= bestDistance) {
                bestDistance = dist;
                best = RowCol(row, col);
            }
        }
    return best;
}

void LevelEditorScene::refreshGrid() {
    // Everything is thrown away and rebuilt, so no node of this layer may be kept across an edit
    // or a scroll.
    m_gridLayer->removeAllChildrenWithCleanup(true);
    LevelEditorModel* m = model();
    const int top = m->topRow;
    const int last = std::min(GRID_ROW_COUNT - 1, top + VISIBLE_ROWS - 1);
    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    for (int row = top; row <= last; ++row)
        for (int col = 0; col < gridRowLength(row); ++col) {
            const RowCol cell(row, col);
            Node* holder = Node::create();
            holder->setName("cell_" + std::to_string(row) + "_" + std::to_string(col));
            // The holder sits on the cell's centre, so its children use offsets from there. Their
            // order inside it is: empty cell 0, tile 1, bubble 2, small tile mark 3.
            holder->setPosition(cellWorldPosition(cell));
            m_gridLayer->addChild(holder);
            const LEVELDATA* b = m->bubbleAt(cell);
            if (const DOWNDATA* t = m->tileAt(cell)) {
                const Down_Ddata kind = floorTiles()->GetDownDateByKey(t->key);
                Armature* a = Armature::create(kind.armatureName);
                playMovement(a, formatPattern("%s_Static", {kind.armatureName}));
                holder->addChild(a, 1);
                // On the board a tile lies under its bubble; the editor shows it small over the
                // bubble too, so that it can be seen while it is covered.
                if (b) {
                    Armature* mark = Armature::create(kind.armatureName);
                    playMovement(mark, formatPattern("%s_Static", {kind.armatureName}));
                    mark->setScale(0.45f);
                    mark->setPosition(17.f, -17.f);
                    holder->addChild(mark, 3);
                }
            }
            const BUBBLE_DATA* kind = b ? bubbleKind(b->key) : nullptr;
            // The tile has been added by now, so skipping the rest of an empty cell still leaves
            // its tile visible above the cell picture.
            if (!b) {
                holder->addChild(Sprite::create("MasterMap/ui/editor_cell.png"), 0);
                continue;
            }
            if (!kind) {
                // A kind the catalogue does not know (a file from elsewhere): a plain ring marks it.
                holder->addChild(Sprite::create("MasterMap/ui/editor_cursor.png"), 2);
                continue;
            }
            // Parts of a gem carry no picture: the main cell draws it over them.
            if (kind->displayMode == "1" && b->I != 0) continue;
            Armature* picture = staticArmature(bubblePicture(*kind, b->C));
            // A gem's picture spans seven cells, so its anchor comes from the shape; this puts the
            // right point of the picture on the main cell's centre.
            if (kind->displayMode == "1") picture->setAnchorPoint(shapes->anchorPointForShape(GEM_SHAPE));
            holder->addChild(picture, 2);
            // "N" means that the bubble has no cover.
            if (b->F != "N") {
                const Up_Ddata cover = covers()->GetUpDateByKey(b->F);
                Armature* over = Armature::create(cover.armatureName);
                // The cover is a child of the picture and is measured from the picture's corner;
                // placing it at the anchor point brings it back onto the cell's centre.
                over->setPosition(picture->getAnchorPointInPoints());
                playMovement(over, formatPattern("%s_Static", {cover.armatureName}));
                picture->addChild(over, 1);
            }
        }
    // Negative when no row is in use, and then the second half of the text is dropped. Rows are
    // counted from 0 in the code and from 1 on the screen.
    const int lowest = m->lowestRow();
    m_rowsLabel->setString("Rows " + std::to_string(top + 1) + "-" + std::to_string(last + 1) + " of " +
                           std::to_string(GRID_ROW_COUNT) +
                           (lowest >= 0 ? ", lowest used: " + std::to_string(lowest + 1) : std::string()));
    // Scrolling moves every cell, so the cursor has to be placed again after the grid.
    refreshCursor();
}

void LevelEditorScene::refreshCursor() {
    const RowCol c = model()->cursor;
    // The model's cursor can lie outside the rows shown; it is hidden then, or it would be drawn
    // over the bars.
    const bool shown = c.row >= model()->topRow && c.row < model()->topRow + VISIBLE_ROWS;
    m_cursor->setVisible(shown);
    if (shown) m_cursor->setPosition(cellWorldPosition(c));
}

void LevelEditorScene::scrollBy(int rows) {
    LevelEditorModel* m = model();
    // Stops at both ends: a step of -5 from row 3 lands on 0. When nothing moves, the costly
    // rebuild below is skipped.
    const int top = std::clamp(m->topRow + rows, 0, GRID_ROW_COUNT - VISIBLE_ROWS);
    if (top == m->topRow) return;
    m->topRow = top;
    // The cursor stays on the screen.
    m->cursor.row = std::clamp(m->cursor.row, top, top + VISIBLE_ROWS - 1);
    // Rows can differ in length, so a column that was valid in the old row may have to be pulled
    // in after the row changed.
    m->cursor.col = std::min(m->cursor.col, gridRowLength(m->cursor.row) - 1);
    refreshGrid();
}

void LevelEditorScene::moveCursor(int dRow, int dCol) {
    LevelEditorModel* m = model();
    RowCol c = m->cursor;
    c.row = std::clamp(c.row + dRow, 0, GRID_ROW_COUNT - 1);
    // Uses the length of the row just arrived at, which is why the row is clamped first.
    c.col = std::clamp(c.col + dCol, 0, gridRowLength(c.row) - 1);
    // Stored before scrolling, because scrollBy() clamps the stored cursor into the visible rows.
    // The scroll amounts below are just large enough to bring this row in: one row above the top
    // scrolls by -1, one row past the bottom by 1.
    m->cursor = c;
    if (c.row < m->topRow) {
        scrollBy(c.row - m->topRow);
    } else if (c.row >= m->topRow + VISIBLE_ROWS) {
        scrollBy(c.row - (m->topRow + VISIBLE_ROWS - 1));
    }
    // scrollBy() redraws only when the top row changes, so a move within the visible rows relies
    // on this call.
    refreshCursor();
    setStatus("Row " + std::to_string(c.row + 1) + ", column " + std::to_string(c.col + 1));
}

// ---------------------------------------------------------------------------- painting

void LevelEditorScene::chooseBrush(const LevelEditorModel::Brush& brush) {
    m_brush = brush;
    // Kept in the model as well, so that init() finds the same brush again when the editor is
    // rebuilt after Try.
    model()->brush = brush;
    // Picking a brush means painting, so it also leaves erase mode.
    m_erasing = false;
    refreshPalette();
}

void LevelEditorScene::setErasing(bool erasing) {
    m_erasing = erasing;
    refreshPalette();
}

void LevelEditorScene::refreshPalette() {
    for (auto& [key, button] : m_paletteButtons) {
        // While erasing, no entry is highlighted, because the brush is not what a touch applies.
        const bool chosen = !m_erasing && key == m_brush.key;
        const std::string picture = chosen ? "MasterMap/ui/editor_slot_on.png" : "MasterMap/ui/editor_slot.png";
        // A texture is loaded only where the highlight changed, normally for two buttons at most.
        if (button->getNormalPicture() != picture) button->loadTextureNormal(picture);
    }
    m_eraseButton->setTitleText(m_erasing ? "Erasing" : "Erase");
    m_eraseButton->setTitleColor(m_erasing ? Color3B(255, 230, 60) : TEXT_LIGHT);
    m_gemColorButton->setTitleText("Gem " + std::to_string(model()->gemColor()));
}

// Changes the model and may explain a refusal, but draws nothing: the caller follows up with
// afterEdit(). Strokes are the caller's business too.
void LevelEditorScene::applyAt(const RowCol& cell) {
    if (!cell.inGrid()) return;
    LevelEditorModel* m = model();
    m->cursor = cell;
    if (m_erasing) {
        // Erasing goes by the cell alone and ignores the brush.
        m->erase(cell);
    } else if (!m->paint(cell, m_brush)) {
        // A false result from paint() is reported only when one of the two causes below fits;
        // otherwise the status line stays as it was.
        const BUBBLE_DATA* kind = bubbleKind(m_brush.key);
        if (kind && kind->kind == BubbleKind::GEM && m_brush.layer == LevelEditorModel::Brush::Layer::Bubble) {
            std::vector<RowCol> around;
            GetAround(cell.row, cell.col, around);
            // Fewer than six neighbours means that the cell is at the grid's edge, where a gem of
            // seven cells has no room.
            if (around.size() != 6) setStatus("A gem needs all six cells around it inside the grid");
        } else if (m_brush.layer == LevelEditorModel::Brush::Layer::Overlay && !m->bubbleAt(cell)) {
            setStatus("A cover goes on a bubble: paint a bubble first");
        }
    }
}

void LevelEditorScene::fillCursorRow() {
    LevelEditorModel* m = model();
    const int row = m->cursor.row;
    if (m_erasing) {
        // Erasing a row takes many calls, so they are put into one stroke; fillRow() does the
        // whole row in a single call.
        m->beginStroke();
        for (int col = 0; col < gridRowLength(row); ++col) m->erase(RowCol(row, col));
        m->endStroke();
    } else {
        m->fillRow(row, m_brush);
    }
    afterEdit();
    setStatus("Row " + std::to_string(row + 1) + (m_erasing ? " cleared" : " filled"));
}

bool LevelEditorScene::onTouchBegan(Touch* touch) {
    const RowCol cell = cellAtWorld(touch->getLocation());
    // Declining a touch outside the grid means that no stroke is started for it.
    if (!cell.inGrid()) return false;
    m_stroking = true;
    m_leaveArmed = false;
    // Opened before the first cell is painted, so that this cell belongs to the same stroke as
    // those the drag adds. onTouchEnded() closes it.
    model()->beginStroke();
    m_lastStrokeCell = cell;
    applyAt(cell);
    afterEdit();
    return true;
}

void LevelEditorScene::onTouchMoved(Touch* touch) {
    if (!m_stroking) return;
    const RowCol cell = cellAtWorld(touch->getLocation());
    // Moving about within one cell does not apply the brush again. Leaving the grid only pauses
    // the stroke; coming back carries on with it.
    if (!cell.inGrid() || cell == m_lastStrokeCell) return;
    m_lastStrokeCell = cell;
    applyAt(cell);
    afterEdit();
}

void LevelEditorScene::onTouchEnded(Touch* touch) {
    (void)touch;
    // Keeps endStroke() paired with the beginStroke() of an accepted touch.
    if (!m_stroking) return;
    m_stroking = false;
    model()->endStroke();
}

// A cancelled touch closes its stroke like a finished one, and what was painted stays.
void LevelEditorScene::onTouchCancelled(Touch* touch) { onTouchEnded(touch); }

void LevelEditorScene::afterEdit() {
    refreshGrid();
    refreshSettings();
}

// ---------------------------------------------------------------------------- settings

std::vector<std::string> LevelEditorScene::goalKeys() const {
    const GoalTypeRow* goal = GoalTable::find(model()->level().levelType);
    return goal ? GoalTable::keys(*goal, bubbles()->GetBubbleDate(), floorTiles()->GetDownDate())
                : std::vector<std::string>();
}

void LevelEditorScene::stepGoalKey(int step) {
    const std::vector<std::string> keys = goalKeys();
    if (keys.empty()) return;
    const auto at = std::find(keys.begin(), keys.end(), model()->level().levelKey);
    const int n = static_cast<int>(keys.size());
    // Adding n keeps the left operand from going negative: with five keys, a step of -1 from index
    // 0 gives (0 - 1 + 5) % 5 = 4. A key that is not in the list starts at the first one.
    const int i = at == keys.end() ? 0 : (static_cast<int>(at - keys.begin()) + step + n) % n;
    model()->setGoalKey(keys[static_cast<size_t>(i)]);
    afterEdit();
}

void LevelEditorScene::chooseLauncherKind(const std::string& key) {
    LevelEditorModel* m = model();
    // A tap on a kind in the launcher that is not the one being tuned picks it for tuning; a
    // tap on the tuned one (or on a kind not in the launcher) switches it.
    if (m->hasLauncherKind(key) && m_chanceKey != key) {
        m_chanceKey = key;
    } else {
        // Successive taps on an absent kind put it in with a chance of 20 and select it, then take
        // it out again and clear the selection.
        const bool on = !m->hasLauncherKind(key);
        m->setLauncherKind(key, on, NEW_KIND_CHANCE);
        m_chanceKey = on ? key : std::string();
    }
    afterEdit();
}

void LevelEditorScene::refreshSettings() {
    const LevelContent& l = model()->level();
    const GoalTypeRow* goal = GoalTable::find(l.levelType);
    m_goalTypeButton->setTitleText(goal ? goal->editorName : "Goal?");
    // For an unknown goal type there is no table row to name the key, so the bubble catalogue is
    // asked instead.
    const std::string keyName = goal ? GoalTable::keyName(*goal, l.levelKey, bubbles()->GetBubbleDate(),
                                                          floorTiles()->GetDownDate())
                                     : LevelChecks::bubbleName(bubbles()->GetBubbleDate(), l.levelKey);
    m_goalKeyLabel->setString(keyName.empty() ? std::string("-") : keyName);
    m_goalNumberLabel->setString(std::to_string(l.levelNumber));
    m_shotsLabel->setString(std::to_string(l.ballNumber));
    m_starLabels[0]->setString(std::to_string(l.star1));
    m_starLabels[1]->setString(std::to_string(l.star2));
    m_starLabels[2]->setString(std::to_string(l.star3));
    // An undo or another edit can take the tuned kind out of the launcher. The selection is
    // cleared before the chance label and the highlights below make use of it.
    if (!m_chanceKey.empty() && !model()->hasLauncherKind(m_chanceKey)) m_chanceKey.clear();
    m_chanceLabel->setString(m_chanceKey.empty() ? std::string("-")
                                                 : LevelChecks::bubbleName(bubbles()->GetBubbleDate(), m_chanceKey) +
                                                       " " + std::to_string(model()->chanceOf(m_chanceKey)));
    for (auto& [key, button] : m_launcherButtons) {
        const bool on = model()->hasLauncherKind(key);
        const std::string picture = key == m_chanceKey ? "MasterMap/ui/editor_slot_on.png" : "MasterMap/ui/editor_slot.png";
        if (button->getNormalPicture() != picture) button->loadTextureNormal(picture);
        button->setOpacity(on ? 255 : 90);
        // The picture is a child of the button and is dimmed along with it, so that the whole slot
        // looks switched off.
        for (Node* child : button->getChildren()) child->setOpacity(on ? 255 : 90);
    }
    for (auto& [key, label] : m_launcherChances)
        label->setString(model()->hasLauncherKind(key) ? std::to_string(model()->chanceOf(key)) : std::string(""));
}

// ---------------------------------------------------------------------------- actions

void LevelEditorScene::setStatus(const std::string& text) {
    // Remembered so that pollBot() can tell whether its progress text has changed.
    m_status = text;
    if (m_statusLabel) m_statusLabel->setString(text);
}

void LevelEditorScene::undo() {
    setStatus(model()->undo() ? "Undone" : "Nothing to undo");
    // The step may have touched the grid or the settings, so both are redrawn, whichever it was.
    afterEdit();
}

void LevelEditorScene::redo() {
    setStatus(model()->redo() ? "Redone" : "Nothing to redo");
    afterEdit();
}

bool LevelEditorScene::share() {
    const LevelEditorModel* m = model();
    ShareCodeDialog* dialog =
        ShareCodeDialog::openForLevel("Share this level", m->level(), m->title.empty() ? "A level of your own" : m->title);
    // The dialog may be null or hold no code; either way nothing was shared and the status says
    // so.
    const bool shared = dialog && !dialog->code().empty();
    setStatus(shared ? "Shared: its code is on the clipboard" : "Not shared: the level is not ready");
    return shared;
}

// Nothing is written while the checks find faults; of several faults only the first is shown.
bool LevelEditorScene::save() {
    LevelEditorModel* m = model();
    const std::vector<std::string> faults = LevelChecks::check(m->level());
    if (!faults.empty()) {
        setStatus("Not saved: " + faults.front());
        return false;
    }
    // Passed in as the session's number and read back afterwards, so the session remembers where
    // it was stored and the next save goes in under that number.
    int number = m->savedNumber();
    std::string error;
    if (!CustomLevels::sharedCustomLevels()->save(m->level(), number, error)) {
        setStatus("Not saved: " + error);
        return false;
    }
    m->setSavedNumber(number);
    // Reached only after a successful save, so a failed one leaves the unsaved warning of
    // onBackKey() in force.
    m->markSaved();
    m_leaveArmed = false;
    setStatus("Saved as my level " + std::to_string(number));
    return true;
}

// Plays a written copy and does not mark the session saved, so unsaved edits are still unsaved on
// return.
bool LevelEditorScene::tryLevel() {
    LevelEditorModel* m = model();
    const std::vector<std::string> faults = LevelChecks::check(m->level());
    if (!faults.empty()) {
        setStatus("Cannot try it yet: " + faults.front());
        return false;
    }
    const std::string path = (std::filesystem::path(UserDefault::directory()) / TRY_FILE).string();
    if (!LevelWriter::writeFile(m->level(), path)) {
        setStatus("Cannot try it: the level could not be written");
        return false;
    }
    // The play scene replaces this one; Back from it builds the editor again on the same session.
    return SceneRouter::playLevelFile(path, 0, CustomLevels::Return::Editor);
}

// Defined here because destroying m_judge needs the complete LevelBotJudge type, which this file
// includes.
LevelEditorScene::~LevelEditorScene() = default;

// A finished judge is kept on purpose: its summary and suggested stars are still needed for the
// Use button.
bool LevelEditorScene::isBotPlaying() const { return m_judge && !m_judge->finished(); }

bool LevelEditorScene::askBot() {
    if (!ChildProcesses::available()) {
        setStatus(BOT_UNAVAILABLE);
        return false;
    }
    if (isBotPlaying()) {
        setStatus("The bot is still playing this level");
        return false;
    }
    LevelEditorModel* m = model();
    const std::vector<std::string> faults = LevelChecks::check(m->level());
    if (!faults.empty()) {
        setStatus("The bot cannot play it yet: " + faults.front());
        return false;
    }
    // The bot plays a file of its own: the level as it is now, whatever is edited meanwhile.
    const std::string path = (std::filesystem::path(UserDefault::directory()) / JUDGE_FILE).string();
    if (!LevelWriter::writeFile(m->level(), path)) {
        setStatus("The bot cannot play it: the level could not be written");
        return false;
    }
    // Children for both strengths, leaving a core to the game itself.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    // Eight cores give (8 - 1) / 2 = 3 jobs and sixteen give 7, cut to 4; two cores give 0, raised
    // to 1.
    const int jobs = static_cast<int>(std::clamp((cores - 1) / 2, 1u, 4u));
    m_judge = std::make_unique<LevelBotJudge>(path, BalanceRunner::programPath(), jobs);
    if (!m_judge->start()) {
        setStatus("The bot cannot play it: " + m_judge->error());
        // The error text is read first, then the judge is dropped, so that a failed start does not
        // count as a bot still playing.
        m_judge.reset();
        return false;
    }
    m_botUseButton->setVisible(false);
    m_botBar->setPercent(0.f);
    m_botBar->setVisible(true);
    UIUtil::setVisible(UIUtil::seek(m_root, "editor_bot_track"), true);
    setStatus("The bot is playing your level: 0 of " + std::to_string(2 * LevelBotJudge::SEEDS) + " attempts");
    // Polled once a frame, never waited for: the editor goes on meanwhile.
    schedule([this](float) { pollBot(); }, 0.f, "editor_bot");
    return true;
}

// Runs from the schedule set by askBot() and takes itself off it under the same name,
// "editor_bot", once the judge is done or gone.
void LevelEditorScene::pollBot() {
    if (!m_judge) {
        unschedule("editor_bot");
        return;
    }
    // Polled before the progress is read, so the bar shows the state of this frame.
    const bool playing = m_judge->poll();
    const double done = m_judge->progress();
    m_botBar->setPercent(static_cast<float>(done * 100.0));
    if (playing) {
        // Turns the fraction back into a count: 0.5 means SEEDS of the 2 * SEEDS attempts.
        // Rounding keeps a value just under a whole number from showing one attempt too few.
        const int attempts = static_cast<int>(std::lround(done * 2 * LevelBotJudge::SEEDS));
        const std::string text = "The bot is playing your level: " + std::to_string(attempts) + " of " +
                                 std::to_string(2 * LevelBotJudge::SEEDS) + " attempts";
        // Called every frame, so the label is rewritten only when the count has moved.
        if (text != m_status) setStatus(text);
        return;
    }
    unschedule("editor_bot");
    m_botBar->setVisible(false);
    UIUtil::setVisible(UIUtil::seek(m_root, "editor_bot_track"), false);
    setStatus(m_judge->summary());
    m_botUseButton->setVisible(m_judge->hasSuggestion());
}

bool LevelEditorScene::useBotStars() {
    // The conditions are tested again here, so a call without a finished suggestion changes
    // nothing.
    if (!m_judge || !m_judge->finished() || !m_judge->hasSuggestion()) return false;
    LevelEditorModel* m = model();
    // The three scores are set as one stroke and so belong to a single edit.
    m->beginStroke();
    for (int star = 1; star <= 3; ++star) m->setStar(star, m_judge->suggestedStar(star));
    m->endStroke();
    afterEdit();
    m_botUseButton->setVisible(false);
    // The numbers are read back from the level, so the message shows what was actually stored.
    setStatus("Star scores set to the bot's: " + std::to_string(m->level().star1) + " / " +
              std::to_string(m->level().star2) + " / " + std::to_string(m->level().star3));
    return true;
}

void LevelEditorScene::onBackKey() {
    // With unsaved edits the first Back only warns and the second leaves. A touch on the grid, a
    // successful save or a plain editor key in between disarms it, and the warning comes again.
    if (model()->isDirty() && !m_leaveArmed) {
        m_leaveArmed = true;
        setStatus("Not saved: Back once more leaves without saving");
        return;
    }
    BGMControl::sharedSoundControl()->playEffect("btn");
    Director::getInstance()->replaceScene(
        SceneRouter::menuScene(model()->backToMyLevels ? SceneRouter::MENU_MY_LEVELS : SceneRouter::MENU_START));
}

// Returns true for a key it has used; false lets the key go on to the menus' focus ring. The Ctrl
// combinations come first and count as used even when there was nothing to undo or the save was
// refused.
bool LevelEditorScene::onKey(const std::string& key, bool ctrl) {
    if (ctrl && (key == "Z" || key == "z")) {
        undo();
        return true;
    }
    if (ctrl && (key == "Y" || key == "y")) {
        redo();
        return true;
    }
    if (ctrl && (key == "S" || key == "s")) {
        save();
        return true;
    }
    if (key == "Left") moveCursor(0, -1);
    else if (key == "Right") moveCursor(0, 1);
    else if (key == "Up") moveCursor(-1, 0);
    else if (key == "Down") moveCursor(1, 0);
    else if (key == "Page Up" || key == "PageUp") scrollBy(-SCROLL_ROWS);
    else if (key == "Page Down" || key == "PageDown") scrollBy(SCROLL_ROWS);
    else if (key == "Return" || key == "Keypad Enter" || key == "Delete" || key == "Backspace") {
        const bool eraseKey = key == "Delete" || key == "Backspace";
        // applyAt() chooses between painting and erasing by m_erasing, so the flag is borrowed for
        // one call: Return paints even in erase mode and Delete erases even outside it. It is put
        // back before the redraw.
        const bool was = m_erasing;
        m_erasing = eraseKey;
        applyAt(model()->cursor);
        m_erasing = was;
        afterEdit();
    } else {
        return false;
    }
    m_leaveArmed = false;
    return true;
}

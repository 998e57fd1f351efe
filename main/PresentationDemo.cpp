/*
 * Shows a JSON layout, a JSON armature and a scrolling table on one screen, each built by its own
 * method from init(). The two JSON texts are compiled in and handed to their loaders, and the code
 * then finds widgets, bones' movements and animations by the names written in those texts, so both
 * sides must change together. After that, listeners turn input and armature events into label
 * text, while update() moves the loading bar and starts one automatic scroll. The layer is also
 * the table's data source and builds its rows on request.
 */
#include "PresentationDemo.h"

#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/WidgetReader.h"

using namespace engine;

namespace {

// The demo's own layout and armature, in the formats of engine/ui/README.md and
// engine/armature/README.md, drawn with pictures of the generated UI kit.
const char* const kLayout = R"({
  "format": "quorbel-layout", "version": 1,
  "root": { "type": "Panel", "name": "root", "width": 720, "height": 1280, "children": [
    { "type": "Panel", "name": "settings", "x": 360, "y": 990, "anchorX": 0.5, "anchorY": 0.5,
      "width": 600, "height": 440, "bgColor": [24, 34, 72, 220], "children": [
      { "type": "Label", "name": "title", "x": 300, "y": 395, "text": "Settings", "fontSize": 42,
        "color": [255, 226, 120] },
      { "type": "Button", "name": "btn_play", "x": 230, "y": 305, "normal": "MasterMap/ui/btn_green.png",
        "pressed": "MasterMap/ui/btn_green_p.png", "disabled": "MasterMap/ui/btn_green_d.png",
        "title": "Play", "titleSize": 40 },
      { "type": "AtlasLabel", "name": "taps", "x": 480, "y": 305, "text": "0",
        "atlas": "MasterMap/font/num_hud.png", "glyphWidth": 26, "glyphHeight": 36 },
      { "type": "CheckBox", "name": "CheckBox_music", "x": 90, "y": 200, "background": "MasterMap/ui/check_box.png",
        "cross": "MasterMap/ui/tick.png", "selected": true },
      { "type": "Label", "name": "music_text", "x": 250, "y": 200, "text": "Music on", "fontSize": 32 },
      { "type": "Slider", "name": "Slider_volume", "x": 300, "y": 110, "bar": "MasterMap/ui/slider_track.png",
        "progressBar": "MasterMap/ui/slider_fill.png", "ball": "MasterMap/ui/slider_thumb.png", "percent": 70 },
      { "type": "Label", "name": "volume_text", "x": 300, "y": 50, "text": "Volume 70%", "fontSize": 28 }
    ] },
    { "type": "Image", "name": "bar_back", "x": 360, "y": 735, "image": "MasterMap/ui/bar_bg.png" },
    { "type": "LoadingBar", "name": "progress", "x": 360, "y": 735, "image": "MasterMap/ui/bar_fill.png", "percent": 0 }
  ] },
  "animations": {
    "Add": { "duration": 0.4, "tracks": [ { "widget": "settings", "keys": [
      { "t": 0.0, "scaleX": 0.6, "scaleY": 0.6, "opacity": 0, "ease": "backOut" },
      { "t": 0.4, "scaleX": 1.0, "scaleY": 1.0, "opacity": 255 } ] } ] }
  }
})";

// The first and last keys of each track give the same pose (a rotation of 360 looks like 0), so
// the loop closes without a jump. The "pop" event sits at frame 20, the top of the bounce. "shine"
// has "body" as its parent and needs no keys of its own for the bounce.
const char* const kArmature = R"({
  "format": "quorbel-armature", "version": 1,
  "armatures": [ { "name": "demo_bubble",
    "bones": [
      { "name": "body", "parent": "", "display": "qev_bubble/hong.png" },
      { "name": "shine", "parent": "body", "x": -14, "y": 14, "z": 1, "display": "qev_bubble/shine.png" } ],
    "movements": [ { "name": "demo_bubble_Bounce", "duration": 40, "loop": true,
      "tracks": [
        { "bone": "body", "keys": [
          { "frame": 0, "y": 0, "scaleX": 1.0, "scaleY": 1.0, "ease": "sineOut" },
          { "frame": 20, "y": 50, "scaleX": 1.25, "scaleY": 1.25, "ease": "sineIn" },
          { "frame": 40, "y": 0, "scaleX": 1.0, "scaleY": 1.0 } ] },
        { "bone": "shine", "keys": [ { "frame": 0, "rotation": 0 }, { "frame": 40, "rotation": 360 } ] } ],
      "events": [ { "frame": 20, "name": "pop" } ] } ] } ]
})";

const int kRows = 30;
// Used for the cell size, the row contents and the scroll distance, so the three stay in step.
// Thirty rows make 2880 units, of which the 420-unit view shows a little over four rows.
const float kRowHeight = 96.f;

/// The demo screen: the layout at the top, the armature in the middle, the table at the bottom.
class PresentationDemoLayer : public Layer, public TableViewDataSource {
public:
    static PresentationDemoLayer* create() {
        auto* layer = new PresentationDemoLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }

    bool init() override {
        Layer::init();
        const Size visible = Director::getInstance()->getVisibleSize();
        addChild(ColorLayer::create(Color4B(12, 16, 34, 255)), -10);

        buildLayout();
        buildArmature();
        buildTable(visible);
        // Comes after buildTable() because update() uses m_table without a null test.
        scheduleUpdate();
        return true;
    }

    void update(float dt) override {
        // One clock drives both the bar and the scroll. The bar gains 25 percent a second: 50 at
        // two seconds, 100 at four, and the remainder by 101 brings it back to 0 at 4.04.
        m_time += dt;
        // The bar fills in four seconds, again and again.
        if (m_bar) m_bar->setPercent(static_cast<float>(static_cast<int>(m_time * 25.f) % 101));
        // The flag makes this happen once; without it every later frame would start the scroll
        // again and the user could not drag the table freely.
        if (!m_scrollStarted && m_time > 0.3f) {
            m_scrollStarted = true;
            const Vec2 top = m_table->minContainerOffset();
            // Moves 12 rows of 96, which is 1152 units, in 3 seconds.
            m_table->setContentOffsetInDuration(Vec2(0, top.y + 12 * kRowHeight), 3.f);
        }
    }

    int numberOfCellsInTableView(TableView*) override { return kRows; }
    // The width equals that of the table's view, 600, so a row fills it from side to side.
    Size tableCellSizeForIndex(TableView*, int) override { return Size(600, kRowHeight); }
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) cell = TableViewCell::create();
        // A dequeued cell still holds the contents of the row it showed before. Clearing it lets
        // new and reused cells go through the same building steps; otherwise old labels would show
        // beneath the new ones.
        cell->removeAllChildren();
        const uint8_t shade = idx % 2 ? 70 : 50;
        // The strip is 588 x 88 inside a 600 x 96 cell. Placed at (6, 4), it leaves 6 units free
        // at each side and 4 above and below, which makes the gaps between rows.
        ColorLayer* back = ColorLayer::create(Color4B(shade, static_cast<uint8_t>(shade + 30), 110, 255), 588, kRowHeight - 8);
        back->setPosition(6, 4);
        cell->addChild(back);
        Sprite* coin = Sprite::create("MasterMap/ui/coin.png");
        coin->setPosition(60, kRowHeight / 2);
        cell->addChild(coin);
        // Indices start at 0 and labels at 1: index 0 shows "Level 1" with 1250, index 29 shows
        // "Level 30" with 37500.
        Label* name = Label::createWithTTF("Level " + std::to_string(idx + 1), "", 34);
        name->setAnchorPoint({0.f, 0.5f});
        name->setPosition(110, kRowHeight / 2);
        cell->addChild(name);
        LabelAtlas* score = LabelAtlas::create(std::to_string((idx + 1) * 1250), "MasterMap/font/num_hud.png", 26, 36, '0');
        // Anchored at its right edge, so the numbers line up at x = 570 and longer ones grow to
        // the left: "1250" is 4 x 26 = 104 wide and starts at 466.
        score->setAnchorPoint({1.f, 0.5f});
        score->setPosition(570, kRowHeight / 2);
        cell->addChild(score);
        return cell;
    }

private:
    void buildLayout() {
        TouchGroup* group = TouchGroup::create(-20);
        addChild(group, 5);
        // The reader returns a tree even for malformed text, an empty panel, so root is used
        // untested while each lookup below may come back null.
        Widget* root = WidgetReader::getInstance()->widgetFromJsonText(kLayout, "PresentationDemo.json");
        group->addWidget(root);
        // The cast gives null both when the name is not found and when the widget has another
        // type; update() then leaves the bar alone.
        m_bar = dynamic_cast<LoadingBar*>(Helper::seekWidgetByName(root, "progress"));
        // The listeners below capture these plain pointers. The labels sit in the same widget tree
        // as the controls that use them, and the listeners do not keep them alive, so removing a
        // label alone would leave its listener with a dangling pointer.
        auto* taps = dynamic_cast<TextAtlas*>(Helper::seekWidgetByName(root, "taps"));
        auto* musicText = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "music_text"));
        auto* volumeText = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "volume_text"));
        if (Widget* play = Helper::seekWidgetByName(root, "btn_play"))
            play->addTouchEventListener([this, taps](Widget* w, TouchEventType type) {
                if (type == TouchEventType::BEGAN) w->setScale(0.9f);
                // Both ways a press can finish restore the scale, so a cancelled press does not
                // leave the button small.
                if (type == TouchEventType::ENDED || type == TouchEventType::CANCELED) w->setScale(1.f);
                // Only a press that ends on the button counts, not a cancelled one. The increment
                // is inside the condition, so without the label m_taps stays as it is.
                if (type == TouchEventType::ENDED && taps) taps->setString(std::to_string(++m_taps));
            });
        if (auto* box = dynamic_cast<CheckBox*>(Helper::seekWidgetByName(root, "CheckBox_music")))
            box->addEventListener([musicText](CheckBox*, CheckBoxEventType type) {
                // The layout starts with the box selected and the text "Music on", so the two
                // agree before the first event.
                if (musicText) musicText->setString(type == CheckBoxEventType::SELECTED ? "Music on" : "Music off");
            });
        if (auto* slider = dynamic_cast<Slider*>(Helper::seekWidgetByName(root, "Slider_volume")))
            slider->addEventListener([volumeText](Slider* s, SliderEventType) {
                // The kind of event is ignored; the text is rewritten from the slider's current
                // value each time. The layout's own 70 and "Volume 70%" match until then.
                if (volumeText) volumeText->setString("Volume " + std::to_string(s->getPercent()) + "%");
            });
        // The file name must be the one passed to widgetFromJsonText() above, since the animations
        // were registered under it. "Add" grows the settings panel from 0.6 to full size and fades
        // it in over 0.4 seconds.
        LayoutAnimationManager::getInstance()->playAnimation("PresentationDemo.json", "Add", root);
    }

    void buildArmature() {
        // Must come before Armature::create(), which looks up "demo_bubble", a name defined in
        // this text.
        ArmatureDataManager::getInstance()->addArmatureFromJsonText(kArmature, "PresentationDemo.ExportJson");
        Armature* bubble = Armature::create("demo_bubble");
        bubble->setPosition(150, 580);
        bubble->setScale(1.6f);
        addChild(bubble, 2);
        // Anchored at its left edge and 420 wide, the label runs from x = 260 to 680, inside the
        // 720-unit design width, and its start does not shift as the text changes.
        Label* eventLabel = Label::createWithTTF("frame event: (none yet)", "", 28, 420.f, TextHAlignment::Left);
        eventLabel->setAnchorPoint({0.f, 0.5f});
        eventLabel->setPosition(260, 635);
        eventLabel->setTextColor(Color3B(255, 226, 120));
        addChild(eventLabel, 2);
        Label* movementLabel = Label::createWithTTF("movement: -", "", 24, 420.f, TextHAlignment::Left);
        movementLabel->setAnchorPoint({0.f, 0.5f});
        movementLabel->setPosition(260, 560);
        addChild(movementLabel, 2);

        ArmatureAnimation* animation = bubble->getAnimation();
        // The callback uses the layer's counter and a label that is the layer's child. The
        // armature is a child of the same layer, so they normally go away together; removing the
        // label earlier would need this callback cleared.
        animation->setFrameEventCallFunc([this, eventLabel](Bone*, const std::string& name, int origin, int) {
            eventLabel->setString("frame event: \"" + name + "\" at frame " + std::to_string(origin) + " (x" +
                                  std::to_string(++m_frameEvents) + ")");
        });
        animation->setMovementEventCallFunc(
            [movementLabel](Armature*, MovementEventType type, const std::string& id) {
                // Types other than START and COMPLETE are shown as "loopComplete".
                const char* what = type == MovementEventType::START      ? "start"
                                   : type == MovementEventType::COMPLETE ? "complete"
                                                                         : "loopComplete";
                movementLabel->setString("movement: " + id + " " + what);
            });
        // Played last, when both callbacks are in place, so that the first start event can reach
        // the label.
        animation->play("demo_bubble_Bounce");
    }

    void buildTable(const Size& visible) {
        Label* caption = Label::createWithTTF("Scrolling table (drag it)", "", 28);
        caption->setPosition(visible.width / 2, 508);
        addChild(caption, 2);
        // The table gets this layer as its data source, and the layer owns the table as a child,
        // so the source must not go away while the table still asks it for rows.
        m_table = TableView::create(this, Size(600, 420));
        m_table->setPosition(60, 60);
        addChild(m_table, 1);
        m_table->reloadData();
        // Four units larger than the table on each side: 608 x 428 at (56, 56) around 600 x 420 at
        // (60, 60). Its lower z order draws it behind the rows.
        ColorLayer* frame = ColorLayer::create(Color4B(255, 255, 255, 40), 608, 428);
        frame->setPosition(56, 56);
        addChild(frame, 0);
    }

    // Plain pointers that own nothing: the node tree keeps both objects alive. m_table is set
    // during init(), while m_bar may stay null.
    TableView* m_table = nullptr;  // child
    LoadingBar* m_bar = nullptr;   // in the widget tree
    float m_time = 0.f;
    bool m_scrollStarted = false;
    int m_taps = 0;
    int m_frameEvents = 0;
};

} // namespace

// The returned scene holds the layer as its child; the caller has only to run it.
engine::Scene* createPresentationDemoScene() {
    Scene* scene = Scene::create();
    scene->addChild(PresentationDemoLayer::create());
    return scene;
}

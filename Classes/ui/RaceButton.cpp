#include "ui/RaceButton.h"

#include <memory>

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "kit/UIUtil.h"
#include "play/RaceRival.h"
#include "progress/GlobalData.h"

namespace {

constexpr float HEIGHT = 62.f;
constexpr float PRESS_TIME = 0.1f;
// A greyed button's line: its centre this far below (or above) the button's, its width, its band.
constexpr float LINE_OFFSET = 62.f, LINE_WIDTH = 620.f, LINE_BAND_HEIGHT = 60.f;
const engine::Color4B BAND(20, 10, 40, 200);
// On the map: above "My levels" (at 88 from the bottom), in the middle of the play column.
constexpr float MAP_X = 360.f, MAP_Y = 160.f, MAP_WIDTH = 300.f;
constexpr int MAP_Z = 16;
constexpr int MAP_PRIORITY = -11;

} // namespace

std::string RaceButton::title(RaceChoice::Rival rival) {
    switch (rival) {
    case RaceChoice::Rival::Expert: return "Race: expert bot";
    case RaceChoice::Rival::Casual: return "Race: casual bot";
    case RaceChoice::Rival::None: break;
    }
    return "Race the bot: off";
}

engine::Button* RaceButton::add(engine::Widget* parent, const std::string& name, const engine::Vec2& at, float width,
                                bool lineAbove) {
    std::string why;
    const bool available = RaceRival::available(&why);
    // The tap's own button, known once it is made (it owns the tap, so it outlives it).
    auto self = std::make_shared<engine::Button*>(nullptr);
    engine::Button* button = UIUtil::addDialogButton(
        parent, name, title(available ? RaceChoice::rival() : RaceChoice::Rival::None), at, "MasterMap/ui/btn_purple_small",
        width, HEIGHT, PRESS_TIME, [self]() {
            if (!RaceRival::available()) return;
            RaceChoice::choose(RaceChoice::nextRival(RaceChoice::rival()), RaceChoice::fixedSeed());
            if (*self) (*self)->setTitleText(title(RaceChoice::rival()));
        });
    *self = button;
    button->setMinTouchSize(engine::Widget::kFingerUnits);
    if (!available) {
        UIUtil::setEnabled(button, false);
        // On a dark band of its own, so that it reads over whatever lies behind (the map).
        const engine::Vec2 lineAt(at.x, at.y + (lineAbove ? LINE_OFFSET : -LINE_OFFSET));
        engine::ColorLayer* band = engine::ColorLayer::create(BAND, LINE_WIDTH + 20.f, LINE_BAND_HEIGHT);
        band->setPosition(lineAt.x - LINE_WIDTH / 2.f - 10.f, lineAt.y - LINE_BAND_HEIGHT / 2.f);
        parent->addChild(band);
        UIUtil::addDialogLabel(parent, name + "_line", why, lineAt, 20.f, engine::Color3B(255, 246, 230), LINE_WIDTH);
    }
    return button;
}

engine::Button* RaceButton::addAtMapPlace(engine::Widget* parent, const std::string& name) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    GlobalData* globals = GlobalData::sharedGlobalData();
    const float left = globals->getFixedHeightLayout() ? visible.width / 2 - globals->getDesignWidth() / 2 : 0.f;
    return add(parent, name, engine::Vec2(left + MAP_X, MAP_Y), MAP_WIDTH, true);
}

void RaceButton::addToMap(engine::Node* map) {
    engine::Widget* root = engine::Widget::create();
    root->setName("map_race_entry");
    addAtMapPlace(root, MAP_NAME);
    UIUtil::addWidgetLayer(map, root, MAP_Z, MAP_PRIORITY);
}

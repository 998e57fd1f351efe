/*
 * Runs the start screen, from its background and buttons to the action behind each of them. init()
 * builds everything with the main buttons switched off, and onEnter() switches them on. Each
 * control reports to onButton(), which takes one press at a time through m_busy, plays the press
 * animation and hands the tag to act(). Play and Create leave the screen and keep m_busy set; the
 * other actions bring the two check boxes up to date and release it. The free-coins closing
 * message releases it as well.
 */
#include "ui/QuorbelStart.h"

#include <algorithm>

#include "kit/BGMControl.h"
#include "ui/UiDelegate.h"
#include "data/KelvoJsonData.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "platform/OpJni.h"
#include "progress/UserData.h"
#include "kit/SceneRouter.h"
#include "ui/ShareCodeDialog.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const char* const LAYOUT = "UI/Main_UI.ExportJson";
const char* const BACKGROUND = "MasterMap/bg_main.jpg";
const char* const ANALYTICS_LEVEL = "03";
constexpr float PRESS_TIME = 0.1f;
constexpr float REWARD_AWAKEN_DELAY = 1.f;
constexpr int WIDGET_PRIORITY = -10;
// The create button's height in the 720 x 1280 layout, under the play button.
constexpr float CREATE_Y = 420.f;

} // namespace

QuorbelStart* QuorbelStart::create() { return UIUtil::initOrDrop(new QuorbelStart()); }

QuorbelStart::~QuorbelStart() = default;

bool QuorbelStart::init() {
    if (!Layer::init()) return false;
    // Paired with finishLevel() in onExit(), which passes the same level name.
    OpJni::startLevel(ANALYTICS_LEVEL);
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* bg = Sprite::create(BACKGROUND);
    bg->setPosition(visible.width / 2.f, visible.height / 2.f);
    const Size bgSize = bg->getContentSize();
    // The guard avoids a division by zero for an image without a size. Width and height are scaled
    // separately to fill the window: a 720 x 1280 image on 1080 x 2400 gets 1.5 and 1.875, so it
    // is stretched, not cropped.
    if (bgSize.width > 0.f && bgSize.height > 0.f)
        bg->setScale(visible.width / bgSize.width, visible.height / bgSize.height);
    addChild(bg);

    m_root = UIUtil::loadLayout(LAYOUT);
    UIUtil::addWidgetLayer(this, m_root, 1, WIDGET_PRIORITY);
    const std::pair<const char*, int> widgets[] = {{"btn_play", TAG_PLAY},
                                                   {"btn_like", TAG_LIKE},
                                                   {"btn_share", TAG_SHARE},
                                                   {"CheckBox_sound", TAG_CHECK_SOUND},
                                                   {"CheckBox_music", TAG_CHECK_MUSIC}};
    for (int i = 0; i < 5; ++i) {
        Widget* w = UIUtil::seek(m_root, widgets[i].first);
        // The first three entries of the table must stay the push buttons: they fill slots 0 to 2,
        // and the create button takes slot 3. The check boxes are not stored, so
        // setButtonsEnabled() does not touch them.
        if (i < 3) m_buttons[i] = w;
        if (!w) continue;
        w->setTag(widgets[i].second);
        // Remembered per widget, because onButton() shrinks and restores each one relative to its
        // own layout scale.
        m_restScale[w] = w->getScale();
        w->addTouchEventListener([this](Widget* sender, TouchEventType type) { onButton(sender, type); });
    }
    // "Create" under the play button: the level editor on a new level.
    if (Button* create = Button::create("MasterMap/ui/btn_blue.png", "MasterMap/ui/btn_blue_p.png")) {
        create->setName("btn_create");
        create->setTag(TAG_CREATE);
        create->setTitleText("CREATE");
        create->setTitleFontName("DejaVuSans-Bold.ttf");
        create->setTitleFontSize(34.f);
        create->setTitleColor(Color3B(255, 255, 255));
        // A child of the layout root, so this is in the layout's units: 360 is the middle of its
        // 720 width.
        create->setPosition(Vec2(360.f, CREATE_Y));
        m_root->addChild(create);
        m_buttons[3] = create;
        m_restScale[create] = create->getScale();
        create->addTouchEventListener([this](Widget* sender, TouchEventType type) { onButton(sender, type); });
    }
    // A box is ticked while its switch is off: "CheckBox_sound" is the music, "CheckBox_music" the effects.
    BGMControl* sound = BGMControl::sharedSoundControl();
    if (auto* box = dynamic_cast<CheckBox*>(UIUtil::seek(m_root, "CheckBox_sound"))) box->setSelectedState(!sound->GetIsSoundOn());
    if (auto* box = dynamic_cast<CheckBox*>(UIUtil::seek(m_root, "CheckBox_music"))) box->setSelectedState(!sound->GetIsMusicOn());
    // Off until onEnter(), so no press is taken before the screen is on the stage.
    setButtonsEnabled(false);
    // No level is being played while this screen is up.
    UserData::sharedUserData()->currentLevel = 0;
    return true;
}

void QuorbelStart::setButtonsEnabled(bool on) {
    for (Widget* w : m_buttons) UIUtil::setTouch(w, on);
}

void QuorbelStart::onEnter() {
    Layer::onEnter();
    // Frees the buttons again when the free-coins dialog reports that it has closed.
    NotificationCenter::getInstance()->addObserver(this, "free_coins_close_msg", [this]() { m_busy = false; });
    m_enableButtons = [this]() { setButtonsEnabled(true); };
    m_enableButtons();
    // The lambda captures nothing, so it does not depend on the screen's state when it fires a
    // second later.
    scheduleOnce([](float) { OpJni::callStartRewardAwaken(); }, REWARD_AWAKEN_DELAY, "reward_awaken");
}

void QuorbelStart::onExit() {
    OpJni::finishLevel(ANALYTICS_LEVEL);
    m_enableButtons = nullptr;
    // The observer holds a plain this pointer and must go when the screen leaves the stage.
    NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

void QuorbelStart::onButton(Widget* widget, TouchEventType type) {
    if (m_busy) return;
    auto it = m_restScale.find(widget);
    // A widget without a stored scale is treated as resting at 1.
    const float rest = it == m_restScale.end() ? 1.f : it->second;
    if (!UIUtil::pressFeedback(widget, type, PRESS_TIME, 0.8f * rest, rest)) return;
    UIUtil::playEffect("btn");
    // Set before the animation, so a second press cannot start another action while the first
    // button is still springing back.
    m_busy = true;
    const int tag = widget->getTag();
    // The counted reference keeps the screen alive until the animation has ended and act() has
    // returned.
    RefPtr<QuorbelStart> self(this);
    UIUtil::scaleThen(widget, PRESS_TIME, rest, [self, tag]() { self->act(tag); });
}

// Opens the share dialog with the content of the player's current level file, or falls back to the
// host's share sheet if that file is not found or cannot be read.
void QuorbelStart::shareCurrentLevel() {
    // The level the player is up to: the one the map opens on.
    const int level = std::max(1, UserData::sharedUserData()->GetUnlockLevel());
    const std::string name = "LeveMesag/Level_" + std::to_string(level) + ".json";
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    LevelContent content;
    // The empty path is tested first, so readLevelFile() is called only with a file that was
    // found.
    if (path.empty() || !KelvoJsonData::readLevelFile(path, content)) {
        OpJni::callShare(); // no level file here: the host's own share sheet
        return;
    }
    ShareCodeDialog::openForLevel("Share level " + std::to_string(level), content,
                                  "Anyone who enters the code plays level " + std::to_string(level) + " as you do");
}

// Runs after the press animation. Cases that return leave m_busy set; cases that break go on to
// the check boxes and release it.
void QuorbelStart::act(int tag) {
    BGMControl* sound = BGMControl::sharedSoundControl();
    switch (tag) {
    case TAG_PLAY:
        // The busy flag stays set: the screen is on its way out.
        if (m_delegate)
            m_delegate->removeThisNode(UI_REQUEST_START_PLAY, this);
        else
            removeFromParent();
        return;
    case TAG_CREATE:
        // The busy flag stays set: the screen is on its way out.
        SceneRouter::editNewLevel(false);
        return;
    case TAG_LIKE:
        OpJni::callToMarket();
        break;
    case TAG_SHARE:
        shareCurrentLevel();
        break;
    case TAG_CHECK_MUSIC:
        // Only the switch is flipped here; the tick follows below and shows the opposite of the
        // switch.
        sound->SetIsMusicOn(!sound->GetIsMusicOn());
        break;
    case TAG_CHECK_SOUND:
        sound->SetIsSoundOn(!sound->GetIsSoundOn());
        break;
    default:
        break;
    }
    // The boxes show the switches as they are (a tap ignored while busy still ticks the box).
    if (auto* box = dynamic_cast<CheckBox*>(UIUtil::seek(m_root, "CheckBox_sound"))) box->setSelectedState(!sound->GetIsSoundOn());
    if (auto* box = dynamic_cast<CheckBox*>(UIUtil::seek(m_root, "CheckBox_music"))) box->setSelectedState(!sound->GetIsMusicOn());
    // Released last, once the action is done and both boxes match their switches.
    m_busy = false;
}

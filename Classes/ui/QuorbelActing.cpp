/*
 * Shows a picture and a spinner, counts scheduled ticks and then replaces itself with the next
 * scene. onEnter asks the host how long to stay and turns that into a tick number, and tick does
 * the leaving once the count passes it. GlobalData's giftOrGame flag picks the destination.
 */
#include "ui/QuorbelActing.h"

#include <algorithm>
#include <cmath>


#include "kit/SceneRouter.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/HostBridge.h"
#include "platform/OpJni.h"
#include "progress/GlobalData.h"
#include "kit/UIUtil.h"

using namespace engine;

namespace {

const char* const LOADING = "MasterMap/loading.png";
const char* const SPINNER = "MasterMap/load_imge.png";
const char* const TICK_KEY = "loading_tick";

} // namespace

int QuorbelActing::lastTickFor(float seconds) {
    // Written as a negated test so that NaN also gives -1, like zero and negative times.
    if (!(seconds > 0.f)) return -1;
    // For 2 s this is 20 - 1 = 19. Times above 60 s count as 60 and give 599, and 0.04 s rounds to
    // 0 ticks and gives -1.
    return static_cast<int>(std::lround(std::min(seconds, 60.f) / TICK)) - 1;
}

QuorbelActing* QuorbelActing::create() { return UIUtil::initOrDrop(new QuorbelActing()); }

Scene* QuorbelActing::scene() {
    Scene* scene = Scene::create();
    scene->addChild(create());
    return scene;
}

bool QuorbelActing::init() {
    if (!Layer::init()) return false;
    // Every touch stops here for the two seconds; the Back key does nothing (no one else hears it:
    // the screen is alone in its scene).
    setTouchEnabled(true, UIUtil::PRIORITY_SCREEN_BLOCK, true);
    const Size visible = Director::getInstance()->getVisibleSize();
    setIgnoreAnchorPointForPosition(false);
    setContentSize(visible);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setPosition(visible.width / 2.f, visible.height / 2.f);
    return true;
}

bool QuorbelActing::onTouchBegan(Touch* touch) {
    (void)touch;
    return true;
}

void QuorbelActing::onBackKey() {}

void QuorbelActing::onEnter() {
    Layer::onEnter();
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* bg = UIUtil::addScreenBackground(this);
    const Size bgSize = bg->getContentSize();

    Sprite* loading = Sprite::create(LOADING);
    loading->setPosition(bgSize.width / 2.f, visible.height / 4.f);
    bg->addChild(loading);

    // Reset on entry, so the count starts afresh if the layer is entered again.
    m_loadNum = 0;
    m_done = false;
    m_lastTick = lastTickFor(OpJni::host() ? OpJni::host()->loadingScreenSeconds() : 0.f);
    // Held by the host: ticks of 0.1 s; else the first frame's tick goes on.
    schedule([this](float dt) { tick(dt); }, m_lastTick >= 0 ? TICK : 0.f, TICK_KEY);

    Sprite* spinner = Sprite::create(SPINNER);
    spinner->setPosition(bgSize.width / 2.f, visible.height / 4.f + 70.f);
    bg->addChild(spinner);
    // Four quarter turns of 0.5 s make one full turn in 2 s, and ending at 360 degrees lets the
    // repeat start without a jump.
    spinner->runAction(RepeatForever::create(Sequence::create({RotateTo::create(0.5f, 90.f), RotateTo::create(0.5f, 180.f),
                                                               RotateTo::create(0.5f, 270.f), RotateTo::create(0.5f, 360.f)})));
}

void QuorbelActing::onExit() {
    unschedule(TICK_KEY);
    Layer::onExit();
}

void QuorbelActing::tick(float dt) {
    (void)dt;
    if (m_done) return;
    ++m_loadNum;
    // With m_lastTick at 19, calls 1 to 19 return here and the 20th goes on. With -1 the first
    // call already passes.
    if (m_loadNum <= m_lastTick) return;
    m_done = true;
    unschedule(TICK_KEY);
    // Leaving the parent may drop the last reference, so this one keeps the object alive until the
    // method returns.
    RefPtr<QuorbelActing> keep(this);
    removeFromParent();
    GlobalData* globals = GlobalData::sharedGlobalData();
    Director::getInstance()->replaceScene(globals->getGiftOrGame() ? SceneRouter::menuScene(SceneRouter::MENU_MAP)
                                                                   : SceneRouter::playScene());
    // Cleared only after the choice above has read it; clearing it earlier would lead to the play
    // scene every time.
    globals->setGiftOrGame(false);
}

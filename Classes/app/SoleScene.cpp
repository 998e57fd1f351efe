/*
 * Shows the menu: a loading screen first, then one of several screens, with the moves between
 * them. Two timers drive the start: one loads the shared content and sets m_loaded, the other
 * polls that flag, removes the loading picture and builds the screen for m_mode. From then on the
 * screens send their requests to removeThisNode, and the Back key arrives in onBackKey. Both
 * depend on the start, map and offer pointers, where null means the screen is not up, so each must
 * be cleared when its child goes.
 */
#include "app/SoleScene.h"

#include "kit/BGMControl.h"
#include "data/DownQuorbelCSV.h"
#include "data/NamePattern.h"
#include "data/QuorbelCSVData.h"
#include "data/UpQuorbelCSV.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/WidgetReader.h"
#include "platform/OpJni.h"
#include "ui/GoGameLayer.h"
#include "ui/InteractiveReward.h"
#include "ui/MyLevelsLayer.h"
#include "ui/RaceButton.h"
#include "ui/QuorbelBuyLayer.h"
#include "ui/QuorbelGiftBox.h"
#include "ui/QuorbelStart.h"
#include "kit/UIUtil.h"

namespace {

const char* const kLoadingBackground = "MasterMap/bg_game&level&main.jpg";

// The effect animations every screen may use, registered once the catalogues are in.
const char* const kEffectAnimations[] = {
    "qev_effect/qev_maoqiu_hong/qev_maoqiu_hong.ExportJson",
    "qev_effect/qev_maoqiu_huang/qev_maoqiu_huang.ExportJson",
    "qev_effect/qev_maoqiu_lan/qev_maoqiu_lan.ExportJson",
    "qev_effect/qev_fireball/qev_fireball.ExportJson",
    "qev_effect/qev_zhadan/qev_zhadan.ExportJson",
    "qev_effect/qev_caiqiu/qev_caiqiu.ExportJson",
    "qev_effect/qev_tube/qev_tube.ExportJson",
    "qev_effect/qev_shandianEnd/qev_shandianEnd.ExportJson",
    "qev_effect/qev_glowEnd/qev_glowEnd.ExportJson",
    "qev_effect/qev_lightball/qev_lightball.ExportJson",
    "qev_effect/qev_coin/qev_coin.ExportJson",
};

// Works for any row type with armatureFile and armatureFileCount; one row can stand for several
// files, which expandArmatureFiles lists.
template <class Row> void registerRows(const std::vector<Row>& rows) {
    auto* armatures = engine::ArmatureDataManager::getInstance();
    for (const Row& row : rows)
        for (const std::string& file : expandArmatureFiles(row.armatureFile, row.armatureFileCount))
            armatures->addArmatureFileInfo(file);
}

} // namespace

engine::Scene* SoleScene::scene(int mode) {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (SoleScene* layer = SoleScene::create(mode)) scene->addChild(layer, 0);
    return scene;
}

SoleScene* SoleScene::create(int mode) {
    auto* layer = new SoleScene();
    if (!layer->initWithMode(mode)) {
        layer->release();
        return nullptr;
    }
    // The layer is autoreleased, so the caller has to add it to a parent to keep it alive.
    layer->autorelease();
    return layer;
}

bool SoleScene::initWithMode(int mode) {
    if (!engine::Layer::init()) return false;
    m_mode = mode;
    m_loaded = false;
    m_startLayer = nullptr;
    m_mapLayer = nullptr;
    m_videoOfferLayer = nullptr;
    m_currentScreen = nullptr;

    // Loading screen: the background stretched over the window, the caption and the spinner.
    auto* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::Sprite* background = engine::Sprite::create(kLoadingBackground);
    background->setPosition(origin.x + win.width / 2, origin.y + win.height / 2);
    const engine::Size pic = background->getContentSize();
    // Each axis is scaled on its own, so the picture fills the window without keeping its
    // proportions: 360 wide in a 720 wide window gives an x scale of 2. A size of 0 keeps scale 1
    // and avoids dividing by zero.
    background->setScale(pic.width > 0 ? win.width / pic.width : 1.f, pic.height > 0 ? win.height / pic.height : 1.f);
    addChild(background, 0, TAG_LOADING_BG);

    engine::Sprite* caption = engine::Sprite::create("MasterMap/loading.png");
    caption->setPosition(pic.width / 2, win.height / 4);
    background->addChild(caption, 0);
    engine::Sprite* spinner = engine::Sprite::create("MasterMap/load_imge.png");
    spinner->setPosition(pic.width / 2, win.height / 4 + 70);
    background->addChild(spinner);
    // Four quarter turns of 0.5 s each make one full turn every 2 s, repeated until the
    // background, the spinner's parent, is removed.
    spinner->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::RotateTo::create(0.5f, 90.f), engine::RotateTo::create(0.5f, 180.f),
         engine::RotateTo::create(0.5f, 270.f), engine::RotateTo::create(0.5f, 360.f)})));

    // The check at 0.1 s finds m_loaded still false; the loading step runs at 0.2 s, and the next
    // check after it switches screens. Loading blocks the thread, so the delay leaves time for the
    // loading picture to be drawn first.
    schedule([this](float) { checkLoadFinished(); }, 0.1f, "load_finished_check");
    setKeypadEnabled(true);
    setTag(TAG);
    scheduleOnce([this](float) { loadingStep(); }, 0.2f, "loading_step");
    return true;
}

void SoleScene::loadingStep() {
    loadSharedContent();
    BGMControl::sharedSoundControl()->playBackgroundMusic("bgm", true);
    // Set last, so the poll cannot build a screen before the catalogues and animations are in.
    m_loaded = true;
}

void SoleScene::loadSharedContent() {
    // The catalogues are read once per run; later calls only register the files again
    // (registering a file twice does nothing).
    auto* bubbles = QuorbelCSVData::SharedBubbleDate();
    auto* tiles = DownQuorbelCSV::SharedDownDate();
    auto* overlays = UpQuorbelCSV::SharedUpDate();
    bubbles->initData();
    tiles->initData();
    overlays->initData();
    registerRows(bubbles->GetBubbleDate());
    registerRows(tiles->GetDownDate());
    registerRows(overlays->GetUpDate());
    auto* armatures = engine::ArmatureDataManager::getInstance();
    for (const char* file : kEffectAnimations) armatures->addArmatureFileInfo(file);
}

void SoleScene::checkLoadFinished() {
    if (!m_loaded) return;
    // Stops the repeating check; otherwise it would add another screen every 0.1 s.
    unscheduleAllCallbacks();
    removeChildByTag(TAG_LOADING_BG, true);
    initCurrentUi(m_mode);
}

void SoleScene::showStartScreen() {
    QuorbelStart* start = QuorbelStart::create();
    start->setDelegate(this);
    addChild(start, 0);
    m_startLayer = start;
    m_currentScreen = start;
}

void SoleScene::showLevelMap(bool withLevelStart) {
    GoGameLayer* map = GoGameLayer::create();
    map->setMainScene(this);
    map->setDelegate(this);
    addChild(map, 0);
    m_mapLayer = map;
    m_currentScreen = map;
    MyLevelsLayer::addMapButton(map);
    RaceButton::addToMap(map);
    // The dialog comes last, once the map is in the layer and has its delegate.
    if (withLevelStart) map->addSelectedLayer();
}

void SoleScene::showMyLevels() {
    MyLevelsLayer* list = MyLevelsLayer::create();
    addChild(list, 0);
    m_currentScreen = list;
}

// Only adds a screen and removes none, so whatever was showing must be taken away first.
void SoleScene::initCurrentUi(int mode) {
    switch (mode) {
    case 0: showStartScreen(); break;
    case 1: showLevelMap(false); break;
    case 2: showLevelMap(true); break;
    case MODE_MY_LEVELS: showMyLevels(); break;
    default: break; // any other mode shows nothing
    }
}

void SoleScene::removeThisNode(int requestCode, engine::Node* sender) {
    switch (requestCode) {
    case UI_REQUEST_START_PLAY:
        // Cleared so that onBackKey stops treating the start screen as the one showing. The sender
        // may be destroyed by its removal and is not used afterwards.
        m_startLayer = nullptr;
        if (sender) sender->removeFromParentAndCleanup(true);
        showLevelMap(false);
        break;
    case UI_REQUEST_MAP_BACK:
        if (sender) sender->removeFromParentAndCleanup(true);
        m_mapLayer = nullptr;
        showStartScreen();
        break;
    case UI_REQUEST_OPEN_FREE_COINS: {
        InteractiveReward* offer = InteractiveReward::create();
        offer->setDelegate(this);
        addChild(offer, Z_VIDEO_OFFER);
        // The offer lies over the map, which stays in place; while this pointer is set, Back goes
        // to the offer alone.
        m_videoOfferLayer = offer;
        break;
    }
    case UI_REQUEST_FREE_COINS_CLOSED:
        m_videoOfferLayer = nullptr;
        if (sender) sender->removeFromParentAndCleanup(true);
        break;
    default: break;
    }
}

// Each press closes one thing, tried in a fixed order: the offer, the start screen's own handling,
// the gift box, the shop, whatever the map's closelayer takes, and at last the map itself.
void SoleScene::onBackKey() {
    BGMControl::sharedSoundControl()->playEffect("btn");
    // The free-coins offer closes by its own close button.
    if (m_videoOfferLayer) {
        UIUtil::tapButton(m_videoOfferLayer, "btn_close");
        return;
    }
    if (m_startLayer) {
        OpJni::callOnBackPressed();
        return;
    }
    // Without a map, as during loading or on the list of the player's own levels, Back does no
    // more than play the click.
    if (!m_mapLayer) return;

    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // The gift box is looked for on the running scene, not among this layer's children. Finding
    // its tag uses up the press.
    if (engine::Node* gift = running ? running->getChildByTag(QuorbelGiftBox::TAG) : nullptr) {
        if (auto* box = dynamic_cast<QuorbelGiftBox*>(gift)) box->closeGiftBox();
        return;
    }
    if (QuorbelBuyLayer* shop = m_mapLayer->getShownShop()) {
        UIUtil::tapButton(shop, "item_btn_close");
        return;
    }
    // True means the map dealt with the press, so it stays open.
    if (m_mapLayer->closelayer(this)) return;

    m_mapLayer->removeFromParentAndCleanup(true);
    m_mapLayer = nullptr;
    m_currentScreen = nullptr;
    // Clears anything else still on the layer before the start screen is added. The offer pointer
    // is already null here, since an open offer returned earlier.
    removeAllChildrenWithCleanup(true);
    showStartScreen();
}

// The widget reader and texture cache are shared by the whole program, so textures a later scene
// asks the cache for have to be loaded again.
void SoleScene::onExit() {
    engine::WidgetReader::getInstance()->purge();
    auto* textures = engine::TextureCache::getInstance();
    textures->removeAllTextures();
    textures->removeUnusedTextures();
    engine::Layer::onExit();
}

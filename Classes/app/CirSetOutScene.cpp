#include "app/CirSetOutScene.h"

#include <box2d/box2d.h>

#include "kit/BGMControl.h"
#include "app/PhysicsDebugDraw.h"
#include "board/AimLine.h"
#include "board/CircleMapLayer.h"
#include "bot/LandingGuide.h"
#include "data/NamePattern.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/OpJni.h"
#include "play/CirsetOutLayer.h"
#include "play/KeyboardPlay.h"
#include "progress/GlobalData.h"
#include "progress/PlayResume.h"
#include "progress/UserData.h"
#include "rules/PhysicsDefs.h"

static_assert(CirSetOutScene::TAG_PLAY_LAYER == CirsetOutLayer::TAG_PLAY_LAYER, "the play layer's tag is the play layer's own");

namespace {
const char* const kBackground = "MasterMap/bg_game&level&main.jpg";
} // namespace

engine::Scene* CirSetOutScene::scene() {
    OpJni::startLevel(formatPattern("%d", {UserData::sharedUserData()->currentLevel}));
    engine::Scene* scene = engine::Scene::create();
    // If the layer can't be made, the caller still gets a scene, but an empty one.
    if (CirSetOutScene* layer = CirSetOutScene::create()) scene->addChild(layer, 0);
    return scene;
}

CirSetOutScene* CirSetOutScene::create() {
    auto* layer = new CirSetOutScene();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CirSetOutScene::CirSetOutScene() { UserData::sharedUserData()->setIsYingdaoEnd(false); }

CirSetOutScene::~CirSetOutScene() {
    // The aim line forgets the landing guide that goes with this layer (the play layer, still a
    // child here, may be held a little longer).
    if (m_landingGuide && m_playLayer && m_playLayer->getMapLayer() && m_playLayer->getMapLayer()->getAimLine())
        m_playLayer->getMapLayer()->getAimLine()->setPredictor(nullptr);
    // The board deletes the world in its own destructor; the world is ours only when no play
    // layer ever took it.
    if (!m_worldHandedOver) delete m_world;
}

bool CirSetOutScene::init() {
    if (!engine::Layer::init()) return false;
    const int level = UserData::sharedUserData()->currentLevel;
    OpJni::onEvent("into_level", "level_id", level);

    // The physics world of this attempt.
    m_world = new b2World(b2Vec2(0.f, GRAVITY_PLAY));
    m_world->SetAllowSleeping(true);
    m_world->SetContinuousPhysics(true);
    m_debugDraw = std::make_unique<PhysicsDebugDraw>(PTM_RATIO);
    m_world->SetDebugDraw(m_debugDraw.get());

    // Background stretched over the visible area.
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::Sprite* background = engine::Sprite::create(kBackground);
    background->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    const engine::Size pic = background->getContentSize();
    background->setScale(pic.width > 0 ? visible.width / pic.width : 1.f,
                         pic.height > 0 ? visible.height / pic.height : 1.f);

    // On a screen wider than the play column, dim the margins beside it.
    auto* globals = GlobalData::sharedGlobalData();
    if (globals->getFixedHeightLayout()) {
        const float barWidth = visible.width / 2 - globals->getDesignWidth() / 2;
        if (barWidth > 0) {
            auto* left = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 60), barWidth, visible.height);
            left->setPosition(0, 0);
            addChild(left, 1);
            auto* right = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 60), barWidth, visible.height);
            right->setPosition(visible.width - barWidth, 0);
            addChild(right, 1);
        }
    }

    addChild(background, 0);
    m_underlay = engine::Sprite::create();
    m_underlay->setPosition(0, 0);
    m_underlay->setScale(1.f);
    m_underlay->setName(UNDERLAY_NAME);
    addChild(m_underlay, 0);

    m_playLayer = CirsetOutLayer::create(level, this, m_world);
    if (m_playLayer) {
        m_worldHandedOver = true;
        addChild(m_playLayer, 0);
        // The aim line ends where the bot's flight says the shot settles.
        CircleMapLayer* board = m_playLayer->getMapLayer();
        if (board && board->getAimLine()) {
            m_landingGuide = std::make_unique<LandingGuide>();
            board->getAimLine()->setPredictor(m_landingGuide.get());
        }
        // The keyboard, the game controller and the hovering mouse.
        addChild(KeyboardPlay::create(m_playLayer), 0);
    }

    scheduleUpdate();
    setTouchEnabled(true, 0, true);
    setKeypadEnabled(true);
    setTag(TAG);
    return true;
}

void CirSetOutScene::onEnter() {
    engine::Layer::onEnter();
    PlayResume::enteredLevel(UserData::sharedUserData()->currentLevel);
}

void CirSetOutScene::onExit() {
    PlayResume::leftLevel();
    engine::Layer::onExit();
}

void CirSetOutScene::update(float dt) {
    if (m_playLayer) m_playLayer->update(dt);
    // Runs after the play layer, so a pop queued during this tick can sound in the same frame.
    BGMControl::sharedSoundControl()->upPlayEffect();
}

bool CirSetOutScene::onTouchBegan(engine::Touch* touch) {
    if (m_playLayer) m_playLayer->onTouchBegan(touch);
    return true; // the play scene claims every touch it is offered
}

void CirSetOutScene::onTouchMoved(engine::Touch* touch) {
    if (m_playLayer) m_playLayer->onTouchMoved(touch);
}

void CirSetOutScene::onTouchEnded(engine::Touch* touch) {
    if (m_playLayer) m_playLayer->onTouchEnded(touch);
}

void CirSetOutScene::onTouchCancelled(engine::Touch* touch) {
    if (m_playLayer) m_playLayer->onTouchCancelled(touch);
}

void CirSetOutScene::onBackKey() {
    BGMControl::sharedSoundControl()->playEffect("btn");
    if (m_playLayer) m_playLayer->onBackKey();
}

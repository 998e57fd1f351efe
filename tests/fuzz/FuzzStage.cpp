/*
 * Gives one fuzz input an engine stage of its own and moves it on. The constructor resets the
 * director before it sets the sizes and runs a new scene. The destructor resets it again and then
 * empties the widget, animation and armature singletons, which outlive the stage and would carry
 * content into the next input.
 */
#include "FuzzStage.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/WidgetReader.h"

namespace quorbel_fuzz {

namespace {
// One renderer for the whole program: making an SDL renderer per input would dominate the time.
engine::SdlRenderer* renderer() {
    // Made when the first frame is drawn. A null result is kept too, so frames() then runs without
    // drawing.
    static std::unique_ptr<engine::SdlRenderer> shared = engine::SdlRenderer::createOffscreen(90, 160);
    return shared.get();
}
} // namespace

FuzzStage::FuzzStage() {
    engine::Director::reset();
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
    director->setFrameSize(90, 160);
    m_scene = engine::Scene::create();
    director->runWithScene(m_scene);
}

FuzzStage::~FuzzStage() {
    engine::Director::reset();
    engine::WidgetReader::getInstance()->purge();
    engine::LayoutAnimationManager::getInstance()->removeAll();
    engine::ArmatureDataManager::getInstance()->clear();
}

void FuzzStage::frames(int n) {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < n; ++i) {
        director->mainLoop(1.f / 60.f);
        if (engine::SdlRenderer* r = renderer()) director->drawScene(*r);
    }
}

} // namespace quorbel_fuzz

/*
 * Runs one scene as an application: start-up sets the frame rate and design resolution, then gives
 * the director the factory's scene. Background music pauses and resumes as the application leaves
 * and returns.
 */
#include "DemoApp.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

DemoApp::DemoApp(SceneFactory factory) : m_factory(std::move(factory)) {}

bool DemoApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    director->setAnimationInterval(1.0 / 60.0);
    // A 1080 x 1920 frame gives 1.78 and is tall; 1536 x 2048 gives 1.33 and is not.
    const Size frame = director->getFrameSize();
    // Exactly 1.6 counts as wide: only taller screens keep the whole design width.
    const bool tall = frame.width > 0 && frame.height / frame.width > 1.6f;
    director->setDesignResolutionSize(720, 1280,
                                      tall ? ResolutionPolicy::FixedWidth : ResolutionPolicy::FixedHeight);
    // The resolution is set first because a scene may lay itself out from the visible size.
    // Calling an empty factory would throw.
    Scene* scene = m_factory ? m_factory() : nullptr;
    if (!scene) {
        ELOG_ERROR("DemoApp: the demo scene could not be made");
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    ELOG_INFO("DemoApp: background");
    AudioEngine::getInstance()->pauseBackgroundMusic();
}

void DemoApp::applicationWillEnterForeground() {
    ELOG_INFO("DemoApp: foreground");
    AudioEngine::getInstance()->resumeBackgroundMusic();
}

void DemoApp::applicationDidReinitRenderer() {
    ELOG_INFO("DemoApp: renderer re-initialised");
}

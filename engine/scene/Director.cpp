#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/schedule/Scheduler.h"

namespace engine {

namespace {
Director* s_instance = nullptr;

// Releasing pooled objects can pool more (destructors that remove children); a few rounds empty it.
void drainPool() {
    // The cap of 16 rounds stops objects that keep pooling new ones from looping forever.
    for (int round = 0; round < 16 && AutoreleasePool::instance().size() > 0; ++round)
        AutoreleasePool::instance().clear();
}
} // namespace

Director* Director::getInstance() {
    if (!s_instance) s_instance = new Director();
    return s_instance;
}

void Director::reset() {
    if (s_instance) {
        // s_instance is cleared only after the delete, so node destructors calling getInstance
        // reach this Director instead of creating a second one.
        delete s_instance;
        s_instance = nullptr;
    }
    NotificationCenter::getInstance()->clear();
    TextureCache::getInstance()->removeAllTextures();
    drainPool();
}

Director::Director()
    : m_scheduler(new Scheduler()), m_actionManager(new ActionManager()),
      m_touchDispatcher(new TouchDispatcher()), m_keyDispatcher(new KeyDispatcher()) {
    updateViewport();
}

Director::~Director() {
    // Scenes go first, while the scheduler and the action manager still exist for the nodes'
    // destructors; then the managers let go of what they hold.
    if (m_nextScene) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }
    if (Scene* running = m_runningScene) {
        m_runningScene = nullptr;
        running->onExit();
        running->cleanup();
        running->release();
    }
    m_touchDispatcher->clear();
    m_keyDispatcher->clear();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    drainPool();

    delete m_keyDispatcher;
    m_keyDispatcher = nullptr;
    TouchDispatcher* touch = m_touchDispatcher;
    ActionManager* actions = m_actionManager;
    Scheduler* scheduler = m_scheduler;
    m_touchDispatcher = nullptr;
    m_actionManager = nullptr;
    m_scheduler = nullptr;
    delete touch;
    delete actions;
    delete scheduler;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ELOG_WARN("Director::runWithScene: null scene ignored");
        return;
    }
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    // Set before onEnter, so the scene already sees itself as the running one.
    m_runningScene = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ELOG_WARN("Director::replaceScene: null scene ignored");
        return;
    }
    if (!m_runningScene) {
        runWithScene(scene);
        return;
    }
    if (scene == m_nextScene) return;
    scene->retain();
    if (m_nextScene) {
        // A scene that was to come in and never ran is cleaned up as a scene that ran: the
        // actions started while it was built (which hold their nodes, and the callbacks in them
        // the layers around those nodes) end with it.
        if (m_nextScene != m_runningScene) m_nextScene->cleanup();
        m_nextScene->release();
    }
    m_nextScene = scene;
}

void Director::mainLoop(float dt) {
    if (m_paused) return;
    if (!(dt >= 0.f) || std::isinf(dt)) dt = 0.f; // NaN, negative, infinite steps become empty frames
    frame(dt);
    if (!m_runAhead || m_runningAhead) return;
    std::function<bool()> more = std::move(m_runAhead);
    m_runAhead = nullptr;
    m_runningAhead = true;
    for (int i = 0; i < m_runAheadFrames && !m_paused && more(); ++i)
        frame(dt);
    m_runningAhead = false;
}

void Director::runAhead(std::function<bool()> more, int maxFrames) {
    m_runAhead = std::move(more);
    m_runAheadFrames = maxFrames;
}

void Director::frame(float dt) {
    ++m_totalFrames;
    Clock::advanceMs(static_cast<double>(dt) * 1000.0);

    // Timers, then actions, then per-frame updates (priority order).
    m_scheduler->updateTimers(dt);
    m_actionManager->update(dt);
    m_scheduler->updateUpdates(dt);

    if (m_nextScene && m_nextScene != m_runningScene) {
        Scene* old = m_runningScene;
        m_runningScene = m_nextScene;
        m_nextScene = nullptr;
        if (old) {
            old->onExit();
            old->cleanup();
            old->release();
        }
        m_runningScene->onEnter();
    } else if (m_nextScene) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }

    AutoreleasePool::instance().clear();
}

void Director::drawScene(Renderer& renderer) {
    // Bars left and below shift the view: in design units that is an origin further out.
    const float s = m_scale > 0.f ? m_scale : 1.f;
    // With a scale of 1 and a 40-pixel left bar the origin is x = -40, so design x 0 lands on
    // pixel 40.
    renderer.setView(m_visibleOrigin - m_viewportOffset / s, m_scale, m_frameSize);
    renderer.beginFrame(Color4B(0, 0, 0, 255));
    if (m_runningScene) m_runningScene->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    renderer.endFrame();
}

void Director::setFrameSize(float width, float height) {
    m_frameSize = Size(width, height);
    updateViewport();
}

void Director::fitFrameSize(float width, float height) {
    const float vw = m_visibleSize.width, vh = m_visibleSize.height;
    if (!(width > 0.f && height > 0.f && vw > 0.f && vh > 0.f)) {
        setFrameSize(width, height);
        return;
    }
    m_frameSize = Size(width, height);
    m_scale = std::min(width / vw, height / vh);
    m_viewportOffset = Vec2((width - vw * m_scale) / 2.f, (height - vh * m_scale) / 2.f);
    TextureCache::getInstance()->setPixelsPerUnit(m_scale);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    m_designSize = Size(width, height);
    m_policy = policy;
    updateViewport();
}

void Director::updateViewport() {
    const float fw = m_frameSize.width, fh = m_frameSize.height;
    const float dw = m_designSize.width, dh = m_designSize.height;
    m_viewportOffset = Vec2();
    if (!(fw > 0.f && fh > 0.f && dw > 0.f && dh > 0.f)) {
        ELOG_WARN("Director: frame %gx%g or design %gx%g is empty; showing the design size 1:1", double(fw),
                  double(fh), double(dw), double(dh));
        m_visibleSize = m_designSize;
        m_scale = 1.f;
        m_visibleOrigin = Vec2();
        TextureCache::getInstance()->setPixelsPerUnit(m_scale);
        return;
    }
    if (m_policy == ResolutionPolicy::FixedHeight) {
        m_visibleSize = Size(fw * dh / fh, dh);
        m_scale = fh / dh;
    } else {
        m_visibleSize = Size(dw, fh * dw / fw);
        m_scale = fw / dw;
    }
    m_visibleOrigin = Vec2();
    // Pictures are drawn from the set made for this many pixels per design unit.
    TextureCache::getInstance()->setPixelsPerUnit(m_scale);
}

// In the 1000x640 frame with scale 0.5 and a 320-pixel bar, pixel (500, 320) gives (360, 640), the
// middle of the view. Pixels on a bar give points outside the visible area.
Vec2 Director::convertToGL(const Vec2& pixel) const {
    const float s = m_scale > 0.f ? m_scale : 1.f;
    return {(pixel.x - m_viewportOffset.x) / s + m_visibleOrigin.x,
            (m_frameSize.height - pixel.y - m_viewportOffset.y) / s + m_visibleOrigin.y};
}

} // namespace engine

#pragma once
#include <cstdint>
#include <functional>

#include "engine/base/Rect.h"

namespace engine {

class Scene;
class Scheduler;
class ActionManager;
class TouchDispatcher;
class KeyDispatcher;
class Renderer;

enum class ResolutionPolicy {
    /// The whole design width is shown; the visible height follows the screen's aspect.
    FixedWidth = 4,
    /// The whole design height is shown; the visible width follows the screen's aspect.
    FixedHeight = 3,
};

/// Runs one scene at a time and the frame loop. A frame, in order: (the platform's input
/// events), timers and actions, per-frame updates, end-of-frame scene replacement and release
/// pool clear, drawing. Frames are fixed steps of the animation interval (1/60 s by default).
class Director {
public:
    static Director* getInstance();
    /// Drops the running scene and every engine singleton state (tests start clean with it).
    static void reset();

    void runWithScene(Scene* scene);
    /// Takes effect at the end of the current frame (or at once when nothing runs yet). A scene
    /// still waiting to come in that another one replaces is cleaned up and let go.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }

    /// One frame of `dt` seconds, in this order: a manual clock moves by dt; timers; actions;
    /// per-frame updates; a pending scene replacement (old scene onExit, clean-up and release,
    /// then the new one's onEnter); the release pool is cleared. Drawing is separate
    /// (drawScene) so headless runs can skip it. Nothing happens while the animation is
    /// stopped; a negative or non-finite dt runs an empty (dt = 0) frame.
    void mainLoop(float dt);
    /// Runs more frames of the same dt at the end of the current frame (or of the next one, when
    /// asked between frames), without drawing, while `more()` holds and at most `maxFrames`:
    /// what is under way is run at once to its end, the same frames it would have taken. A
    /// later request replaces one not yet run.
    void runAhead(std::function<bool()> more, int maxFrames);
    bool isRunningAhead() const { return m_runningAhead; }
    /// Draws the running scene with the renderer (clears first).
    void drawScene(Renderer& renderer);
    uint64_t getTotalFrames() const { return m_totalFrames; }

    /// The loop's step, seconds (1/60 by default).
    void setAnimationInterval(double seconds) { m_interval = seconds; }
    double getAnimationInterval() const { return m_interval; }
    /// Background / foreground: a stopped loop runs no frames until started again.
    void stopAnimation() { m_paused = true; }
    void startAnimation() { m_paused = false; }
    bool isAnimationStopped() const { return m_paused; }
    /// Asks the platform loop to end after the current frame (the game's "Quit"); the window
    /// closes and the process leaves. Nothing else happens here: the store is written at each
    /// change, so there is nothing to save first.
    void end() { m_endRequested = true; }
    bool isEndRequested() const { return m_endRequested; }

    /// The window (or simulated screen) size in pixels; re-applies the policy.
    void setFrameSize(float width, float height);
    /// A new frame size that keeps the visible size the scenes were laid out for: the view is
    /// scaled to fit and centred, with bars on two sides (window resizes after launch).
    void fitFrameSize(float width, float height);
    /// Pixels of the bars left of and below the view (0 unless fitFrameSize letterboxed it).
    Vec2 getViewportOffset() const { return m_viewportOffset; }
    Size getFrameSize() const { return m_frameSize; }
    /// Design resolution (720 x 1280 for the game) and how it maps onto the frame.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    /// The part of the design space that the screen shows.
    Size getVisibleSize() const { return m_visibleSize; }
    Vec2 getVisibleOrigin() const { return m_visibleOrigin; }
    /// Same as the visible size (the design space the window shows), kept for the game's calls.
    Size getWinSize() const { return m_visibleSize; }
    /// Pixels per design unit. Each change is passed to the TextureCache, which draws the
    /// pictures from the set made for it (DensitySets).
    float getContentScale() const { return m_scale; }
    /// Window pixel (top-left origin, y down) to design point (bottom-left origin, y up).
    Vec2 convertToGL(const Vec2& pixel) const;

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher; }
    /// Keyboard and game-controller keys.
    KeyDispatcher* getKeyDispatcher() const { return m_keyDispatcher; }

private:
    Director();
    ~Director();
    void updateViewport();
    void frame(float dt);

    Scene* m_runningScene = nullptr; // retained
    Scene* m_nextScene = nullptr;    // retained
    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    TouchDispatcher* m_touchDispatcher = nullptr;
    KeyDispatcher* m_keyDispatcher = nullptr;
    double m_interval = 1.0 / 60.0;
    bool m_paused = false;
    bool m_endRequested = false;
    bool m_runningAhead = false;
    std::function<bool()> m_runAhead;
    int m_runAheadFrames = 0;
    uint64_t m_totalFrames = 0;
    Size m_frameSize{720, 1280};
    Size m_designSize{720, 1280};
    ResolutionPolicy m_policy = ResolutionPolicy::FixedWidth;
    Size m_visibleSize{720, 1280};
    Vec2 m_visibleOrigin;
    Vec2 m_viewportOffset; // pixels
    float m_scale = 1.f;
};

} // namespace engine

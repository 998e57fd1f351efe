#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Armature;
class Bone;
struct ArmatureData;
struct ArmatureMovementData;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

/// Plays the movements of one Armature (owned by it). Movement time advances by the frame's dt
/// at 60 movement frames per second × the speed scale, from the armature's per-frame update.
/// Per step, in order: START (first step after play), the frame events passed in this step,
/// then COMPLETE (a non-looping movement reached its end: it stays on its last frame and stops
/// playing) or LOOP_COMPLETE (a looping one wrapped). Callbacks may play another movement, stop,
/// or remove the armature: the rest of the old step is then dropped.
class ArmatureAnimation {
public:
    using MovementCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;
    using FrameCallback = std::function<void(Bone* bone, const std::string& eventName, int originFrameIndex,
                                             int currentFrameIndex)>;

    explicit ArmatureAnimation(Armature* armature);

    /// Starts `movementName` from its first frame. `durationTo` (blend frames) is accepted and not
    /// used: a movement starts from its own first pose. `loop`: -1 = the movement's own setting,
    /// 0 = once, > 0 = looping. An unknown name logs once and leaves the current state as it is.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    /// Makes room for the track bones of the armature's longest movement (its armature does
    /// when it is made; a play makes room then if it was not made).
    void makeRoomForTracks();
    /// The movement at `index` in file order; an index out of range logs once and plays nothing.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    /// Stops at the current pose.
    void stop();
    void pause();
    void resume();
    /// True from play until the movement completes or is stopped; false while paused.
    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    bool isComplete() const { return m_complete; }
    /// The movement last started ("" when none).
    /// The name of the movement last played (empty before the first).
    const std::string& getCurrentMovementID() const;
    /// Current position in frames.
    float getCurrentFrame() const;
    int getMovementCount() const;
    void setSpeedScale(float scale);
    float getSpeedScale() const { return m_speedScale; }

    void setMovementEventCallFunc(MovementCallback callback);
    void setFrameEventCallFunc(FrameCallback callback);

    /// Advances by `dt` seconds (the armature's update calls it).
    void update(float dt);
    /// Sets every bone to the pose of the current movement at `frame` (no events).
    void applyPose(float frame);
    /// True while a step could change anything: a pose, an event, the end of the movement. A
    /// stopped, paused or finished movement needs no frames, and neither does a looping one
    /// without tracks whose events nobody listens to.
    bool needsFrames() const;

private:
    friend class Armature;
    /// Raises the frame events with frame in [from, to] (from excluded unless `includeFrom`).
    /// Returns false when a callback changed the animation or removed the armature.
    bool raiseFrameEvents(float from, float to, bool includeFrom);
    bool raiseMovementEvent(MovementEventType type);
    bool stillCurrent(unsigned generation) const;
    /// The armature skips its steps while needsFrames() is false; any change here wakes it.
    void wake();
    /// The same, making up the skipped frames at once (before a pause or a stop freezes them).
    void settleSkipped();
    /// m_frame after `frames` more steps of the frame interval of a looping movement without
    /// tracks (the steps a sleeping armature skipped, in the same float arithmetic).
    float frameAfterSkipped(uint64_t frames) const;

    Armature* m_armature; // weak: the armature owns this
    const ArmatureMovementData* m_movement = nullptr;
    /// The bone of each of m_movement's tracks (nullptr where the armature has none).
    std::vector<Bone*> m_trackBones;
    float m_frame = 0.f;
    bool m_loop = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_complete = false;
    bool m_startPending = false;
    float m_speedScale = 1.f;
    unsigned m_generation = 0;
    // Held by shared pointer so that raising an event takes a reference, not a copy: a callback
    // may replace itself while it runs.
    std::shared_ptr<const MovementCallback> m_movementCallback;
    std::shared_ptr<const FrameCallback> m_frameCallback;
};

} // namespace engine

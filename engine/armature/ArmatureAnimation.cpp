/*
 * Runs the clock of one armature's movement and turns it into bone poses and callbacks. play()
 * picks a movement and resets the state; each update() then moves m_frame, has applyPose() write
 * the poses, and only afterwards raises the frame events and COMPLETE or LOOP_COMPLETE, so those
 * callbacks find the new pose already set. play() and stop() raise m_generation, and a step that
 * sees another number after a callback gives up its remaining work. While needsFrames() is false
 * the armature may sleep and m_frame falls behind, so code that reads or freezes the position goes
 * through frameAfterSkipped().
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/base/OnceNames.h"
#include "engine/base/PoolAllocator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// Movement frames per second of movement time.
const float kFramesPerSecond = 60.f;
// A looping movement wraps at most this often in one step (a huge dt must not spin).
const int kMaxWrapsPerStep = 64;
// Steps of 1/60 s add up to whole frames only approximately in floats: a frame reached within
// this margin counts as reached, so an 18-frame movement ends on the 18th step.
const float kFrameEpsilon = 1e-3f;

OnceNames& loggedMovements() {
    static OnceNames names("Armature movements");
    return names;
}

// Finds the last key at or before `frame` and the first one after it, looking only at keys that
// carry the wanted value, so keys must be in ascending frame order. Returns false and leaves `out`
// alone when no key carries it; the caller's default then stands.
template <class Getter> bool sample(const std::vector<ArmatureKey>& keys, float frame, Getter get, float* out) {
    const ArmatureKey* before = nullptr;
    const ArmatureKey* after = nullptr;
    for (const ArmatureKey& key : keys) {
        if (!get(key)) continue;
        if (key.frame <= frame) before = &key;
        else if (!after) after = &key;
    }
    if (!before && !after) return false;
    // Before the first key its value holds; there is no blend from the rest pose.
    if (!before) {
        *out = *get(*after);
        return true;
    }
    if (!after || after->frame <= before->frame) {
        *out = *get(*before);
        return true;
    }
    // Here before->frame <= frame < after->frame, so the divisor is positive and f stays below 1:
    // keys at 10 and 20 give 0.5 at frame 15. The earlier key's ease shapes the whole stretch.
    const float f = (frame - before->frame) / (after->frame - before->frame);
    const float v0 = *get(*before), v1 = *get(*after);
    *out = v0 + (v1 - v0) * Easing::apply(before->ease, f);
    return true;
}

} // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature) : m_armature(armature) {}

int ArmatureAnimation::getMovementCount() const {
    const ArmatureData* data = m_armature->getArmatureData();
    return data ? static_cast<int>(data->movements.size()) : 0;
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    (void)durationTo;
    const ArmatureData* data = m_armature->getArmatureData();
    const ArmatureMovementData* movement = data ? data->findMovement(movementName) : nullptr;
    if (!movement) {
        const std::string& armature = m_armature->getArmatureName();
        if (loggedMovements().first(armature + "|" + movementName))
            ELOG_WARN("Armature \"%s\": no movement \"%s\"; nothing played", armature.c_str(), movementName.c_str());
        return;
    }
    // wakeUp() sets the catch-up flag of a sleeping armature, so the cancel must come second; in
    // the other order the next step would add the slept frames to the new movement.
    wake();
    m_armature->cancelCatchUp(); // from the first frame: nothing to make up
    m_movement = movement;
    // The bone of each track, looked up once per play rather than on every frame; room for the
    // movement with the most tracks, so later plays fill the same storage.
    m_trackBones.clear();
    if (m_trackBones.capacity() < std::max<size_t>(1, movement->tracks.size())) makeRoomForTracks();
    // A track without a bone still pushes its nullptr, which keeps index t the same in both lists
    // for applyPose().
    for (const ArmatureTrack& track : movement->tracks) m_trackBones.push_back(m_armature->getBone(track.bone));
    m_frame = 0.f;
    m_loop = loop < 0 ? movement->loop : loop > 0;
    m_playing = true;
    m_paused = false;
    m_complete = false;
    // START waits for the next update(), so a callback set right after play() still hears it.
    m_startPending = true;
    ++m_generation;
    applyPose(0.f);
}

void ArmatureAnimation::makeRoomForTracks() {
    const ArmatureData* data = m_armature->getArmatureData();
    if (!data) return;
    size_t most = 0;
    for (const ArmatureMovementData& m : data->movements) most = std::max(most, m.tracks.size());
    if (most > m_trackBones.capacity()) m_trackBones.reserve(most);
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    // The result is a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    return m_movement ? m_movement->name : none;
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const ArmatureData* data = m_armature->getArmatureData();
    if (!data || index < 0 || index >= static_cast<int>(data->movements.size())) {
        const std::string& armature = m_armature->getArmatureName();
        // The "#" keeps index 3 apart from a movement named "3" among the names already logged.
        if (loggedMovements().first(armature + "|#" + std::to_string(index)))
            ELOG_WARN("Armature \"%s\": no movement number %d; nothing played", armature.c_str(), index);
        return;
    }
    play(data->movements[static_cast<size_t>(index)].name, durationTo, loop);
}

// The skipped frames must be settled while m_playing is still true, because frameAfterSkipped()
// returns m_frame unchanged once it is false. No COMPLETE is raised, and m_movement stays, so its
// name can still be read.
void ArmatureAnimation::stop() {
    settleSkipped();
    m_playing = false;
    m_paused = false;
    m_startPending = false;
    ++m_generation;
}

void ArmatureAnimation::pause() {
    settleSkipped();
    if (m_playing) m_paused = true;
}

void ArmatureAnimation::resume() {
    wake();
    m_paused = false;
}

void ArmatureAnimation::setSpeedScale(float scale) {
    wake();
    m_speedScale = scale;
}

void ArmatureAnimation::setMovementEventCallFunc(MovementCallback callback) {
    wake();
    // The shared holders come from the block pool: a pop sets both callbacks on each bubble.
    m_movementCallback = callback ? std::allocate_shared<const MovementCallback>(
                                        PoolAllocator<MovementCallback>(), std::move(callback))
                                  : nullptr;
}

void ArmatureAnimation::setFrameEventCallFunc(FrameCallback callback) {
    wake();
    m_frameCallback = callback ? std::allocate_shared<const FrameCallback>(PoolAllocator<FrameCallback>(),
                                                                          std::move(callback))
                               : nullptr;
}

bool ArmatureAnimation::needsFrames() const {
    if (!m_playing || m_paused || !m_movement) return false;
    // A pending START has yet to be raised, and a movement that plays once or has no length must
    // still reach its end and raise COMPLETE.
    if (m_startPending || !m_loop || m_movement->duration <= 0.f) return true;
    if (!m_movement->tracks.empty() || m_movementCallback) return true;
    return m_frameCallback && !m_movement->events.empty();
}

void ArmatureAnimation::wake() { m_armature->wakeUp(); }

// The count is read first, since framesBehind() gives 0 once both flags are clear. Cancelling the
// catch-up afterwards keeps the next step from adding the same frames again.
void ArmatureAnimation::settleSkipped() {
    m_frame = frameAfterSkipped(m_armature->framesBehind());
    m_armature->wakeUp();
    m_armature->cancelCatchUp();
}

float ArmatureAnimation::frameAfterSkipped(uint64_t frames) const {
    float frame = m_frame;
    if (!m_movement || !m_playing || m_paused) return frame;
    const float duration = m_movement->duration;
    // With no length, the fmod() below would divide by zero and give NaN.
    if (duration <= 0.f) return frame;
    const float dt = static_cast<float>(Director::getInstance()->getAnimationInterval());
    // Repeats the additions one by one instead of multiplying, so rounding builds up as it does in
    // update(). At 1/60 s and speed 1, frame 58 of 60 goes to 59, 0 and 1 in three steps. No
    // events are raised.
    for (uint64_t i = 0; i < frames; ++i) {
        const float to = frame + std::max(0.f, dt) * kFramesPerSecond * m_speedScale;
        if (to < duration - kFrameEpsilon) {
            frame = to;
            continue;
        }
        int wraps = 0;
        float end = to;
        while (end >= duration - kFrameEpsilon && wraps < kMaxWrapsPerStep) {
            end = std::max(0.f, end - duration);
            ++wraps;
        }
        if (end >= duration) end = std::fmod(end, duration);
        frame = end;
    }
    return frame;
}

// Works out the position without waking the armature, so reading it costs no later steps.
float ArmatureAnimation::getCurrentFrame() const { return frameAfterSkipped(m_armature->framesBehind()); }

bool ArmatureAnimation::stillCurrent(unsigned generation) const { return generation == m_generation; }

bool ArmatureAnimation::raiseMovementEvent(MovementEventType type) {
    if (!m_movementCallback) return true;
    const unsigned generation = m_generation;
    const bool wasRunning = m_armature->isRunning();
    const std::shared_ptr<const MovementCallback> callback = m_movementCallback;
    // The callback may play another movement: it gets the name as it was, which the armature's
    // data holds for as long as the armature lives.
    const std::string& id = m_movement->name;
    (*callback)(m_armature, type, id);
    // False when the callback played or stopped something, or took a running armature off the
    // stage. One that was not running beforehand does not count as removed.
    return stillCurrent(generation) && !(wasRunning && !m_armature->isRunning());
}

bool ArmatureAnimation::raiseFrameEvents(float from, float to, bool includeFrom) {
    if (!m_movement || !m_frameCallback) return true;
    const ArmatureMovementData* movement = m_movement;
    const unsigned generation = m_generation;
    const bool wasRunning = m_armature->isRunning();
    for (const ArmatureFrameEvent& event : movement->events) {
        // A step from 4 to 5 raises an event at 5 but not one at 4, which the step before has
        // raised. The first step and the start of a new cycle include their lower end, or an event
        // at frame 0 would be lost.
        const bool after = includeFrom ? event.frame >= from - kFrameEpsilon : event.frame > from + kFrameEpsilon;
        if (!after || event.frame > to + kFrameEpsilon) continue;
        Bone* bone = event.bone.empty() ? nullptr : m_armature->getBone(event.bone);
        // An event with no bone, or with an unknown one, reports the first bone; the callback gets
        // nullptr only when the armature has no bones.
        if (!bone && !m_armature->getBones().empty()) bone = m_armature->getBones().front();
        const std::shared_ptr<const FrameCallback> callback = m_frameCallback;
        (*callback)(bone, event.name, static_cast<int>(event.frame), static_cast<int>(std::floor(m_frame)));
        if (!stillCurrent(generation) || (wasRunning && !m_armature->isRunning())) return false;
    }
    return true;
}

void ArmatureAnimation::update(float dt) {
    if (!m_playing || m_paused || !m_movement) return;
    // A callback may drop the last reference to the armature: keep it for this step.
    RefPtr<Armature> keep(m_armature);
    const bool first = m_startPending;
    if (m_startPending) {
        // Cleared before the callback runs: a play() inside it sets the flag again for its own
        // START, and clearing it later would lose that.
        m_startPending = false;
        if (!raiseMovementEvent(MovementEventType::START)) return;
    }
    const float duration = m_movement->duration;
    const float from = m_frame;
    // A movement without tracks holds the rest pose that play() set: nothing to place per frame.
    const bool posed = !m_movement->tracks.empty();
    float to = from + std::max(0.f, dt) * kFramesPerSecond * m_speedScale;

    // A movement with no length ends here even when looping, because taking away a zero duration
    // would never bring a wrap to its end.
    if (duration <= 0.f || (!m_loop && to >= duration - kFrameEpsilon)) {
        // The end of a movement played once (or one with no length).
        m_frame = std::max(0.f, duration);
        if (posed) applyPose(m_frame);
        if (!raiseFrameEvents(from, m_frame, first)) return;
        // Both flags are set before COMPLETE goes out, so a callback that plays the next movement
        // does not have its new state overwritten.
        m_playing = false;
        m_complete = true;
        raiseMovementEvent(MovementEventType::COMPLETE);
        return;
    }
    if (to < duration - kFrameEpsilon) {
        m_frame = to;
        if (posed) applyPose(m_frame);
        raiseFrameEvents(from, to, first);
        return;
    }
    // Looping: each wrap raises the rest of the cycle's events and LOOP_COMPLETE.
    int wraps = 0;
    float end = to;
    // Frame 58 of 60 moved on by 4 gives 62, which wraps once to 2. Reaching 59.9995 also wraps,
    // and max() turns the small negative rest into 0.
    while (end >= duration - kFrameEpsilon && wraps < kMaxWrapsPerStep) {
        end = std::max(0.f, end - duration);
        ++wraps;
    }
    // Only a step longer than the wrap limit gets here: with a duration of 10, 1005 is still 365
    // after 64 wraps, and fmod() leaves 5. The cycles removed this way raise no events.
    if (end >= duration) end = std::fmod(end, duration);
    m_frame = end;
    if (posed) applyPose(m_frame);
    float segmentFrom = from;
    bool include = first;
    for (int i = 0; i < wraps; ++i) {
        if (!raiseFrameEvents(segmentFrom, duration, include)) return;
        if (!raiseMovementEvent(MovementEventType::LOOP_COMPLETE)) return;
        segmentFrom = 0.f;
        include = true;
    }
    // The part of the new cycle already covered. Landing exactly on 0 raises an event at frame 0
    // now, and the next step excludes its lower end, so it is not raised twice.
    raiseFrameEvents(0.f, end, true);
}

void ArmatureAnimation::applyPose(float frame) {
    // Every bone is reset first, so values the last movement set do not linger on bones or
    // channels this one has no keys for.
    for (Bone* bone : m_armature->getBones()) {
        Bone::Pose& pose = bone->animatedPose();
        pose = Bone::Pose();
        // Armature adds position and rotation to the rest pose and multiplies the scales, but
        // takes opacity as it stands, so it has to start from the rest value.
        pose.opacity = bone->getRestPose().opacity;
    }
    if (m_movement) {
        const size_t tracks = std::min(m_movement->tracks.size(), m_trackBones.size());
        for (size_t t = 0; t < tracks; ++t) {
            const ArmatureTrack& track = m_movement->tracks[t];
            Bone* bone = m_trackBones[t];
            if (!bone) continue;
            Bone::Pose& pose = bone->animatedPose();
            const auto& keys = track.keys;
            float v = 0.f;
            if (sample(keys, frame, [](const ArmatureKey& k) { return k.x; }, &v)) pose.x = v;
            if (sample(keys, frame, [](const ArmatureKey& k) { return k.y; }, &v)) pose.y = v;
            if (sample(keys, frame, [](const ArmatureKey& k) { return k.scaleX; }, &v)) pose.scaleX = v;
            if (sample(keys, frame, [](const ArmatureKey& k) { return k.scaleY; }, &v)) pose.scaleY = v;
            if (sample(keys, frame, [](const ArmatureKey& k) { return k.rotation; }, &v)) pose.rotation = v;
            if (sample(keys, frame, [](const ArmatureKey& k) { return k.opacity; }, &v))
                pose.opacity = std::clamp(v, 0.f, 255.f);
            // Display and visibility switch at their key's frame.
            const ArmatureKey* display = nullptr;
            const ArmatureKey* visible = nullptr;
            for (const ArmatureKey& key : keys) {
                // Relies on ascending frames: the last key reached wins, so with keys at 0, 10 and
                // 20, frame 12 uses the one at 10.
                if (key.frame > frame) break;
                if (key.display) display = &key;
                if (key.visible) visible = &key;
            }
            // With no display key reached, the bone keeps the picture it has; the reset above does
            // not touch it.
            if (display) bone->changeDisplayByPicture(*display->display);
            if (visible) pose.visible = *visible->visible;
        }
    }
    // Called once, after all tracks, because a child bone's placement builds on its parent's
    // finished pose.
    m_armature->poseChanged();
}

} // namespace engine

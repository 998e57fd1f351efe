#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class ArmatureAnimation;
class Bone;
struct ArmatureData;

/// A skeletal animation node built from a registered armature (ArmatureDataManager). Its content
/// size is the bounding box of the bones' displays at rest, and its anchor is (0.5, 0.5) of that
/// box unless the file gives one. An unknown name gives an empty armature (size 0, draws nothing,
/// every movement unknown). Frames advance while the armature is on stage (scheduleUpdate from
/// onEnter to onExit). Its colour and opacity pass down to every bone's display.
///
/// An armature whose movement needs no frames (stopped, paused, finished, or looping with no
/// tracks and no listener: a bubble at rest) sleeps: the scheduler skips it until the animation
/// is touched again, which catches its frame count up. A hidden armature places no bones until
/// it is shown again.
class Armature : public Node {
public:
    static Armature* create(const std::string& name);
    bool initWithName(const std::string& name);
    const char* typeName() const override { return "Armature"; }

    /// The armature's name in the export file ("" when empty).
    const std::string& getArmatureName() const { return m_armatureName; }
    /// True when the name was found.
    bool isValid() const { return m_data != nullptr; }
    ArmatureAnimation* getAnimation() const { return m_animation.get(); }
    Bone* getBone(const std::string& boneName) const;
    const std::vector<Bone*>& getBones() const { return m_bones; }
    const ArmatureData* getArmatureData() const { return m_data.get(); }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void describe(std::string& jsonMembers) const override;

    /// Composes the bones' poses and places the bone nodes. Allocates nothing once the
    /// armature is built.
    void updateBoneTransforms();
    /// The animation has set new poses: places the bones now, or, while the armature is hidden,
    /// when it is shown again.
    void poseChanged();
    void setVisible(bool visible) override;
    /// Makes ahead the displays `movement` will show (Bone::prepareDisplay for each picture of
    /// its tracks), so that playing it later makes no sprite. Unknown names do nothing.
    void prepareDisplays(const std::string& movement);

protected:
    Armature();
    ~Armature() override;

    std::string m_armatureName;
    std::shared_ptr<const ArmatureData> m_data;
    std::unique_ptr<ArmatureAnimation> m_animation;
    std::vector<Bone*> m_bones; // children, in file order
    /// Node-space position of the armature origin (the bounding box starts at 0, 0).
    Vec2 m_origin;
    /// Per bone: the index of its parent bone (-1 for a root); bone indices, parents first.
    std::vector<int> m_parentIndex, m_boneOrder;
    /// Scratch for updateBoneTransforms: armature-space placement per bone.
    struct Placement {
        float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, opacity = 255.f;
        bool visible = true;
        Vec2 apply(float px, float py) const;
    };
    std::vector<Placement> m_placed;
    /// Poses were set while hidden and the bones are not placed yet.
    bool m_poseDirty = false;

private:
    friend class ArmatureAnimation;
    /// Update passes skipped since the last step (asleep, or woken and not stepped yet).
    uint64_t framesBehind() const;
    /// Back on the scheduler; the next step makes up the skipped passes first.
    void wakeUp();
    void cancelCatchUp() { m_catchUp = false; }
    bool m_sleeping = false;
    bool m_catchUp = false;
    /// The frame (Director::getTotalFrames) of the last update pass that stepped this armature.
    uint64_t m_lastStepPass = 0;
};

} // namespace engine

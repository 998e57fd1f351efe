#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Armature;
struct ArmatureBoneData;

/// One bone of an Armature. Bones are direct children of their armature (drawn in the file's z
/// order); the armature composes each bone's pose with its parent bone's (position through the
/// parent's transform, rotation added, scale multiplied: a parent's uneven scale does not skew a
/// rotated child) and sets it on the bone node. A bone shows one display of its list at a time:
/// slot 0 holds the file's rest picture; any node can replace a slot. The shown display is the
/// bone's child at the bone origin; the bone's content size is that display's.
class Bone : public Node {
public:
    static Bone* create(const std::string& name);
    const char* typeName() const override { return "Bone"; }

    const std::string& getBoneName() const { return m_boneName; }
    Armature* getArmature() const { return m_armature; }
    /// The parent bone (nullptr for a root bone).
    Bone* getParentBone() const { return m_parentBone; }

    /// Puts `display` into slot `index` (replacing what was there; index past the end appends).
    /// When that slot is shown, the new node is shown at once.
    void addDisplay(Node* display, int index);
    /// Shows slot `index`; -1 (or a slot that does not exist) shows nothing.
    void changeDisplayWithIndex(int index, bool force = false);
    /// Shows the slot whose file picture is `pictureName` (adding a sprite slot for it when
    /// none); "" shows nothing.
    void changeDisplayByPicture(const std::string& pictureName);
    /// Adds the sprite slot changeDisplayByPicture would add for `pictureName`, without showing
    /// it (nothing when the slot exists or the name is ""): a later change to it makes nothing.
    void prepareDisplay(const std::string& pictureName);
    int getDisplayIndex() const { return m_displayIndex; }
    int getDisplayCount() const { return static_cast<int>(m_displays.size()); }
    /// The node that draws the bone now, or nullptr.
    Node* getDisplayRenderNode() const;

    /// Rest pose (from the file) and the animated pose relative to it (set by the animation).
    struct Pose {
        float x = 0.f, y = 0.f, scaleX = 1.f, scaleY = 1.f, rotation = 0.f, opacity = 255.f;
        bool visible = true;
    };
    const Pose& getRestPose() const { return m_rest; }
    Pose& animatedPose() { return m_pose; }
    const Pose& animatedPose() const { return m_pose; }
    int getBoneZ() const { return m_boneZ; }

    void describe(std::string& jsonMembers) const override;

protected:
    friend class Armature;
    Bone() = default;
    ~Bone() override = default;
    void setupFromData(Armature* armature, const ArmatureBoneData& data);
    void showCurrentDisplay();

    std::string m_boneName;
    Armature* m_armature = nullptr; // weak: the armature owns the bone
    Bone* m_parentBone = nullptr;   // weak
    int m_boneZ = 0;
    Pose m_rest, m_pose;
    struct Slot {
        RefPtr<Node> node;
        std::string picture;
    };
    std::vector<Slot> m_displays;
    int m_displayIndex = -1;
    Node* m_shown = nullptr; // child (the shown display)
};

} // namespace engine

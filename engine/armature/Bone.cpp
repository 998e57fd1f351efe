/*
 * Keeps a bone's list of displays and makes the chosen one its child node. The ways of choosing,
 * by index, by picture name or by replacing the shown slot, end in showCurrentDisplay, which
 * compares the wanted node with m_shown and swaps them. Slots hold references, so a hidden display
 * stays alive for its next turn.
 */
#include "engine/armature/Bone.h"

#include "engine/armature/ArmatureData.h"
#include "engine/scene/Sprite.h"

namespace engine {

// The new bone is autoreleased, so the caller has to retain it or add it to a parent to keep it.
Bone* Bone::create(const std::string& name) {
    auto* bone = new Bone();
    bone->init();
    bone->m_boneName = name;
    bone->setName(name);
    bone->autorelease();
    return bone;
}

void Bone::setupFromData(Armature* armature, const ArmatureBoneData& data) {
    m_armature = armature;
    m_boneName = data.name;
    setName(data.name);
    m_boneZ = data.z;
    m_rest.x = data.x;
    m_rest.y = data.y;
    m_rest.scaleX = data.scaleX;
    m_rest.scaleY = data.scaleY;
    m_rest.rotation = data.rotation;
    m_rest.opacity = data.opacity;
    m_pose = Pose();
    // Offsets start at 0 and scale factors at 1, but opacity is no offset, so it starts from the
    // bone's own rest value.
    m_pose.opacity = data.opacity;
    setAnchorPoint({0.f, 0.f});
    setCascadeColorEnabled(true);
    m_displays.clear();
    m_displayIndex = -1;
    if (!data.display.empty()) {
        m_displays.push_back({RefPtr<Node>(Sprite::create(data.display)), data.display});
        m_displayIndex = 0;
    }
    showCurrentDisplay();
}

void Bone::addDisplay(Node* display, int index) {
    if (!display) return;
    if (index < 0 || index >= static_cast<int>(m_displays.size())) {
        m_displays.push_back({RefPtr<Node>(display), std::string()});
        index = static_cast<int>(m_displays.size()) - 1;
    } else {
        // The slot keeps its picture name, so changeDisplayByPicture with that name now shows the
        // replacement node.
        m_displays[static_cast<size_t>(index)].node = display;
    }
    if (index == m_displayIndex) showCurrentDisplay();
}

// An index outside the list becomes -1 before the comparison, so hiding an already hidden bone
// returns early unless forced.
void Bone::changeDisplayWithIndex(int index, bool force) {
    if (index < 0 || index >= static_cast<int>(m_displays.size())) index = -1;
    if (index == m_displayIndex && !force) return;
    m_displayIndex = index;
    showCurrentDisplay();
}

void Bone::changeDisplayByPicture(const std::string& pictureName) {
    if (pictureName.empty()) {
        changeDisplayWithIndex(-1);
        return;
    }
    for (size_t i = 0; i < m_displays.size(); ++i) {
        if (m_displays[i].picture == pictureName) {
            changeDisplayWithIndex(static_cast<int>(i));
            return;
        }
    }
    m_displays.push_back({RefPtr<Node>(Sprite::create(pictureName)), pictureName});
    changeDisplayWithIndex(static_cast<int>(m_displays.size()) - 1);
}

void Bone::prepareDisplay(const std::string& pictureName) {
    if (pictureName.empty()) return;
    for (const auto& slot : m_displays)
        if (slot.picture == pictureName) return;
    m_displays.push_back({RefPtr<Node>(Sprite::create(pictureName)), pictureName});
}

Node* Bone::getDisplayRenderNode() const { return m_shown; }

void Bone::showCurrentDisplay() {
    Node* wanted = m_displayIndex >= 0 ? m_displays[static_cast<size_t>(m_displayIndex)].node.get() : nullptr;
    if (wanted != m_shown) {
        // Swapped-out displays keep their actions: they may come back.
        if (m_shown && m_shown->getParent() == this) removeChild(m_shown, false);
        m_shown = nullptr;
        if (wanted) {
            // A node can have one parent only, so it is first taken from wherever it hangs, with
            // its actions kept.
            if (wanted->getParent()) wanted->removeFromParentAndCleanup(false);
            addChild(wanted);
            m_shown = wanted;
        }
    }
    // Done even when the node did not change, so a forced change picks up a display that was
    // resized.
    setContentSize(m_shown ? m_shown->getContentSize() : Size());
}

void Bone::describe(std::string& jsonMembers) const {
    Node::describe(jsonMembers);
    appendJsonMember(jsonMembers, "display", std::to_string(m_displayIndex));
}

} // namespace engine

#include "engine/armature/Armature.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/base/OnceNames.h"
#include "engine/scene/Director.h"
#include "engine/schedule/Scheduler.h"

namespace engine {

namespace {

OnceNames& loggedNames() {
    static OnceNames names("Armature");
    return names;
}

} // namespace

// Armature-space placement of one bone: position, clockwise degrees, scales.
Vec2 Armature::Placement::apply(float px, float py) const {
    const float r = rotation * 0.0174532925f;
    const float c = std::cos(r), s = std::sin(r);
    // Clockwise rotation after scaling, as Node transforms do.
    return Vec2(c * scaleX * px + s * scaleY * py + x, -s * scaleX * px + c * scaleY * py + y);
}

Armature::Armature() = default;
Armature::~Armature() = default;

Armature* Armature::create(const std::string& name) {
    auto* a = new Armature();
    a->initWithName(name);
    a->autorelease();
    return a;
}

bool Armature::initWithName(const std::string& name) {
    Node::init();
    setAnchorPoint({0.5f, 0.5f});
    // A tint of the armature tints every bone's display, as its opacity does.
    setCascadeColorEnabled(true);
    m_armatureName = name;
    m_animation = std::make_unique<ArmatureAnimation>(this);
    m_data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!m_data) {
        if (loggedNames().first(name))
            ELOG_WARN("Armature \"%s\" is not in any registered animation file; it stays empty", name.c_str());
        return false;
    }
    // Room first: an armature is made for every bubble of a level, and for each new one in play.
    const size_t boneCount = m_data->bones.size();
    reserveChildren(boneCount);
    m_bones.reserve(boneCount);
    m_boneOrder.reserve(boneCount);
    for (const ArmatureBoneData& boneData : m_data->bones) {
        Bone* bone = Bone::create(boneData.name);
        bone->setupFromData(this, boneData);
        addChild(bone, boneData.z);
        m_bones.push_back(bone);
    }
    // Parents by name; one that is missing, or would close a cycle, makes a root bone.
    for (size_t i = 0; i < m_bones.size(); ++i) {
        const std::string& parentName = m_data->bones[i].parent;
        if (parentName.empty()) continue;
        Bone* parent = getBone(parentName);
        for (Bone* p = parent; p; p = p->m_parentBone) {
            if (p == m_bones[i]) {
                parent = nullptr;
                break;
            }
        }
        if (!parent && loggedNames().first(name + "|" + m_data->bones[i].name))
            ELOG_WARN("Armature \"%s\" (%s): bone \"%s\" has no usable parent \"%s\"; it hangs from the root",
                      name.c_str(), m_data->file.c_str(), m_data->bones[i].name.c_str(), parentName.c_str());
        m_bones[i]->m_parentBone = parent;
    }
    // Parents before children, worked out once: every pose update walks this order.
    m_parentIndex.assign(m_bones.size(), -1);
    for (size_t i = 0; i < m_bones.size(); ++i) {
        const Bone* parent = m_bones[i]->m_parentBone;
        if (!parent) continue;
        m_parentIndex[i] = static_cast<int>(std::find(m_bones.begin(), m_bones.end(), parent) - m_bones.begin());
    }
    m_boneOrder.clear();
    // Kept from armature to armature (one game thread).
    static std::vector<char> placed;
    placed.assign(m_bones.size(), 0);
    while (m_boneOrder.size() < m_bones.size()) {
        const size_t before = m_boneOrder.size();
        for (size_t i = 0; i < m_bones.size(); ++i) {
            if (placed[i]) continue;
            const int parent = m_parentIndex[i];
            if (parent >= 0 && !placed[static_cast<size_t>(parent)]) continue;
            placed[i] = 1;
            m_boneOrder.push_back(static_cast<int>(i));
        }
        if (m_boneOrder.size() == before) break; // cannot happen: cycles were cut above
    }

    // Room for the longest movement's track bones now, rather than on a first play in the middle
    // of a level.
    m_animation->makeRoomForTracks();

    // The content box: the displays at rest, in armature space.
    m_origin = Vec2();
    updateBoneTransforms();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (Bone* bone : m_bones) {
        Node* display = bone->getDisplayRenderNode();
        if (!display) continue;
        const Size s = display->getContentSize();
        if (s.width <= 0.f && s.height <= 0.f) continue;
        const AffineTransform t = bone->getNodeToParentTransform().concat(display->getNodeToParentTransform());
        for (const Vec2& corner : {Vec2(0, 0), Vec2(s.width, 0), Vec2(s.width, s.height), Vec2(0, s.height)}) {
            const Vec2 p = t.apply(corner);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    if (minX <= maxX) {
        m_origin = Vec2(-minX, -minY);
        setContentSize(Size(maxX - minX, maxY - minY));
        // Movements take displays away from their rest (a pop, a bounce): an armature is left
        // out of the drawing only when it is far off the view, by twice its size and more.
        const float w = maxX - minX, h = maxY - minY;
        const float margin = 2.f * std::max(w, h) + 64.f;
        if (w > 0.f && h > 0.f) setDrawBounds(Rect(-margin, -margin, w + 2.f * margin, h + 2.f * margin));
    }
    setAnchorPoint({m_data->anchorX.value_or(0.5f), m_data->anchorY.value_or(0.5f)});
    updateBoneTransforms();
    return true;
}

// Returns the first match in file order, or null; with duplicate names the later bones can't be
// found this way.
Bone* Armature::getBone(const std::string& boneName) const {
    for (Bone* bone : m_bones)
        if (bone->getBoneName() == boneName) return bone;
    return nullptr;
}

void Armature::updateBoneTransforms() {
    m_poseDirty = false;
    m_placed.resize(m_bones.size());
    for (const int i : m_boneOrder) {
        Bone* bone = m_bones[static_cast<size_t>(i)];
        const int parent = m_parentIndex[static_cast<size_t>(i)];
        const Bone::Pose& rest = bone->m_rest;
        const Bone::Pose& pose = bone->m_pose;
        Placement local;
        local.x = rest.x + pose.x;
        local.y = rest.y + pose.y;
        local.rotation = rest.rotation + pose.rotation;
        local.scaleX = rest.scaleX * pose.scaleX;
        local.scaleY = rest.scaleY * pose.scaleY;
        local.opacity = pose.opacity;
        local.visible = pose.visible;
        if (parent >= 0) {
            const Placement& p = m_placed[static_cast<size_t>(parent)];
            const Vec2 at = p.apply(local.x, local.y);
            local.x = at.x;
            local.y = at.y;
            local.rotation += p.rotation;
            local.scaleX *= p.scaleX;
            local.scaleY *= p.scaleY;
            local.opacity = local.opacity * p.opacity / 255.f;
            local.visible = local.visible && p.visible;
        }
        m_placed[static_cast<size_t>(i)] = local;
        bone->setPosition(m_origin.x + local.x, m_origin.y + local.y);
        bone->setRotation(local.rotation);
        bone->setScale(local.scaleX, local.scaleY);
        bone->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(local.opacity), 0L, 255L)));
        bone->setVisible(local.visible);
    }
}

void Armature::prepareDisplays(const std::string& movement) {
    const ArmatureMovementData* m = m_data ? m_data->findMovement(movement) : nullptr;
    if (!m) return;
    for (const ArmatureTrack& track : m->tracks) {
        Bone* bone = getBone(track.bone);
        if (!bone) continue;
        for (const ArmatureKey& key : track.keys)
            if (key.display) bone->prepareDisplay(*key.display);
    }
}

void Armature::poseChanged() {
    // A hidden armature draws nothing: its bones are placed when it is shown again.
    if (isVisible())
        updateBoneTransforms();
    else
        m_poseDirty = true;
}

void Armature::setVisible(bool visible) {
    Node::setVisible(visible);
    if (visible && m_poseDirty) updateBoneTransforms();
}

void Armature::update(float dt) {
    // This armature runs in the update pass of frame `pass`; after a sleep it first makes up
    // the passes it skipped, so its movement stays where it would have been.
    const uint64_t pass = Director::getInstance()->getTotalFrames();
    if (m_catchUp) {
        m_catchUp = false;
        if (pass > m_lastStepPass + 1) m_animation->m_frame = m_animation->frameAfterSkipped(pass - m_lastStepPass - 1);
    }
    m_lastStepPass = pass;
    m_animation->update(dt);
    // The step may have removed the armature from the stage; only one still on it sleeps.
    if (isRunning() && !m_sleeping && !m_animation->needsFrames()) {
        m_sleeping = true;
        Director::getInstance()->getScheduler()->setUpdateSuspended(this, true);
    }
}

uint64_t Armature::framesBehind() const {
    if (!m_sleeping && !m_catchUp) return 0;
    const uint64_t now = Director::getInstance()->getTotalFrames();
    return now > m_lastStepPass + 1 ? now - m_lastStepPass - 1 : 0;
}

void Armature::wakeUp() {
    if (!m_sleeping) return;
    m_sleeping = false;
    m_catchUp = true;
    Director::getInstance()->getScheduler()->setUpdateSuspended(this, false);
}

void Armature::onEnter() {
    Node::onEnter();
    m_sleeping = false;
    m_catchUp = false;
    scheduleUpdate();
}

void Armature::onExit() {
    // Off the stage no frames pass: make up the sleep now.
    if (m_sleeping || m_catchUp) {
        m_animation->m_frame = m_animation->frameAfterSkipped(framesBehind());
        m_sleeping = false;
        m_catchUp = false;
    }
    unscheduleUpdate();
    Node::onExit();
}

void Armature::describe(std::string& jsonMembers) const {
    Node::describe(jsonMembers);
    appendJsonMember(jsonMembers, "armature", jsonQuote(m_armatureName));
    appendJsonMember(jsonMembers, "movement", jsonQuote(m_animation->getCurrentMovementID()));
}

} // namespace engine

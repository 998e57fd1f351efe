/*
 * Keeps layout animations by file base name and animation name, and plays them as tagged actions
 * on a root widget. playAnimation looks up the shared data, wraps it in a LayoutAnimationAction
 * and runs it; stopAnimations finds such actions again by the tag. Running actions hold their own
 * share of the data, so removeAll does not pull it from under them.
 */
#include "engine/ui/LayoutAnimationManager.h"

#include "engine/base/Log.h"
#include "engine/ui/LayoutAnimationAction.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {
// Returns the pointer by reference so that getInstance and destroyInstance change the same slot;
// after a destroy, the next getInstance builds a new, empty manager.
LayoutAnimationManager*& instanceSlot() {
    static LayoutAnimationManager* instance = nullptr;
    return instance;
}
} // namespace

LayoutAnimationManager* LayoutAnimationManager::getInstance() {
    LayoutAnimationManager*& slot = instanceSlot();
    if (!slot) slot = new LayoutAnimationManager();
    return slot;
}

void LayoutAnimationManager::destroyInstance() {
    LayoutAnimationManager*& slot = instanceSlot();
    delete slot;
    slot = nullptr;
}

std::string LayoutAnimationManager::baseName(const std::string& fileName) {
    // Both slash kinds count: "a\b/c.json" gives "c.json". Files of the same name in different
    // folders therefore share one entry.
    const size_t slash = fileName.find_last_of("/\\");
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

void LayoutAnimationManager::addAnimation(const std::string& fileName,
                                          std::shared_ptr<const LayoutAnimation> animation) {
    if (!animation) return;
    // An animation with the same file base name and name is replaced.
    m_files[baseName(fileName)][animation->name] = std::move(animation);
}

std::shared_ptr<const LayoutAnimation> LayoutAnimationManager::getAnimation(const std::string& fileName,
                                                                            const std::string& animName) const {
    auto file = m_files.find(baseName(fileName));
    if (file == m_files.end()) return nullptr;
    auto anim = file->second.find(animName);
    return anim == file->second.end() ? nullptr : anim->second;
}

bool LayoutAnimationManager::hasAnimation(const std::string& fileName, const std::string& animName) const {
    return getAnimation(fileName, animName) != nullptr;
}

bool LayoutAnimationManager::playAnimation(const std::string& fileName, const std::string& animName, Widget* root,
                                           std::function<void()> onEnd) {
    std::shared_ptr<const LayoutAnimation> animation = getAnimation(fileName, animName);
    const bool found = animation != nullptr;
    const std::string key = baseName(fileName) + "|" + animName;
    if (!root) {
        // insert reports true only the first time a key is added, which limits the warning to once
        // per pair until removeAll. The suffix keeps this case apart from the not-found warning.
        if (m_missingLogged.insert(key + "|noroot").second)
            ELOG_WARN("Layout animation \"%s\" of %s: no widget tree to play on", animName.c_str(), fileName.c_str());
        return false;
    }
    if (!animation) {
        if (m_missingLogged.insert(key).second)
            ELOG_WARN("Layout animation \"%s\" not found in %s; it ends at once", animName.c_str(), fileName.c_str());
        // An empty animation of no length: the end callback still comes, on the next step.
        auto empty = std::make_shared<LayoutAnimation>();
        empty->name = animName;
        animation = empty;
    }
    LayoutAnimationAction* action = LayoutAnimationAction::create(animation, std::move(onEnd));
    action->setTag(ACTION_TAG);
    // Animations already running on the root are not stopped first; callers that want only one
    // call stopAnimations before this.
    root->runAction(action);
    return found;
}

void LayoutAnimationManager::stopAnimations(Widget* root) {
    if (!root) return;
    // Bounded: each pass removes one.
    for (int guard = 0; guard < 10000; ++guard) {
        Action* action = root->getActionByTag(ACTION_TAG);
        if (!action) break;
        root->stopAction(action);
    }
}

void LayoutAnimationManager::removeAll() {
    m_files.clear();
    // Forgetting the logged keys lets the same warnings appear again.
    m_missingLogged.clear();
}

} // namespace engine

#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/ui/LayoutAnimation.h"

namespace engine {

class Widget;

/// Plays the named animations stored in layout files. WidgetReader registers a file's
/// animations when it loads the file, under the file's base name ("UI/Victory_UI.ExportJson" →
/// "Victory_UI.ExportJson"), and the game names them the same way (with or without folder).
/// Registered animations stay until removeAll(), even when the layout cache is purged.
class LayoutAnimationManager {
public:
    /// The action tag of every running layout animation.
    static constexpr int ACTION_TAG = 0x4C41;

    static LayoutAnimationManager* getInstance();
    static void destroyInstance();

    /// Plays `animName` of `fileName` on the tree under `root`; `onEnd` runs once when it ends.
    /// An unknown file or name (or a null root) logs once per pair, plays nothing and still runs
    /// `onEnd` on the next frame's actions (a null root: never) — so a dialog waiting for its
    /// closing animation still closes. Returns true when the animation was found.
    bool playAnimation(const std::string& fileName, const std::string& animName, Widget* root,
                       std::function<void()> onEnd = nullptr);
    /// Stops every layout animation running on `root` (their end callbacks do not run).
    void stopAnimations(Widget* root);

    void addAnimation(const std::string& fileName, std::shared_ptr<const LayoutAnimation> animation);
    std::shared_ptr<const LayoutAnimation> getAnimation(const std::string& fileName, const std::string& animName) const;
    bool hasAnimation(const std::string& fileName, const std::string& animName) const;
    void removeAll();

    /// "dir/File.ExportJson" → "File.ExportJson".
    static std::string baseName(const std::string& fileName);

private:
    LayoutAnimationManager() = default;
    std::map<std::string, std::map<std::string, std::shared_ptr<const LayoutAnimation>>> m_files;
    std::set<std::string> m_missingLogged;
};

} // namespace engine

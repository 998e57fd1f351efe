#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct ArmatureData;

/// Registry of the armatures of the animation export files the game has added. A file is read
/// once (adding it again does nothing); a missing or malformed file logs one line naming it,
/// once, and adds nothing. An armature name registered by a later file replaces the earlier one.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    /// `path` is a resource name ("qev_effect/qev_coin/qev_coin.ExportJson"). Returns true when
    /// the file is (now or already) registered.
    bool addArmatureFileInfo(const std::string& path);
    /// Reads armatures from JSON text as if from the file `nameForLog`.
    bool addArmatureFromJsonText(const std::string& text, const std::string& nameForLog);
    /// Forgets the armatures that came from `path` (armatures alive keep their data).
    void removeArmatureFileInfo(const std::string& path);
    bool isFileRegistered(const std::string& path) const { return m_files.count(path) != 0; }

    /// The data of an armature by name, or nullptr.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    std::vector<std::string> getArmatureNames() const;
    void clear();

private:
    ArmatureDataManager() = default;
    std::map<std::string, std::shared_ptr<const ArmatureData>> m_armatures;
    std::map<std::string, std::vector<std::string>> m_files; // path -> armature names
    std::set<std::string> m_failedLogged;
};

} // namespace engine

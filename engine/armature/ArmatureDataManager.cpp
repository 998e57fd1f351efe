/*
 * Turns animation export JSON into shared, read-only ArmatureData records and finds them again by
 * armature name. addArmatureFileInfo fetches the text of a file and passes it to
 * addArmatureFromJsonText, which walks armatures, bones and movements with one JsonValues reader.
 * The records go into m_armatures by name, while m_files notes under the file's path which names
 * it brought in, so that removal knows what to take out. m_failedLogged remembers the files
 * already warned about. A file has to be added before getArmatureData can find its armatures.
 */
#include "engine/armature/ArmatureDataManager.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>

#include "engine/armature/ArmatureData.h"
#include "engine/base/JsonValues.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// Returns the static pointer by reference, so getInstance can fill it and destroyInstance can
// reset it without a second variable.
ArmatureDataManager*& instanceSlot() {
    static ArmatureDataManager* instance = nullptr;
    return instance;
}

using Value = rapidjson::Value;

const Value* member(const Value& obj, const char* key) { return JsonValues::member(obj, key); }

constexpr float kMaxCoord = JsonValues::kMaxCoordinate;
constexpr float kMaxScale = JsonValues::kMaxScale;
constexpr float kMaxAngle = JsonValues::kMaxAngle;
constexpr float kMaxTime = JsonValues::kMaxTime;

// Each number is read with a default and a range. The defaults match those of ArmatureBoneData:
// scale 1 and opacity 255, so a bone that gives only a name and a display rests unscaled and
// opaque.
ArmatureBoneData readBone(JsonValues& j, const Value& b) {
    ArmatureBoneData bone;
    bone.name = j.getString(b, "name");
    bone.parent = j.getString(b, "parent");
    bone.x = j.getFloat(b, "x", 0.f, -kMaxCoord, kMaxCoord);
    bone.y = j.getFloat(b, "y", 0.f, -kMaxCoord, kMaxCoord);
    bone.scaleX = j.getFloat(b, "scaleX", 1.f, -kMaxScale, kMaxScale);
    bone.scaleY = j.getFloat(b, "scaleY", 1.f, -kMaxScale, kMaxScale);
    bone.rotation = j.getFloat(b, "rotation", 0.f, -kMaxAngle, kMaxAngle);
    bone.opacity = j.getFloat(b, "opacity", 255.f, 0.f, 255.f);
    bone.z = j.getInt(b, "z", 0, -1000000, 1000000);
    bone.display = j.getString(b, "display");
    return bone;
}

// Builds one movement from the file. A missing "tracks" or "events" list, or one that is not an
// array, leaves that vector empty and the movement is still returned.
ArmatureMovementData readMovement(JsonValues& j, const Value& m) {
    ArmatureMovementData mv;
    mv.name = j.getString(m, "name");
    mv.duration = j.getFloat(m, "duration", 0.f, 0.f, kMaxTime);
    mv.loop = j.getBool(m, "loop", false);
    if (const Value* tracks = member(m, "tracks"); tracks && tracks->IsArray()) {
        for (const Value& t : tracks->GetArray()) {
            ArmatureTrack track;
            track.bone = j.getString(t, "bone");
            if (const Value* keys = member(t, "keys"); keys && keys->IsArray()) {
                for (const Value& k : keys->GetArray()) {
                    if (!k.IsObject()) continue;
                    ArmatureKey key;
                    key.frame = j.getFloat(k, "frame", 0.f, 0.f, kMaxTime);
                    // These stay optional because absent and 0 differ: an x of 0 is a key at the
                    // rest position, an unset x says nothing about x at this frame.
                    key.x = j.optFloat(k, "x", -kMaxCoord, kMaxCoord);
                    key.y = j.optFloat(k, "y", -kMaxCoord, kMaxCoord);
                    key.scaleX = j.optFloat(k, "scaleX", -kMaxScale, kMaxScale);
                    key.scaleY = j.optFloat(k, "scaleY", -kMaxScale, kMaxScale);
                    key.rotation = j.optFloat(k, "rotation", -kMaxAngle, kMaxAngle);
                    key.opacity = j.optFloat(k, "opacity", 0.f, 255.f);
                    key.display = j.optString(k, "display");
                    key.visible = j.optBool(k, "visible");
                    Easing::parse(j.getString(k, "ease"), &key.ease);
                    track.keys.push_back(std::move(key));
                }
            }
            // Playback data must be ordered by frame, whatever order the file uses. The stable
            // sort keeps file order among equal frames: keys at 10, 0, 10 become 0, first 10,
            // second 10.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const ArmatureKey& a, const ArmatureKey& b) { return a.frame < b.frame; });
            mv.tracks.push_back(std::move(track));
        }
    }
    if (const Value* events = member(m, "events"); events && events->IsArray()) {
        for (const Value& e : events->GetArray()) {
            if (!e.IsObject()) continue;
            ArmatureFrameEvent ev;
            ev.frame = j.getFloat(e, "frame", 0.f, 0.f, kMaxTime);
            ev.name = j.getString(e, "name");
            ev.bone = j.getString(e, "bone");
            mv.events.push_back(std::move(ev));
        }
        // Events that share a frame likewise keep the order in which the file lists them.
        std::stable_sort(mv.events.begin(), mv.events.end(),
                         [](const ArmatureFrameEvent& a, const ArmatureFrameEvent& b) { return a.frame < b.frame; });
    }
    return mv;
}

} // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    ArmatureDataManager*& slot = instanceSlot();
    if (!slot) slot = new ArmatureDataManager();
    return slot;
}

// Resetting the slot lets the next getInstance build an empty manager. Pointers to the old manager
// are dangling from here on, but ArmatureData held through a shared_ptr lives on.
void ArmatureDataManager::destroyInstance() {
    ArmatureDataManager*& slot = instanceSlot();
    delete slot;
    slot = nullptr;
}

// A path counts as known only after a successful parse. A file that failed is therefore read again
// on the next call, and can succeed then, while its warning is not repeated.
bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    if (m_files.count(path)) return true;
    FileUtils* files = FileUtils::getInstance();
    const std::string text = files->getStringFromFile(path);
    if (text.empty()) {
        // insert().second is true just the first time a path goes in, which makes the set a
        // log-once switch.
        if (m_failedLogged.insert(path).second)
            ELOG_WARN("Animation file %s: %s; its armatures are not available", path.c_str(),
                      files->isFileExist(path) ? "empty" : "missing");
        return false;
    }
    return addArmatureFromJsonText(text, path);
}

bool ArmatureDataManager::addArmatureFromJsonText(const std::string& text, const std::string& nameForLog) {
    rapidjson::Document doc;
    // The iterative parser keeps its nesting state on the heap instead of the call stack, so
    // deeply nested JSON cannot overflow the stack while parsing.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    const Value* list = doc.HasParseError() ? nullptr : member(doc, "armatures");
    if (!list || !list->IsArray()) {
        if (m_failedLogged.insert(nameForLog).second) {
            if (doc.HasParseError())
                ELOG_WARN("Animation file %s: not valid JSON at offset %zu (%s); no armatures added",
                          nameForLog.c_str(), doc.GetErrorOffset(), rapidjson::GetParseError_En(doc.GetParseError()));
            else
                ELOG_WARN("Animation file %s: no \"armatures\" list; no armatures added", nameForLog.c_str());
        }
        return false;
    }
    JsonValues j("Animation file", nameForLog);
    std::vector<std::string> names;
    for (const Value& a : list->GetArray()) {
        auto data = std::make_shared<ArmatureData>();
        data->name = j.getString(a, "name");
        // The name is the key of the registry, so an armature without one could not be looked up
        // and is left out.
        if (data->name.empty()) continue;
        data->file = nameForLog;
        data->anchorX = j.optFloat(a, "anchorX", -kMaxScale, kMaxScale);
        data->anchorY = j.optFloat(a, "anchorY", -kMaxScale, kMaxScale);
        if (const Value* bones = member(a, "bones"); bones && bones->IsArray())
            for (const Value& b : bones->GetArray())
                if (b.IsObject()) data->bones.push_back(readBone(j, b));
        if (const Value* movements = member(a, "movements"); movements && movements->IsArray())
            for (const Value& m : movements->GetArray())
                if (m.IsObject()) data->movements.push_back(readMovement(j, m));
        names.push_back(data->name);
        // The index is still readable here, since std::move is a cast and the pointer moves only
        // when the assignment runs. If the name is taken, also by an earlier entry of the same
        // list, the last one wins.
        m_armatures[data->name] = std::move(data);
    }
    // An empty list still registers the file and counts as success.
    m_files[nameForLog] = std::move(names);
    return true;
}

// Works from the names noted at load time. Removing a file whose armature had replaced an earlier
// one does not bring the earlier one back.
void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    auto file = m_files.find(path);
    if (file == m_files.end()) return;
    for (const std::string& name : file->second) {
        auto it = m_armatures.find(name);
        // Only if a later file did not replace it.
        if (it != m_armatures.end() && it->second->file == path) m_armatures.erase(it);
    }
    m_files.erase(file);
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : it->second;
}

std::vector<std::string> ArmatureDataManager::getArmatureNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_armatures) names.push_back(entry.first);
    return names;
}

// Forgetting the failures too means that a bad file added after this is logged afresh.
void ArmatureDataManager::clear() {
    m_armatures.clear();
    m_files.clear();
    m_failedLogged.clear();
}

} // namespace engine

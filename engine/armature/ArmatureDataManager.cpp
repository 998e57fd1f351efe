/*
 * Turns animation export JSON into shared, read-only armature records looked up by name. Parsing
 * tolerates missing or mistyped fields by falling back to defaults; each named armature then goes
 * into one map, while a second map remembers which names each file brought so that the file can be
 * removed later. Records are handed out as shared pointers, so replacing, removing or clearing
 * entries leaves their holders with valid data. The registry is created on first use, and nothing
 * here locks its maps.
 */
#include "engine/armature/ArmatureDataManager.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>

#include "engine/armature/ArmatureData.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// Returns a reference to the pointer itself, so getInstance can fill it and destroyInstance can
// reset it; the next getInstance then builds an empty registry.
ArmatureDataManager*& instanceSlot() {
    static ArmatureDataManager* instance = nullptr;
    return instance;
}

using Value = rapidjson::Value;

const Value* member(const Value& obj, const char* key) {
    // RapidJSON's FindMember requires an object, so any other value is treated as having no
    // members. The returned pointer refers into the parsed document and is valid only as long as
    // that document.
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

std::optional<float> optFloat(const Value& obj, const char* key) {
    const Value* v = member(obj, key);
    // A missing, mistyped or non-finite number gives an empty optional rather than 0, so a key can
    // tell a property it leaves out from one set to zero.
    if (!v || !v->IsNumber() || !std::isfinite(v->GetDouble())) return std::nullopt;
    return static_cast<float>(v->GetDouble());
}

float getFloat(const Value& obj, const char* key, float def) { return optFloat(obj, key).value_or(def); }

std::string getString(const Value& obj, const char* key) {
    const Value* v = member(obj, key);
    // Passing the length keeps text after an embedded null character, which a plain C string
    // conversion would cut off.
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

bool getBool(const Value& obj, const char* key, bool def) {
    const Value* v = member(obj, key);
    return v && v->IsBool() ? v->GetBool() : def;
}

ArmatureBoneData readBone(const Value& b) {
    ArmatureBoneData bone;
    bone.name = getString(b, "name");
    bone.parent = getString(b, "parent");
    bone.x = getFloat(b, "x", 0.f);
    bone.y = getFloat(b, "y", 0.f);
    bone.scaleX = getFloat(b, "scaleX", 1.f);
    bone.scaleY = getFloat(b, "scaleY", 1.f);
    bone.rotation = getFloat(b, "rotation", 0.f);
    bone.opacity = std::clamp(getFloat(b, "opacity", 255.f), 0.f, 255.f);
    // The clamp comes before the cast because converting a float outside the int range is
    // undefined. The cast drops the fraction, so 2.7 becomes 2.
    bone.z = static_cast<int>(std::clamp(getFloat(b, "z", 0.f), -1e6f, 1e6f));
    bone.display = getString(b, "display");
    return bone;
}

ArmatureMovementData readMovement(const Value& m) {
    ArmatureMovementData mv;
    mv.name = getString(m, "name");
    mv.duration = std::max(0.f, getFloat(m, "duration", 0.f));
    mv.loop = getBool(m, "loop", false);
    if (const Value* tracks = member(m, "tracks"); tracks && tracks->IsArray()) {
        for (const Value& t : tracks->GetArray()) {
            ArmatureTrack track;
            track.bone = getString(t, "bone");
            if (const Value* keys = member(t, "keys"); keys && keys->IsArray()) {
                for (const Value& k : keys->GetArray()) {
                    // Entries that are not objects are dropped, while an object without a frame is
                    // kept and placed at frame 0.
                    if (!k.IsObject()) continue;
                    ArmatureKey key;
                    key.frame = std::max(0.f, getFloat(k, "frame", 0.f));
                    key.x = optFloat(k, "x");
                    key.y = optFloat(k, "y");
                    key.scaleX = optFloat(k, "scaleX");
                    key.scaleY = optFloat(k, "scaleY");
                    key.rotation = optFloat(k, "rotation");
                    key.opacity = optFloat(k, "opacity");
                    // The type check keeps two cases apart: an absent display leaves the optional
                    // empty, while "" is stored as a real value that hides the picture. getString
                    // alone returns "" for both.
                    if (const Value* d = member(k, "display"); d && d->IsString()) key.display = getString(k, "display");
                    if (const Value* v = member(k, "visible"); v && v->IsBool()) key.visible = v->GetBool();
                    Easing::parse(getString(k, "ease"), &key.ease);
                    track.keys.push_back(std::move(key));
                }
            }
            // Establishes the order by frame that the track promises, whatever the file's order.
            // Stability matters for equal frames: keys at 10, 0, 10 become 0, 10, 10 with the two
            // tens still in file order.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const ArmatureKey& a, const ArmatureKey& b) { return a.frame < b.frame; });
            mv.tracks.push_back(std::move(track));
        }
    }
    if (const Value* events = member(m, "events"); events && events->IsArray()) {
        for (const Value& e : events->GetArray()) {
            if (!e.IsObject()) continue;
            ArmatureFrameEvent ev;
            ev.frame = std::max(0.f, getFloat(e, "frame", 0.f));
            ev.name = getString(e, "name");
            ev.bone = getString(e, "bone");
            mv.events.push_back(std::move(ev));
        }
        // Events sharing a frame likewise stay in the order the file lists them.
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

void ArmatureDataManager::destroyInstance() {
    ArmatureDataManager*& slot = instanceSlot();
    delete slot;
    slot = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    // A registered path is not read again, so changed file contents are picked up only after
    // removeArmatureFileInfo or clear. A failed path is not registered, so each further call tries
    // it again.
    if (m_files.count(path)) return true;
    FileUtils* files = FileUtils::getInstance();
    const std::string text = files->getStringFromFile(path);
    if (text.empty()) {
        // insert reports true only the first time a path is added, which limits the warning to one
        // per path until clear.
        if (m_failedLogged.insert(path).second)
            ELOG_WARN("Animation file %s: %s; its armatures are not available", path.c_str(),
                      files->isFileExist(path) ? "empty" : "missing");
        return false;
    }
    return addArmatureFromJsonText(text, path);
}

bool ArmatureDataManager::addArmatureFromJsonText(const std::string& text, const std::string& nameForLog) {
    rapidjson::Document doc;
    // The iterative parser keeps its nesting state off the call stack, so deeply nested text
    // cannot exhaust it.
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
    std::vector<std::string> names;
    for (const Value& a : list->GetArray()) {
        auto data = std::make_shared<ArmatureData>();
        data->name = getString(a, "name");
        // The name is the map key, so a nameless entry cannot be stored. An entry that is not an
        // object also yields an empty name and is skipped here.
        if (data->name.empty()) continue;
        data->file = nameForLog;
        data->anchorX = optFloat(a, "anchorX");
        data->anchorY = optFloat(a, "anchorY");
        if (const Value* bones = member(a, "bones"); bones && bones->IsArray())
            for (const Value& b : bones->GetArray())
                if (b.IsObject()) data->bones.push_back(readBone(b));
        if (const Value* movements = member(a, "movements"); movements && movements->IsArray())
            for (const Value& m : movements->GetArray())
                if (m.IsObject()) data->movements.push_back(readMovement(m));
        // The name is copied first because data is empty after the move below.
        names.push_back(data->name);
        m_armatures[data->name] = std::move(data);
    }
    // The file counts as registered even if its list held no usable armature, so
    // addArmatureFileInfo will not read it again.
    m_files[nameForLog] = std::move(names);
    return true;
}

// Erases only entries whose record still names this file. If files A and B both define "hero" and
// B was added last, removing A leaves B's record in place, and removing B erases it without
// bringing A's back.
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
    // The names come out sorted, since std::map iterates in key order.
    std::vector<std::string> names;
    for (const auto& entry : m_armatures) names.push_back(entry.first);
    return names;
}

void ArmatureDataManager::clear() {
    m_armatures.clear();
    m_files.clear();
    // Forgetting the logged failures lets a file that is still broken warn again.
    m_failedLogged.clear();
}

} // namespace engine

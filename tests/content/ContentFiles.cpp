/*
 * Turns names relative to one root folder into answers about the files there: presence, bytes,
 * parsed JSON, PNG size and names by suffix. parseJson builds on exists and readText, and the
 * armature table builds on listResources and parseJson, so a name from a listing can be passed
 * straight back into the other functions. The table is filled on the first call of allArmatures
 * and kept for the rest of the process, which lets findArmature hand out pointers into it. A
 * missing file shows up in the return value, and the calling test decides whether that is a
 * failure.
 */
#include "ContentFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace content_check {

// The macro has to come from the build settings. Callers add the "/" themselves, so the root needs
// no trailing slash.
std::string resourceRoot() { return QUORBEL_DEFAULT_RESOURCE_ROOT; }

// A folder gives false, and so does an empty name, which resolves to the root folder itself.
bool exists(const std::string& name) { return std::filesystem::is_regular_file(resourceRoot() + "/" + name); }

// Binary mode keeps CR LF pairs as they are on disk. A missing file and an empty one both give "",
// so call exists first where the difference matters.
std::string readText(const std::string& name) {
    std::ifstream in(resourceRoot() + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool parseJson(const std::string& name, rapidjson::Document& doc, std::string& error) {
    if (!exists(name)) {
        error = "missing";
        return false;
    }
    const std::string text = readText(name);
    // The explicit length makes the error offset a byte position in the file. Parse copies the
    // strings into doc, so text may go away on return.
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        error = "parse error at offset " + std::to_string(doc.GetErrorOffset());
        return false;
    }
    return true;
}

bool pngSize(const std::string& name, int& width, int& height) {
    std::ifstream in(resourceRoot() + "/" + name, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // The byte count rejects missing and truncated files before the signature is looked at; width
    // and height are then left untouched.
    if (in.gcount() < 24 || h[0] != 0x89 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return false;
    // PNG stores sizes with the high byte first: 00 00 02 D0 gives 2 * 256 + 208 = 720.
    width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
    height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
    return true;
}

std::vector<std::string> listResources(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> out;
    const std::filesystem::path base = resourceRoot();
    std::error_code ec;
    // With the error code form a missing folder ends the loop at once and gives an empty list. The
    // order of the results is whatever the file system yields.
    for (auto it = std::filesystem::recursive_directory_iterator(base / folder, ec); !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string rel = std::filesystem::relative(it->path(), base).generic_string();
        // The size test comes first because the unsigned subtraction would wrap for a short name.
        // For "UI/a.json" and ".json" the comparison starts at 9 - 5 = 4.
        if (rel.size() >= suffix.size() && rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(rel);
    }
    return out;
}

const std::vector<std::pair<std::string, ArmatureInfo>>& allArmatures() {
    static const std::vector<std::pair<std::string, ArmatureInfo>> armatures = [] {
        std::vector<std::pair<std::string, ArmatureInfo>> out;
        for (const auto& file : listResources("", ".ExportJson")) {
            rapidjson::Document doc;
            std::string error;
            // Each HasMember test must stand before its doc[...] access, since rapidjson asserts
            // on an absent member. Other kinds of .ExportJson file, such as layouts, are passed
            // over here.
            if (!parseJson(file, doc, error) || !doc.IsObject() || !doc.HasMember("format") || !doc["format"].IsString() ||
                std::string(doc["format"].GetString()) != "quorbel-armature" || !doc.HasMember("armatures") || !doc["armatures"].IsArray())
                continue;
            for (const auto& a : doc["armatures"].GetArray()) {
                ArmatureInfo info;
                info.file = file;
                if (a.HasMember("bones") && a["bones"].IsArray())
                    for (const auto& b : a["bones"].GetArray()) {
                        if (b.HasMember("name") && b["name"].IsString()) info.bones.insert(b["name"].GetString());
                        if (b.HasMember("display") && b["display"].IsString() && b["display"].GetStringLength() > 0) info.pictures.insert(b["display"].GetString());
                    }
                if (a.HasMember("movements") && a["movements"].IsArray())
                    for (const auto& m : a["movements"].GetArray()) {
                        const std::string mname = m.HasMember("name") && m["name"].IsString() ? m["name"].GetString() : "";
                        info.movements.insert(mname);
                        // A movement counts as having events even when none of them has a name;
                        // the event set takes the named ones, paired with their movement so that
                        // equal names in two movements stay apart.
                        if (m.HasMember("events") && m["events"].IsArray() && !m["events"].Empty()) {
                            info.movementsWithEvents.insert(mname);
                            for (const auto& e : m["events"].GetArray())
                                if (e.HasMember("name") && e["name"].IsString()) info.events.insert({mname, e["name"].GetString()});
                        }
                        if (m.HasMember("tracks") && m["tracks"].IsArray())
                            for (const auto& t : m["tracks"].GetArray())
                                if (t.HasMember("keys") && t["keys"].IsArray())
                                    for (const auto& k : t["keys"].GetArray())
                                        if (k.HasMember("display") && k["display"].IsString() && k["display"].GetStringLength() > 0)
                                            info.pictures.insert(k["display"].GetString());
                    }
                const std::string name = a.HasMember("name") && a["name"].IsString() ? a["name"].GetString() : "";
                // A vector of pairs keeps armatures of the same name from different files, which a
                // map would merge.
                out.emplace_back(name, info);
            }
        }
        return out;
    }();
    return armatures;
}

// An empty file matches any file, and then the first armature of that name in listing order wins.
// The pointer stays valid because the table is not changed after it is built.
const ArmatureInfo* findArmature(const std::string& name, const std::string& file) {
    for (const auto& a : allArmatures())
        if (a.first == name && (file.empty() || a.second.file == file)) return &a.second;
    return nullptr;
}

}  // namespace content_check

#pragma once
#include <rapidjson/document.h>

#include <set>
#include <string>
#include <vector>

// Helpers of the content check: the build's resource tree read as plain files.
namespace content_check {

std::string resourceRoot();
bool exists(const std::string& name);
std::string readText(const std::string& name);
/// Parses a resource as JSON; false (with the reason in `error`) when missing or malformed.
bool parseJson(const std::string& name, rapidjson::Document& doc, std::string& error);
/// Width and height from a PNG header; false when the file is not a PNG.
bool pngSize(const std::string& name, int& width, int& height);
/// Every resource file under `folder` (recursive) whose name ends in `suffix`.
std::vector<std::string> listResources(const std::string& folder, const std::string& suffix);

/// One armature of an animation file, reduced to what the checks need.
struct ArmatureInfo {
    std::string file;
    std::set<std::string> bones;
    std::set<std::string> movements;
    std::set<std::string> movementsWithEvents;
    std::set<std::string> pictures;  // bone displays and display keys
    std::set<std::pair<std::string, std::string>> events;  // (movement, event)
};
/// Every armature of every animation file ("quorbel-armature") in the tree, by name.
const std::vector<std::pair<std::string, ArmatureInfo>>& allArmatures();
const ArmatureInfo* findArmature(const std::string& name, const std::string& file = "");

}  // namespace content_check

#include "data/KelvoJsonData.h"

#include <fstream>
#include <sstream>
#include <type_traits>

#include <rapidjson/document.h>

#include "data/GameNumbers.h"
#include "data/JsonFields.h"
#include "data/NamePattern.h"
#include "engine/base/Log.h"
#include "engine/base/SharedInstance.h"
#include "engine/storage/FileUtils.h"

namespace {
std::string s_playFile;
} // namespace

KelvoJsonData* KelvoJsonData::getInstance() { return engine::SharedInstance<KelvoJsonData>::get(); }

void KelvoJsonData::destroyInstance() {
    engine::SharedInstance<KelvoJsonData>::destroy();
    s_playFile.clear();
}

void KelvoJsonData::setPlayFile(const std::string& path) { s_playFile = path; }

const std::string& KelvoJsonData::playFile() { return s_playFile; }

bool KelvoJsonData::readLevelFile(const std::string& path, LevelContent& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ELOG_WARN("level file \"%s\" cannot be read", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseLevel(text.str(), path, out);
}

void KelvoJsonData::InitLveleData(int level) {
    if (!s_playFile.empty()) {
        LevelContent content;
        std::ifstream in(s_playFile, std::ios::binary);
        if (!in) {
            ELOG_WARN("level file \"%s\" cannot be read; the previous level stays loaded", s_playFile.c_str());
            return;
        }
        std::ostringstream text;
        text << in.rdbuf();
        if (loadLevelText(text.str(), s_playFile)) loadedLevel = level;
        return;
    }
    const std::string name = formatPattern("LeveMesag/Level_%d.json", {level});
    auto* files = engine::FileUtils::getInstance();
    if (files->fullPathForFilename(name).empty()) {
        ELOG_WARN("level file \"%s\" not found; the previous level stays loaded", name.c_str());
        return;
    }
    if (loadLevelText(files->getStringFromFile(name), name)) loadedLevel = level;
}

bool KelvoJsonData::loadLevelText(const std::string& text, const std::string& fileName) {
    return parseInto(text, fileName, *this, "; the previous level stays loaded");
}

bool KelvoJsonData::parseLevel(const std::string& text, const std::string& fileName, LevelContent& out) {
    return parseInto(text, fileName, out, "");
}

bool KelvoJsonData::parseInto(const std::string& text, const std::string& fileName, LevelContent& out,
                              const char* whenBroken) {
    rapidjson::Document doc;
    // The text ends at its first NUL byte; read without recursion, so no nesting exhausts the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
    if (doc.HasParseError() || !doc.IsObject()) {
        ELOG_WARN("level file \"%s\" is not a JSON object%s", fileName.c_str(), whenBroken);
        return false;
    }
    JsonFields f(fileName);
    LevelContent content;
    auto& [bubbleList, tileList, subList, chanceList, star1, star2, star3, levelType, levelNumber, levelKey,
           ballNumber] = content;

    chanceList.clear();
    if (const auto* arr = f.getArray(doc, "ObjChance")) {
        for (const auto& e : arr->GetArray()) {
            if (!e.IsObject()) {
                f.fault("ObjChance", "holds an entry that is not an object (skipped)");
                continue;
            }
            ObjChance c;
            c.Key = f.getString(e, "Key", "", true);
            c.P = f.getInt(e, "P");
            chanceList.push_back(c);
        }
    }

    bubbleList.clear();
    if (const auto* arr = f.getArray(doc, "bubble")) {
        for (const auto& e : arr->GetArray()) {
            if (!e.IsObject()) {
                f.fault("bubble", "holds an entry that is not an object (skipped)");
                continue;
            }
            LEVELDATA d;
            d.key = f.getString(e, "key", "N", true);
            d.x = f.getInt(e, "x");
            d.y = f.getInt(e, "y");
            d.T = f.getInt(e, "T");
            d.I = f.getInt(e, "I");
            d.C = f.getInt(e, "C");
            d.F = f.getString(e, "F", "N", true);
            bubbleList.push_back(d);
        }
    }

    auto readPlacements = [&f, &doc](const char* key, auto& list) {
        list.clear();
        if (const auto* arr = f.getArray(doc, key)) {
            for (const auto& e : arr->GetArray()) {
                if (!e.IsObject()) {
                    f.fault(key, "holds an entry that is not an object (skipped)");
                    continue;
                }
                typename std::remove_reference_t<decltype(list)>::value_type d;
                d.key = f.getString(e, "key", "", true);
                d.x = f.getInt(e, "x");
                d.y = f.getInt(e, "y");
                d.T = f.getInt(e, "T");
                list.push_back(d);
            }
        }
    };
    readPlacements("sub", subList);
    readPlacements("tile", tileList);

    star1 = star2 = star3 = 0;
    if (const auto* star = f.getObject(doc, "Star")) {
        star1 = f.getInt(*star, "star1");
        star2 = f.getInt(*star, "star2");
        star3 = f.getInt(*star, "star3");
    }

    levelType = GoalType::TILES;
    levelNumber = 0;
    levelKey.clear();
    if (const auto* goal = f.getObject(doc, "LevelType")) {
        levelType = f.getInt(*goal, "Type");
        levelNumber = f.getInt(*goal, "Number");
        levelKey = f.getString(*goal, "Key", "", true);
    } else {
        f.fault("LevelType", "is missing");
    }

    // The shots of a level: the HUD counts them in three digits, and every shot left over is
    // thrown as a bonus ball 0.1 s apart when the level ends.
    ballNumber = f.getIntIn(doc, "BallNumber", -999, 999);
    out = std::move(content);
    return true;
}

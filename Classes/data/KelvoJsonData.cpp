/*
 * Reads level files into LevelContent, either into the shared instance or into a caller's object.
 * InitLveleData picks the play file or the numbered resource, readLevelText fetches the bytes
 * under a size limit, and parseInto does the parsing for both loadLevelText and parseLevel.
 * parseInto fills a local LevelContent and moves it out at the end, so a failed load leaves the
 * previous level whole. Wrong members inside a valid JSON object do not fail the load; they fall
 * back to defaults through JsonFields.
 */
#include "data/KelvoJsonData.h"

#include <set>
#include <utility>
#include <type_traits>

#include <rapidjson/document.h>

#include "data/GameNumbers.h"
#include "data/JsonFields.h"
#include "data/NamePattern.h"
#include "engine/base/Log.h"
#include "engine/base/SharedInstance.h"
#include "engine/storage/FileUtils.h"

namespace {
// Kept outside the singleton, so it can be set before the instance exists; destroyInstance has to
// clear it separately.
std::string s_playFile;
} // namespace

KelvoJsonData* KelvoJsonData::getInstance() { return engine::SharedInstance<KelvoJsonData>::get(); }

void KelvoJsonData::destroyInstance() {
    engine::SharedInstance<KelvoJsonData>::destroy();
    s_playFile.clear();
}

void KelvoJsonData::setPlayFile(const std::string& path) { s_playFile = path; }

const std::string& KelvoJsonData::playFile() { return s_playFile; }

bool KelvoJsonData::readLevelText(const std::string& path, std::string& text) {
    switch (engine::FileUtils::readFileUpTo(path, MAX_FILE_BYTES, text)) {
    case engine::FileUtils::ReadResult::Ok: return true;
    case engine::FileUtils::ReadResult::TooLarge:
        ELOG_WARN("level file \"%s\" is larger than %s: it is no level of the game (not read)", path.c_str(),
                  engine::FileUtils::sizeText(MAX_FILE_BYTES).c_str());
        return false;
    // Both cases leave the switch for the shared warning below.
    case engine::FileUtils::ReadResult::Missing:
    case engine::FileUtils::ReadResult::Failed: break;
    }
    ELOG_WARN("level file \"%s\" cannot be read", path.c_str());
    return false;
}

bool KelvoJsonData::readLevelFile(const std::string& path, LevelContent& out) {
    std::string text;
    return readLevelText(path, text) && parseLevel(text, path, out);
}

void KelvoJsonData::InitLveleData(int level) {
    std::string text;
    if (!s_playFile.empty()) {
        if (!readLevelText(s_playFile, text)) {
            ELOG_WARN("level file \"%s\": the previous level stays loaded", s_playFile.c_str());
            return;
        }
        // loadedLevel changes only after a successful parse, so it keeps matching the contents.
        // With a play file it takes the requested number, whatever the file holds.
        if (loadLevelText(text, s_playFile)) loadedLevel = level;
        return;
    }
    // The numbered levels are resource names that FileUtils must resolve to a path first; the play
    // file above is already a disk path and skips that step.
    const std::string name = formatPattern("LeveMesag/Level_%d.json", {level});
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        ELOG_WARN("level file \"%s\" not found; the previous level stays loaded", name.c_str());
        return;
    }
    if (!readLevelText(path, text)) {
        ELOG_WARN("level file \"%s\": the previous level stays loaded", name.c_str());
        return;
    }
    if (loadLevelText(text, name)) loadedLevel = level;
}

namespace {

/// Keeps one entry per cell (the first) and at most GRID_CELL_COUNT entries, with one line each
/// for what it dropped. Rows and columns in the lines count from 0, as the file gives them.
template <class List> void keepUniqueCells(List& list, const std::string& fileName, const char* member) {
    std::set<std::pair<int, int>> taken;
    size_t kept = 0, repeated = 0, beyond = 0;
    std::pair<int, int> firstRepeated;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::pair<int, int> cell(list[i].x, list[i].y);
        // The limit is tested before the repeat check, so once the list is full a repeated cell
        // counts as beyond, not as repeated. Cells outside the grid take up places like any other.
        if (kept >= static_cast<size_t>(GRID_CELL_COUNT)) {
            ++beyond;
            continue;
        }
        if (!taken.insert(cell).second) {
            if (repeated++ == 0) firstRepeated = cell;
            continue;
        }
        // Compacts the list in place and keeps the file's order. For cells A, B, A, C the second A
        // is skipped, C moves from index 3 to index 2, and the list is cut to three entries. The
        // test avoids moving an entry onto itself.
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
    }
    list.resize(kept);
    if (repeated > 0)
        ELOG_WARN("level file \"%s\": %zu later \"%s\" entries for cells already listed dropped (first: x %d, y %d)",
                  fileName.c_str(), repeated, member, firstRepeated.first, firstRepeated.second);
    if (beyond > 0)
        ELOG_WARN("level file \"%s\": \"%s\" lists more cells than the grid's %d; the last %zu dropped",
                  fileName.c_str(), member, GRID_CELL_COUNT, beyond);
}

} // namespace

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
    // These names bind by position, so they must follow the declaration order of LevelContent's
    // members. Swapping two members of the same type there, such as star1 and star2, would still
    // compile but fill the wrong ones.
    auto& [bubbleList, tileList, subList, chanceList, star1, star2, star3, levelType, levelNumber, levelKey,
           ballNumber, finish] = content;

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
            // Missing coordinates silently read as 0, so an entry without x and y lands on cell
            // (0, 0), and a second such entry is dropped later as a repeat.
            d.x = f.getInt(e, "x");
            d.y = f.getInt(e, "y");
            d.T = f.getInt(e, "T");
            d.I = f.getInt(e, "I");
            d.C = f.getInt(e, "C");
            d.F = f.getString(e, "F", "N", true);
            bubbleList.push_back(d);
        }
    }

    // Shared by the tile and sub lists, whose entry types both have key, x, y and T. The entry
    // type is taken from the list passed in.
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
    // Each list is checked on its own, so one cell may still hold a bubble, a tile and a sub entry
    // together.
    keepUniqueCells(bubbleList, fileName, "bubble");
    keepUniqueCells(tileList, fileName, "tile");
    keepUniqueCells(subList, fileName, "sub");

    star1 = star2 = star3 = 0;
    if (const auto* star = f.getObject(doc, "Star")) {
        star1 = f.getInt(*star, "star1");
        star2 = f.getInt(*star, "star2");
        star3 = f.getInt(*star, "star3");
    }

    levelType = GoalType::TILES;
    levelNumber = 0;
    levelKey.clear();
    // Type is stored as any int the file gives, without a check that it names a known goal; users
    // must cope with other values.
    if (const auto* goal = f.getObject(doc, "LevelType")) {
        levelType = f.getInt(*goal, "Type");
        levelNumber = f.getInt(*goal, "Number");
        levelKey = f.getString(*goal, "Key", "", true);
    } else {
        // Also reached when LevelType is present but not an object. getObject has then already
        // recorded its fault, so this second message stays quiet.
        f.fault("LevelType", "is missing");
    }

    // The shots of a level: the HUD counts them in three digits, and every shot left over is
    // thrown as a bonus ball 0.1 s apart when the level ends.
    ballNumber = f.getIntIn(doc, "BallNumber", -999, 999);

    // What the finishing sequence pays: absent, or a member absent, is today's finish.
    finish = FinishRule();
    if (const auto* rule = f.getObject(doc, "Finish")) {
        // The default -1 lies outside the accepted range, so a file that writes -1 itself gets a
        // fault but still the same result. 100001 also reads as -1, and a FallPercent of 150 reads
        // as 100.
        finish.shotPoints = f.getIntIn(*rule, "ShotPoints", 0, FinishRule::MOST_SHOT_POINTS, FinishRule::THROWN_BALL_SCORES);
        finish.fallPercent = f.getIntIn(*rule, "FallPercent", 0, 100, 100);
    }
    // The only write to out. When out is the shared instance, this replaces its LevelContent part
    // and leaves loadedLevel to InitLveleData.
    out = std::move(content);
    return true;
}

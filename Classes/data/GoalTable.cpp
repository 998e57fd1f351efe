/*
 * Turns what differs between level goals into data: each row of ROWS joins the wording, the
 * editor's check, the removal rules and the bot's weights for one goal type. The small functions
 * above the table are the entries its rows point to. A lookup by type goes through find, and words
 * then calls through the row's pointer; a type without a row ends in nullptr, an empty text or, in
 * next, the first row. keys and keyName take a row the caller already has and pick the catalogue
 * by its field.
 */
#include "data/GoalTable.h"

#include <algorithm>

#include "data/GameNumbers.h"
#include "data/KelvoJsonData.h"
#include "data/LevelChecks.h"

namespace {

std::string counted(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// The first row with the key decides. An unknown key gives -1, which equals no BubbleKind, so
// checkGems does not count such an entry as a gem.
int kindOf(const std::vector<BUBBLE_DATA>& bubbles, const std::string& key) {
    for (const BUBBLE_DATA& b : bubbles)
        if (b.key == key) return b.kind;
    return -1;
}

bool isGem(const GoalCell& c) { return c.kind == BubbleKind::GEM; }
// A gem covers seven cells but only part 0 passes, so one removed gem counts once instead of seven
// times.
bool isMainGem(const GoalCell& c) { return c.kind == BubbleKind::GEM && c.part == 0; }
bool isOnTile(const GoalCell& c) { return c.onTile; }
bool isGoalKey(const GoalCell& c) { return c.goalKey; }
// Fills a rule that no bubble meets, so the pointer can be called without a null test; offersKind
// is the one pointer that is null in some row.
bool never(const GoalCell&) { return false; }

// ---------------------------------------------------------------- free the floor tiles

std::string tileWords(int number, const std::string&, const std::string&) {
    return "Free " + counted(number, "gold star", "gold stars");
}

void checkTiles(const LevelContent& level, const std::vector<BUBBLE_DATA>&, const std::vector<Down_Ddata>&,
                std::vector<std::string>& faults) {
    const int inGrid = static_cast<int>(
        std::count_if(level.tileList.begin(), level.tileList.end(), [](const DOWNDATA& t) { return t.inGrid(); }));
    // Zero is tested first and is a fault whatever number the level asks for. With 7 tiles in the
    // grid and 9 wanted, the second branch reports both numbers; 9 or more pass.
    if (inGrid == 0)
        faults.push_back("The goal is to free gold stars, but there are no gold stars.");
    else if (inGrid < level.levelNumber)
        faults.push_back("The goal asks for " + counted(level.levelNumber, "gold star", "gold stars") +
                         ", but there are only " + std::to_string(inGrid) + ".");
}

// ---------------------------------------------------------------- bubbles of one key

std::string bubbleWords(int number, const std::string& key, const std::string& kindName) {
    // The symbol each colour's bubbles carry (drawn by the content tool with the colour).
    struct Symbol {
        const char* key;
        const char* one;
        const char* many;
    };
    static const Symbol symbols[] = {{"hong", "heart", "hearts"},       {"cheng", "diamond", "diamonds"},
                                     {"huang", "star", "stars"},        {"lv", "triangle", "triangles"},
                                     {"qing", "drop", "drops"},         {"lan", "ring", "rings"},
                                     {"zi", "cross", "crosses"}};
    // Key hong with the name red and number 3 gives "Pop 3 red hearts". A key outside the list
    // falls through to the last line, and without a name the key itself is shown: "Pop 1 abc
    // bubble".
    const std::string what = kindName.empty() ? key : kindName;
    const std::string n = std::to_string(number);
    for (const Symbol& sym : symbols)
        if (key == sym.key) return "Pop " + n + " " + what + " " + (number == 1 ? sym.one : sym.many);
    return "Pop " + n + " " + what + (number == 1 ? " bubble" : " bubbles");
}

void checkBubbles(const LevelContent& level, const std::vector<BUBBLE_DATA>& bubbles, const std::vector<Down_Ddata>&,
                  std::vector<std::string>& faults) {
    // One matching grid cell or one launcher entry satisfies this check; the number wanted is not
    // compared, unlike in checkTiles and checkGems.
    const bool inGrid = std::any_of(level.bubbleList.begin(), level.bubbleList.end(),
                                    [&](const LEVELDATA& c) { return c.key == level.levelKey && c.inGrid(); });
    const bool inLauncher = std::any_of(level.chanceList.begin(), level.chanceList.end(),
                                        [&](const ObjChance& c) { return c.Key == level.levelKey; });
    if (level.levelKey.empty())
        faults.push_back("The goal collects bubbles, but names no bubble kind.");
    else if (!inGrid && !inLauncher)
        faults.push_back("The goal collects " + LevelChecks::bubbleName(bubbles, level.levelKey) +
                         " bubbles, but there are none in the grid or the launcher.");
}

// ---------------------------------------------------------------- gems

std::string gemWords(int number, const std::string&, const std::string&) {
    return "Drop " + counted(number, "gem", "gems");
}

void checkGems(const LevelContent& level, const std::vector<BUBBLE_DATA>& bubbles, const std::vector<Down_Ddata>&,
               std::vector<std::string>& faults) {
    int gems = 0;
    // kindOf walks the catalogue, so it is asked last, only for entries that passed the two tests
    // before it.
    for (const LEVELDATA& c : level.bubbleList)
        if (c.I == 0 && c.inGrid() && kindOf(bubbles, c.key) == BubbleKind::GEM) ++gems;
    if (gems == 0)
        faults.push_back("The goal is to collect gems, but there are no gems.");
    else if (gems < level.levelNumber)
        faults.push_back("The goal asks for " + counted(level.levelNumber, "gem", "gems") + ", but there are only " +
                         std::to_string(gems) + ".");
}

// The gem's two rules differ on purpose: it counts by its main cell, and it flies its item from
// whichever part shows the removal (only the main cell is drawn, so in play that one).
const std::vector<GoalTypeRow> ROWS = {
    {.type = GoalType::TILES,
     .editorName = "Free gold stars",
     .choice = "free gold stars",
     .catalogue = GoalCatalogue::Tiles,
     .offersKind = nullptr,
     .tiles = true,
     .words = tileWords,
     .counts = isOnTile,
     .flies = isOnTile,
     .countsFallen = isOnTile,
     .lost = never,
     .launchSound = "",
     .check = checkTiles,
     .weights = {.base = 3.0, .cover = 0.8, .exposed = 0.0, .hidden = 2.0, .coverBelow = 0}},
    {.type = GoalType::BUBBLES,
     .editorName = "Collect bubbles",
     .choice = "collect bubbles of one kind",
     .catalogue = GoalCatalogue::Bubbles,
     .offersKind = [](int kind) { return kind != BubbleKind::GEM; },
     .tiles = false,
     .words = bubbleWords,
     .counts = isGoalKey,
     .flies = isGoalKey,
     .countsFallen = never,
     .lost = isGoalKey,
     .launchSound = "",
     .check = checkBubbles,
     .weights = {.base = 0.0, .cover = 0.5, .exposed = -4.0, .hidden = 0.0, .coverBelow = 0}},
    {.type = GoalType::GEMS,
     .editorName = "Collect gems",
     .choice = "collect gems",
     .catalogue = GoalCatalogue::Bubbles,
     .offersKind = [](int kind) { return kind == BubbleKind::GEM; },
     .tiles = false,
     .words = gemWords,
     .counts = isMainGem,
     .flies = isGem,
     .countsFallen = isMainGem,
     .lost = never,
     .launchSound = "catsave",
     .check = checkGems,
     .weights = {.base = 3.0, .cover = 0.8, .exposed = 0.0, .hidden = 0.0, .coverBelow = 1}},
};

} // namespace

const std::vector<GoalTypeRow>& GoalTable::rows() { return ROWS; }

// The pointer leads into ROWS, which is constant, so it stays valid while the program runs and
// must not be deleted.
const GoalTypeRow* GoalTable::find(int type) {
    for (const GoalTypeRow& row : ROWS)
        if (row.type == type) return &row;
    return nullptr;
}

int GoalTable::next(int type) {
    // The modulo wraps the last row to the first: with three rows, index 2 leads to 3 % 3 = 0, so
    // gems is followed by tiles.
    for (size_t i = 0; i < ROWS.size(); ++i)
        if (ROWS[i].type == type) return ROWS[(i + 1) % ROWS.size()].type;
    return ROWS.front().type;
}

std::string GoalTable::words(int type, const std::string& key, const std::string& kindName, int number) {
    const GoalTypeRow* row = find(type);
    return row ? row->words(number, key, kindName) : std::string();
}

std::string GoalTable::choices() {
    std::string out;
    for (size_t i = 0; i < ROWS.size(); ++i) {
        // With three rows, i = 1 puts a comma and i = 2, the last, puts "or"; the sentence follows
        // the table when rows are added.
        if (i > 0) out += i + 1 == ROWS.size() ? " or " : ", ";
        out += ROWS[i].choice;
    }
    return out;
}

std::vector<std::string> GoalTable::keys(const GoalTypeRow& row, const std::vector<BUBBLE_DATA>& bubbles,
                                         const std::vector<Down_Ddata>& floorTiles) {
    std::vector<std::string> keys;
    if (row.catalogue == GoalCatalogue::Tiles) {
        for (const Down_Ddata& d : floorTiles) keys.push_back(d.key);
    } else {
        // A null offersKind lets every bubble row through; otherwise the row's rule decides by
        // kind.
        for (const BUBBLE_DATA& b : bubbles)
            if (!row.offersKind || row.offersKind(b.kind)) keys.push_back(b.key);
    }
    return keys;
}

std::string GoalTable::keyName(const GoalTypeRow& row, const std::string& key, const std::vector<BUBBLE_DATA>& bubbles,
                               const std::vector<Down_Ddata>& floorTiles) {
    if (row.catalogue == GoalCatalogue::Bubbles) return LevelChecks::bubbleName(bubbles, key);
    std::string name = key;
    // The loop has no break, so among rows sharing the key the last one with a non-empty extra1
    // gives the name; without one the key stays.
    for (const Down_Ddata& d : floorTiles)
        if (d.key == key && !d.extra1.empty()) name = d.extra1;
    return name;
}

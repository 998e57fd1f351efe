#pragma once
#include <string>
#include <vector>

#include "data/DownQuorbelCSV.h"
#include "data/QuorbelCSVData.h"

struct LevelContent;

/// What a goal sees of a bubble leaving the board: the play layer fills it from its bubble, the
/// bot from its copy of the grid, so both ask the same rule.
struct GoalCell {
    int kind = -1;        ///< BubbleKind; -1 for a cell without a bubble
    int part = 0;         ///< a gem's part: 0 is its main cell
    bool goalKey = false; ///< of the level's goal key ("LevelType" / "Key")
    bool onTile = false;  ///< a floor tile lies under its cell
};

/// Where a goal's keys come from: the editor offers them, the flying goal item is the armature of
/// the key's row.
enum class GoalCatalogue { Tiles, Bubbles };

/// How the bot weighs a goal item still on the board (ShotPlanner): each item costs
/// `base + cover × (bubbles under it, `coverBelow` rows down, about its column) + (exposed ?
/// `exposed` : `hidden`)`; a negative cost is a reward. Exposed: a free cell a shot can reach
/// touches it.
struct GoalWeights {
    double base = 0.0;
    double cover = 0.0;
    double exposed = 0.0;
    double hidden = 0.0;
    int coverBelow = 0;
};

/// One goal type: everything the game does differently by a level's goal.
struct GoalTypeRow {
    int type;               ///< "LevelType" / "Type" of a level file (GoalType::…)
    const char* editorName; ///< the editor's goal button: "Free gold stars"
    const char* choice;     ///< in the editor's sentence of every goal: "free gold stars"
    GoalCatalogue catalogue;
    /// Which kinds of the bubble catalogue may be the goal key (the tile catalogue offers every row).
    bool (*offersKind)(int kind);
    /// The items are the floor tiles: counted on the board as the cells over them empty (and
    /// again as a shot settles over one), a tile under a popped bubble plays its hit, the flying
    /// item starts at the tile.
    bool tiles;
    /// The goal in words, as the level card says it: "Free 9 gold stars"; `kindName` is the
    /// goal key's colour name ("red"), empty when the catalogue has none.
    std::string (*words)(int number, const std::string& key, const std::string& kindName);
    /// A removed bubble that counts towards the goal (decided when its removal is).
    bool (*counts)(const GoalCell&);
    /// A removed bubble whose goal item flies to the goal icon (the bot: an item popped).
    bool (*flies)(const GoalCell&);
    /// A bubble cut loose that still counts (the bot: an item fallen).
    bool (*countsFallen)(const GoalCell&);
    /// A bubble cut loose that falls uncounted: lost to the goal (the hint, the bot's weight).
    bool (*lost)(const GoalCell&);
    /// The effect played as a goal item sets off ("" none).
    const char* launchSound;
    /// Appends the editor's faults of the level's goal (the number aside, checked for all).
    void (*check)(const LevelContent& level, const std::vector<BUBBLE_DATA>& bubbles,
                  const std::vector<Down_Ddata>& floorTiles, std::vector<std::string>& faults);
    GoalWeights weights;
};

/// The game's goal types, one row each (`GoalTable.cpp`). A level whose type has no row has a goal
/// nothing counts: no items, no words, the editor refuses it.
class GoalTable {
public:
    static const std::vector<GoalTypeRow>& rows();
    /// The row of `type`, or nullptr.
    static const GoalTypeRow* find(int type);
    /// The type after `type` in the table, for the editor's goal button (the first after an unknown one).
    static int next(int type);
    /// The goal in words ("" for a type without a row).
    static std::string words(int type, const std::string& key, const std::string& kindName, int number);
    /// "free gold stars, collect bubbles of one kind or collect gems".
    static std::string choices();
    /// The keys the editor offers for the row's goal, in catalogue order.
    static std::vector<std::string> keys(const GoalTypeRow& row, const std::vector<BUBBLE_DATA>& bubbles,
                                         const std::vector<Down_Ddata>& floorTiles);
    /// The player's word for a goal key: a tile's name, a bubble's colour name, else the key.
    static std::string keyName(const GoalTypeRow& row, const std::string& key, const std::vector<BUBBLE_DATA>& bubbles,
                               const std::vector<Down_Ddata>& floorTiles);
};

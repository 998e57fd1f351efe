#pragma once
#include <string>
#include <vector>

#include "data/RowCol.h"

namespace engine {
template <class T> class SharedInstance;
}

/// One occupied cell of a level's "bubble" list. `x` is the grid row and `y` the column, kept
/// exactly as the file says: a cell outside the 200 x 11 grid (negative, row above 199, column
/// beyond its row's length) stays in the list, so every user must check inGrid() before it
/// indexes a board table with it (the board skips such cells). The reader keeps one entry per
/// cell (the first) and at most GRID_CELL_COUNT entries.
struct LEVELDATA {
    std::string key = "N"; ///< bubble catalogue key ("DataCSV/Circle.csv")
    int x = 0;             ///< grid row, 0 = top
    int y = 0;             ///< grid column, 0 = leftmost
    int T = 0;             ///< kept, read by no rule
    int I = 0;             ///< copied into the bubble's partIndex
    int C = 0;             ///< copied into the bubble's cellColor
    std::string F = "N";   ///< overlay catalogue key ("DataCSV/CircleUp.csv"); "N" = none

    constexpr bool inGrid() const { return isGridCell(x, y); }
    RowCol cell() const { return RowCol(x, y); }
    bool operator==(const LEVELDATA&) const = default;
};

/// One "tile" entry (a floor tile under a cell). Same grid caveat as LEVELDATA: check inGrid().
struct DOWNDATA {
    std::string key; ///< floor-tile catalogue key ("DataCSV/CircleDown.csv")
    int x = 0;       ///< grid row
    int y = 0;       ///< grid column
    int T = 0;       ///< kept, read by no rule

    constexpr bool inGrid() const { return isGridCell(x, y); }
    RowCol cell() const { return RowCol(x, y); }
    bool operator==(const DOWNDATA&) const = default;
};

/// One "sub" entry: read and kept, used by no rule. Same grid caveat: check inGrid().
struct UPATA {
    std::string key;
    int x = 0;
    int y = 0;
    int T = 0;

    constexpr bool inGrid() const { return isGridCell(x, y); }
    bool operator==(const UPATA&) const = default;
};

/// One bubble kind the launcher may load.
struct ObjChance {
    std::string Key;    ///< bubble catalogue key
    int P = 0;          ///< kept, read by no rule (the launcher's choice is uniform)
    bool found = false; ///< the launcher's working mark; its user clears it before each use
    /// The same entry of a file (the working mark is no part of it).
    bool operator==(const ObjChance& o) const { return Key == o.Key && P == o.P; }
};

/// What a level's finishing sequence pays ("Finish" in the level file). Without it every bubble
/// the finish lets go and every leftover shot thrown scores by the jar it lands in (and the fluff
/// balls it strikes), as a bubble dropped in play does.
struct FinishRule {
    static constexpr int THROWN_BALL_SCORES = -1;
    /// The most "ShotPoints" a file may give (what a whole jar row of shots could bring).
    static constexpr int MOST_SHOT_POINTS = 100000;
    /// "ShotPoints": points of each shot left when the goal is met, paid as it is thrown; the
    /// thrown ball then scores nothing where it lands. THROWN_BALL_SCORES (-1): the ball scores
    /// by its jar and fluff balls.
    int shotPoints = THROWN_BALL_SCORES;
    /// "FallPercent", 0..100: the share of its jar and fluff-ball points that a bubble the finish
    /// lets go (with the top row gone) earns.
    int fallPercent = 100;

    /// Today's finish: nothing is written for it.
    bool isPlain() const { return shotPoints == THROWN_BALL_SCORES && fallPercent == 100; }
    /// The percent of its jar and fluff-ball points that a bubble of the finish earns: a thrown
    /// ball none when its shot was paid as it was thrown, else all; a bubble of the board
    /// `fallPercent`.
    int percentFor(bool thrownBall) const {
        if (thrownBall) return shotPoints == THROWN_BALL_SCORES ? 100 : 0;
        return fallPercent;
    }
    bool operator==(const FinishRule&) const = default;
};

/// One level's contents, as a level file gives them: the level reader holds one, the level
/// editor edits one and writes it back (LevelWriter).
struct LevelContent {
    std::vector<LEVELDATA> bubbleList;
    std::vector<DOWNDATA> tileList;
    std::vector<UPATA> subList;
    std::vector<ObjChance> chanceList;
    int star1 = 0, star2 = 0, star3 = 0;
    int levelType = 0;   ///< goal: 0 clear the tiles, 1 remove bubbles of levelKey, 2 remove gems
    int levelNumber = 0; ///< how many
    std::string levelKey;
    int ballNumber = 0;  ///< shots before bonuses
    FinishRule finish;   ///< "Finish": what the finishing sequence pays
    /// The same level, as a file gives it.
    bool operator==(const LevelContent&) const = default;
};

/// The level reader: holds exactly one level, the last one read successfully.
/// Members are read directly by the board, the launcher and the play layer.
///
/// Every list of cells ("bubble", "tile", "sub") holds each cell once: a later entry for a cell
/// already listed is dropped, and a list stops at GRID_CELL_COUNT entries (what the grid
/// holds), each with one log line naming the file. A level file is read up to MAX_FILE_BYTES;
/// a larger one is no level (one line says so).
class KelvoJsonData : public LevelContent {
public:
    /// The largest level file read (the shipped ones are below 20 KiB).
    static constexpr size_t MAX_FILE_BYTES = size_t(4) << 20;

    static KelvoJsonData* getInstance();
    /// Start-up teardown (and tests).
    static void destroyInstance();

    /// Reads "LeveMesag/Level_<level>.json" — or, while a play file is set, that file whatever
    /// `level` says. A missing, empty or unparsable file, or one whose root is not an object,
    /// leaves every member as the previous successful call left it. Members of another type
    /// than expected read as 0 / "" / "N" / an empty list, with one log line per file naming it.
    void InitLveleData(int level);
    /// Same as InitLveleData on a level text; `fileName` only names it in the log. Returns
    /// false (contents unchanged) when the root is not an object.
    bool loadLevelText(const std::string& text, const std::string& fileName);

    /// Parses a level text into `out` (replaced as a whole); false, `out` untouched, when the
    /// root is not an object. Faults are logged naming `fileName`, as for loadLevelText.
    static bool parseLevel(const std::string& text, const std::string& fileName, LevelContent& out);
    /// Reads a level file anywhere on disk (a path, not a resource name) into `out`; false,
    /// with one log line, when it cannot be read or is not a level.
    static bool readLevelFile(const std::string& path, LevelContent& out);
    /// The text of a level file on disk, up to MAX_FILE_BYTES; false with one log line naming
    /// it when it cannot be read or is larger.
    static bool readLevelText(const std::string& path, std::string& text);

    /// The level file played instead of the numbered levels (a player's own level, a file given
    /// with --play-file): set before the play scene is built, cleared when the player goes back
    /// to the campaign. Empty: the numbered levels.
    static void setPlayFile(const std::string& path);
    static const std::string& playFile();

    /// The level number of the last successful InitLveleData (0 before any): a play layer whose
    /// level is not this one plays without a level file.
    int loadedLevel = 0;

private:
    friend class engine::SharedInstance<KelvoJsonData>;
    KelvoJsonData() = default;
    static bool parseInto(const std::string& text, const std::string& fileName, LevelContent& out,
                          const char* whenBroken);
};

#pragma once
#include <string>
#include <vector>

#include "data/DownQuorbelCSV.h"
#include "data/QuorbelCSVData.h"

struct LevelContent;

/// The checks a level passes before the editor saves it: each fault is one plain sentence for
/// the player, in the order below. A level that passes can be played to an end: something hangs
/// from the ceiling, the launcher has bubbles to load, and the goal can be met.
///
/// Rows and columns in the messages count from 1 (row 1 is the top row), as the editor shows them.
class LevelChecks {
public:
    /// The faults of `level` against the bubble and floor-tile catalogues; empty when it may be saved.
    static std::vector<std::string> check(const LevelContent& level, const std::vector<BUBBLE_DATA>& bubbles,
                                          const std::vector<Down_Ddata>& floorTiles);
    /// The same against the game's shared catalogues (loaded on first use).
    static std::vector<std::string> check(const LevelContent& level);
    /// The player's word for a bubble kind: its catalogue name ("red"), else its key.
    static std::string bubbleName(const std::vector<BUBBLE_DATA>& bubbles, const std::string& key);
};

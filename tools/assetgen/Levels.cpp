// The level files: the plans of levels/Chapters.cpp built by the level builder, with the shots
// and star scores of the tuning table, and the checks that keep the set sound.
#include "JsonOut.h"
#include "TextContent.h"
#include "levels/Chapters.h"
#include "levels/LevelBuilder.h"
#include "levels/TuningTable.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr size_t kMostBoardsOfOneShape = 10;

std::string g_tuningPath = TuningTable::defaultPath();

const TuningTable& tuning() {
    static const TuningTable table = TuningTable::load(g_tuningPath);
    return table;
}

BuiltLevel built(int level) { return LevelBuilder(levelPlans()[static_cast<size_t>(level - 1)]).build(tuning().find(level)); }

}  // namespace

void setLevelTuningPath(const std::string& path) { g_tuningPath = path; }

LevelCells levelCells(int level) {
    LevelCells out;
    if (level < 1 || level > levelFileCount()) return out;
    const BuiltLevel b = built(level);
    for (const auto& c : b.cells) out.cells.push_back({c.row, c.col, c.key, c.part, c.color, c.cloud});
    out.tiles = b.tiles;
    return out;
}

int levelFileCount() { return static_cast<int>(levelPlans().size()); }

std::vector<int> hardLevels() {
    std::vector<int> hard;
    for (int level = 1; level <= levelFileCount(); ++level)
        if (const TuningRow* row = tuning().find(level); row && row->casualWin >= 0 && row->casualWin < kHardWinRate) hard.push_back(level);
    return hard;
}

int firstLevelWithGoal(int goalType) {
    for (int level = 1; level <= levelFileCount(); ++level)
        if (levelPlans()[static_cast<size_t>(level - 1)].goalType == goalType) return level;
    return 0;
}

int writeLevels(const std::string& root) {
    int failures = 0;
    // Variety: no shape carries more than ten boards, and each chapter's last board has a shape
    // of its own.
    std::map<std::string, std::vector<int>> byShape;
    for (int n = 1; n <= levelFileCount(); ++n) byShape[levelPlans()[static_cast<size_t>(n - 1)].shape].push_back(n);
    for (const auto& [shape, levels] : byShape) {
        if (levels.size() > kMostBoardsOfOneShape) {
            std::fprintf(stderr, "assetgen: %zu levels are %s boards (at most %zu)\n", levels.size(), shape.c_str(), kMostBoardsOfOneShape);
            ++failures;
        }
        for (int n : levels)
            if (n % 10 == 0 && levels.size() > 1) {
                std::fprintf(stderr, "assetgen: level %d closes its chapter on a %s board, which other levels share\n", n, shape.c_str());
                ++failures;
            }
    }
    std::map<std::string, int> seen;
    for (int n = 1; n <= levelFileCount(); ++n) {
        const BuiltLevel level = built(n);
        // A level with nothing to do, or the twin of another, is a mistake in the plans.
        if (level.cells.empty() || level.goalNumber <= 0) {
            std::fprintf(stderr, "assetgen: level %d has no cells or no goal\n", n);
            ++failures;
        }
        for (const auto& s : level.shortfalls) {
            std::fprintf(stderr, "assetgen: level %d places %s that its plan asks for\n", n, s.c_str());
            ++failures;
        }
        if (auto [it, fresh] = seen.emplace(level.signature(), n); !fresh) {
            std::fprintf(stderr, "assetgen: level %d has the same cells as level %d\n", n, it->second);
            ++failures;
        }
        failures += writeTextFile(root, "LeveMesag/Level_" + std::to_string(n) + ".json", level.json().dump()) ? 0 : 1;
    }
    return failures;
}

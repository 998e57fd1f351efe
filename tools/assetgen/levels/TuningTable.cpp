/*
 * Turns the tuning CSV into a map from level number to row. load reads it line by line, passes
 * each cell through parseInt, then restores the defaults that an empty cell must have and checks
 * ranges before storing. find afterwards only looks up what load kept.
 */
#include "TuningTable.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#ifndef QUORBEL_LEVEL_TUNING
#define QUORBEL_LEVEL_TUNING "tools/assetgen/levels/tuning.csv"
#endif

std::string TuningTable::defaultPath() { return QUORBEL_LEVEL_TUNING; }

namespace {

// An empty cell succeeds as 0, so callers whose default is not 0 must test for emptiness
// themselves. Trailing text fails: "31x" stops at the x.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) {
        out = 0;
        return true;
    }
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < -1 || v > 10000000) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

TuningTable TuningTable::load(const std::string& path) {
    TuningTable table;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "assetgen: no tuning table at %s; the plans' shots and star scores are used\n", path.c_str());
        return table;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' || line.rfind("level", 0) == 0) continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
        // Pads short rows with empty cells so the fixed indexes below exist; "12,31" gives zero
        // stars, shotPoints -1 and fallPercent 100.
        cells.resize(9);
        int level = 0;
        TuningRow row;
        int* fields[] = {&level, &row.shots, &row.star1, &row.star2, &row.star3, &row.casualWin, &row.expertWin};
        bool ok = true;
        for (size_t i = 0; i < 7; ++i) ok = ok && parseInt(cells[i], *fields[i]);
        // Without this, an unmeasured rate would read as 0 percent won.
        if (cells[5].empty()) row.casualWin = -1;
        if (cells[6].empty()) row.expertWin = -1;
        ok = ok && parseInt(cells[7], row.shotPoints) && parseInt(cells[8], row.fallPercent);
        if (cells[7].empty()) row.shotPoints = -1;
        if (cells[8].empty()) row.fallPercent = 100;
        if (row.shotPoints < -1 || row.shotPoints > 100000 || row.fallPercent < 0 || row.fallPercent > 100) ok = false;
        // An empty level cell parses as 0 and is rejected here.
        if (!ok || level < 1 || row.shots < 0) {
            std::fprintf(stderr, "assetgen: %s line %d is not a tuning row; skipped\n", path.c_str(), lineNumber);
            continue;
        }
        // A later row for the same level replaces the earlier one.
        table.m_rows[level] = row;
    }
    return table;
}

// The pointer refers into the map, so it must not outlive the table; null means no row.
const TuningRow* TuningTable::find(int level) const {
    auto it = m_rows.find(level);
    return it == m_rows.end() ? nullptr : &it->second;
}

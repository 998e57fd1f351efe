// The level editor's model: a level text read as the editor opens a file, then a run of edits
// (painting with every kind, cover and tile, gems, rows, erasing, the steppers pushed past their
// ends, launcher kinds, undo and redo) taken from the input; after each step the level is written
// and read back, and the level read must be the level written.
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "data/DownQuorbelCSV.h"
#include "data/KelvoJsonData.h"
#include "data/LevelWriter.h"
#include "data/QuorbelCSVData.h"
#include "data/UpQuorbelCSV.h"
#include "editor/LevelEditorModel.h"

namespace {

using Brush = LevelEditorModel::Brush;

/// Every brush a player can pick, and one no catalogue knows.
const std::vector<Brush>& brushes() {
    static const std::vector<Brush> all = [] {
        std::vector<Brush> b;
        QuorbelCSVData::SharedBubbleDate()->initData();
        for (const BUBBLE_DATA& d : QuorbelCSVData::SharedBubbleDate()->GetBubbleDate())
            b.push_back({Brush::Layer::Bubble, d.key});
        UpQuorbelCSV::SharedUpDate()->initData();
        for (const Up_Ddata& d : UpQuorbelCSV::SharedUpDate()->GetUpDate()) b.push_back({Brush::Layer::Overlay, d.key});
        DownQuorbelCSV::SharedDownDate()->initData();
        for (const Down_Ddata& d : DownQuorbelCSV::SharedDownDate()->GetDownDate())
            b.push_back({Brush::Layer::Tile, d.key});
        b.push_back({Brush::Layer::Bubble, "no-such-kind"});
        return b;
    }();
    return all;
}

/// Reads the input's bytes one by one (zeros once they run out).
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
    int next16() { return next() | (next() << 8); }
    long long big() {
        static const long long ends[] = {0, -1, 1, 998, 999, 1000, 1004, std::numeric_limits<int>::max(),
                                         static_cast<long long>(std::numeric_limits<int>::max()) + 1,
                                         std::numeric_limits<int>::min(), std::numeric_limits<long long>::max()};
        const uint8_t pick = next();
        return pick < sizeof ends / sizeof ends[0] ? ends[pick] : static_cast<long long>(next16()) - 1000;
    }
};

void mustReadBack(const LevelContent& level, const char* after) {
    LevelContent back;
    const std::string text = LevelWriter::toText(level);
    if (!KelvoJsonData::parseLevel(text, "fuzz", back) || !(back == level)) {
        std::fprintf(stderr, "editor: after %s the level written does not read back as written\n", after);
        std::abort();
    }
}

} // namespace

QUORBEL_FUZZ_TARGET(editor) {
    quorbel_fuzz::setUpOnce();
    // The input: a level text, a NUL byte, then the edits (without a NUL: a new level).
    const std::string text = quorbel_fuzz::text(data, size);
    const size_t nul = text.find('\0');
    LevelEditorModel model;
    LevelContent opened;
    if (nul != std::string::npos && KelvoJsonData::parseLevel(text.substr(0, nul), "fuzz", opened)) model.reset(opened);
    mustReadBack(model.level(), "opening");
    Bytes in{data, size, nul == std::string::npos ? 0 : nul + 1};
    const std::vector<Brush>& all = brushes();
    for (int step = 0; step < 64 && in.more(); ++step) {
        const uint8_t op = in.next() % 16;
        const RowCol cell(static_cast<int>(in.next()) - 8, static_cast<int>(in.next() % 16) - 2);
        const Brush& brush = all[in.next() % all.size()];
        switch (op) {
        case 0: case 1: case 2: model.paint(cell, brush); break;
        case 3: model.erase(cell); break;
        case 4: model.fillRow(cell.row, brush); break;
        case 5: model.beginStroke(); model.paint(cell, brush); model.paint(RowCol(cell.row + 1, cell.col), brush); model.endStroke(); break;
        case 6: model.setShots(in.big()); break;
        case 7: model.setGoalNumber(in.big()); break;
        case 8: model.setStar(1 + in.next() % 4, in.big()); break;
        case 9: model.setGoalType(static_cast<int>(in.big())); break;
        case 10: model.setGoalKey(brush.key); break;
        case 11: model.setLauncherKind(brush.key, in.next() & 1, in.big()); break;
        case 12: model.setChance(brush.key, in.big()); break;
        case 13: model.undo(); break;
        case 14: model.redo(); break;
        case 15: model.setGemColor(static_cast<int>(in.big())); break;
        }
        mustReadBack(model.level(), "an edit");
    }
    return 0;
}

#include "board/ReadyKinds.h"

#include <algorithm>

#include "board/BoardCells.h"
#include "board/CircleMapLayer.h"
#include "board/Circles.h"
#include "board/LaunchOrder.h"
#include "data/GameNumbers.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"
#include "engine/base/Random.h"

namespace {

bool catalogueHasKey(const std::string& key) {
    const auto& all = QuorbelCSVData::SharedBubbleDate()->GetBubbleDate();
    return std::any_of(all.begin(), all.end(), [&](const BUBBLE_DATA& d) { return d.key == key; });
}

bool listed(const std::vector<const std::string*>& keys, const std::string& key) {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string* k) { return *k == key; });
}

/// The keys a new ready bubble may take: the level's chance entries whose key hangs in the
/// eight rows above the first empty row, else every entry. Entries naming no catalogue kind
/// are left out (the catalogue would answer them with its last row).
void readyCandidates(const CircleMapLayer* board, std::vector<const std::string*>& keys) {
    const std::vector<ObjChance>& chances = KelvoJsonData::getInstance()->chanceList;

    // The bottom row: the first row from the top without any bubble.
    int bottom = 0;
    if (board) {
        for (int r = 0; r < GRID_ROW_COUNT; ++r) {
            bool any = false;
            for (int c = 0; c < gridRowLength(r) && !any; ++c) any = board->cells().getBubble(r, c) != nullptr;
            if (!any) {
                bottom = r;
                break;
            }
        }
    }

    bool anyUsable = false;
    for (const ObjChance& entry : chances) {
        if (!catalogueHasKey(entry.Key)) continue;
        anyUsable = true;
        bool found = false;
        for (int r = bottom - 1; r >= std::max(bottom - 8, 0) && !found; --r) {
            for (int c = 0; c < gridRowLength(r); ++c) {
                const Circles* b = board->cells().getBubble(r, c);
                if (b && b->getKey() == entry.Key) {
                    found = true;
                    keys.push_back(&entry.Key);
                    break;
                }
            }
        }
    }
    if (keys.empty() && anyUsable)
        for (const ObjChance& entry : chances)
            if (catalogueHasKey(entry.Key)) keys.push_back(&entry.Key);
}

/// When the level's chance list offers nothing usable: the ordinary kinds hanging on the
/// board (in row-major order), else the first ordinary kind of the catalogue.
void fallbackCandidates(const CircleMapLayer* board, std::vector<const std::string*>& keys) {
    if (board) {
        for (int r = 0; r < GRID_ROW_COUNT; ++r)
            for (int c = 0; c < gridRowLength(r); ++c) {
                const Circles* b = board->cells().getBubble(r, c);
                if (b && b->getKind() == BubbleKind::ORDINARY && !listed(keys, b->getKey())) keys.push_back(&b->getKey());
            }
    }
    if (keys.empty()) {
        for (const auto& d : QuorbelCSVData::SharedBubbleDate()->GetBubbleDate())
            if (d.kind == BubbleKind::ORDINARY) {
                keys.push_back(&d.key);
                break;
            }
    }
}

} // namespace

const std::vector<const std::string*>& ReadyKinds::candidateRefs(const CircleMapLayer* board) {
    // Kept from call to call: the reload asks for the candidates while a shot flies.
    static std::vector<const std::string*> keys;
    if (keys.capacity() < 32) keys.reserve(32);
    keys.clear();
    readyCandidates(board, keys);
    if (keys.empty()) fallbackCandidates(board, keys);
    return keys;
}

std::vector<std::string> ReadyKinds::candidates(const CircleMapLayer* board) {
    std::vector<std::string> keys;
    for (const std::string* k : candidateRefs(board)) keys.push_back(*k);
    return keys;
}

const std::string* ReadyKinds::draw(const CircleMapLayer* board) {
    const std::vector<const std::string*>& keys = candidateRefs(board);
    if (keys.empty()) return nullptr;
    int index = static_cast<int>(engine::Random::next01() * static_cast<double>(keys.size()));
    if (index >= static_cast<int>(keys.size())) index = 0;
    return LaunchOrder::choose(keys, keys[static_cast<size_t>(index)]);
}

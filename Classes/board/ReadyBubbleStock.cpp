/*
 * Keeps bubbles with finished pictures in one list per key, filled by topUp and emptied one at a
 * time by take. Each spare is held by a counted reference, so clear gives up the stock's hold on
 * them.
 */
#include "board/ReadyBubbleStock.h"

#include <algorithm>

#include "board/Circles.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"

ReadyBubbleStock::ReadyBubbleStock(CircleMapLayer* board) : m_board(board) {}

ReadyBubbleStock::~ReadyBubbleStock() = default;

ReadyBubbleStock::Kind* ReadyBubbleStock::kindOf(const std::string& key) {
    for (Kind& k : m_kinds)
        if (k.key == key) return &k;
    return nullptr;
}

void ReadyBubbleStock::topUp(int below) {
    const auto& catalogue = QuorbelCSVData::SharedBubbleDate()->GetBubbleDate();
    for (const ObjChance& entry : KelvoJsonData::getInstance()->chanceList) {
        const bool known = std::any_of(catalogue.begin(), catalogue.end(),
                                       [&](const BUBBLE_DATA& d) { return d.key == entry.Key; });
        if (!known) continue;
        Kind* kind = kindOf(entry.Key);
        if (!kind) {
            m_kinds.push_back(Kind{entry.Key, {}});
            kind = &m_kinds.back();
            kind->spare.reserve(PER_KIND);
        }
        // With `below` at 2, a kind holding two spares is left alone, while one holding a single
        // spare is filled up to three.
        if (static_cast<int>(kind->spare.size()) >= below) continue;
        while (static_cast<int>(kind->spare.size()) < PER_KIND) {
            Circles* b = Circles::createReadyBubble(&kind->key, m_board);
            // A bubble that cannot be made ends the filling of this kind; without the break the
            // loop would never end.
            if (!b) break;
            b->makePicture();
            kind->spare.emplace_back(b);
        }
    }
}

Circles* ReadyBubbleStock::take(const std::string& key) {
    Kind* kind = kindOf(key);
    if (!kind || kind->spare.empty()) return nullptr;
    Circles* b = kind->spare.back().get();
    // The stock's reference goes to the release pool, as a new bubble's first one does.
    b->retain();
    b->autorelease();
    kind->spare.pop_back();
    ++m_taken;
    return b;
}

int ReadyBubbleStock::spare(const std::string& key) const {
    for (const Kind& k : m_kinds)
        if (k.key == key) return static_cast<int>(k.spare.size());
    return 0;
}

void ReadyBubbleStock::clear() { m_kinds.clear(); }

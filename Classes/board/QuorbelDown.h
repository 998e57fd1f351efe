#pragma once
#include "data/DownQuorbelCSV.h"
#include "data/KelvoJsonData.h"
#include "engine/scene/Node.h"

class CircleMapLayer;

namespace engine {
class Armature;
}

/// A floor tile under a grid cell: no body, only an animation that loops "<name>_Static" and
/// reacts ("qev_star_Hit") when the bubble above it pops in a tile-goal level. Lives on the
/// board layer at z-order 800 as long as the board; the scroll controller keeps it on its cell.
class QuorbelDown : public engine::Node {
public:
    static constexpr int TAG_ANIMATION = 1;

    static QuorbelDown* create(const DOWNDATA& entry, CircleMapLayer* layer);
    bool init(const DOWNDATA& entry, CircleMapLayer* layer);
    const char* typeName() const override { return "QuorbelDown"; }

    int getRowIndex() const { return row; }
    void setRowColIndex(int r, int c) { row = r; col = c; }
    engine::Armature* getAnimation() const { return animation; }

    void playHit();

protected:
    using engine::Node::init; // the base set-up, run by the one above; not to be called alone
    QuorbelDown() = default;

    int row = -1;
    int col = -1;
    Down_Ddata record;
    engine::Armature* animation = nullptr; // child, tag 1, z 2
    CircleMapLayer* board = nullptr;
};

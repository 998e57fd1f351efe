#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {
class LabelAtlas;
class Node;
} // namespace engine

/// The score pop-ups of the play layer: the number a pop or a jar adds, rising where it was
/// scored. Points that arrive together show as one pop-up: the pops of a combo (ordinary points
/// less than POPUP_MERGE_MS after the last) add up in the combo's first pop-up, the points of
/// one jar (or fluff ball: big points in the same POPUP_SLOT_W x POPUP_SLOT_H slot) in that
/// jar's. A merged pop-up shows the sum, in the style of the sum, and pops again; an older
/// pop-up still showing where a new one pops is taken away, so numbers never overlap.
///
/// The labels are children of the play layer (depth Z_FLYING) and remove themselves; this
/// object keeps counted references to the ones that may still take points. Owned by the play
/// layer, which outlives it.
class ScorePopups {
public:
    static constexpr int64_t POPUP_MERGE_MS = 350;
    static constexpr float POPUP_SLOT_W = 144.f, POPUP_SLOT_H = 160.f;
    /// Widest a big pop-up may be at the top of its pop: the jars are 144 apart.
    static constexpr float BIG_POPUP_MAX_WIDTH = 136.f;

    /// `layer` takes the labels; `board` (may be null) is the space the points come in.
    ScorePopups(engine::Node* layer, engine::Node* board, int z);
    ~ScorePopups();

    /// Shows `value` scored at `point` (board coordinates) as described above; returns the label
    /// (null with an empty style list).
    engine::LabelAtlas* showPoints(int value, const engine::Vec2& point, bool big);
    /// One new pop-up label of `value` at `point` (board coordinates), in the style the
    /// configuration gives that value; moved in from the side walls so that its whole number
    /// stays on screen; a big one is never wider, at the top of its pop, than the room between
    /// two jars.
    engine::LabelAtlas* makeScoreLabel(int value, const engine::Vec2& point, bool big);
    /// The x in the layer's space nearest to `at.x` at which a label `widestWidth` wide,
    /// centred there, lies wholly on screen.
    float clampedLabelX(const engine::Vec2& at, float widestWidth) const;

private:
    struct Popup {
        engine::RefPtr<engine::LabelAtlas> label;
        int key = 0;
        int total = 0;
        int64_t lastMs = 0;
        engine::Vec2 point;
        bool big = false;
    };
    engine::Node* m_layer;        // weak: the play layer, which owns this object
    engine::Node* m_board;        // weak: its child, or null
    int m_z;
    std::vector<Popup> m_popups;  // the pop-ups that may still take points
};

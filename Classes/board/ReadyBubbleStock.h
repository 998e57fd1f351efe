#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class Circles;
class CircleMapLayer;

/// Ready bubbles made ahead, by kind, so that a reload (which comes while the shot before it
/// flies) takes a made bubble instead of building one: its node, animation, bones and pictures.
///
/// A stocked bubble is exactly what Circles::createReadyBubble(key) followed by makePicture()
/// gives: the catalogue record of its key, its picture playing Static, no body, no parent, never
/// in the scene, so no per-frame work and nothing scheduled. The reload still draws the kind as
/// before (same candidates, the same single random number at the same moment), then takes a
/// stocked bubble of that kind and creates its body where a new one would have been created (the
/// order of Box2D's body list decides the order the solver works in). A kind out of stock is made
/// on the spot, as before.
///
/// The stock is filled for the kinds of the level's chance list that the catalogue knows, when
/// the board is built and at events (a shot fired, a shot landing or leaving), never in a frame
/// at rest or in flight. The board owns it; the stocked bubbles go with it.
class ReadyBubbleStock {
public:
    /// Bubbles kept of each kind after a top-up, and the most one reload takes (a ready bubble of
    /// a kind no longer useful is replaced, then the waiting bubble comes).
    static constexpr int PER_KIND = 3;
    static constexpr int PER_RELOAD = 2;

    explicit ReadyBubbleStock(CircleMapLayer* board);
    ~ReadyBubbleStock();
    ReadyBubbleStock(const ReadyBubbleStock&) = delete;
    ReadyBubbleStock& operator=(const ReadyBubbleStock&) = delete;

    /// Each kind with fewer than `below` bubbles is made up to PER_KIND. The kinds are those of
    /// the level's chance list that name a catalogue kind (read anew each time).
    void topUp(int below = PER_KIND);
    /// A stocked bubble of `key`, handed out once (autoreleased: the caller retains it, as it
    /// would a new one), or null when none of that kind is left.
    Circles* take(const std::string& key);
    /// Bubbles of `key` waiting (tests).
    int spare(const std::string& key) const;
    /// Bubbles handed out so far (tests, benchmarks).
    int taken() const { return m_taken; }
    /// Drops every stocked bubble.
    void clear();

private:
    struct Kind {
        std::string key;
        std::vector<engine::RefPtr<Circles>> spare;
    };
    Kind* kindOf(const std::string& key);

    CircleMapLayer* m_board; // not owned; owns this
    std::vector<Kind> m_kinds;
    int m_taken = 0;
};

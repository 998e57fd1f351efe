#pragma once
#include <string>
#include <vector>

class CircleMapLayer;

/// Which kind a new ready bubble takes. The candidates are the level's chance entries whose key
/// hangs in the eight rows above the first empty row; all entries when none does; and when the
/// list names no catalogue kind at all, the kinds hanging on the board, else the first ordinary
/// kind of the catalogue. The choice among them is uniform (the entries' chance "P" is kept in
/// the file and read by no rule) and goes through LaunchOrder, which records it (or plays a
/// challenge's order back).
class ReadyKinds {
public:
    /// The candidate keys (the reload step checks the ready bubble against them).
    static std::vector<std::string> candidates(const CircleMapLayer* board);
    /// The same list in storage kept from call to call (a reload asks while a shot flies): the
    /// keys point into the level's chance list, the board's bubbles or the catalogue, and the
    /// list holds until the next call.
    static const std::vector<const std::string*>& candidateRefs(const CircleMapLayer* board);
    /// The kind of a new ready bubble, drawn with one random number when there is any
    /// candidate at all: the key, or null when there is none. Read it before the board changes.
    static const std::string* draw(const CircleMapLayer* board);
};

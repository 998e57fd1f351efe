#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// The order in which an attempt's launcher loads its bubble kinds: recorded as they are drawn
/// (a won attempt's order travels in its challenge code), and played back in a challenge, so the
/// bubbles come in the same order as they came to the player who set it. The random draw is made
/// either way, so the game's random source runs exactly as it would without a replay: a kind
/// played back replaces the drawn one only when it may be loaded now (it hangs in the rows the
/// launcher draws from); an empty entry, or the end of the order, leaves the drawn kind.
///
/// In a race against the bot both sides pick their kinds from a stream of their own seeded with
/// the race's seed (drawFromOwnStream): the n-th bubble of each side takes the n-th number of
/// that stream, whatever else the two games drew meanwhile (falling bubbles, fluff balls and
/// jars draw from the game's one source and differ as soon as the two play differently). Where
/// the same kinds hang in the rows the launcher draws from, both sides get the same bubble.
class LaunchOrder {
public:
    /// Kinds kept per attempt (a level has at most 999 shots; swaps draw nothing).
    static constexpr size_t MOST = 4096;

    /// A new attempt: the record starts empty, `replay` (empty: none) from its first kind; the
    /// picks come from the game's source again.
    static void beginAttempt(std::vector<std::string> replay = {});
    /// From now until the next beginAttempt, the launcher's kinds are picked by a stream of their
    /// own seeded with `seed` (the drawn kind and any replay are set aside).
    static void drawFromOwnStream(uint32_t seed);
    /// The kind the launcher loads: `drawn` (one of `keys`), or the replayed one when it is
    /// among `keys`. Recorded.
    static const std::string* choose(const std::vector<const std::string*>& keys, const std::string* drawn);
    /// The kinds loaded so far in this attempt, in order.
    static const std::vector<std::string>& record();
};

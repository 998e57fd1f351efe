/*
 * One shared state serves the static functions: beginAttempt resets it, drawFromOwnStream may then
 * switch picking to a seeded stream, and choose settles each kind and records it. Since
 * beginAttempt clears the own-stream flag, the seeding has to come after it.
 */
#include "board/LaunchOrder.h"

#include <utility>

#include "engine/base/RandomStream.h"

namespace {

struct State {
    State() { record.reserve(LaunchOrder::MOST); }
    std::vector<std::string> record;
    std::vector<std::string> replay;
    size_t next = 0;
    bool ownStream = false;
    engine::RandomStream stream;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void LaunchOrder::beginAttempt(std::vector<std::string> replay) {
    State& s = state();
    s.record.clear(); // keeps its room: loading a bubble allocates nothing
    s.replay = std::move(replay);
    s.next = 0;
    s.ownStream = false;
}

void LaunchOrder::drawFromOwnStream(uint32_t seed) {
    State& s = state();
    s.ownStream = true;
    s.stream.reseed(seed);
}

const std::string* LaunchOrder::choose(const std::vector<const std::string*>& keys, const std::string* drawn) {
    State& s = state();
    const std::string* chosen = drawn;
    if (s.ownStream) {
        if (!keys.empty()) {
            // Truncation gives the index: 0.5 with 5 keys picks 2. An empty key list takes no
            // number from the stream.
            size_t index = static_cast<size_t>(s.stream.next01() * static_cast<double>(keys.size()));
            if (index >= keys.size()) index = 0;
            if (keys[index]) chosen = keys[index];
        }
    } else if (s.next < s.replay.size()) {
        // The entry is used up even when no key matches, so later entries keep their turn.
        const std::string& wanted = s.replay[s.next++];
        for (const std::string* k : keys)
            if (k && *k == wanted) {
                chosen = k;
                break;
            }
    }
    if (chosen && s.record.size() < MOST) s.record.push_back(*chosen);
    return chosen;
}

const std::vector<std::string>& LaunchOrder::record() { return state().record; }

/*
 * Keeps one process-wide race setting that callers replace whole and then query. Each setter
 * assigns a complete State, so choosing a rival ends the bot's side and the reverse, and nothing
 * of an earlier choice lingers.
 */
#include "play/RaceChoice.h"

namespace {

struct State {
    RaceChoice::Rival rival = RaceChoice::Rival::None;
    uint32_t seed = 0;
    bool botSide = false;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void RaceChoice::choose(Rival rival, uint32_t seed) {
    // Without a rival the seed is dropped, so fixedSeed() cannot report a seed for a race that is
    // off.
    state() = State{rival, rival == Rival::None ? 0u : seed, false};
}

// Seed 0 leaves botSide false, which equals clear().
void RaceChoice::playBotSide(uint32_t seed) { state() = State{Rival::None, seed, seed != 0}; }

void RaceChoice::clear() { state() = State{}; }

RaceChoice::Rival RaceChoice::rival() { return state().rival; }

bool RaceChoice::isOn() { return state().rival != Rival::None || state().botSide; }

bool RaceChoice::isBotSide() { return state().botSide; }

uint32_t RaceChoice::fixedSeed() { return state().seed; }

const char* RaceChoice::rivalName(Rival rival) {
    switch (rival) {
    case Rival::Expert: return "expert";
    case Rival::Casual: return "casual";
    case Rival::None: break;
    }
    return "";
}

bool RaceChoice::parseRival(const std::string& text, Rival& rival) {
    if (text == "expert") rival = Rival::Expert;
    else if (text == "casual") rival = Rival::Casual;
    else return false;
    return true;
}

RaceChoice::Rival RaceChoice::nextRival(Rival rival) {
    switch (rival) {
    case Rival::None: return Rival::Expert;
    case Rival::Expert: return Rival::Casual;
    case Rival::Casual: break;
    }
    return Rival::None;
}

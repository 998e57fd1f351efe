#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Node.h"

class RaceRival;
namespace engine {
class Label;
}

/// The HUD's second counter in a race: a small panel beside the launcher, left of the player's
/// shots-left counter, titled with the bot ("BOT: EXPERT"), that says what the bot had done by
/// the same moment of play ("7 shots  5 / 14"), then its end ("Won in 17 shots"), or that it
/// left the race. Its text changes only
/// when what it says changes, so a frame of steady play allocates nothing. The play layer owns
/// the rival and this node (its child) and calls refresh() from its HUD refresh.
class RaceCounter : public engine::Node {
public:
    static constexpr const char* NAME = "race_counter";
    static constexpr const char* TEXT_NAME = "race_counter_text";
    static constexpr float WIDTH = 232.f;
    static constexpr float HEIGHT = 60.f;

    /// `rival` is the play layer's and outlives this node; `title` names the bot ("BOT: EXPERT").
    static RaceCounter* create(const RaceRival* rival, const std::string& title);
    /// The bot at the player's frame `frame`; `playerDone` once the player's attempt is over.
    void refresh(int64_t frame, bool playerDone);
    const std::string& text() const { return m_text; }

private:
    bool setUp(const RaceRival* rival, const std::string& title);

    const RaceRival* m_rival = nullptr;
    engine::Label* m_line = nullptr;
    std::string m_text;
    // What the text was made from: it is made again only when one of these changes.
    int m_shown[5] = {-1, -1, -1, -1, -1};
};

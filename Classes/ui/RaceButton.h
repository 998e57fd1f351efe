#pragma once
#include <string>

#include "play/RaceChoice.h"

namespace engine {
class Button;
class Node;
struct Vec2;
class Widget;
} // namespace engine

/// "Race the bot": the button that steps the race choice (RaceChoice) through off, the expert
/// bot and the casual bot, its title saying which ("Race the bot: off", "Race: expert bot"). It
/// sits on the level map (`map_race`, above "My levels") and below the level start dialog
/// (`level_start_race`); the choice holds for every level played after, the player's own
/// included. Where no bot can run beside the game (RaceRival::available: a web page) it is
/// greyed, taps change nothing, and a line under it (its name + "_line") says why.
class RaceButton {
public:
    static constexpr const char* MAP_NAME = "map_race";

    /// Adds the button named `name` to `parent` at `at` (design units), `width` wide; a greyed
    /// button's line goes below it, or above it with `lineAbove`.
    static engine::Button* add(engine::Widget* parent, const std::string& name, const engine::Vec2& at, float width,
                               bool lineAbove = false);
    /// The button named `name` where the level map has it (above "My levels", its line above
    /// it): the map's own, and the level start dialog's over it, so the two read as one.
    static engine::Button* addAtMapPlace(engine::Widget* parent, const std::string& name);
    /// The level map's race button, in a widget layer of its own over `map`.
    static void addToMap(engine::Node* map);
    /// The title for `rival`.
    static std::string title(RaceChoice::Rival rival);
};

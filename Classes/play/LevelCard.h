#pragma once
#include <string>

namespace engine {
class Node;
}

/// The level start card over the field: the goal in words and picture, the shots, the score for
/// one star (and the score to beat in a challenge, the bot raced in a race). It stays until the first touch once the
/// board is ready (it takes no touch), or for a few seconds after that when nothing touches it;
/// a dialog ends it too.
///
/// The card is a child of the play layer (named LEVEL_CARD) until it fades; this object points
/// at it weakly. Owned by the play layer.
class LevelCard {
public:
    /// The card's node name (scripts and tests find it by name).
    static constexpr const char* LEVEL_CARD = "level_card";

    /// What the card says: the goal picture (may be empty), the goal, the shots and the points
    /// for one star.
    struct Contents {
        std::string goalPicture;
        int goalType = -1;
        int goalNumber = 0;
        int shots = 0;
        int star1 = 0;
    };

    /// Adds the card to `layer` (once); in a race `race` says whom the player races ("Racing the
    /// expert bot", under the title).
    void show(engine::Node* layer, const Contents& contents, const std::string& race = std::string());
    /// Fades the card out; nothing when it is gone.
    void hide();
    /// Fades the card a few seconds from now when nothing took it away before.
    void hideLater();
    engine::Node* getNode() const { return m_card; }

private:
    engine::Node* m_card = nullptr; // weak: child of the play layer until it fades
};

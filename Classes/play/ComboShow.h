#pragma once
#include <vector>

#include "play/ComboWithHit.h"

namespace engine {
class Node;
}

/// The combo animations of the play layer: the ones that show the count ("ComboFontParam": a
/// number in a bone of its armature) and the ones without a number ("ComboArmParam": side
/// flames, the pop). Built once per attempt from the configuration; `show(n)` after every
/// resolved shot plays what count n calls for (the rules: PlayRules::comboNumberIndex,
/// PlayRules::comboArmsStep).
///
/// The armatures are children of the play layer, or of the play scene's underlay (drawn beneath
/// the play layer); the records only point at them. Owned by the play layer.
class ComboShow {
public:
    /// The pop animation is drawn over everything of the play layer.
    static constexpr int Z_COMBO_POP = 50000;
    /// Combo animations without a number are drawn before the board layer.
    static constexpr int Z_COMBO_UNDER_BOARD = -1;

    /// Loads the armature files and adds every animation to `layer` (or `underlay`, may be null).
    void build(engine::Node* layer, engine::Node* underlay);
    /// The combo count is now `n`: the number and the animations.
    void show(int n);

    const std::vector<COMBOFONTWITHHIT>& getComboNumbers() const { return comboNumbers; }
    const std::vector<COMBOARMWITHHIT>& getComboArms() const { return comboArms; }

private:
    std::vector<COMBOFONTWITHHIT> comboNumbers;
    std::vector<COMBOARMWITHHIT> comboArms;
};

#pragma once
#include <string>

namespace engine {
class Armature;
class LabelAtlas;
} // namespace engine

/// One combo animation that carries a number (built from a "ComboFontParam" entry).
/// The armature and the label are owned by the scene graph (the play layer holds them as
/// children); the record only points at them and lives as long as the play layer.
struct COMBOFONTWITHHIT {
    int num = 0;                             ///< combo count of the entry
    std::string displayname;                 ///< movement played when the count is shown
    std::string addstr;                      ///< suffix written after the number
    engine::Armature* armature = nullptr;    ///< weak; may be null when the name was unknown
    engine::LabelAtlas* label = nullptr;     ///< weak; in the bone "exchangebone", or null
};

/// One combo animation without a number (built from a "ComboArmParam" entry).
struct COMBOARMWITHHIT {
    int num = 0;
    bool current = false;                    ///< plays only when the count equals `num`
    engine::Armature* armature = nullptr;    ///< weak; owned by the play layer or the underlay
    std::string armname;                     ///< name used for the "%s_add" movement
    std::string displayname;
    bool addPlayed = false;                  ///< its "%s_add" movement was the last started
    bool hitShown = false;                   ///< its hit movement runs and was not yet undone
};

#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/KelvoJsonData.h"

/// A level as a short text a player can hand to anyone: the level's file as LevelWriter writes
/// it, compressed, in the URL-safe alphabet (letters, digits, "-" and "_"), so it fits a message
/// or a link ("quorbel.html#level=CODE"). Nothing is sent anywhere: the code is the level.
///
/// A code may also carry a challenge: the seed of a won attempt (the same seed brings the
/// bubbles in the same order) and its score, the score to beat.
///
/// The bytes under the alphabet: a CRC-32 (big-endian) of everything after it; the code's
/// version (1); the code's length in letters (3 bytes, big-endian: a code cut short is told from
/// one with a changed letter); its kind (0 a level, 1 a challenge); for a challenge the seed and
/// the score (4 bytes each, big-endian) and the launch order (a count, 2 bytes, then one byte per
/// bubble: its kind's place in the level's launcher list, 255 for another kind); then the level text, raw deflate with a preset
/// dictionary of the text a level file repeats. Reading checks, in order: the text's length, the alphabet, the
/// version, the checksum, the size of the level inside (a level file's largest), that it is a
/// level, and the checks the editor makes before it saves (LevelChecks). Each refusal is one
/// plain sentence for the player.
class LevelCode {
public:
    static constexpr int VERSION = 1;
    /// The longest text read as a code: longer is refused before any work (a level of a full
    /// grid with a tile under every cell codes to about a tenth of this).
    static constexpr size_t MAX_CODE_CHARS = size_t(256) << 10;
    /// The first letters of a code that name its level in My levels.
    static constexpr size_t NAME_LETTERS = 6;

    /// What a code holds.
    struct Contents {
        LevelContent level;
        bool challenge = false;
        uint32_t seed = 0; ///< a challenge's attempt seed
        int score = 0;     ///< a challenge's score to beat (0 to MAX_SCORE)
        /// A challenge's bubble kinds in the order its launcher loaded them ("" where the kind
        /// was not one of the level's launcher kinds: the draw decides there).
        std::vector<std::string> order;
    };
    /// The longest launch order a challenge carries.
    static constexpr size_t MOST_ORDER = 4096;

    /// The code of `level` (a challenge with `seed` and `score` when `challenge`); false with
    /// one sentence in `error` for a level that a code could not bring back: one the editor's
    /// checks refuse, one the level reader would read otherwise, one too large for a code.
    static bool make(const LevelContent& level, std::string& code, std::string& error);
    static bool makeChallenge(const LevelContent& level, uint32_t seed, int score,
                              const std::vector<std::string>& order, std::string& code, std::string& error);
    /// The code of `contents` as it stands, checked by nothing (reading refuses what make()
    /// would have refused).
    static std::string pack(const Contents& contents);
    /// Reads a code (or a link holding one; spaces and line breaks anywhere are dropped, as a
    /// pasted code brings them); false with one sentence in `error` when it is none.
    static bool read(const std::string& text, Contents& out, std::string& error);

    /// The code inside a pasted text: a link's part after "level=", without white space.
    static std::string cleaned(const std::string& text);
    /// The link that opens the code's level in the browser build.
    static std::string link(const std::string& code);
    /// The code's first letters (NAME_LETTERS), the name of its level in My levels.
    static std::string nameOf(const std::string& code);
};

#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
template <class T> class SharedInstance;
}

struct LevelContent;

/// The player's own levels, made in the level editor: the files "levels/Level_<n>.json" in the
/// save folder (the folder of the settings store), their best scores and stars, and the custom
/// level being played. The campaign's files and progress are never touched: a custom level's
/// record lives under its own keys ("MY_LEVEL_SCORE_<n>", "MY_LEVEL_STAR_<n>", encoded like the
/// campaign's), and while one is played the current level is 0, so no campaign rule (unlocking,
/// tutorials, the gift box, the rating prompt) applies to it.
///
/// File names come only from our own numbering (1 to MAX_LEVELS), never from text a player or a
/// file could give, so a save can never leave the folder.
class CustomLevels {
public:
    static constexpr int MAX_LEVELS = 999;

    /// A challenge: the score to beat, the seed its attempts start from and the order in which
    /// the launcher loaded its bubbles (LevelCode::Contents).
    struct Challenge {
        bool active = false;
        int score = 0;
        uint32_t seed = 0;
        std::vector<std::string> order;
    };

    /// Where Back from a custom level leads.
    enum class Return { Map, Editor };

    static CustomLevels* sharedCustomLevels();
    /// Start-up teardown (and tests).
    static void destroyInstance();

    /// "<save folder>/levels".
    std::string folder() const;
    /// "<save folder>/levels/Level_<number>.json"; "" for a number outside 1..MAX_LEVELS.
    std::string pathOf(int number) const;
    /// Numbers of the level files in the folder, in order (other files are ignored).
    std::vector<int> savedLevels() const;
    /// The number a new level gets: the lowest not saved (1 for none); 0 when all are taken.
    int nextNumber() const;
    /// Writes `level` as number `number` (0: a new number, stored back into `number`). A level
    /// saved again starts its record afresh: its best score was made on another board. False,
    /// with `error` for the player, when it cannot be written.
    bool save(const LevelContent& level, int& number, std::string& error);

    /// Adds the level of a level code (or a link holding one) to the saved levels, named by the
    /// code's first letters ("Code AbC-9x") and with where it came from ("from a code", "from a
    /// link", "from a challenge"). False with one sentence in `message` when the code is broken,
    /// the level is saved already (the same cells, goal and stars), or there is no room; else
    /// true, `number` the new level's and `message` what the player is told.
    bool addFromCode(const std::string& text, int& number, std::string& message);
    /// A level's name ("" for one made here: the list calls it "Level <n>") and where it came from.
    std::string nameOf(int number) const;
    std::string originOf(int number) const;
    /// The challenge of saved level `number` (inactive for a level that is none).
    Challenge challengeOf(int number) const;
    /// The challenge of the level file `path` when it is played unsaved (a --play-code run).
    void setFileChallenge(const std::string& path, const Challenge& challenge);
    /// The challenge of the level being played (inactive when none is, or it is no challenge).
    const Challenge& challenge() const { return m_challenge; }
    /// The saved level whose contents are `level`; 0 for none.
    int findSaved(const LevelContent& level) const;

    int bestScore(int number) const;
    int stars(int number) const;
    /// Keeps the better of the stored and the new score, and of the stars.
    void recordResult(int number, int score, int stars);

    /// The custom level played from now on: `path` is read instead of the numbered levels,
    /// `number` is its number among the saved levels (0: not saved, as a level being tried in
    /// the editor), `back` where Back leads.
    void beginPlay(const std::string& path, int number, Return back);
    /// Back to the campaign.
    void endPlay();
    bool isPlaying() const { return m_playing; }
    int playingNumber() const { return m_number; }
    /// The file of the custom level being played ("" when none).
    const std::string& playingPath() const { return m_path; }
    Return returnTo() const { return m_return; }

private:
    friend class engine::SharedInstance<CustomLevels>;
    CustomLevels() = default;

    bool m_playing = false;
    int m_number = 0;
    Return m_return = Return::Map;
    std::string m_path;
    Challenge m_challenge;
    std::string m_fileChallengePath;
    Challenge m_fileChallenge;
};

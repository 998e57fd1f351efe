#pragma once
#include <cstddef>
#include <string>

namespace engine {
template <class T> class SharedInstance;
}

/// The player's persistent record over the engine's key-value store. Nothing is cached: every
/// read goes to the store, every encoded write is flushed at once.
///
/// Integer values ("encoded" keys: "USER_GOLD", "UNLOCK_LEVEL", "LEVEL_STAR_<n>",
/// "LEVEL_SCORE_<n>", "LEVEL_HIGH_SCORE_<n>", "SKILL_NUM_<n>", "DESIGN_LEVEL_NUM", "TUTORIAL_SEEN_<n>",
/// "HINT_FALLEN_GOAL") are stored as
/// the Base64 text of their decimal text (150 -> Base64 of "150"). A missing entry, or one that
/// decodes to nothing, reads as the key's default; decoded text reads as the number at its start
/// (0 without digits, clamped to the int range).
class UserData {
public:
    static UserData* sharedUserData();
    /// Start-up teardown (and tests, to simulate a restart together with UserDefault::destroyInstance).
    static void destroyInstance();

    int GetUserGold();            ///< default 0
    void SetUserGold(int gold);
    int GetUnlockLevel();         ///< default 1
    /// Stores the level, then reports "max_unlock_level" and the analytics user level. The
    /// bool has no effect (kept for callers).
    void SetUnlockLevel(int level, bool flag = true);
    int GetLevelStarNum(int level);
    void SetLevelStarNum(int level, int stars);
    int GetLevelScore(int level);
    /// Stores the score, and also the high score when the new score is not lower.
    void SetLevelScore(int level, int score);
    int GetLevelHighScore(int level);
    void SetLevelHighScore(int level, int score);
    int GetXXSkillNum(int skill);
    void SetXXSkillNum(int skill, int count);
    int GetDesignLevelNum();
    void SetDesignLevelNum(int count);
    /// "TUTORIAL_SEEN_<n>": level n's tutorial was shown once (a retry does not show it again).
    bool GetTutorialSeen(int level);
    void SetTutorialSeen(int level);
    /// "HINT_FALLEN_GOAL": the player was told once that fallen goal bubbles do not count.
    bool GetFallenGoalHintShown();
    void SetFallenGoalHintShown();

    /// "TheGameIsInited": the first-start seeding has run (written without a flush).
    bool GetLevelDataInited();
    void SetLevelDataInited(bool inited);
    /// "SOUND_ON": background music on (default true; flushed).
    bool GetIsSoundOn();
    void SetIsSoundOn(bool on);
    /// "MUSIC_ON": sound effects on (default true; flushed).
    bool GetIsMusicOn();
    void SetIsMusicOn(bool on);

    /// The encoded write: Base64 of `text` under `key`, flushed (unless flushes are held).
    void SetValueByKey(const std::string& key, const std::string& text);
    /// The encoded read: the number at the start of the decoded entry, or of `defaultText`
    /// when the entry is missing or decodes to nothing.
    int GetValueByKey(const std::string& key, const std::string& defaultText);

    /// Standard Base64 (RFC 4648, "=" padding) of `length` bytes.
    static std::string encryptStr(const char* data, size_t length);
    static std::string encryptStr(const std::string& data) { return encryptStr(data.data(), data.size()); }
    /// Base64 decoding that stops at the first "=" or at the first character outside the alphabet.
    static std::string parseStr(const std::string& text);
    /// The number at the start of `text`: blanks, optional sign, digits; 0 without digits; clamped.
    static int leadingInt(const std::string& text);

    /// Holds every flush of this record until releaseFlushes(), which writes the store once: the
    /// first start seeds hundreds of values, and each flush is a synced file replace. Holds nest;
    /// a hold in which nothing was written writes nothing.
    void holdFlushes() { ++m_flushHolds; }
    void releaseFlushes();

    /// Tutorial finished (memory only): false while a tutorial dialog is open.
    bool getIsYingdaoEnd() const { return m_isYingdaoEnd; }
    void setIsYingdaoEnd(bool end) { m_isYingdaoEnd = end; }

    /// The level being played or last chosen (memory only).
    int currentLevel = 1;

private:
    friend class engine::SharedInstance<UserData>;
    UserData() = default;
    void flushUnlessHeld();
    bool m_isYingdaoEnd = false;
    int m_flushHolds = 0;
    bool m_heldWrites = false;
};

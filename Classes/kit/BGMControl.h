#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
template <class T> class SharedInstance;
}

/// One entry of the sound table "voice/voice.json".
struct SOUNDPARAM {
    bool open = false;        ///< only entries with the literal true are found by name
    std::string name;         ///< the name callers ask for
    std::string path;         ///< sound file
    int64_t lastPlayTime = 1; ///< ms (engine clock) of the last request of this name; read by no rule
    int timepiece = 0;        ///< "timepiece" seconds x 1000, truncated; read by no rule
};

/// All music and sound effects by name. The two switches are named backwards on purpose, as the
/// rest of the game calls them: the "sound" switch (GetIsSoundOn) governs the background music,
/// the "music" switch (GetIsMusicOn) the effects. Times come from engine::Clock (64-bit ms).
/// An effect never starts twice within 69 ms; "voice/bubblebomb.mp3" requests are queued and
/// released one per 69 ms by upPlayEffect (the play scene calls it every frame).
class BGMControl : public engine::Ref {
public:
    /// Created on first call: reads the switches from the player record and loads the table.
    static BGMControl* sharedSoundControl();
    /// Start-up teardown (and tests). Also empties the effect queue and the last-play map.
    static void destroyInstance();
    /// Gives the play globals their sounds (GlobalData::soundHooks): the first start's two
    /// switches on, and the effects they play by name. The start-up handler calls it first.
    static void installPlayGlobalsSounds();

    void InitData();
    /// Loads "voice/voice.json" (entries of the wrong type read as defaults, one log line).
    void InitSoundParam();
    /// Same on an in-memory text (tests); `fileName` names it in the log.
    void loadSoundText(const std::string& text, const std::string& fileName);

    void playBackgroundMusic(const std::string& name, bool loop = true);
    void playEffect(const std::string& name, bool flag = false);
    /// Releases one queued effect when more than 68 ms passed since the last release.
    void upPlayEffect();

    /// Background music switch (persisted as "SOUND_ON").
    void SetIsSoundOn(bool on);
    bool GetIsSoundOn() const { return m_soundOn; }
    /// Sound effects switch (persisted as "MUSIC_ON").
    void SetIsMusicOn(bool on);
    bool GetIsMusicOn() const { return m_musicOn; }

    void pullBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

    /// First open entry named `name` (its lastPlayTime set to `time` unless 0); else the table's
    /// second entry; nullptr with fewer than two entries. The pointer lives until the next load.
    const SOUNDPARAM* useNameFindPath(const std::string& name, int64_t time);
    /// Milliseconds from the engine's monotonic clock.
    static int64_t getCurrentTime();

    const std::string& getCurrentMusic() const { return m_currentMusic; }
    bool isMusicPlaying() const { return m_musicPlaying; }
    const std::vector<SOUNDPARAM>& getSoundTable() const { return m_sounds; }
    size_t getQueuedEffectCount() const { return m_effectQueue.size(); }

protected:
    friend class engine::SharedInstance<BGMControl>;
    BGMControl() = default;
    ~BGMControl() override = default;

private:
    bool m_musicOn = true; // effects
    bool m_soundOn = true; // background music
    std::string m_currentMusic;
    bool m_musicPlaying = false;
    int64_t m_lastQueueTime = 0;
    std::vector<SOUNDPARAM> m_sounds;
    std::deque<std::string> m_effectQueue;
    std::map<std::string, int64_t> m_lastPlay;
};

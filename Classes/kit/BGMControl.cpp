/*
 * Plays music and effects by looking names up in a table read from JSON, behind two switches read
 * from and written to UserData. The first use of the shared instance runs InitData and then
 * InitSoundParam. Effects take one of two ways: playEffect starts them at once, limited per path
 * through m_lastPlay, or puts the one queued sound into m_effectQueue, which upPlayEffect drains
 * and so has to be called regularly. Music is tracked by m_currentMusic and m_musicPlaying, which
 * let the music switch restart the last track asked for.
 */
#include "kit/BGMControl.h"

#include "engine/scene/Director.h"

#include <climits>

#include <rapidjson/document.h>

#include "data/JsonFields.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/SharedInstance.h"
#include "engine/storage/FileUtils.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"

namespace {

const char* const kSoundFile = "voice/voice.json";
// Bubble pops come in bursts; this one sound is queued instead of being dropped by the throttle.
const char* const kQueuedEffect = "voice/bubblebomb.mp3";
// An effect is not started again within this many milliseconds (so: 69 ms apart at least).
constexpr int64_t kThrottleMs = 68;

// "timepiece" seconds as whole milliseconds, truncated and kept inside the int range.
int timepieceMs(float seconds) {
    const double ms = static_cast<double>(seconds) * 1000.0;
    // Written as a negated comparison so that NaN lands here too and becomes 0. The range is
    // checked before the cast because converting an out-of-range double to int is undefined; 1.5 s
    // gives 1500, 0.0019 s gives 1.
    if (!(ms > -2147483648.0)) return ms != ms ? 0 : INT_MIN;
    if (ms >= 2147483647.0) return INT_MAX;
    return static_cast<int>(ms);
}

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

} // namespace

BGMControl* BGMControl::sharedSoundControl() {
    return engine::SharedInstance<BGMControl>::get([](BGMControl& sound) {
        sound.InitData();
        sound.InitSoundParam();
    });
}

void BGMControl::destroyInstance() { engine::SharedInstance<BGMControl>::destroy(); }

// The hooks fetch the shared instance when they run, so installing them neither creates it nor
// keeps a pointer that destroyInstance would leave dangling.
void BGMControl::installPlayGlobalsSounds() {
    auto& hooks = GlobalData::soundHooks();
    hooks.switchSoundsOn = [] {
        auto* sound = sharedSoundControl();
        sound->SetIsSoundOn(true);
        sound->SetIsMusicOn(true);
    };
    hooks.playEffect = [](const std::string& name) { sharedSoundControl()->playEffect(name); };
}

int64_t BGMControl::getCurrentTime() { return engine::Clock::nowMs(); }

// Sets the fields directly instead of through the setters, which would write the record back and
// could start music before the table is loaded.
void BGMControl::InitData() {
    auto* record = UserData::sharedUserData();
    m_musicOn = record->GetIsMusicOn();
    m_soundOn = record->GetIsSoundOn();
    m_lastQueueTime = getCurrentTime();
}

void BGMControl::InitSoundParam() {
    auto* files = engine::FileUtils::getInstance();
    if (files->fullPathForFilename(kSoundFile).empty()) {
        ELOG_WARN("sound list \"%s\" not found; no sound will play", kSoundFile);
        return;
    }
    loadSoundText(files->getStringFromFile(kSoundFile), kSoundFile);
}

void BGMControl::loadSoundText(const std::string& text, const std::string& fileName) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str()); // no recursion: any nesting is read
    if (doc.HasParseError() || !doc.IsObject()) {
        ELOG_WARN("sound list \"%s\" is not a JSON object; it is ignored", fileName.c_str());
        return;
    }
    JsonFields f(fileName);
    // Cleared only after the text has parsed, so a broken list leaves the previous table in place.
    m_sounds.clear();
    if (const auto* list = f.getArray(doc, "soundUrl")) {
        for (const auto& e : list->GetArray()) {
            if (!e.IsObject()) {
                f.fault("soundUrl", "holds an entry that is not an object (skipped)");
                continue;
            }
            SOUNDPARAM p;
            p.open = f.getBool(e, "open");
            p.name = f.getString(e, "name");
            p.path = f.getString(e, "path");
            p.timepiece = timepieceMs(f.getFloat(e, "timepiece"));
            p.lastPlayTime = 1;
            // The entry named "bgm" is music and is not preloaded as an effect; closed entries are
            // preloaded like open ones.
            if (p.name != "bgm") audio()->preloadEffect(p.path);
            m_sounds.push_back(p);
        }
    }
    m_currentMusic = "bgm";
}

// With duplicate names the first open entry wins, and a closed one does not hide an open one after
// it. The fallback entry's lastPlayTime is left alone.
const SOUNDPARAM* BGMControl::useNameFindPath(const std::string& name, int64_t time) {
    for (auto& p : m_sounds) {
        if (p.open && p.name == name) {
            if (time != 0) p.lastPlayTime = time;
            return &p;
        }
    }
    // A missing or closed name plays the table's second entry, as the game always did.
    return m_sounds.size() >= 2 ? &m_sounds[1] : nullptr;
}

void BGMControl::playBackgroundMusic(const std::string& name, bool loop) {
    if (!m_soundOn) return;
    const SOUNDPARAM* entry = useNameFindPath(name, 0);
    if (!entry || entry->path.empty()) return;
    // Remembered even while another track is playing: that track goes on, and the new name is used
    // when the switch is next turned off and on. Only SetIsSoundOn(false) clears m_musicPlaying;
    // pausing does not.
    m_currentMusic = name;
    if (m_musicPlaying) return;
    audio()->playBackgroundMusic(entry->path, loop);
    audio()->setBackgroundMusicVolume(audio()->getBackgroundMusicVolume());
    m_musicPlaying = true;
}

void BGMControl::playEffect(const std::string& name, bool /*flag*/) {
    if (!m_musicOn) return;
    // Frames run ahead at once (a skipped finishing sequence) play no sounds.
    if (engine::Director::getInstance()->isRunningAhead()) return;
    const int64_t now = getCurrentTime();
    const SOUNDPARAM* entry = useNameFindPath(name, 0);
    useNameFindPath(name, now);
    if (!entry) return;
    const std::string path = entry->path;
    if (path == kQueuedEffect) {
        m_effectQueue.push_back(path);
        return;
    }
    auto it = m_lastPlay.find(path);
    // Measured from the last start, not the last request, so dropped requests do not extend the
    // wait. After a start at 1000 ms, a request at 1068 is dropped and one at 1069 plays.
    if (it != m_lastPlay.end() && now - it->second <= kThrottleMs) return;
    audio()->playEffect(path, false);
    m_lastPlay[path] = now;
}

void BGMControl::upPlayEffect() {
    const int64_t now = getCurrentTime();
    if (now - m_lastQueueTime <= kThrottleMs) return;
    // Moved on even when the queue is empty, and set to now instead of advanced by a fixed step,
    // so a long frame releases one sound and not a burst.
    m_lastQueueTime = now;
    if (m_effectQueue.empty()) return;
    audio()->playEffect(m_effectQueue.front(), false);
    m_effectQueue.pop_front();
}

void BGMControl::SetIsSoundOn(bool on) {
    m_soundOn = on;
    UserData::sharedUserData()->SetIsSoundOn(on);
    if (!on) {
        if (m_musicPlaying) audio()->stopBackgroundMusic();
        m_musicPlaying = false;
    } else if (!m_musicPlaying) {
        // Needs m_soundOn already set above, since playBackgroundMusic returns at once while it is
        // false.
        playBackgroundMusic(m_currentMusic, true);
    }
}

void BGMControl::SetIsMusicOn(bool on) {
    m_musicOn = on;
    UserData::sharedUserData()->SetIsMusicOn(on);
    if (!on) audio()->stopAllEffects();
}

void BGMControl::pullBackgroundMusic() { audio()->pauseBackgroundMusic(); }

void BGMControl::resumeBackgroundMusic() {
    if (!m_soundOn) return;
    audio()->resumeBackgroundMusic();
    audio()->setBackgroundMusicVolume(audio()->getBackgroundMusicVolume());
}

void BGMControl::rewindBackgroundMusic() {
    if (!m_soundOn) return;
    audio()->rewindBackgroundMusic();
    audio()->setBackgroundMusicVolume(audio()->getBackgroundMusicVolume());
}

bool BGMControl::isBackgroundMusicPlaying() const {
    if (!m_soundOn) return false;
    return audio()->isBackgroundMusicPlaying();
}

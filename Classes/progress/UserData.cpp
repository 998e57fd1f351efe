/*
 * Reads and writes the player record in the settings store. A number becomes decimal text, is
 * Base64-encoded by encryptStr and stored under its key; reading goes back through parseStr and
 * leadingInt, with a default text for when nothing decodes. The sound, music and "inited" flags
 * are plain booleans instead. Most setters end in flushUnlessHeld, so a caller with many writes
 * can hold the flushes and pay for a single one on release.
 */
#include "progress/UserData.h"

#include "data/CsvNumber.h"
#include "data/NamePattern.h"
#include "engine/base/SharedInstance.h"
#include "engine/storage/UserDefault.h"
#include "platform/OpJni.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: 'A' gives 0, 'a' 26 and '0' 52. The -1 for other characters is what
// makes parseStr stop.
int alphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string numbered(const char* pattern, int n) { return formatPattern(pattern, {n}); }

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

} // namespace

UserData* UserData::sharedUserData() { return engine::SharedInstance<UserData>::get(); }

void UserData::destroyInstance() { engine::SharedInstance<UserData>::destroy(); }

// --- Base64 ---

std::string UserData::encryptStr(const char* data, size_t length) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((length + 2) / 3 * 4);
    // Unsigned, because a negative char would be sign-extended and spill into the bits of its
    // neighbours.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // Three bytes form 24 bits, cut into four 6-bit indexes: "100" gives 12, 19, 0 and 48,
        // which is "MTAw".
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = length - i;
    // One byte fills two characters, the last 4 bits being zero: "5" becomes "NQ==".
    if (rest == 1) {
        unsigned v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        // Two bytes fill three characters, the last 2 bits being zero: "10" becomes "MTA=".
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string UserData::parseStr(const std::string& text) {
    std::string out;
    unsigned acc = 0;
    int n = 0; // characters in the current group of four
    for (char c : text) {
        int idx = alphabetIndex(c);
        if (idx < 0) break; // "=" or anything outside the alphabet ends the data
        // Holds at most 24 bits, since it is emptied after every fourth character.
        acc = (acc << 6) | static_cast<unsigned>(idx);
        if (++n == 4) {
            out += static_cast<char>((acc >> 16) & 0xFF);
            out += static_cast<char>((acc >> 8) & 0xFF);
            out += static_cast<char>(acc & 0xFF);
            acc = 0;
            n = 0;
        }
    }
    // A final group of n characters (2 or 3) gives n - 1 bytes; a lone character gives none.
    if (n == 2) {
        // Two characters carry 12 bits, of which the low 4 are filler: "NQ" gives 13 * 64 + 16 =
        // 848, and 848 >> 4 is 53, the character '5'.
        out += static_cast<char>((acc >> 4) & 0xFF);
    } else if (n == 3) {
        // Three characters carry 18 bits; the low 2 are filler, so the bytes start at bits 10 and
        // 2.
        out += static_cast<char>((acc >> 10) & 0xFF);
        out += static_cast<char>((acc >> 2) & 0xFF);
    }
    return out;
}

int UserData::leadingInt(const std::string& text) { return csvToInt(text); }

// While flushes are held the value is already set in the store; only the flush is owed, and
// releaseFlushes makes it.
void UserData::flushUnlessHeld() {
    if (m_flushHolds == 0)
        store()->flush();
    else
        m_heldWrites = true;
}

void UserData::releaseFlushes() {
    // The order of the tests matters. A release without a hold must not take the count below 0,
    // and with nested holds only the last release flushes: from 2 the count drops to 1 and the
    // call returns. A hold during which no flush was asked for ends without one.
    if (m_flushHolds == 0 || --m_flushHolds > 0 || !m_heldWrites) return;
    m_heldWrites = false;
    store()->flush();
}

// --- encoded values ---

void UserData::SetValueByKey(const std::string& key, const std::string& text) {
    store()->setStringForKey(key.c_str(), encryptStr(text));
    flushUnlessHeld();
}

int UserData::GetValueByKey(const std::string& key, const std::string& defaultText) {
    std::string decoded = parseStr(store()->getStringForKey(key.c_str(), ""));
    // Keeps the text before the first NUL; without one, find returns npos and substr keeps
    // everything.
    decoded = decoded.substr(0, decoded.find('\0'));
    // Reached for a missing key and for text that decodes to nothing, so a new player's
    // UNLOCK_LEVEL reads as 1.
    if (decoded.empty()) return leadingInt(defaultText);
    return leadingInt(decoded);
}

int UserData::GetUserGold() { return GetValueByKey("USER_GOLD", "0"); }
void UserData::SetUserGold(int gold) { SetValueByKey("USER_GOLD", std::to_string(gold)); }

int UserData::GetUnlockLevel() { return GetValueByKey("UNLOCK_LEVEL", "1"); }
// Stores the level as given, even below the stored one; the second argument is ignored.
void UserData::SetUnlockLevel(int level, bool /*flag*/) {
    SetValueByKey("UNLOCK_LEVEL", std::to_string(level));
    OpJni::onEvent("max_unlock_level", "max_unlock_level", level);
    OpJni::setUserLevel(currentLevel);
}

int UserData::GetLevelStarNum(int level) { return GetValueByKey(numbered("LEVEL_STAR_%d", level), "0"); }
void UserData::SetLevelStarNum(int level, int stars) {
    SetValueByKey(numbered("LEVEL_STAR_%d", level), std::to_string(stars));
}

bool UserData::GetTutorialSeen(int level) { return GetValueByKey(numbered("TUTORIAL_SEEN_%d", level), "0") != 0; }
void UserData::SetTutorialSeen(int level) { SetValueByKey(numbered("TUTORIAL_SEEN_%d", level), "1"); }

bool UserData::GetFallenGoalHintShown() { return GetValueByKey("HINT_FALLEN_GOAL", "0") != 0; }
void UserData::SetFallenGoalHintShown() { SetValueByKey("HINT_FALLEN_GOAL", "1"); }

int UserData::GetLevelScore(int level) { return GetValueByKey(numbered("LEVEL_SCORE_%d", level), "0"); }
void UserData::SetLevelScore(int level, int score) {
    SetValueByKey(numbered("LEVEL_SCORE_%d", level), std::to_string(score));
    // A score of 500 after a best of 800 replaces only the last score. Equality counts too, so
    // seeding a fresh record with 0 also creates the high score key.
    if (score >= GetLevelHighScore(level)) SetLevelHighScore(level, score);
}

int UserData::GetLevelHighScore(int level) { return GetValueByKey(numbered("LEVEL_HIGH_SCORE_%d", level), "0"); }
void UserData::SetLevelHighScore(int level, int score) {
    SetValueByKey(numbered("LEVEL_HIGH_SCORE_%d", level), std::to_string(score));
}

int UserData::GetXXSkillNum(int skill) { return GetValueByKey(numbered("SKILL_NUM_%d", skill), "0"); }
void UserData::SetXXSkillNum(int skill, int count) {
    SetValueByKey(numbered("SKILL_NUM_%d", skill), std::to_string(count));
}

int UserData::GetDesignLevelNum() { return GetValueByKey("DESIGN_LEVEL_NUM", "0"); }
void UserData::SetDesignLevelNum(int count) { SetValueByKey("DESIGN_LEVEL_NUM", std::to_string(count)); }

// --- plain values ---

bool UserData::GetLevelDataInited() { return store()->getBoolForKey("TheGameIsInited", false); }
void UserData::SetLevelDataInited(bool inited) {
    // Written without a flush: the seeding's held writes go to disk together with it, and
    // any later write of a value carries it too.
    store()->setBoolForKey("TheGameIsInited", inited);
}

// A store without the key counts as on, and the same goes for the music below.
bool UserData::GetIsSoundOn() { return store()->getBoolForKey("SOUND_ON", true); }
void UserData::SetIsSoundOn(bool on) {
    store()->setBoolForKey("SOUND_ON", on);
    flushUnlessHeld();
}

bool UserData::GetIsMusicOn() { return store()->getBoolForKey("MUSIC_ON", true); }
void UserData::SetIsMusicOn(bool on) {
    store()->setBoolForKey("MUSIC_ON", on);
    flushUnlessHeld();
}

/*
 * Keeps the player's own levels as numbered JSON files, with their records stored apart under keys
 * built from the same number. Names, origins and challenges are in UserDefault, best scores and
 * stars in UserData. Saving writes the file first and then clears old records, so adding from a
 * code saves first and fills in the name and challenge afterwards. Starting play also points
 * KelvoJsonData at the level's file, and ending play takes that back.
 */
#include "progress/CustomLevels.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "data/GameNumbers.h"
#include "data/KelvoJsonData.h"
#include "data/LevelCode.h"
#include "data/LevelWriter.h"
#include "engine/base/SharedInstance.h"
#include "engine/storage/UserDefault.h"
#include "progress/UserData.h"

namespace {

std::string scoreKey(int number) { return "MY_LEVEL_SCORE_" + std::to_string(number); }
std::string starKey(int number) { return "MY_LEVEL_STAR_" + std::to_string(number); }
std::string nameKey(int number) { return "MY_LEVEL_NAME_" + std::to_string(number); }
std::string originKey(int number) { return "MY_LEVEL_FROM_" + std::to_string(number); }
std::string beatKey(int number) { return "MY_LEVEL_BEAT_" + std::to_string(number); }
std::string seedKey(int number) { return "MY_LEVEL_SEED_" + std::to_string(number); }
std::string orderKey(int number) { return "MY_LEVEL_ORDER_" + std::to_string(number); }

// The entries must hold no comma themselves, or split would cut them apart.
std::string joined(const std::vector<std::string>& order) {
    std::string out;
    for (size_t i = 0; i < order.size(); ++i) out += (i ? "," : "") + order[i];
    return out;
}

// Undoes joined: "a,b" gives "a" and "b". Empty text gives an empty list, not one empty entry, and
// whatever follows the first MOST_ORDER entries is dropped.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos || out.size() >= LevelCode::MOST_ORDER) break;
        start = comma + 1;
    }
    return out;
}

/// The number of a file named "Level_<n>.json" (n from 1 to MAX_LEVELS, no leading zero); else 0.
int numberOf(const std::string& name) {
    const std::string head = "Level_", tail = ".json";
    // The <= also refuses a name with nothing between head and tail, so digits[0] below exists.
    // "Level_12.json" has 13 characters, 11 of them head and tail, which leaves "12".
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    // Three digits at most keep stoi within range, and refusing a leading zero gives each number a
    // single file name.
    if (digits.size() > 3 || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(digits);
}

} // namespace

CustomLevels* CustomLevels::sharedCustomLevels() { return engine::SharedInstance<CustomLevels>::get(); }

void CustomLevels::destroyInstance() {
    // The play file set in KelvoJsonData lives outside this object, so play is ended before the
    // instance goes.
    if (CustomLevels* levels = engine::SharedInstance<CustomLevels>::peek()) levels->endPlay();
    engine::SharedInstance<CustomLevels>::destroy();
}

std::string CustomLevels::folder() const {
    return (std::filesystem::path(engine::UserDefault::directory()) / "levels").string();
}

std::string CustomLevels::pathOf(int number) const {
    if (number < 1 || number > MAX_LEVELS) return std::string();
    return (std::filesystem::path(folder()) / ("Level_" + std::to_string(number) + ".json")).string();
}

std::vector<int> CustomLevels::savedLevels() const {
    std::vector<int> numbers;
    std::error_code ec;
    // With the error_code forms a missing folder does not throw; the loop ends at once and the
    // list is empty.
    for (std::filesystem::directory_iterator it(folder(), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (const int n = numberOf(it->path().filename().string())) numbers.push_back(n);
    }
    // Directory order is unspecified, and nextNumber relies on rising numbers.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

int CustomLevels::nextNumber() const {
    // The lowest free number: one file with a high number leaves every number below it free.
    int next = 1;
    // With 1, 2 and 4 saved, next rises to 3 and the loop stops at 4, so 3 is returned.
    for (int n : savedLevels()) {
        if (n > next) break;
        if (n == next) ++next;
    }
    return next <= MAX_LEVELS ? next : 0;
}

// A positive number overwrites that level; otherwise the lowest free one is taken. On failure
// number is left as it was and no stored record is touched, because the records change after the
// file is written.
bool CustomLevels::save(const LevelContent& level, int& number, std::string& error) {
    const int target = number > 0 ? number : nextNumber();
    if (target < 1 || target > MAX_LEVELS) {
        error = "There is room for " + std::to_string(MAX_LEVELS) + " levels of your own, and all are taken.";
        return false;
    }
    std::error_code ec;
    // The result in ec is not read; a folder that could not be made shows up as a failed write
    // below.
    std::filesystem::create_directories(folder(), ec);
    if (!LevelWriter::writeFile(level, pathOf(target))) {
        error = "The level could not be written to " + folder() + ".";
        return false;
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // A new level is the player's own until addFromCode names it; a level saved again is no
    // challenge any more (its board changed).
    if (number <= 0) {
        store->deleteValueForKey(nameKey(target).c_str());
        store->deleteValueForKey(originKey(target).c_str());
    }
    store->deleteValueForKey(beatKey(target).c_str());
    store->deleteValueForKey(seedKey(target).c_str());
    store->deleteValueForKey(orderKey(target).c_str());
    number = target;
    UserData* user = UserData::sharedUserData();
    // The old best belonged to the board this one replaces, or to an earlier level that had the
    // same number.
    user->SetValueByKey(scoreKey(target), "0");
    user->SetValueByKey(starKey(target), "0");
    return true;
}

// True means a level was added. When the level is already saved the result is false, but number is
// set to the saved copy; the other failures leave number alone.
bool CustomLevels::addFromCode(const std::string& text, int& number, std::string& message) {
    LevelCode::Contents contents;
    if (!LevelCode::read(text, contents, message)) return false;
    if (const int saved = findSaved(contents.level)) {
        const std::string name = nameOf(saved);
        message = "This level is in My levels already, as " + (name.empty() ? "Level " + std::to_string(saved) : name) + ".";
        number = saved;
        return false;
    }
    // Starting at 0 makes save pick a free number, whatever the caller's number held, so no saved
    // level is overwritten.
    int target = 0;
    if (!save(contents.level, target, message)) return false;
    const std::string code = LevelCode::cleaned(text);
    const std::string name = "Code " + LevelCode::nameOf(code);
    // The challenge is tested first, so a challenge that arrives in a link is still named a
    // challenge.
    const std::string origin = contents.challenge ? "from a challenge"
                               : text.find("level=") != std::string::npos ? "from a link"
                                                                          : "from a code";
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey(nameKey(target).c_str(), name);
    store->setStringForKey(originKey(target).c_str(), origin);
    if (contents.challenge) {
        store->setIntegerForKey(beatKey(target).c_str(), contents.score);
        // Kept as text because a 32-bit unsigned seed can exceed a signed int: 4294967295 is over
        // 2147483647.
        store->setStringForKey(seedKey(target).c_str(), std::to_string(contents.seed));
        store->setStringForKey(orderKey(target).c_str(), joined(contents.order));
    }
    store->flush();
    number = target;
    message = "Added to My levels: " + name + ", " + origin + ".";
    return true;
}

std::string CustomLevels::nameOf(int number) const {
    return engine::UserDefault::getInstance()->getStringForKey(nameKey(number).c_str(), "");
}

std::string CustomLevels::originOf(int number) const {
    return engine::UserDefault::getInstance()->getStringForKey(originKey(number).c_str(), "");
}

CustomLevels::Challenge CustomLevels::challengeOf(int number) const {
    Challenge c;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The presence of the beat key marks a challenge, not its value, so a score to beat of 0 still
    // counts.
    if (number < 1 || !store->hasKey(beatKey(number).c_str())) return c;
    c.active = true;
    c.score = std::clamp(store->getIntegerForKey(beatKey(number).c_str(), 0), 0, MAX_SCORE);
    const std::string seed = store->getStringForKey(seedKey(number).c_str(), "0");
    // Text that is not a number gives 0 here instead of throwing.
    c.seed = static_cast<uint32_t>(std::strtoul(seed.c_str(), nullptr, 10));
    c.order = split(store->getStringForKey(orderKey(number).c_str(), ""));
    return c;
}

void CustomLevels::setFileChallenge(const std::string& path, const Challenge& challenge) {
    m_fileChallengePath = path;
    m_fileChallenge = challenge;
}

// Compares parsed contents, so files that differ just in layout still match. Every saved file may
// be read and parsed in turn; those that fail are passed over, and the lowest matching number
// wins.
int CustomLevels::findSaved(const LevelContent& level) const {
    for (int n : savedLevels()) {
        LevelContent saved;
        std::string text;
        if (KelvoJsonData::readLevelText(pathOf(n), text) && KelvoJsonData::parseLevel(text, pathOf(n), saved) &&
            saved == level)
            return n;
    }
    return 0;
}

int CustomLevels::bestScore(int number) const {
    return std::max(0, UserData::sharedUserData()->GetValueByKey(scoreKey(number), "0"));
}

int CustomLevels::stars(int number) const {
    return std::clamp(UserData::sharedUserData()->GetValueByKey(starKey(number), "0"), 0, 3);
}

// Score and stars rise independently: after 5000 points with 2 stars, a run of 4000 with 3 stars
// leaves 5000 and 3. Numbers outside the saved range are ignored.
void CustomLevels::recordResult(int number, int score, int starCount) {
    if (number < 1 || number > MAX_LEVELS) return;
    UserData* user = UserData::sharedUserData();
    if (score > bestScore(number)) user->SetValueByKey(scoreKey(number), std::to_string(score));
    if (starCount > stars(number)) user->SetValueByKey(starKey(number), std::to_string(std::clamp(starCount, 0, 3)));
}

void CustomLevels::beginPlay(const std::string& path, int number, Return back) {
    m_playing = true;
    m_path = path;
    m_number = number;
    m_return = back;
    // A saved level uses its stored challenge. A file without a number gets the one from
    // setFileChallenge if the path is the same text, so another spelling of the same path gets
    // none.
    m_challenge = number > 0 ? challengeOf(number) : path == m_fileChallengePath ? m_fileChallenge : Challenge();
    KelvoJsonData::setPlayFile(path);
    UserData::sharedUserData()->currentLevel = 0;
}

// m_return and the file challenge are kept, so playing the same file again finds its challenge.
// Calling this with no play under way is harmless.
void CustomLevels::endPlay() {
    m_playing = false;
    m_path.clear();
    m_number = 0;
    m_challenge = Challenge();
    KelvoJsonData::setPlayFile(std::string());
}

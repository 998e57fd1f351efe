#include "progress/CustomLevels.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/KelvoJsonData.h"
#include "data/LevelWriter.h"
#include "engine/base/SharedInstance.h"
#include "engine/storage/UserDefault.h"
#include "progress/UserData.h"

namespace {

std::string scoreKey(int number) { return "MY_LEVEL_SCORE_" + std::to_string(number); }
std::string starKey(int number) { return "MY_LEVEL_STAR_" + std::to_string(number); }

/// The number of a file named "Level_<n>.json" (n from 1 to MAX_LEVELS, no leading zero); else 0.
int numberOf(const std::string& name) {
    const std::string head = "Level_", tail = ".json";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    if (digits.size() > 3 || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(digits);
}

} // namespace

CustomLevels* CustomLevels::sharedCustomLevels() { return engine::SharedInstance<CustomLevels>::get(); }

void CustomLevels::destroyInstance() {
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
    for (std::filesystem::directory_iterator it(folder(), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (const int n = numberOf(it->path().filename().string())) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

int CustomLevels::nextNumber() const {
    // The lowest free number: one file with a high number leaves every number below it free.
    int next = 1;
    for (int n : savedLevels()) {
        if (n > next) break;
        if (n == next) ++next;
    }
    return next <= MAX_LEVELS ? next : 0;
}

bool CustomLevels::save(const LevelContent& level, int& number, std::string& error) {
    const int target = number > 0 ? number : nextNumber();
    if (target < 1 || target > MAX_LEVELS) {
        error = "There is room for " + std::to_string(MAX_LEVELS) + " levels of your own, and all are taken.";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder(), ec);
    if (!LevelWriter::writeFile(level, pathOf(target))) {
        error = "The level could not be written to " + folder() + ".";
        return false;
    }
    number = target;
    UserData* user = UserData::sharedUserData();
    user->SetValueByKey(scoreKey(target), "0");
    user->SetValueByKey(starKey(target), "0");
    return true;
}

int CustomLevels::bestScore(int number) const {
    return std::max(0, UserData::sharedUserData()->GetValueByKey(scoreKey(number), "0"));
}

int CustomLevels::stars(int number) const {
    return std::clamp(UserData::sharedUserData()->GetValueByKey(starKey(number), "0"), 0, 3);
}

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
    KelvoJsonData::setPlayFile(path);
    UserData::sharedUserData()->currentLevel = 0;
}

void CustomLevels::endPlay() {
    m_playing = false;
    m_path.clear();
    m_number = 0;
    KelvoJsonData::setPlayFile(std::string());
}

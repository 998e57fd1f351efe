// The animation files: every picture they name exists, and the armatures and movements the game
// plays by fixed names are there (with the frame events the game waits for).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ContentFiles.h"

using namespace content_check;

// Checks the animation data in three passes. The first two read the shared armature list of the
// content helpers and look up pictures, movements and events in its sets. The third parses the
// .ExportJson files itself, since it needs key frames, scales and opacities that the reduced
// armature records do not carry. For each movement it builds an opacity curve per bone, has
// flashPeaks turn the curve into peak frames, adds up the area of the bones that flash, and holds
// the merged peaks to three a second.
TEST(ContentAnimations, EveryPictureNamedByAnAnimationExists) {
    // With an empty list the loop below would pass without testing anything, so the size is
    // asserted first.
    ASSERT_GT(allArmatures().size(), 30u);
    for (const auto& a : allArmatures())
        for (const auto& pic : a.second.pictures) EXPECT_TRUE(exists(pic)) << a.first << " in " << a.second.file << " shows " << pic;
}

// Looks up each row's armature in the named file and tests its movement and event sets. A missing
// movement or event is reported and the check goes on, while a missing armature ends the whole
// test, because the lines after it dereference the pointer.
TEST(ContentAnimations, FixedArmaturesHaveTheMovementsTheGamePlays) {
    struct Case {
        const char* file;
        // Need not match the file's base name: qev_lightball.ExportJson is searched for an
        // armature called "lightball".
        const char* armature;
        // Compared exactly, case included: the movements of qev_GoalStar begin with qev_goalStar.
        std::vector<std::string> movements;
        std::vector<std::pair<std::string, std::string>> events;  // (movement, frame event)
    };
    const Case cases[] = {
        {"qev_effect/qev_maoqiu_lan/qev_maoqiu_lan.ExportJson", "qev_maoqiu_lan", {"qev_maoqiu_lan_Static", "qev_maoqiu_lan_Hit", "qev_maoqiu_lan_Remove", "qev_maoqiu_lan_Add"}, {}},
        {"qev_effect/qev_maoqiu_huang/qev_maoqiu_huang.ExportJson", "qev_maoqiu_huang", {"qev_maoqiu_huang_Static", "qev_maoqiu_huang_Hit", "qev_maoqiu_huang_Remove", "qev_maoqiu_huang_Add"}, {}},
        {"qev_effect/qev_maoqiu_hong/qev_maoqiu_hong.ExportJson", "qev_maoqiu_hong",
         {"qev_maoqiu_hong_Static", "qev_maoqiu_hong_Hit", "qev_maoqiu_hong_Remove", "qev_maoqiu_hong_Add", "qev_maoqiu_hong_Add02"}, {}},
        {"qev_effect/qev_fireball/qev_fireball.ExportJson", "qev_fireball", {"qev_fireball_Round", "qev_fireball_Static", "qev_fireball_Moving", "qev_fireball_Remove"}, {}},
        {"qev_effect/qev_zhadan/qev_zhadan.ExportJson", "qev_zhadan", {"qev_zhadan_Round", "qev_zhadan_Static", "qev_zhadan_Moving", "qev_zhadan_Remove"}, {}},
        {"qev_effect/qev_caiqiu/qev_caiqiu.ExportJson", "qev_caiqiu", {"qev_caiqiu_Round", "qev_caiqiu_Static", "qev_caiqiu_Moving", "qev_caiqiu_Remove"}, {}},
        {"qev_effect/qev_tube/qev_tube.ExportJson", "qev_tube", {"qev_tube_emit"}, {}},
        {"qev_effect/qev_shandianEnd/qev_shandianEnd.ExportJson", "qev_shandianEnd", {"qev_shandianEnd_Add"}, {}},
        {"qev_effect/qev_glowEnd/qev_glowEnd.ExportJson", "qev_glowEnd", {"qev_glowEnd_run"}, {}},
        {"qev_effect/qev_lightball/qev_lightball.ExportJson", "lightball", {"lightball"}, {}},
        {"qev_effect/qev_coin/qev_coin.ExportJson", "qev_coin", {"qev_coin_add"}, {}},
        {"qev_effect/qev_GoalStar/qev_GoalStar.ExportJson", "qev_GoalStar", {"qev_goalStar_add", "qev_goalStar_fly", "qev_goalStar_get"}, {{"qev_goalStar_add", "to_fly"}}},
        {"qev_effect/qev_win_star/qev_win_star.ExportJson", "qev_win_star", {"qev_win_star_Light"}, {}},
        {"qev_effect/qev_libaohe1/qev_libaohe1.ExportJson", "qev_libaohe1", {"qev_libaohe_Static", "qev_libaohe_Lizi", "qev_libaohe_Shuaxin"}, {{"qev_libaohe_Lizi", "end"}}},
        {"UI/UI/Guid/tutorialFinger/qev_tutorialFinger.ExportJson", "qev_tutorialFinger", {"qev_tutorialFinger_add"}, {}},
        {"qev_bubble/qev_yunduo/qev_yunduo.ExportJson", "qev_yunduo", {"qev_yunduo_Static", "qev_yunduo_Remove"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.armature);
        const ArmatureInfo* a = findArmature(c.armature, c.file);
        ASSERT_NE(a, nullptr) << "not defined in " << c.file;
        for (const auto& m : c.movements) EXPECT_TRUE(a->movements.count(m)) << m;
        for (const auto& e : c.events) EXPECT_TRUE(a->events.count(e)) << e.first << " raises no " << e.second;
    }
}

namespace {

/// An opacity swing of at least a quarter of the range, up and back down, is one flash.
constexpr double FLASH_SWING = 64.0;
// In pixels this is 921600, so the quarter used as the limit below is 230400.
constexpr double SCREEN_AREA = 720.0 * 1280.0;

// Falls back to `def` when the value is no object, the key is absent or its value is not numeric,
// so callers need no checks of their own.
double number(const rapidjson::Value& obj, const char* key, double def) {
    return obj.IsObject() && obj.HasMember(key) && obj[key].IsNumber() ? obj[key].GetDouble() : def;
}

/// Frames at which a bone's opacity peaks in flashes, over `cycles` plays of its keys
/// (frame, opacity), the movement being `duration` frames long.
std::vector<double> flashPeaks(const std::vector<std::pair<double, double>>& keys, double duration, int cycles) {
    std::vector<double> peaks;
    // A single key holds one constant opacity, and an empty list has no front() to read.
    if (keys.size() < 2) return peaks;
    // The scan alternates between two states: waiting for a rise from the lowest value seen, and
    // waiting for a fall from the highest. Keys (0, 0), (5, 255), (10, 0) start a rise at frame 5,
    // and the fall at frame 10 records the peak as 5. A rise that never falls back by FLASH_SWING
    // is not recorded.
    double trough = keys.front().second, peak = 0.0, peakAt = 0.0;
    bool rising = false;
    for (int c = 0; c < cycles; ++c)
        for (const auto& [frame, value] : keys) {
            // Time runs on across the plays: with a duration of 20, the key at frame 5 is seen at
            // 5 and again at 25.
            const double t = c * duration + frame;
            if (!rising) {
                // The trough follows the value down, so a rise spread over several keys still
                // counts: 0, 40, 80 starts a rise at 80 though no single step reaches 64.
                trough = std::min(trough, value);
                if (value - trough >= FLASH_SWING) {
                    rising = true;
                    peak = value;
                    peakAt = t;
                }
            } else {
                if (value > peak) {
                    peak = value;
                    peakAt = t;
                }
                // A smaller dip leaves the same flash running: 255, 200, 255 falls by only 55 and
                // stays one peak. After a full fall the search for a rise restarts from the
                // current value.
                if (peak - value >= FLASH_SWING) {
                    peaks.push_back(peakAt);
                    rising = false;
                    trough = value;
                }
            }
        }
    return peaks;
}

} // namespace

TEST(ContentAnimations, NoEffectFlashesMoreThanThreeTimesASecondOverAQuarterOfTheScreen) {
    int flashing = 0;
    for (const auto& file : listResources("", ".ExportJson")) {
        rapidjson::Document doc;
        std::string error;
        if (!parseJson(file, doc, error) || !doc.IsObject() || !doc.HasMember("armatures") || !doc["armatures"].IsArray()) continue;
        for (const auto& a : doc["armatures"].GetArray()) {
            if (!a.HasMember("bones") || !a["bones"].IsArray() || !a.HasMember("movements") || !a["movements"].IsArray()) continue;
            // Each bone's picture area at rest, in screen pixels.
            std::map<std::string, double> restArea, restOpacity;
            for (const auto& b : a["bones"].GetArray()) {
                if (!b.HasMember("name") || !b["name"].IsString()) continue;
                // Stored before the picture tests below, so that a bone without a readable picture
                // still has its starting opacity.
                restOpacity[b["name"].GetString()] = number(b, "opacity", 255.0);
                if (!b.HasMember("display") || !b["display"].IsString()) continue;
                int w = 0, h = 0;
                if (!pngSize(b["display"].GetString(), w, h)) continue;
                // A mirrored bone has a negative scale but covers area all the same, hence fabs:
                // 400 x 300 pixels at scales -2 and 1.5 give 360000.
                restArea[b["name"].GetString()] = w * h * std::fabs(number(b, "scaleX", 1.0) * number(b, "scaleY", 1.0));
            }
            for (const auto& m : a["movements"].GetArray()) {
                if (!m.HasMember("tracks") || !m["tracks"].IsArray()) continue;
                const std::string name = m.HasMember("name") && m["name"].IsString() ? m["name"].GetString() : "";
                // At least one frame, which keeps the division by duration below away from zero.
                const double duration = std::max(1.0, number(m, "duration", 1.0));
                const bool loop = m.HasMember("loop") && m["loop"].IsBool() && m["loop"].GetBool();
                double area = 0.0;
                std::vector<double> peaks;
                for (const auto& t : m["tracks"].GetArray()) {
                    if (!t.HasMember("bone") || !t["bone"].IsString() || !t.HasMember("keys") || !t["keys"].IsArray()) continue;
                    // A single play starts from the bone's rest look: a burst that opens at full
                    // opacity over a hidden bone flashes.
                    std::vector<std::pair<double, double>> opacity;
                    // Frame -1 puts the rest look ahead of a key at frame 0. With rest opacity 0
                    // and keys (0, 255), (10, 0) the curve peaks at frame 0; without this entry it
                    // would only fall. A bone absent from the map reads as 0, that is, hidden.
                    if (!loop) opacity.emplace_back(-1.0, restOpacity[t["bone"].GetString()]);
                    double grow = 1.0;
                    for (const auto& k : t["keys"].GetArray()) {
                        if (k.HasMember("opacity") && k["opacity"].IsNumber()) opacity.emplace_back(number(k, "frame", 0.0), k["opacity"].GetDouble());
                        // The largest scale product over the whole track, wherever the peak lies,
                        // and never below 1, so a bone that shrinks keeps its rest area.
                        grow = std::max(grow, std::fabs(number(k, "scaleX", 1.0) * number(k, "scaleY", 1.0)));
                    }
                    // A loop is looked at in its second turn, so that the jump back to its
                    // first key counts too.
                    std::vector<double> p = flashPeaks(opacity, duration, loop ? 2 : 1);
                    // The first turn only sets up the state. With keys (0, 255), (10, 0) and a
                    // duration of 20 it has no peak, and the one at frame 20, where the second
                    // turn begins, is kept.
                    if (loop) p.erase(std::remove_if(p.begin(), p.end(), [&](double f) { return f < duration; }), p.end());
                    if (p.empty()) continue;
                    ++flashing;
                    // A bone without a measured picture adds no area, but its peaks still join the
                    // list.
                    auto it = restArea.find(t["bone"].GetString());
                    area += (it == restArea.end() ? 0.0 : it->second) * grow;
                    peaks.insert(peaks.end(), p.begin(), p.end());
                }
                if (area < SCREEN_AREA / 4) continue;
                // Bones that peak together make one flash. Flashes in the busiest second: a loop
                // repeats its own, a single play has its peaks.
                std::sort(peaks.begin(), peaks.end());
                // Each peak is measured from the last one kept, not from its neighbour: 10, 12, 14
                // becomes 10, 14. This relies on the sorting just before.
                peaks.erase(std::unique(peaks.begin(), peaks.end(), [](double x, double y) { return y - x < 3.0; }), peaks.end());
                double perSecond = 0.0;
                if (loop) {
                    // At 60 frames a second, two peaks in a loop of 40 frames give 3.0 and pass;
                    // in a loop of 30 frames they give 4.0 and fail.
                    perSecond = static_cast<double>(peaks.size()) * 60.0 / duration;
                } else {
                    for (size_t i = 0; i < peaks.size(); ++i) {
                        // Counts the peaks in a half-open window of 60 frames that starts at peak
                        // i. Peaks at 0, 20, 40 and 60 give three, since the last lies just
                        // outside.
                        size_t j = i;
                        while (j < peaks.size() && peaks[j] < peaks[i] + 60.0) ++j;
                        perSecond = std::max(perSecond, static_cast<double>(j - i));
                    }
                }
                EXPECT_LE(perSecond, 3.0) << name << " in " << file << " flashes " << perSecond << " times a second over "
                                          << 100.0 * area / SCREEN_AREA << " % of the screen";
            }
        }
    }
    // Tracks are counted before the area limit is applied, so this holds even when no movement is
    // large enough to be judged.
    EXPECT_GT(flashing, 0) << "the effects were not read";
}

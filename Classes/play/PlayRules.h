#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "play/ComboWithHit.h"

/// The referee's and the scorer's decisions as plain functions of their inputs, so that the
/// play layer, the bot and the tests share one copy of each rule. No state, no engine calls.
namespace PlayRules {

// ---------------------------------------------------------------- stars

/// 3 at or above `s3`, else 2 at or above `s2`, else 1 at or above `s1`, else 0.
int starNum(int score, int s1, int s2, int s3);

/// The star bar in whole percent: a third of the bar per star band, truncated; 100 from `s3` on,
/// 0 for a negative score. A band of zero width is never entered, so it never divides by zero.
int starBarPercent(int score, int s1, int s2, int s3);

/// Which stars start their flight this frame: the third first; then the second, or else the
/// first (so a score passing two thresholds at once starts the higher star first and the lower
/// one on the next frame). `shown` is updated; returns the stars started, in order (1..3).
std::vector<int> starsToStart(int score, int s1, int s2, int s3, bool shown[3]);

// ---------------------------------------------------------------- scores

/// Points of one removed bubble: × the combo count when it is above 0, × 2 with the booster.
int comboScore(int points, int comboCount, bool doubleScore);

/// The pop-up style for `value`: the first entry whose threshold is at least `value`, else the
/// last; -1 for an empty list. `threshold(i)` reads entry i's "socre".
int scoreStyleIndex(size_t count, const std::function<int(size_t)>& threshold, int value);

/// The shots-left counter's look: the first entry whose "num" is greater than `shotsLeft`;
/// -1 when none is (the counter keeps its look).
int laveBubbleColorIndex(size_t count, const std::function<int(size_t)>& num, int shotsLeft);

// ---------------------------------------------------------------- combos

/// The combo number animation for count `n`: the first entry whose "num" ≥ n, none (-1) when
/// that is the first entry and its "num" > n, the last entry when no "num" reaches n.
int comboNumberIndex(const std::vector<int>& nums, int n);

/// What happens to one combo animation: play its hit ("displayname") or its "%s_add" movement.
struct ComboArmPlay {
    size_t index;
    bool hit; ///< true: "displayname"; false: the "%s_add" movement
};

/// Walks the animations without a number for count `n`, updating `addPlayed` / `hitShown`, and
/// returns the movements to start, in order (each one after stopping the armature's animation).
/// Entries without an armature change state but start nothing.
std::vector<ComboArmPlay> comboArmsStep(std::vector<COMBOARMWITHHIT>& arms, int n);

// ---------------------------------------------------------------- skills

/// The selection of the skill slots changes to slot `chosen` alone (1..; 0: none): the slot
/// that was selected gets its use back, the slot selected now gives one.
void applySkillSelection(std::span<int> stocks, std::span<bool> selected, int chosen);

// ---------------------------------------------------------------- end of level

enum class Dialog { None, Victory, Rebirth, Praise };

/// Goal met: the rating dialog once the level is past the stored rating level, else the result.
/// A host without a store page to rate the game on (the desktop, the browser) never asks.
Dialog goalMetDialog(int level, int haveRateLevel, bool storePage = true);

/// First shortage of shots in an attempt. `p` is the drawn percent 0..99. Without a store page
/// the revive offer comes, never the rating dialog.
Dialog shortageDialog(bool videoReady, bool rated, int level, int p, bool storePage = true);

/// p = integer part of r / 2^31 × 100 for a 31-bit random integer r.
int percentFromInt31(int r);

// ---------------------------------------------------------------- words

/// A score with thousands separated: 12500 -> "12,500".
std::string pointsText(int points);

/// Who won a challenge, as the result says it: "You beat 23,840 by 1,160!" (a win above the
/// score), "A tie: 23,840 each", else "23,840 still stands: 1,160 points short" (a win below it)
/// or "23,840 still stands" (a lost attempt).
std::string challengeWords(bool won, int score, int toBeat);

// ---------------------------------------------------------------- flights

/// A cubic Bezier flight: start, two control points, end, and its duration in seconds.
struct Flight {
    engine::Vec2 start, c1, c2, end;
    float duration = 0.f;
};

/// The goal item's flight from a removed bubble to the goal icon (`visibleHeight` in design
/// units). Left of the icon it bends with k = 0.75 and lasts distance / height + 0.6 s; right of
/// or exactly under it k = 0.25 and distance from (x0, y0 − 400) / (height / 1.2).
Flight goalFlight(const engine::Vec2& start, const engine::Vec2& target, float visibleHeight);

/// A star's flight from its armature position (in the star slot's space) to the slot's origin.
Flight starFlight(const engine::Vec2& pos, float visibleHeight);

/// A point of a cubic Bezier at t in [0, 1].
engine::Vec2 bezierPoint(const Flight& f, float t);

} // namespace PlayRules

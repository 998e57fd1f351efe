#!/usr/bin/env python3
"""Tunes the levels' shots and star scores from the bots' play, and checks them on seeds the
tuning never sees.

The seeds are split once and for all: the tuning plays on TUNING_SEEDS only; the check plays on
HELD_OUT_SEEDS only, and nothing is ever chosen from what the check measured. Every round plays
with an empty skill stock (skills may help a player, they never decide a level), each level and
seed in a child process of its own on a fresh store (the game's balance report). Standard
library only; the game and assetgen must be built.

    tools/tune_levels.py tune  [--levels 1-100] [--jobs 8] [--write]
    tools/tune_levels.py check [--levels 1-100] [--jobs 8] [--write] [--seeds A-B]
    tools/tune_levels.py table --from LOG.jsonl          # the tables of a saved round, no play

tune:
1. Calibration on the tuning seeds: every level gets many shots (max(60, 2 x its plan's)) and star
   scores of 1, 2 and 3, so every attempt plays until the goal is met or the shots run out. For
   each bot (expert, casual, random aim) and seed that gives the shots the goal needed. With an
   empty stock a bot plays the same whatever the shot counter says, so with N shots an attempt
   wins when it needed N or fewer: every bot's win rate is known for every N.
2. The pacing: each level gets the fewest shots that put the casual bot nearest its wanted rate
   (wanted(), below) while the expert wins at least EXPERT_TUNE (EXPERT_TUNE_HARD on a hard
   level) and random aim at most
   RANDOM_TUNE (RANDOM_TUNE_FIRST in chapter 1) of the tuning seeds. The hard levels are chosen
   among those where some N gives the casual bot HARD_TUNE or less with the expert still at
   EXPERT_TUNE_HARD, never two in a row; the level after one is a breather.
3. Measurement on the tuning seeds with those shots: the calibration's attempts as they go with
   them (the goal falls at the same shot, the same board is left; --play-measurement plays it
   instead). The calibration and the measurement play with a finish that pays nothing for a
   leftover shot and the board's whole fall, so every attempt splits into play points, the
   fall and the shots left.
4. The finish and the star scores (set_finish_and_stars): of the finishes that keep the casual
   bot's median finishing share at SHARE_TUNE or less (points per leftover shot, a share of the
   fall), the one whose three stars tell the expert from the casual bot best; stars
   (star_scores): one star below every win, two at the casual bot's 40th percentile, three at
   the score that the expert's attempts reach most often more than the casual bot's (on at least
   a fifth of the expert's attempts, a tenth above every random-aim win and above the casual
   bot's 70th percentile).
--write rewrites tools/assetgen/levels/tuning.csv (shots, stars, the finish's shot points and
fall percent; the casual and expert rates of the tuning seeds until a check has run) and
regenerates Resources/ with assetgen.

check: the levels as the table has them, on the held-out seeds, with the three bots; a level is
accepted when every target of its place holds there (accepted()). The per-level and per-chapter
tables and the list of levels not accepted go to stdout and to the tuning log
(tools/assetgen/levels/tuning-log.md, appended); --write puts the held-out casual and expert
rates into the table, so the map's hard badges are the levels the check measured hard.

Every round's attempt lines go to --save FILE (JSON lines) when asked.
"""
import argparse
import bisect
import csv
import datetime
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "tools", "assetgen", "levels", "tuning.csv")
LOG = os.path.join(ROOT, "tools", "assetgen", "levels", "tuning-log.md")
FIELDS = ["level", "shots", "star1", "star2", "star3", "casual_win", "expert_win", "shot_points", "fall_percent"]

# The one split of the seeds. The check's seeds are never tuned on: nothing below reads them
# except check().
TUNING_SEEDS = (1, 100)
HELD_OUT_SEEDS = (1001, 1040)
STOCK = "empty"
BOTS = ("expert", "casual", "random")

# What the tuning aims at on the tuning seeds, with a margin for seeds it has not seen.
EXPERT_TUNE = 0.95
EXPERT_TUNE_HARD = 0.85         # a hard level: 85 of 100 tuning seeds
RANDOM_TUNE = 0.025
RANDOM_TUNE_FIRST = 0.3
HARD_TUNE = 0.34
# What the check asks on the held-out seeds (a level is accepted when all of its hold).
EXPERT_MIN = 0.8
RANDOM_MAX = 0.10
RANDOM_MAX_FIRST = 0.40
HARD = 0.35
VERY_HARD = 0.15
FLOOR = 0.05
AFTER_HARD = 0.50
FIRST_CHAPTER = 0.85
MIN_SHOTS = 10
CALIBRATION_SHOTS = 60
# What the finish may pay, chosen per level: the share of its fall kept, and the points of a
# leftover shot as a share of the casual bot's median play points.
FALL_PERCENTS = (0, 10, 20, 30, 50, 75, 100)
SHOT_SHARES = (0.0025, 0.005, 0.0075, 0.01, 0.015, 0.02, 0.03, 0.04, 0.05, 0.06, 0.08, 0.1, 0.13, 0.16, 0.2)
# Three stars above the best random-aim win by this factor and above this percentile of the
# casual bot's wins.
ABOVE_RANDOM = 1.1
CASUAL_UNDER_THREE = 0.7
CASUAL_UNDER_THREE_HARD = 0.85  # on a level the casual bot wins less than half the time
SHARE_TUNE = 0.3  # the casual bot's median finishing share on the tuning seeds, at most (0.40 is the target)

# The casual bot's wanted rate on an ordinary level, by chapter: from nearly every attempt in
# chapter 1 to about half in chapters 9 and 10; within a chapter its first level is the easiest.
CHAPTER_RATE = [0.95, 0.85, 0.8, 0.75, 0.72, 0.68, 0.64, 0.6, 0.5, 0.46]
IN_CHAPTER = [0.08, 0.04, 0.02, 0.0, -0.02, 0.03, 0.0, -0.03, -0.04, -0.06]


def chapter(level):
    return (level - 1) // 10


def wanted(level, hard):
    """The casual bot's wanted win rate for a level (hard: the set of hard levels)."""
    if level in hard:
        return 0.22 if chapter(level) < 7 else 0.17
    rate = CHAPTER_RATE[chapter(level)] + IN_CHAPTER[(level - 1) % 10]
    if chapter(level) == 0:
        rate = max(rate, 0.92)
    if level - 1 in hard:
        rate = max(rate, 0.65)
    return min(0.98, rate)


def parse_range(text):
    a, _, b = text.partition("-")
    return int(a), int(b or a)


def parse_levels(text):
    """Levels as "A-B", "N" or a comma list of those: "1-10,22,25"."""
    out = []
    for part in text.split(","):
        a, b = parse_range(part)
        out += [l for l in range(a, b + 1) if l not in out]
    return sorted(out)


def read_table(path=TABLE):
    rows = {}
    if os.path.exists(path):
        with open(path) as f:
            for r in csv.DictReader(line for line in f if not line.startswith("#")):
                rows[int(r["level"])] = {k: int(r[k]) if r.get(k) not in (None, "") else None for k in FIELDS}
    return rows


def write_table(rows, path):
    with open(path, "w") as f:
        f.write("# Shots, star scores and the finish (points of a leftover shot, percent of the fall kept) from\n")
        f.write("# tools/tune_levels.py; casual and expert win rates in percent, empty stock, on the held-out seeds once\n")
        f.write("# the check has run (the map's hard badges: casual_win under 35).\n")
        f.write(",".join(FIELDS) + "\n")
        for level in sorted(rows):
            r = rows[level]
            f.write(",".join("" if r.get(k) is None else str(r[k]) for k in FIELDS) + "\n")


class Runner:
    """Plays levels with the game's bots through its balance report."""

    def __init__(self, build, jobs, save=None):
        self.build, self.jobs, self.save = build, jobs, save
        self.game = os.path.join(build, "main", "quorbel")
        help_text = subprocess.run([self.game, "--help"], capture_output=True, text=True).stdout
        self.has_stock = "--stock" in help_text
        self.has_random = "expert|casual|random" in help_text
        if not self.has_stock:
            print("the game has no --stock: the bots play on a new player's stock", file=sys.stderr)

    def prepare(self, rows):
        """A copy of the build's resource tree with the levels generated from the tuning `rows`."""
        tmp = tempfile.mkdtemp(prefix="quorbel-tune-")
        data = os.path.join(tmp, "Resources")
        shutil.copytree(os.path.join(self.build, "Resources"), data)
        table = os.path.join(tmp, "tuning.csv")
        write_table(rows, table)
        subprocess.run([os.path.join(self.build, "tools", "assetgen"), "--text", data, "--tuning", table], check=True,
                       stdout=subprocess.DEVNULL)
        return tmp, data

    def play(self, rows, levels, seeds, bots, phase):
        """{bot: {level: [attempt lines]}} for the levels built from `rows`."""
        tmp, data = self.prepare(rows)
        runs = []
        for level in levels:
            if runs and level == runs[-1][-1] + 1:
                runs[-1].append(level)
            else:
                runs.append([level])
        out = {}
        bots = [b for b in bots if b != "random" or self.has_random]
        try:
            for r in runs:
                # One report plays every strength on each level and seed.
                cmd = [self.game, "--headless", "--autoplay", "--datadir", data, "--levels", "%d-%d" % (r[0], r[-1]),
                       "--seeds", "%d-%d" % seeds, "--jobs", str(self.jobs), "--bot", ",".join(bots)]
                if self.has_stock:
                    cmd += ["--stock", STOCK]
                print("%s: %s, levels %d-%d, seeds %d-%d ..." % (phase, ",".join(bots), r[0], r[-1], seeds[0], seeds[1]), file=sys.stderr)
                text = subprocess.run(cmd, capture_output=True, text=True).stdout
                for line in text.splitlines():
                    if line.startswith("{"):
                        a = json.loads(line)
                        out.setdefault(a.get("bot", bots[0]), {}).setdefault(a["level"], []).append(a)
        finally:
            shutil.rmtree(tmp, ignore_errors=True)
        # Every level, seed and strength prints one line; a child that could not start (the
        # game rebuilt under a running round, say) prints none, and its level would be judged on
        # fewer attempts without a word.
        want = seeds[1] - seeds[0] + 1
        short = sorted({level for bot in bots for level in levels if len(out.get(bot, {}).get(level, [])) != want})
        if short:
            print("%s: levels %s printed fewer than %d lines for a strength; play them again (--levels)" % (
                phase, " ".join(map(str, short)), want), file=sys.stderr)
        if self.save:
            with open(self.save, "a") as f:
                for bot, by_level in out.items():
                    for level, lines in by_level.items():
                        for a in lines:
                            f.write(json.dumps(dict(a, phase=phase)) + "\n")
        return out


def load_saved(path, phase=None):
    """The attempt lines --save kept, {bot: {level: [lines]}}: the last line of each bot, level and
    seed (a level played again replaces what was played before)."""
    last = {}
    with open(path) as f:
        for line in f:
            a = json.loads(line)
            if phase and a.get("phase") != phase:
                continue
            last[(a["bot"], a["level"], a.get("seed"))] = a
    out = {}
    for (bot, level, _), a in sorted(last.items(), key=lambda kv: (kv[0][0], kv[0][1], kv[0][2] or 0)):
        out.setdefault(bot, {}).setdefault(level, []).append(a)
    return out


def shots_needed(a):
    """Shots an attempt used until its goal was met (None when it was not met)."""
    if not a.get("won"):
        return None
    if "given" in a and "shotsLeft" in a:
        return a["given"] - a["shotsLeft"]
    return a["shots"]


def rate_at(lines, n):
    """The share of calibration attempts that would win with n shots."""
    if not lines:
        return 0.0
    return sum(1 for a in lines if shots_needed(a) is not None and shots_needed(a) <= n) / len(lines)


def win_rate(lines):
    return sum(1 for a in lines if a.get("won")) / len(lines) if lines else 0.0


def round_to(v, step=50):
    return max(step, int(v // step) * step)


def percentile(values, q):
    v = sorted(values)
    if not v:
        return 0
    k = (len(v) - 1) * q
    lo, hi = math.floor(k), math.ceil(k)
    return v[lo] + (v[hi] - v[lo]) * (k - lo)


def interval90(wins, n):
    """A 90 % interval of a win rate (Wilson)."""
    if n == 0:
        return 0.0, 1.0
    z, p = 1.645, wins / n
    d = 1 + z * z / n
    c = (p + z * z / (2 * n)) / d
    h = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / d
    return max(0.0, c - h), min(1.0, c + h)


# --- the pacing ----------------------------------------------------------------------------

def random_cap(level):
    return RANDOM_TUNE_FIRST if chapter(level) == 0 else RANDOM_TUNE


def expert_tune(level, hard=()):
    """The share of tuning seeds the expert must win with a level's shots."""
    return EXPERT_TUNE_HARD if level in hard else EXPERT_TUNE


def feasible(level, calib, n, expert=None):
    expert = expert_tune(level) if expert is None else expert
    return rate_at(calib["expert"].get(level, []), n) >= expert and rate_at(calib.get("random", {}).get(level, []), n) <= random_cap(level)


def hardest(level, calib, top):
    """The lowest casual rate any feasible shot count gives (None when none is feasible)."""
    rates = [rate_at(calib["casual"].get(level, []), n) for n in range(MIN_SHOTS, top) if feasible(level, calib, n, EXPERT_TUNE_HARD)]
    return min(rates) if rates else None


def choose_hard(levels, calib, top):
    """The hard levels: every level outside chapter 1 that can be made hard (the casual bot at
    HARD_TUNE or less with the expert still at EXPERT_TUNE_HARD), never two in a row: of two
    neighbours the harder one."""
    can = {l: h for l in levels if chapter(l) > 0 and (h := hardest(l, calib, top)) is not None and h <= HARD_TUNE}
    hard = []
    for l in sorted(can):
        if hard and l == hard[-1] + 1:
            if can[l] < can[hard[-1]]:
                hard[-1] = l
            continue
        hard.append(l)
    return hard


def choose_shots(level, calib, hard, top):
    """The shot count whose casual rate is nearest the wanted one among the feasible counts; with
    none feasible, the one that comes closest to the expert's and random aim's bounds."""
    want = wanted(level, hard)
    expert = expert_tune(level, hard)
    best, key = None, None
    for n in range(MIN_SHOTS, top):
        c = rate_at(calib["casual"].get(level, []), n)
        e = rate_at(calib["expert"].get(level, []), n)
        r = rate_at(calib.get("random", {}).get(level, []), n)
        miss = max(0.0, expert - e) + max(0.0, r - random_cap(level))
        k = (round(miss, 3), abs(c - want), n)
        if key is None or k < key:
            best, key = n, k
    return best


def parts(a):
    """An attempt played with a finish that pays nothing for a leftover shot and the board's fall
    in full, as (play points, the finish's fall, shots left)."""
    fall = max(0, a.get("bonus", 0))
    return a["score"] - fall, fall, a.get("shotsLeft", 0) if a.get("won") else 0


def with_finish(a, shot_points, fall_percent):
    """The same attempt under another finish: each leftover shot pays `shot_points`, the fall
    `fall_percent` of its points (the bots play the same whatever the finish pays)."""
    play, fall, left = parts(a)
    bonus = shot_points * left + fall * fall_percent // 100
    return dict(a, score=play + bonus, bonus=bonus)


def from_calibration(calib, level, n):
    """The attempts of the calibration as they would have gone with n shots: won when the goal
    needed n or fewer, with n minus those left (the play before the goal is the same)."""
    out = {}
    for bot in BOTS:
        lines = []
        for a in calib.get(bot, {}).get(level, []):
            need = shots_needed(a)
            if need is not None and need <= n:
                lines.append(dict(a, won=True, given=n, shotsLeft=n - need, shots=need))
            else:
                lines.append(dict(a, won=False, given=n, shotsLeft=0, score=parts(a)[0], bonus=0))
        out[bot] = lines
    return out


def share_of(wins):
    return statistics.median([min(1.0, max(0, a.get("bonus", 0)) / max(1, a["score"])) for a in wins]) if wins else 0.0


def star_scores(lines):
    """Star scores for one level's attempts {bot: [lines]}, and how well three stars tell the
    expert from the casual bot. One star at half the lowest win, so a met goal always counts.
    Three where the expert's attempts pass it most often more than the casual bot's, on at least
    a fifth of the expert's attempts, a tenth above every random-aim win and above the casual
    bot's 70th percentile. Two at the casual bot's 40th percentile, so its median win earns two,
    and at most 85 % of three."""
    wins = {bot: sorted(a["score"] for a in lines.get(bot, []) if a.get("won")) for bot in BOTS}
    cw, ew, rw = wins["casual"], wins["expert"], wins["random"]
    every = cw + ew + rw
    if not every:
        return None, None
    ne, nc = max(1, len(lines.get("expert", []))), max(1, len(lines.get("casual", [])))
    # Where the casual bot wins seldom its wins are its lucky, quick ones: three stars above more of them.
    under = CASUAL_UNDER_THREE if len(cw) >= 0.5 * nc else CASUAL_UNDER_THREE_HARD
    floor3 = max(ABOVE_RANDOM * max(rw, default=0), percentile(cw, under) if cw else 0) + 50
    passing = lambda v, s3: len(v) - bisect.bisect_left(v, s3)
    best, key = None, None
    for s3 in sorted({round_to(v) for v in ew} | {round_to(floor3)}):
        if s3 < floor3:
            continue
        e3, c3 = passing(ew, s3) / ne, passing(cw, s3) / nc
        k = (e3 >= 0.2, e3 >= 0.12, round(e3 - c3, 3), e3, -s3)
        if key is None or k > key:
            best, key = s3, k
    s1 = round_to(0.5 * min(every))
    s3 = best if best is not None else round_to(floor3)
    s2 = round_to(percentile(cw, 0.4) if cw else percentile(ew, 0.2))
    s2 = min(max(s2, s1 + 50), round_to(0.85 * s3))
    s1 = min(s1, s2 - 50)
    stars = {"star1": max(50, s1), "star2": s2, "star3": s3}
    if key is None:
        key = (False, False, 0.0, 0.0, -s3)
    # The casual bot's median win at one or two stars comes first.
    cstars = statistics.median([sum(1 for k in ("star1", "star2", "star3") if v >= stars[k]) for v in cw]) if cw else 2
    return stars, (1 <= cstars <= 2,) + key


def set_finish_and_stars(r, measured, level):
    """The level's finish and star scores from the tuning seeds' measurement (played with a
    finish that pays no leftover shot and the whole fall). Of the finishes whose casual median
    finishing share stays at SHARE_TUNE or less, the one whose three stars tell the expert from the
    casual bot best (star_scores); a leftover shot pays a share of the casual bot's median play
    points, the fall 0 to 100 % of its points."""
    base = {bot: measured.get(bot, {}).get(level, []) for bot in BOTS}
    wins = [a for bot in ("casual", "expert") for a in base[bot] if a.get("won")]
    if not wins:
        return
    casual_wins = [a for a in base["casual"] if a.get("won")] or wins
    play = statistics.median([parts(a)[0] for a in casual_wins])
    best, key = None, None
    for fall_percent in FALL_PERCENTS:
        for x in (0.0,) + SHOT_SHARES:
            shot_points = int(round(play * x / 10.0)) * 10
            if x and shot_points <= 0:
                continue
            lines = {bot: [with_finish(a, shot_points, fall_percent) for a in base[bot]] for bot in BOTS}
            share = share_of([a for a in lines["casual"] if a.get("won")] or [a for a in lines["expert"] if a.get("won")])
            stars, k = star_scores(lines)
            if stars is None:
                continue
            # A finish within the share comes first, then the stars' key, then the more of the fall kept.
            k = (share <= SHARE_TUNE,) + k + (fall_percent, -share)
            if key is None or k > key:
                best, key = (shot_points, fall_percent, stars), k
    if best:
        r["shot_points"], r["fall_percent"] = best[0], best[1]
        r.update(best[2])


def under_finish(measured, rows, levels):
    """The measurement's attempts under each level's chosen finish."""
    out = {}
    for bot, by_level in measured.items():
        for level, lines in by_level.items():
            r = rows.get(level, {})
            if level in levels and r.get("shot_points") is not None:
                lines = [with_finish(a, r["shot_points"], r.get("fall_percent", 100) or 0) for a in lines]
            out.setdefault(bot, {})[level] = lines
    return out


# --- the tables ----------------------------------------------------------------------------

def stars_of(a, r):
    if not a.get("won"):
        return 0
    return sum(1 for k in ("star1", "star2", "star3") if r.get(k) and a["score"] >= r[k])


def level_figures(level, measured, r):
    f = {}
    for bot in BOTS:
        lines = measured.get(bot, {}).get(level, [])
        w = sum(1 for a in lines if a.get("won"))
        f[bot] = (w, len(lines))
        f[bot + "3"] = sum(1 for a in lines if stars_of(a, r) == 3) / len(lines) if lines else 0.0
    cw = [a for a in measured.get("casual", {}).get(level, []) if a.get("won")]
    f["share"] = statistics.median([min(1.0, max(0, a.get("bonus", 0)) / max(1, a["score"])) for a in cw]) if cw else 0.0
    f["cstars"] = statistics.median([stars_of(a, r) for a in cw]) if cw else 0
    return f


def accepted(level, f, hard_set):
    """The targets of a level's place that fail on the measured figures (empty: accepted)."""
    rate = lambda bot: f[bot][0] / f[bot][1] if f[bot][1] else None
    e, c, r = rate("expert"), rate("casual"), rate("random")
    fails = []
    if e is not None and e < EXPERT_MIN:
        fails.append("expert %d %%" % round(100 * e))
    if r is not None and r > (RANDOM_MAX_FIRST if chapter(level) == 0 else RANDOM_MAX):
        fails.append("random %d %%" % round(100 * r))
    if c is not None:
        if c < FLOOR:
            fails.append("casual %d %% (under 5)" % round(100 * c))
        if c < VERY_HARD and chapter(level) < 7:
            fails.append("casual %d %%: very hard before chapter 8" % round(100 * c))
        if level - 1 in hard_set and c < AFTER_HARD:
            fails.append("casual %d %% after a hard level" % round(100 * c))
        if c < HARD and level <= 7:
            fails.append("hard before level 8")
    if f["expert"][1] and f["expert3"] < 0.10:
        fails.append("expert three stars %d %%" % round(100 * f["expert3"]))
    if f["expert"][1] and f["casual"][1] and f["expert3"] <= f["casual3"] and f["expert3"] < 1.0:
        fails.append("casual three stars as often as the expert")
    if f["random3"] > 0:
        fails.append("random three stars")
    if f["casual"][0] and f["share"] > 0.40:
        fails.append("finishing share %d %%" % round(100 * f["share"]))
    if f["casual"][0] and not 1 <= f["cstars"] <= 2:
        fails.append("casual median win %s stars" % f["cstars"])
    return fails


def tables(levels, measured, rows, seeds):
    """Markdown: per level, per chapter, and the set's targets."""
    pct = lambda w, n: "%d" % round(100 * w / n) if n else "-"
    iv = lambda w, n: "%d-%d" % tuple(round(100 * x) for x in interval90(w, n)) if n else "-"
    out = ["| level | shots | stars 1/2/3 | finish: shot points / fall % | expert % (90 % int.) | casual % (90 % int.) | random % | expert 3* % | casual 3* % | casual median stars | finishing share % | |",
           "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    figs = {}
    for level in levels:
        r = rows.get(level, {})
        f = figs[level] = level_figures(level, measured, r)
        e, c, ra = f["expert"], f["casual"], f["random"]
        finish = "-" if r.get("shot_points") is None and r.get("fall_percent") is None else "%s / %s" % (
            "jar" if r.get("shot_points") is None else r["shot_points"], 100 if r.get("fall_percent") is None else r["fall_percent"])
        out.append("| %d | %s | %s/%s/%s | %s | %s (%s) | %s (%s) | %s | %d | %d | %s | %d | %s |" % (
            level, r.get("shots"), r.get("star1"), r.get("star2"), r.get("star3"), finish, pct(*e), iv(*e), pct(*c), iv(*c), pct(*ra),
            round(100 * f["expert3"]), round(100 * f["casual3"]), f["cstars"], round(100 * f["share"]),
            "hard" if c[1] and c[0] / c[1] < HARD else ""))
    hard_set = {l for l in levels if figs[l]["casual"][1] and figs[l]["casual"][0] / figs[l]["casual"][1] < HARD}
    out += ["", "| chapter | expert % | casual % | random % | lowest expert % | highest random % | expert 3* % | casual 3* % | random 3* % | median / highest finishing share % | hard levels |",
            "|---|---|---|---|---|---|---|---|---|---|---|"]
    for ch in sorted({chapter(l) for l in levels}):
        ls = [l for l in levels if chapter(l) == ch]
        tot = lambda bot, i: sum(figs[l][bot][i] for l in ls)
        lvl_rate = lambda bot, l: figs[l][bot][0] / figs[l][bot][1] if figs[l][bot][1] else 0.0
        mean3 = lambda bot: statistics.mean(figs[l][bot + "3"] for l in ls)
        out.append("| %d (%d-%d) | %s | %s | %s | %d | %d | %d | %d | %d | %d / %d | %s |" % (
            ch + 1, ls[0], ls[-1], pct(tot("expert", 0), tot("expert", 1)), pct(tot("casual", 0), tot("casual", 1)),
            pct(tot("random", 0), tot("random", 1)), round(100 * min(lvl_rate("expert", l) for l in ls)),
            round(100 * max(lvl_rate("random", l) for l in ls)), round(100 * mean3("expert")), round(100 * mean3("casual")),
            round(100 * mean3("random")), round(100 * statistics.median(figs[l]["share"] for l in ls)),
            round(100 * max(figs[l]["share"] for l in ls)),
            " ".join(str(l) for l in ls if l in hard_set) or "-"))
    problems = {l: accepted(l, figs[l], hard_set) for l in levels}
    hard = sorted(hard_set)
    very = [l for l in hard if figs[l]["casual"][0] / figs[l]["casual"][1] < VERY_HARD]
    more3 = sum(1 for l in levels if figs[l]["expert3"] > figs[l]["casual3"])
    out += ["", "Set: %d hard levels %s (first %s); very hard %s; two in a row: %s; expert three stars more often than casual on %d levels." % (
        len(hard), " ".join(map(str, hard)) or "-", hard[0] if hard else "-", " ".join(map(str, very)) or "-",
        " ".join("%d-%d" % (h, h + 1) for h in hard if h + 1 in hard_set) or "none", more3)]
    count = lambda test: sum(1 for l in levels if test(figs[l]))
    out.append("Stars: expert three stars on 10 %% of attempts or more on %d levels; random aim three stars on %d; the casual bot's "
               "median win at 1-2 stars on %d of the %d it wins; median finishing share of its wins at most 40 %% on %d." % (
                   count(lambda f: f["expert3"] >= 0.10), count(lambda f: f["random3"] > 0),
                   count(lambda f: f["casual"][0] and 1 <= f["cstars"] <= 2), count(lambda f: f["casual"][0]),
                   count(lambda f: f["casual"][0] and f["share"] <= 0.40)))
    for ch, lo, hi in ((0, FIRST_CHAPTER, 1.0), (8, 0.3, 0.6)):
        ls = [l for l in levels if chapter(l) >= ch and (ch == 8 or chapter(l) == 0)]
        if ls:
            w = sum(figs[l]["casual"][0] for l in ls)
            n = sum(figs[l]["casual"][1] for l in ls)
            out.append("Casual over %s: %s %% (wanted %d-%d %%)." % ("chapter 1" if ch == 0 else "chapters 9-10", pct(w, n), 100 * lo, 100 * hi))
    bad = {l: p for l, p in problems.items() if p}
    out += ["", "Not accepted on seeds %d-%d: %d levels" % (seeds[0], seeds[1], len(bad))]
    out += ["- %d: %s" % (l, "; ".join(p)) for l, p in sorted(bad.items())]
    return out, figs, hard_set


def append_log(title, command, lines):
    with open(LOG, "a") as f:
        f.write("\n## %s (%s)\n\n`%s`\n\n" % (title, datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"), command))
        f.write("\n".join(lines) + "\n")


def regenerate(args, rows):
    write_table(rows, TABLE)
    subprocess.run([os.path.join(args.build, "tools", "assetgen"), "--text", os.path.join(ROOT, "Resources")], check=True)
    print("wrote %s and regenerated Resources/" % TABLE, file=sys.stderr)


def tune(args, levels):
    runner = Runner(args.build, args.jobs, args.save)
    rows = read_table()
    calib_rows = dict(rows)
    plan = runner.prepare(rows)
    for level in levels:
        with open(os.path.join(plan[1], "LeveMesag", "Level_%d.json" % level)) as f:
            plan_shots = json.load(f)["BallNumber"]
        # A leftover shot pays nothing and the board's fall pays in full: an attempt's "bonus" is
        # then what the finish lets go of the board, and its play points are the rest.
        calib_rows[level] = {"level": level, "shots": max(CALIBRATION_SHOTS, 2 * plan_shots), "star1": 1, "star2": 2, "star3": 3,
                             "shot_points": 0, "fall_percent": 100}
    shutil.rmtree(plan[0], ignore_errors=True)
    calib = load_saved(args.calibration, "calibration") if args.calibration else runner.play(calib_rows, levels, TUNING_SEEDS, BOTS, "calibration")
    if args.calibrate_only:
        return 0
    for bot in BOTS:
        calib.setdefault(bot, {})
    top = max(r["shots"] for r in calib_rows.values() if r["level"] in levels) + 1
    every = sorted(set(levels) | {l for l in rows})
    hard = choose_hard(levels, calib, top)
    print("hard levels of the pacing: %s" % " ".join(map(str, hard)), file=sys.stderr)
    for level in levels:
        rows[level] = {"level": level, "shots": max(MIN_SHOTS, choose_shots(level, calib, set(hard), top)), "star1": 1, "star2": 2, "star3": 3,
                       "shot_points": 0, "fall_percent": 100}
    if args.play_measurement:
        measured = runner.play(rows, levels, TUNING_SEEDS, BOTS, "measurement")
    elif args.measurement:
        measured = load_saved(args.measurement, "measurement")
        for level in levels:
            given = {a.get("given") for bot in measured.values() for a in bot.get(level, [])}
            if given != {rows[level]["shots"]}:
                sys.exit("level %d: the saved measurement gave %s shots, the pacing %d" % (level, given, rows[level]["shots"]))
    else:
        # The calibration's attempts with each level's shots: the bots play the same whatever the
        # counter says, so the goal falls at the same shot and the same board is left to fall.
        measured = {}
        for level in levels:
            for bot, lines in from_calibration(calib, level, rows[level]["shots"]).items():
                measured.setdefault(bot, {})[level] = lines
    for level in levels:
        r = rows[level]
        set_finish_and_stars(r, measured, level)
        r["casual_win"] = round(100 * win_rate(measured.get("casual", {}).get(level, [])))
        r["expert_win"] = round(100 * win_rate(measured.get("expert", {}).get(level, [])))
    lines, _, _ = tables(levels, under_finish(measured, rows, levels), rows, TUNING_SEEDS)
    lines = ["Pacing's hard levels: %s." % (" ".join(map(str, hard)) or "-"), ""] + lines
    print("\n".join(lines))
    if args.write:
        regenerate(args, {l: rows[l] for l in every})
        append_log("Tuning on seeds %d-%d, stock %s" % (TUNING_SEEDS + (STOCK,)), " ".join(["tools/tune_levels.py"] + sys.argv[1:]), lines)
    return 0


def check(args, levels):
    runner = Runner(args.build, args.jobs, args.save)
    rows = read_table()
    seeds = parse_range(args.seeds) if args.seeds else HELD_OUT_SEEDS
    if not (seeds[0] > TUNING_SEEDS[1] or seeds[1] < TUNING_SEEDS[0]):
        sys.exit("check: seeds %d-%d overlap the tuning seeds %d-%d" % (seeds + TUNING_SEEDS))
    measured = load_saved(args.source, "check") if args.source else runner.play(rows, levels, seeds, BOTS, "check")
    lines, figs, _ = tables(levels, measured, rows, seeds)
    print("\n".join(lines))
    if args.write:
        for level in levels:
            r = rows.setdefault(level, {"level": level})
            f = figs[level]
            r["casual_win"] = round(100 * f["casual"][0] / f["casual"][1]) if f["casual"][1] else None
            r["expert_win"] = round(100 * f["expert"][0] / f["expert"][1]) if f["expert"][1] else None
        regenerate(args, rows)
        append_log("Check on the held-out seeds %d-%d, stock %s" % (seeds + (STOCK,)), " ".join(["tools/tune_levels.py"] + sys.argv[1:]), lines)
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("command", choices=["tune", "check", "table"])
    ap.add_argument("--levels", default="1-100", help='"A-B", or a comma list of levels and ranges')
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--write", action="store_true", help="rewrite the table, regenerate Resources/ and append to the tuning log")
    ap.add_argument("--save", help="append every attempt line (with its round) to this file")
    ap.add_argument("--calibration", help="tune: take the calibration round from a file --save wrote instead of playing it")
    ap.add_argument("--measurement", help="tune: take the measurement round from a file --save wrote (the same shots) instead of playing it")
    ap.add_argument("--calibrate-only", action="store_true", help="tune: play and save the calibration round only")
    ap.add_argument("--play-measurement", action="store_true",
                    help="tune: play the measurement with the chosen shots instead of taking it from the calibration")
    ap.add_argument("--source", help="check: take the check round from a file --save wrote instead of playing it")
    ap.add_argument("--from", dest="from_file", help="table: the saved round to print")
    ap.add_argument("--seeds", help="check: another set of held-out seeds (A-B) than HELD_OUT_SEEDS, outside the tuning seeds")
    args = ap.parse_args()
    levels = parse_levels(args.levels)
    if args.command == "tune":
        return tune(args, levels)
    if args.command == "check":
        return check(args, levels)
    measured = load_saved(args.from_file)
    print("\n".join(tables(levels, measured, read_table(), (0, 0))[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())

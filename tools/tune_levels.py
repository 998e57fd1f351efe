#!/usr/bin/env python3
"""Tunes the levels' shots and star scores from the bots' play.

Two rounds of the balance report (standard library only; the game and assetgen must be built):

1. Calibration: every level gets many shots (twice its current count, at least 50) and star
   scores of 1, 2 and 3, so every attempt plays until the goal is met. For each bot and seed that
   gives the shots the bot needed. Until its last few shots the bot plays the same whatever the
   shot counter says, so with N shots an attempt wins when it needed N or fewer: the shots for a
   target win rate are read off that distribution. A level gets the fewest shots with which the
   casual bot reaches its calibration target and the expert wins on at least 9 of 10 seeds.
2. Measurement: the levels with those shots. The star scores come from the score distributions:
   one star below every win (so a met goal is always a win), two at the casual bot's median win,
   three at the casual bot's 80th percentile or the expert's median, whichever is higher. The
   casual and expert win rates go into the table too; a casual rate under 35 % marks a level hard.

With few shots left the bots spend a skill to finish the goal, which no calibration attempt does,
so the measured rates come out above the calibration targets: the targets sit SKILL_BOOST below
the wanted rates, and --refine corrects the shots from every measurement of a log (a count measured
is taken as measured, another one read off the calibration shifted by the nearest measurement) and
measures again the levels whose shots changed; a few refine rounds settle most levels.

    tools/tune_levels.py [--levels 1-100] [--seeds 1-10] [--jobs 8] [--log FILE] [--write]
    tools/tune_levels.py --from-log FILE [--write]      # both rounds from a log, no play
    tools/tune_levels.py --refine FILE [--write]         # correct the table's shots, measure again
    tools/tune_levels.py --report-only                   # measure the levels as committed

--write rewrites tools/assetgen/levels/tuning.csv and regenerates Resources/ with assetgen; without
it the proposal is printed only. The per-level table and a per-chapter summary go to stdout
(--summary FILE also writes them as Markdown). --build DIR takes the game, assetgen and the
resource tree from another build (the default is build/).

Wanted casual win rates rise and fall within each chapter: its first level is easy, its last is
its hardest; the hard levels (PEAKS, a casual rate of 25-34 %) are those where the expert still
wins on 8 seeds of 10 with the same shots, and the level after one is a breather; the rates fall
from 90 % and more in chapter 1 to about 50 % in chapters 9 and 10. Every measurement plays on
fresh stores (the bots spend skills).
"""
import argparse
import csv
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "tools", "assetgen", "levels", "tuning.csv")
FIELDS = ["level", "shots", "star1", "star2", "star3", "casual_win", "expert_win"]

HARD = 20                       # calibration target of a peak level (percent); "hard" is below 35
SKILL_BOOST = 10                # what a skill in the last shots adds to the casual win rate, about
CHAPTER_BASE = [95, 80, 75, 70, 65, 60, 56, 52, 48, 44]
OFFSETS = [15, 8, 3, -3, -8, 6, 0, -5, -10, None]   # None: the chapter's peak
MIN_SHOTS = 10


# The hard levels (a casual win rate of 25-34 %): only where the expert still wins on 8 seeds of
# 10 with the same shots, which the bots' shot distributions allow on some levels only (mostly
# gems and deep boards, where the aim has to be exact).
PEAKS = {40, 58, 70, 83, 90, 97}


def aim(level):
    """The casual bot's wanted win rate (percent) for a level."""
    c, p = (level - 1) // 10, (level - 1) % 10
    if c == 0:
        return [100, 100, 100, 95, 95, 95, 90, 90, 90, 90][p]
    if level in PEAKS:
        return 30
    if OFFSETS[p] is None or (c >= 5 and p == 4):
        rate = 40   # the chapter's hardest where it has no hard level there, short of hard
    else:
        rate = max(45, min(100, CHAPTER_BASE[c] + SKILL_BOOST + OFFSETS[p]))
    if level - 1 in PEAKS:
        rate = max(rate, 60)   # a breather after a hard level
    return rate


def target(level):
    """The calibration's target (percent): below the wanted rate, since with few shots left the
    bots spend a skill to finish the goal, which a calibration attempt with many shots never does."""
    if aim(level) >= 90:
        return aim(level)
    return HARD if aim(level) <= 30 else aim(level) - SKILL_BOOST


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
        f.write("# Shots and star scores measured by tools/tune_levels.py (casual and expert bot, win rates in percent).\n")
        f.write(",".join(FIELDS) + "\n")
        for level in sorted(rows):
            r = rows[level]
            f.write(",".join("" if r.get(k) is None else str(r[k]) for k in FIELDS) + "\n")


class Runner:
    """Plays levels with the game's bot, through the balance report when the game has one."""

    def __init__(self, game, jobs, log=None):
        self.game, self.jobs, self.log = game, jobs, log
        help_text = subprocess.run([game, "--help"], capture_output=True, text=True).stdout
        self.has_report = "--seeds" in help_text
        self.has_bots = "--bot" in help_text

    def play(self, datadir, levels, seeds, bot, phase=""):
        s1, s2 = seeds
        extra = ["--bot", bot] if self.has_bots else []
        # Runs of consecutive levels, each through one balance report: its children play on
        # fresh stores, so no attempt spends the skills another one needs.
        runs = []
        for level in levels:
            if runs and level == runs[-1][-1] + 1:
                runs[-1].append(level)
            else:
                runs.append([level])
        stores = []
        if self.has_report:
            cmds = [[self.game, "--headless", "--autoplay", "--datadir", datadir, "--levels", "%d-%d" % (r[0], r[-1]),
                     "--seeds", "%d-%d" % (s1, s2), "--jobs", str(self.jobs)] + extra for r in runs]
            seeds_of = [None] * len(cmds)
        else:
            # One child per level and seed, as the report runs them, each on a store of its own.
            cmds, seeds_of = [], []
            for l in levels:
                for s in range(s1, s2 + 1):
                    stores.append(tempfile.mkdtemp(prefix="quorbel-tune-store-"))
                    cmds.append([self.game, "--headless", "--autoplay", "--datadir", datadir, "--levels", "%d-%d" % (l, l),
                                 "--seed", str(s), "--savedir", stores[-1]] + extra)
                    seeds_of.append(s)

        def run(cmd):
            out = subprocess.run(cmd, capture_output=True, text=True).stdout
            return [json.loads(line) for line in out.splitlines() if line.startswith("{")]

        results = []
        log = open(self.log, "a") if self.log else None
        with ThreadPoolExecutor(1 if self.has_report else self.jobs) as pool:
            for seed, lines in zip(seeds_of, pool.map(run, cmds)):
                for a in lines:
                    if seed is not None and "seed" not in a:
                        a["seed"] = seed
                    results.append(a)
                    if log:
                        log.write(json.dumps(dict(a, phase=phase, bot=a.get("bot", bot))) + "\n")
        if log:
            log.close()
        for store in stores:
            shutil.rmtree(store, ignore_errors=True)
        return results


def shots_needed(a):
    """Shots an attempt used until its goal was met (None when it was not met)."""
    if not a.get("won"):
        return None
    if "given" in a and "shotsLeft" in a:
        return a["given"] - a["shotsLeft"]
    return a["shots"]


def quantile_shots(needed, seeds, wins_wanted):
    """The fewest shots with which at least `wins_wanted` of the attempts win."""
    done = sorted(n for n in needed if n is not None)
    if wins_wanted <= 0:
        return 0
    if len(done) < wins_wanted:
        return None
    return done[wins_wanted - 1]


def round_to(v, step=50):
    return max(step, int(v // step) * step)


def percentile(values, q):
    v = sorted(values)
    if not v:
        return 0
    k = (len(v) - 1) * q
    lo, hi = math.floor(k), math.ceil(k)
    return v[lo] + (v[hi] - v[lo]) * (k - lo)


def prepare_data(game_dir, rows):
    """A copy of the build's resource tree with the levels generated from the tuning `rows`."""
    tmp = tempfile.mkdtemp(prefix="quorbel-tune-")
    data = os.path.join(tmp, "Resources")
    shutil.copytree(os.path.join(game_dir, "Resources"), data)
    table = os.path.join(tmp, "tuning.csv")
    write_table(rows, table)
    subprocess.run([os.path.join(game_dir, "tools", "assetgen"), "--text", data, "--tuning", table], check=True,
                   stdout=subprocess.DEVNULL)
    return tmp, data


def level_shots(data, level):
    with open(os.path.join(data, "LeveMesag", "Level_%d.json" % level)) as f:
        return json.load(f)["BallNumber"]


def by_level(results):
    out = {}
    for a in results:
        out.setdefault(a["level"], []).append(a)
    return out


def stars_for(score, r):
    """Stars a score earns against the table's star scores."""
    return sum(1 for k in ("star1", "star2", "star3") if r.get(k) and score >= r[k])


def summarise(levels, casual, expert, rows):
    levels = list(levels)
    """The per-level table and the per-chapter summary, as Markdown lines."""
    lines = ["| level | shots | casual win % | expert win % | casual median shots used | casual median stars | expert median stars | casual median bonus % | stars 1/2/3 | wanted casual % |",
             "|---|---|---|---|---|---|---|---|---|---|"]
    chapters = {}
    for level in levels:
        c, e = casual.get(level, []), expert.get(level, [])
        cw = [a for a in c if a.get("won")]
        ew = [a for a in e if a.get("won")]
        crate = 100 * len(cw) // max(1, len(c))
        erate = 100 * len(ew) // max(1, len(e))
        used = statistics.median([shots_needed(a) for a in cw]) if cw else 0
        r = rows.get(level, {})
        cstars = statistics.median([stars_for(a["score"], r) for a in cw]) if cw else 0
        estars = statistics.median([stars_for(a["score"], r) for a in ew]) if ew else 0
        bonus = statistics.median([100 * a.get("bonus", 0) / max(1, a["score"]) for a in cw]) if cw else 0
        lines.append("| %d | %s | %d | %d | %s | %s | %s | %.0f | %s/%s/%s | %d |" % (
            level, r.get("shots"), crate, erate, used, cstars, estars, bonus, r.get("star1"), r.get("star2"), r.get("star3"), aim(level)))
        ch = chapters.setdefault((level - 1) // 10 + 1, {"casual": [], "expert": [], "bonus": [], "hard": [], "min": 100, "emin": 100})
        ch["casual"].append(crate)
        ch["expert"].append(erate)
        ch["bonus"].append(bonus)
        ch["min"] = min(ch["min"], crate)
        ch["emin"] = min(ch["emin"], erate)
        if crate < 35:
            ch["hard"].append(level)
    lines += ["", "| chapter | casual win % (mean) | lowest casual % | expert win % (mean) | lowest expert % | median casual bonus % | hard levels |",
              "|---|---|---|---|---|---|---|"]
    for k in sorted(chapters):
        ch = chapters[k]
        lines.append("| %d | %.0f | %d | %.0f | %d | %.0f | %s |" % (k, statistics.mean(ch["casual"]), ch["min"], statistics.mean(ch["expert"]),
                                                                ch["emin"], statistics.median(ch["bonus"]), " ".join(map(str, ch["hard"])) or "-"))
    return lines


def pacing_problems(rows):
    hard = sorted(l for l, r in rows.items() if r.get("casual_win") is not None and r["casual_win"] < 35)
    problems = []
    for h in hard:
        if h < 10:
            problems.append("hard level %d before level 10" % h)
        if h + 1 in hard:
            problems.append("hard levels %d and %d in a row" % (h, h + 1))
        if any(h < o < h + 5 for o in hard):
            problems.append("two hard levels within five from %d" % h)
    return problems


def from_log(path, phase, levels):
    """The attempt lines of one round kept by --log: {bot: {level: [lines]}}, the last line of each
    level, seed and bot winning when a level was played more than once."""
    last = {}
    with open(path) as f:
        for line in f:
            a = json.loads(line)
            if a.get("phase") == phase and a["level"] in levels:
                last[(a["bot"], a["level"], a.get("seed"))] = a
    out = {"casual": {}, "expert": {}}
    for (bot, level, _), a in sorted(last.items(), key=lambda kv: (kv[0][0], kv[0][1], kv[0][2] or 0)):
        out.setdefault(bot, {}).setdefault(level, []).append(a)
    return out


def propose_shots(level, casual, expert, nseeds):
    """Shots for a level from the calibration round's shots-needed distributions."""
    cneed = [shots_needed(a) for a in casual.get(level, [])]
    eneed = [shots_needed(a) for a in expert.get(level, [])]
    nc = quantile_shots(cneed, nseeds, math.ceil(target(level) * nseeds / 100))
    ne = quantile_shots(eneed, nseeds, math.ceil(0.9 * nseeds))
    if nc is None:
        nc = max((n for n in cneed if n is not None), default=None)
        print("level %d: the casual bot reaches its goal on %d of %d seeds even with many shots (target %d %%)" % (
            level, sum(n is not None for n in cneed), nseeds, target(level)), file=sys.stderr)
    if ne is None:
        ne = max((n for n in eneed if n is not None), default=None)
        print("level %d: the expert reaches its goal on %d of %d seeds even with many shots" % (
            level, sum(n is not None for n in eneed), nseeds), file=sys.stderr)
    return max(MIN_SHOTS, nc or 0, ne or 0)


def set_stars(r, c, e):
    """Star scores from the measured wins: one below every win, two at the casual median win, three
    at the casual 90th percentile or the expert's 40th, whichever is higher: a casual win seldom
    earns three, most of the expert's do."""
    cs = [a["score"] for a in c if a.get("won")]
    es = [a["score"] for a in e if a.get("won")]
    every = cs + es
    if not every:
        return
    s1 = round_to(0.9 * min(every))
    s2 = round_to(statistics.median(cs) if cs else percentile(es, 0.25))
    s3 = round_to(max(percentile(cs, 0.9) if cs else 0, percentile(es, 0.4) if es else 0))
    s2 = max(s2, s1 + 50)
    s3 = max(s3, s2 + 50)
    r.update({"star1": s1, "star2": s2, "star3": s3})


def is_peak(level):
    """A hard level of the plan."""
    return level in PEAKS


def measured_points(path, levels):
    """Every measurement a log holds: {bot: {level: {shots given: wins}}} for the shot counts
    measured on every seed (the last line of a seed counting)."""
    last = {}
    with open(path) as f:
        for line in f:
            a = json.loads(line)
            if a["level"] not in levels:
                continue
            if a.get("phase") == "calibration":
                # A new calibration is a new board: what was measured before it is gone.
                for k in [k for k in last if k[0] == a["bot"] and k[1] == a["level"]]:
                    del last[k]
            elif a.get("phase") == "measurement" and "given" in a:
                last[(a["bot"], a["level"], a["given"], a.get("seed"))] = a
    seeds, wins = {}, {}
    for (bot, level, given, _), a in last.items():
        k = (bot, level, given)
        seeds[k] = seeds.get(k, 0) + 1
        wins[k] = wins.get(k, 0) + (1 if a.get("won") else 0)
    most = max(seeds.values(), default=0)
    out = {"casual": {}, "expert": {}}
    for (bot, level, given), n in seeds.items():
        if n == most:
            out.setdefault(bot, {}).setdefault(level, {})[given] = wins[(bot, level, given)]
    return out


def refine_shots(level, shots, calibration, points, nseeds):
    """Shots corrected by what the measurements showed. The calibration tells, for every shot
    count, how many attempts would have met the goal; in a measurement the bots also spend their
    skills in the last shots, worth a few shots more. A shot count measured already is taken as
    measured; another one from the calibration, shifted by what the nearest measurement showed.
    The count chosen puts the casual wins nearest the wanted rate (a peak exactly at the hard
    band, 25-34 %; never under 25 %, chapter 1 never under 90 %) while the expert wins on at
    least 8 of 10 seeds (9 where that costs nothing)."""
    def count(bot, n):
        return sum(1 for a in calibration[bot].get(level, []) if shots_needed(a) is not None and shots_needed(a) <= n)

    def predict(bot, n):
        known = points.get(bot, {}).get(level, {})
        if n in known:
            return known[n]
        if not known:
            return count(bot, n)
        g = min(known, key=lambda x: (abs(x - n), x))
        k = min(range(1 - g, 60), key=lambda k: (abs(count(bot, g + k) - known[g]), abs(k)))
        c = count(bot, n + k)
        # Never against the measurements on either side.
        lower = [known[x] for x in known if x < n]
        upper = [known[x] for x in known if x > n]
        if lower:
            c = max(c, max(lower))
        if upper:
            c = min(c, min(upper))
        return c

    want = math.ceil(aim(level) * nseeds / 100)
    low = math.ceil(0.25 * nseeds)
    if level <= 10:
        low = math.ceil(0.9 * nseeds)
    elif is_peak(level):
        want = low
    else:
        low = max(low, math.floor(0.35 * nseeds) + 1)   # not hard
    e_need = math.ceil(0.8 * nseeds)
    best, best_key = None, None
    for n in range(MIN_SHOTS, 3 * shots + 30):
        c, e = predict("casual", n), predict("expert", n)
        measured = n in points.get("casual", {}).get(level, {}) and n in points.get("expert", {}).get(level, {})
        key = (e < e_need, c < low, abs(c - want), e < e_need + 1, not measured, n)
        if best_key is None or key < best_key:
            best, best_key = n, key
    return max(MIN_SHOTS, best) if best is not None else shots


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--levels", default="1-100", help='"A-B", or a comma list of levels and ranges')
    ap.add_argument("--seeds", default="1-10")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--write", action="store_true", help="rewrite the table and regenerate Resources/")
    ap.add_argument("--table", default=TABLE, help="the tuning table (default: tools/assetgen/levels/tuning.csv)")
    ap.add_argument("--report-only", action="store_true", help="measure the levels as the table has them")
    ap.add_argument("--summary", help="also write the tables as Markdown to this file")
    ap.add_argument("--log", help="append every attempt line (with its round) to this file")
    ap.add_argument("--from-log", help="take both rounds from a file --log wrote instead of playing")
    ap.add_argument("--refine", help="correct the table's shots from the rounds in this log, then measure the levels that changed")
    args = ap.parse_args()
    levels, seeds = parse_levels(args.levels), parse_range(args.seeds)
    game = os.path.join(args.build, "main", "quorbel")
    runner = Runner(game, args.jobs, args.log)
    nseeds = seeds[1] - seeds[0] + 1
    rows = read_table(args.table)
    text = "levels %s on seeds %d-%d" % (args.levels, seeds[0], seeds[1])

    if args.refine:
        calibration = from_log(args.refine, "calibration", levels)
        measured = from_log(args.refine, "measurement", levels)
        points = measured_points(args.refine, levels)
        changed = []
        for level in levels:
            old = rows[level]["shots"]
            new = refine_shots(level, old, calibration, points, nseeds)
            if new != old:
                print("level %d: %d shots -> %d" % (level, old, new), file=sys.stderr)
                rows[level].update({"shots": new, "star1": 1, "star2": 2, "star3": 3})
                changed.append(level)
        # The levels that keep their shots keep their measurement.
        keep = {bot: {l: v for l, v in measured[bot].items() if l not in changed} for bot in measured}
        if changed:
            tmp, data = prepare_data(args.build, rows)
            print("measuring %d changed levels ..." % len(changed), file=sys.stderr)
            for bot in ("casual", "expert"):
                keep[bot].update(by_level(runner.play(data, changed, seeds, bot, "measurement")))
            shutil.rmtree(tmp, ignore_errors=True)
        casual, expert = keep["casual"], keep["expert"]
        for level in levels:
            c, e = casual.get(level, []), expert.get(level, [])
            r = rows[level]
            r["casual_win"] = 100 * sum(1 for a in c if a.get("won")) // max(1, len(c))
            r["expert_win"] = 100 * sum(1 for a in e if a.get("won")) // max(1, len(e))
            set_stars(r, c, e)
        return finish(args, levels, casual, expert, rows)

    if not args.report_only:
        # 1. Calibration.
        if args.from_log:
            calibration = from_log(args.from_log, "calibration", levels)
        else:
            calib = dict(rows)
            probe_dir, probe = prepare_data(args.build, rows)
            for level in levels:
                calib[level] = {"level": level, "shots": max(50, 2 * level_shots(probe, level)), "star1": 1, "star2": 2, "star3": 3}
            shutil.rmtree(probe_dir, ignore_errors=True)
            tmp, data = prepare_data(args.build, calib)
            print("calibrating " + text + " ...", file=sys.stderr)
            calibration = {bot: by_level(runner.play(data, levels, seeds, bot, "calibration")) for bot in ("casual", "expert")}
            shutil.rmtree(tmp, ignore_errors=True)
        for level in levels:
            rows[level] = {"level": level, "shots": propose_shots(level, calibration["casual"], calibration["expert"], nseeds),
                           "star1": 1, "star2": 2, "star3": 3}

    # 2. Measurement with those shots (and star scores of 1, 2, 3, so that every met goal counts).
    if args.from_log and not args.report_only:
        measured = from_log(args.from_log, "measurement", levels)
    else:
        tmp, data = prepare_data(args.build, rows)
        print("measuring " + text + " ...", file=sys.stderr)
        measured = {bot: by_level(runner.play(data, levels, seeds, bot, "measurement")) for bot in ("casual", "expert")}
        shutil.rmtree(tmp, ignore_errors=True)
    casual, expert = measured["casual"], measured["expert"]
    for level in levels:
        c, e = casual.get(level, []), expert.get(level, [])
        r = rows.setdefault(level, {"level": level})
        r["casual_win"] = 100 * sum(1 for a in c if a.get("won")) // max(1, len(c))
        r["expert_win"] = 100 * sum(1 for a in e if a.get("won")) // max(1, len(e))
        if not args.report_only:
            set_stars(r, c, e)

    return finish(args, levels, casual, expert, rows)


def finish(args, levels, casual, expert, rows):
    lines = summarise(levels, casual, expert, rows)
    print("\n".join(lines))
    for p in pacing_problems(rows):
        print("pacing: " + p)
    if args.summary:
        with open(args.summary, "w") as f:
            f.write("\n".join(lines) + "\n")
    if args.write:
        write_table(rows, args.table)
        if os.path.abspath(args.table) == os.path.abspath(TABLE):
            subprocess.run([os.path.join(args.build, "tools", "assetgen"), "--text", os.path.join(ROOT, "Resources")], check=True)
            print("wrote %s and regenerated Resources/" % args.table, file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/bin/sh
# The game's window under a private Xvfb server: CPU of one core (%) and resident memory (MB),
# read from /proc, for SECONDS_PER_RUN seconds after WARMUP seconds, in each case:
#
#   idle       the start screen
#   rest       level 4 left alone (the live board, no tutorial)
#   play4      level 4 played: a shot every 100 frames (~1.7 s), its shots and goal never
#              running out (bench/play_levels.sh)
#   play60     the same on a dense level of 60 rows
#
# at each window size of SIZES, for each game given (several builds are measured in turn within
# each repeat, so a busy minute of the shared machine falls on all of them alike). Frozen Bubble
# (Debian package frozen-bubble, installed here with xdotool when missing and when root or sudo
# may; a benchmark's dependency, not the game's) is measured on the same server at its menu, in
# its level 1 left alone, and in level 1 played: a shot every ~1.7 s (xdotool presses its Up key,
# with Left or Right held a little before, so the aim wanders).
#
#     bench/window.sh [path/to/quorbel ...]         (default build/main/quorbel)
#
# Environment: SECONDS_PER_RUN (20), WARMUP (8), RUNS (1; medians are printed), SCREEN
# (1080x1920x24), SIZES ("450x800 1080x1920"), CASES ("idle rest play4 play60"), CPU (the core
# the measured program is pinned to with taskset; default the last one), XVFB_CPU (the server's;
# default the one before), FROZEN_BUBBLE (its path; "none" skips it), FB_CASES ("idle rest play").
# Runs of this script one after another: each starts its own server on the first free display.
set -eu

SECONDS_PER_RUN=${SECONDS_PER_RUN:-20}
WARMUP=${WARMUP:-8}
RUNS=${RUNS:-1}
SCREEN=${SCREEN:-1080x1920x24}
SIZES=${SIZES:-450x800 1080x1920}
CASES=${CASES:-idle rest play4 play60}
FB_CASES=${FB_CASES:-idle rest play}
FROZEN_BUBBLE=${FROZEN_BUBBLE:-/usr/games/frozen-bubble}
CORES=$(nproc)
CPU=${CPU:-$((CORES - 1))}
XVFB_CPU=${XVFB_CPU:-$((CORES > 1 ? CORES - 2 : 0))}
HERE=$(cd "$(dirname "$0")" && pwd)

[ $# -eq 0 ] && set -- build/main/quorbel
for q in "$@"; do
    if [ ! -x "$q" ]; then
        echo "window.sh: no game at $q (build it first: make build)" >&2
        exit 2
    fi
done
command -v Xvfb >/dev/null 2>&1 || { echo "window.sh: Xvfb is not installed" >&2; exit 2; }
command -v taskset >/dev/null 2>&1 && PIN="taskset -c $CPU" || PIN=""

# The peer and the tool that plays it, from Debian, when they are missing.
if [ "$FROZEN_BUBBLE" != "none" ] && { [ ! -x "$FROZEN_BUBBLE" ] || ! command -v xdotool >/dev/null 2>&1; }; then
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; elif command -v sudo >/dev/null 2>&1; then SUDO="sudo -n"; else SUDO=none; fi
    if [ "$SUDO" != none ]; then
        echo "window.sh: installing frozen-bubble and xdotool (benchmark dependencies)" >&2
        { $SUDO apt-get update -q && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q frozen-bubble xdotool; } >&2 ||
            echo "window.sh: could not install them; Frozen Bubble is left out" >&2
    fi
fi

TICKS=$(getconf CLK_TCK)
WORK=$(mktemp -d)
. "$HERE/xvfb_server.sh"
. "$HERE/play_levels.sh"
start_xvfb 90 "$SCREEN"
command -v taskset >/dev/null 2>&1 && taskset -pc "$XVFB_CPU" "$XVFB_PID" >/dev/null 2>&1 || true

# The played levels and the finger: shots from frame 300 (after the opening scroll) for as long
# as the measurement lasts.
LAST_FRAME=$(( (WARMUP + SECONDS_PER_RUN + 5) * 60 ))
RESOURCES=$(dirname "$1")/../Resources
[ -d "$RESOURCES/LeveMesag" ] || RESOURCES="$HERE/../Resources"
write_play_level4 "$WORK/level4.json" "$RESOURCES"
write_play_rows60 "$WORK/rows60.json"
write_shots "$WORK/shots.txt" 300 "$LAST_FRAME"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# measure_once COMMAND...: prints "cpu_percent rss_mb" for one run. FB_PLAY=1 plays Frozen
# Bubble's keys while it is measured.
measure_once() {
    $PIN "$@" >"$WORK/out.log" 2>&1 &
    APP_PID=$!
    sleep "$WARMUP"
    if ! kill -0 "$APP_PID" 2>/dev/null; then
        echo "window.sh: $1 ended early:" >&2
        tail -5 "$WORK/out.log" >&2
        APP_PID=""
        echo "nan nan"
        return
    fi
    KEYS_PID=""
    if [ "${FB_PLAY:-0}" = 1 ]; then
        fb_keys &
        KEYS_PID=$!
    fi
    t0=$(cpu_ticks "$APP_PID")
    sleep "$SECONDS_PER_RUN"
    t1=$(cpu_ticks "$APP_PID")
    rss=$(rss_kb "$APP_PID")
    [ -n "$KEYS_PID" ] && kill "$KEYS_PID" 2>/dev/null || true
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
    awk -v d=$((t1 - t0)) -v tk="$TICKS" -v s="$SECONDS_PER_RUN" -v r="$rss" \
        'BEGIN { printf "%.1f %.0f\n", 100 * d / tk / s, r / 1024 }'
}

# Frozen Bubble's player: the pointer over its window (the keys go where it is, with no window
# manager), then every 1.7 s Left or Right for a moment and Up, which fires.
fb_keys() {
    xdotool mousemove 320 240 >/dev/null 2>&1 || true
    n=0
    while :; do
        if [ $((n % 2)) -eq 0 ]; then side=Left; else side=Right; fi
        xdotool keydown "$side" sleep 0.15 keyup "$side" >/dev/null 2>&1 || true
        xdotool key Up >/dev/null 2>&1 || true
        n=$((n + 1))
        sleep 1.5
    done
}

quorbel_case() { # GAME SIZE CASE: the command line
    save="$WORK/save-$$-$(date +%s%N)"
    mkdir -p "$save"
    base="$1 --windowed --mute --savedir $save --size $2"
    case "$3" in
    idle) echo "$base" ;;
    rest) echo "$base --level 4" ;;
    play4) echo "$base --play-file $WORK/level4.json --script $WORK/shots.txt" ;;
    play60) echo "$base --play-file $WORK/rows60.json --script $WORK/shots.txt" ;;
    esac
}

have_fb=0
if [ "$FROZEN_BUBBLE" != "none" ] && [ -x "$FROZEN_BUBBLE" ]; then
    have_fb=1
    export HOME="$WORK/home"
    mkdir -p "$HOME"
fi

# Every repeat measures every case of every game in turn; each line of $WORK/results is
# "label cpu rss".
: >"$WORK/results"
r=0
while [ $r -lt "$RUNS" ]; do
    for size in $SIZES; do
        for c in $CASES; do
            g=0
            for q in "$@"; do
                g=$((g + 1))
                # shellcheck disable=SC2046
                echo "game$g/$size/$c $(measure_once $(quorbel_case "$q" "$size" "$c"))" >>"$WORK/results"
            done
        done
    done
    if [ $have_fb -eq 1 ]; then
        for c in $FB_CASES; do
            case "$c" in
            idle) echo "fb/640x480/idle $(measure_once "$FROZEN_BUBBLE" --no-sound --no-fullscreen)" >>"$WORK/results" ;;
            rest) echo "fb/640x480/rest $(measure_once "$FROZEN_BUBBLE" --no-sound --no-fullscreen --level 1)" >>"$WORK/results" ;;
            play) echo "fb/640x480/play $(FB_PLAY=1 measure_once "$FROZEN_BUBBLE" --no-sound --no-fullscreen --level 1)" >>"$WORK/results" ;;
            esac
        done
    fi
    r=$((r + 1))
done

echo "window benchmark: Xvfb $SCREEN, ${SECONDS_PER_RUN} s per measurement after ${WARMUP} s, median of $RUNS (range)," \
    "pinned to core ${CPU} (server ${XVFB_CPU}); load average $(cut -d' ' -f1-3 /proc/loadavg)"
g=0
for q in "$@"; do
    g=$((g + 1))
    echo "game$g = $q"
done
printf '%-28s %22s %10s\n' "" "CPU %" "RSS MB"
awk '{ print $1 }' "$WORK/results" | awk '!seen[$0]++' | while read -r label; do
    grep "^$label " "$WORK/results" | awk '{ print $2, $3 }' | sort -g | awk -v l="$label" '
        { c[NR] = $1; m[NR] = $2 }
        END {
            mid = int((NR + 1) / 2)
            printf "%-28s %8s (%5s-%5s) %10s\n", l, c[mid], c[1], c[NR], m[mid]
        }'
done

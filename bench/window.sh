#!/bin/sh
# The game's window under a private Xvfb server: CPU of one core (%) and resident memory (MB),
# read from /proc, for 20 s at the start screen (idle) and 20 s in each of PLAY_LEVELS (playing,
# untouched: level 1 opens on its first tutorial page, level 4 has none and shows the live board).
# When Frozen Bubble is installed (Debian package frozen-bubble, /usr/games/frozen-bubble) it is
# measured the same way on the same server, at its menu and in its level 1, for comparison.
#
#     bench/window.sh [path/to/quorbel]         (default build/main/quorbel)
#
# Environment: SECONDS_PER_RUN (20), WARMUP (4 s before measuring), RUNS (1; the median is
# printed), SCREEN (1080x1920x24), PLAY_LEVELS ("1 4"), FROZEN_BUBBLE (its path; "none" skips it).
# Runs of this script one after another: each starts its own server on the first free display.
set -eu

QUORBEL=${1:-build/main/quorbel}
SECONDS_PER_RUN=${SECONDS_PER_RUN:-20}
WARMUP=${WARMUP:-4}
RUNS=${RUNS:-1}
SCREEN=${SCREEN:-1080x1920x24}
PLAY_LEVELS=${PLAY_LEVELS:-1 4}
FROZEN_BUBBLE=${FROZEN_BUBBLE:-/usr/games/frozen-bubble}

if [ ! -x "$QUORBEL" ]; then
    echo "window.sh: no game at $QUORBEL (build it first: make build)" >&2
    exit 2
fi
command -v Xvfb >/dev/null 2>&1 || { echo "window.sh: Xvfb is not installed" >&2; exit 2; }

TICKS=$(getconf CLK_TCK)
WORK=$(mktemp -d)
. "$(dirname "$0")/xvfb_server.sh"
start_xvfb 90 "$SCREEN"

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# measure LABEL COMMAND...: prints "cpu_percent rss_mb" for one run.
measure_once() {
    "$@" >"$WORK/out.log" 2>&1 &
    APP_PID=$!
    sleep "$WARMUP"
    if ! kill -0 "$APP_PID" 2>/dev/null; then
        echo "window.sh: $1 ended early:" >&2
        tail -5 "$WORK/out.log" >&2
        APP_PID=""
        echo "nan nan"
        return
    fi
    t0=$(cpu_ticks "$APP_PID")
    sleep "$SECONDS_PER_RUN"
    t1=$(cpu_ticks "$APP_PID")
    rss=$(rss_kb "$APP_PID")
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
    awk -v d=$((t1 - t0)) -v tk="$TICKS" -v s="$SECONDS_PER_RUN" -v r="$rss" \
        'BEGIN { printf "%.1f %.0f\n", 100 * d / tk / s, r / 1024 }'
}

# median of the runs: prints "cpu_percent rss_mb".
measure() {
    : >"$WORK/runs"
    k=0
    while [ $k -lt "$RUNS" ]; do
        measure_once "$@" >>"$WORK/runs"
        k=$((k + 1))
    done
    cpu=$(awk '{ print $1 }' "$WORK/runs" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
    rss=$(awk '{ print $2 }' "$WORK/runs" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
    echo "$cpu $rss"
}

SAVE="$WORK/save"
mkdir -p "$SAVE"
q_idle=$(measure "$QUORBEL" --windowed --mute --savedir "$SAVE")
for level in $PLAY_LEVELS; do
    measure "$QUORBEL" --windowed --mute --savedir "$SAVE" --level "$level" >"$WORK/play_$level"
done

have_fb=0
if [ "$FROZEN_BUBBLE" != "none" ] && [ -x "$FROZEN_BUBBLE" ]; then
    have_fb=1
    export HOME="$WORK/home"
    mkdir -p "$HOME"
    f_idle=$(measure "$FROZEN_BUBBLE" --no-sound --no-fullscreen)
    f_play=$(measure "$FROZEN_BUBBLE" --no-sound --no-fullscreen --level 1)
fi

echo "window benchmark: Xvfb $SCREEN, ${SECONDS_PER_RUN} s per measurement after ${WARMUP} s, median of $RUNS"
printf '%-28s %10s %10s\n' "" "CPU %" "RSS MB"
printf '%-28s %10s %10s\n' "quorbel idle (start screen)" $q_idle
for level in $PLAY_LEVELS; do
    printf '%-28s %10s %10s\n' "quorbel playing (level $level)" $(cat "$WORK/play_$level")
done
if [ $have_fb -eq 1 ]; then
    printf '%-28s %10s %10s\n' "frozen-bubble idle (menu)" $f_idle
    printf '%-28s %10s %10s\n' "frozen-bubble playing" $f_play
fi

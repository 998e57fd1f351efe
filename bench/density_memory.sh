#!/bin/sh
# Resident memory of the game's window at three window sizes (one for each picture set the
# window can pick: 1x, 1.5x, 2x), at the start screen and in level 1, under a private Xvfb
# server big enough for the largest window. VmRSS is read from /proc after WAIT seconds.
#
#     bench/density_memory.sh [path/to/quorbel]     (default build/main/quorbel)
#
# Environment: WAIT (10 s), SIZES ("450x800 1080x1920 1440x2560"), SCREEN (1440x2600x24).
set -eu

QUORBEL=${1:-build/main/quorbel}
WAIT=${WAIT:-10}
SIZES=${SIZES:-"450x800 1080x1920 1440x2560"}
SCREEN=${SCREEN:-1440x2600x24}

if [ ! -x "$QUORBEL" ]; then
    echo "density_memory.sh: no game at $QUORBEL (build it first: make build)" >&2
    exit 2
fi
command -v Xvfb >/dev/null 2>&1 || { echo "density_memory.sh: Xvfb is not installed" >&2; exit 2; }

WORK=$(mktemp -d)
. "$(dirname "$0")/xvfb_server.sh"
start_xvfb 79 "$SCREEN"

# rss SIZE ARGS...: VmRSS in MB of the game after WAIT seconds, in a fresh store each time.
rss() {
    size=$1
    shift
    rm -rf "$WORK/save"
    mkdir -p "$WORK/save"
    "$QUORBEL" --windowed --mute --savedir "$WORK/save" --size "$size" "$@" >"$WORK/out.log" 2>&1 &
    APP_PID=$!
    sleep "$WAIT"
    if ! kill -0 "$APP_PID" 2>/dev/null; then
        echo "density_memory.sh: the game ended early at $size:" >&2
        tail -5 "$WORK/out.log" >&2
        APP_PID=""
        echo "nan"
        return
    fi
    kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$APP_PID/status")
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
    awk -v k="$kb" 'BEGIN { printf "%.1f\n", k / 1024 }'
}

echo "window memory: Xvfb $SCREEN, VmRSS after $WAIT s"
printf '%-12s %18s %18s\n' "window" "start screen MB" "level 1 MB"
for s in $SIZES; do
    printf '%-12s %18s %18s\n' "$s" "$(rss "$s")" "$(rss "$s" --level 1)"
done

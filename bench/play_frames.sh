#!/bin/sh
# What a frame of active play costs, phase by phase: the scripted play of bench/play_levels.sh
# (a shot every 100 frames on level 4 and on a dense level of 60 rows), FRAMES frames at each
# window size of SIZES, in the window under a private Xvfb server (wall-clock frames, as a
# player sees them) and headless (the same frames drawn the same way into an offscreen
# surface, as fast as they go). Each line is the game's own --frame-stats report: update,
# physics, drawing and presenting per presented frame, and the pixels drawn.
#
#     bench/play_frames.sh [path/to/quorbel ...]        (default build/main/quorbel)
#
# Environment: FRAMES (1500), SIZES ("450x800 1080x1920"), LEVELS ("play4 play60"), MODES
# ("window headless"), CPU (the core taskset pins the game to; default the last one).
set -eu

FRAMES=${FRAMES:-1500}
SIZES=${SIZES:-450x800 1080x1920}
LEVELS=${LEVELS:-play4 play60}
MODES=${MODES:-window headless}
CPU=${CPU:-$(($(nproc) - 1))}
HERE=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 0 ] && set -- build/main/quorbel
command -v taskset >/dev/null 2>&1 && PIN="taskset -c $CPU" || PIN=""

WORK=$(mktemp -d)
. "$HERE/xvfb_server.sh"
. "$HERE/play_levels.sh"
RESOURCES=$(dirname "$1")/../Resources
[ -d "$RESOURCES/LeveMesag" ] || RESOURCES="$HERE/../Resources"
write_play_level4 "$WORK/play4.json" "$RESOURCES"
write_play_rows60 "$WORK/play60.json"
write_shots "$WORK/shots.txt" 300 "$FRAMES"
case " $MODES " in *" window "*) start_xvfb 95 1080x1920x24 ;; esac

echo "play frames: $FRAMES frames, a shot every 100 from frame 300; load average $(cut -d' ' -f1-3 /proc/loadavg)"
for q in "$@"; do
    for mode in $MODES; do
        for size in $SIZES; do
            for level in $LEVELS; do
                save="$WORK/save-$(date +%s%N)"
                mkdir -p "$save"
                if [ "$mode" = window ]; then how="--windowed"; else how="--headless"; fi
                line=$($PIN "$q" $how --mute --frame-stats --savedir "$save" --size "$size" --frames "$FRAMES" \
                    --play-file "$WORK/$level.json" --script "$WORK/shots.txt" 2>/dev/null | grep '^frame stats:' || true)
                echo "$q $mode $size $level: ${line#frame stats: }"
            done
        done
    done
done

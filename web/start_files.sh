#!/bin/sh
# Writes web/start-pictures.txt: the pictures a player meets first (the start screen, the level
# map, level 1 with its tutorial, and levels 1-5 played to their end by both bots), which the
# browser build sends before the start screen. Every other picture comes in the background
# after it; one asked for before it arrives holds the game behind a spinner, so a list that is
# out of date costs a wait, never a missing picture.
#
#   web/start_files.sh [BUILD]      (BUILD: a native build with its content drawn, default build)
set -eu
BUILD=${1:-build}
GAME="$BUILD/main/quorbel"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
cat > "$TMP/script.txt" <<'SCRIPT'
# Play on the start screen, then level 1 on the map.
100 touch-began 360 560
105 touch-ended 360 560
300 touch-began 360 1027
305 touch-ended 360 1027
SCRIPT
strace -f -e trace=openat -o "$TMP/a" "$GAME" --headless --frames 1500 --script "$TMP/script.txt" --savedir "$TMP/save" >/dev/null 2>&1
strace -f -e trace=openat -o "$TMP/b" "$GAME" --headless --autoplay --levels 1-5 --seeds 1 --bot casual >/dev/null 2>&1
strace -f -e trace=openat -o "$TMP/c" "$GAME" --headless --autoplay --levels 1-5 --seeds 1 >/dev/null 2>&1
{
  echo "# The pictures sent before the start screen (written by web/start_files.sh)."
  cat "$TMP/a" "$TMP/b" "$TMP/c" | grep -v ENOENT | grep -o "/Resources/[^\"]*\.\(png\|jpg\)\"" |
    sed -e 's|^/Resources/||' -e 's|"$||' | grep -v '^density/' | LC_ALL=C sort -u
} > web/start-pictures.txt
echo "web/start-pictures.txt: $(grep -vc '^#' web/start-pictures.txt) pictures"

#!/bin/bash
# A recorded session replays to the same end: the same scene dump and the same store.
#   record_replay.sh QUORBEL SESSIONS_DIR LEVELS_DIR WORK_DIR
# Each session is recorded headless with a script, then replayed from the recording alone
# (a fresh store made from the recording's header); one is recorded in the window and
# replayed both headless and in the window, when there is a display.
set -u
quorbel=$1 sessions=$2 levels=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
failed=0

# The store without the window's own entries (a window remembers its size; headless runs do not).
game_store() { sed -E 's/,?"window_[a-z]+":\{[^}]*\}//g' "$1"; }

check() { # name recording-dir replay-dir
  local name=$1 a=$2 b=$3
  if ! cmp -s "$a/scene.json" "$b/scene.json"; then
    echo "FAIL $name: the replay's scene dump differs from the recording's"; failed=1
  fi
  if [ "$(game_store "$a/store/settings.json")" != "$(game_store "$b/store/settings.json")" ]; then
    echo "FAIL $name: the replay's store differs from the recording's"; failed=1
  fi
}

run() { # dir, flags...
  local dir=$1; shift
  mkdir -p "$dir"
  timeout 120 "$quorbel" --savedir "$dir/store" --dump-scene "$dir/scene.json" "$@" >"$dir/out.txt" 2>&1 || {
    echo "FAIL: quorbel $* exited with $?"; cat "$dir/out.txt"; failed=1; }
}

# A level that is lost after two shots.
sed -E 's/"BallNumber": *[0-9]+/"BallNumber": 2/' "$levels/Level_4.json" >"$work/two_shots.json"

#        name     frames  script     game flags
cases=("touch     520     touch.txt  --level 4"
       "keys      640     keys.txt   --level 4"
       "pause     560     pause.txt  --level 4"
       "lost      800     lost.txt   --play-file $work/two_shots.json")
for c in "${cases[@]}"; do
  read -r name frames script flags <<<"$c"
  # The pause session starts from the store the touch session left: a player with a past.
  if [ "$name" = pause ]; then mkdir -p "$work/pause/rec" && cp -r "$work/touch/rec/store" "$work/pause/rec/store"; fi
  # shellcheck disable=SC2086
  run "$work/$name/rec" --headless --frames "$frames" --script "$sessions/$script" --record "$work/$name/session.txt" $flags
  run "$work/$name/replay" --headless --replay "$work/$name/session.txt"
  check "$name" "$work/$name/rec" "$work/$name/replay"
  grep -q "^# end $frames$" "$work/$name/session.txt" || { echo "FAIL $name: no '# end $frames' line"; failed=1; }
done
grep -q '^# store {}$' "$work/pause/session.txt" && { echo "FAIL pause: the recording lost its starting store"; failed=1; }
# A session on a level file carries the level's text, never the sender's path.
grep -q '^# level-file {' "$work/lost/session.txt" || { echo "FAIL lost: no level text in the recording"; failed=1; }
grep -q "two_shots.json\|^# flag" "$work/lost/session.txt" && { echo "FAIL lost: the recording names a file or a flag"; failed=1; }

if [ -n "${DISPLAY:-}" ]; then
  run "$work/window/rec" --windowed --mute --frames 150 --script "$sessions/menus.txt" --record "$work/window/session.txt"
  run "$work/window/replay" --headless --replay "$work/window/session.txt"
  check "window, replayed headless" "$work/window/rec" "$work/window/replay"
  run "$work/window/replay-window" --windowed --mute --replay "$work/window/session.txt"
  check "window, replayed in the window" "$work/window/rec" "$work/window/replay-window"
else
  echo "no display: the window session is left out"
fi

[ $failed -eq 0 ] && echo "every session replayed to the same end"
exit $failed

#!/bin/bash
# What a hostile player can hand the game - level files, recordings, stores, scripts and flags -
# ends in a result or in a clear refusal, within a budget of time and memory.
#   hostile_inputs.sh QUORBEL LEVELS_DIR WORK_DIR
# Each case runs the program once (four at a time) and passes when its output holds the expected
# line, it exits with the expected status, it ends within SECONDS and its memory stays below
# MEGABYTES (sampled every 50 ms). The budget is generous, for a sanitizer build on a busy
# machine: the faults it guards against took minutes or tens of gigabytes.
set -u
quorbel=$1 levels=$2 work=$3
SECONDS_BUDGET=${HOSTILE_SECONDS:-30}
MEGABYTES=${HOSTILE_MEGABYTES:-1536}
rm -rf "$work" && mkdir -p "$work/files" "$work/out" "$work/tmp"
f=$work/files
export TMPDIR=$work/tmp # every temporary folder of the runs lands here, to be counted

# ---------------------------------------------------------------------------- the files
level1=$(cat "$levels/Level_1.json")
body=${level1#\{}
cells=""
for i in $(seq 1000); do cells+='{"key":"hong","x":3,"y":4,"T":0,"I":0,"C":0,"F":"N"},'; done
printf '{"bubble":[%s{"key":"hong","x":0,"y":0}],"LevelType":{"Type":1,"Number":3,"Key":"hong"},"ObjChance":[{"Key":"hong","P":1}],"BallNumber":20}' "$cells" >"$f/one-cell-1000-times.json"
grid=""
for r in $(seq 0 260); do for c in $(seq 0 10); do grid+="{\"key\":\"lv\",\"x\":$r,\"y\":$c},"; done; done
printf '{"bubble":[%s{"key":"hong","x":0,"y":0}],"LevelType":{"Type":1,"Number":3,"Key":"hong"},"ObjChance":[{"Key":"hong","P":1}],"BallNumber":20}' "$grid" >"$f/more-cells-than-the-grid.json"
{ printf '{"LevelType":{"Type":1,"Number":3,"Key":"hong"},"BallNumber":20}'; head -c $((5 * 1024 * 1024)) /dev/zero | tr '\0' ' '; } >"$f/five-mib.json"
sed -E 's/"Number": *[0-9]+/"Number": 0/' "$levels/Level_1.json" >"$f/goal-of-nothing.json"
sed -E 's/"BallNumber": *[0-9]+/"BallNumber": 1004/' "$levels/Level_1.json" >"$f/shots-beyond-999.json"
printf '%*s' 200000 '' | tr ' ' '[' >"$f/nested.json"
printf 'not a level at all' >"$f/not-json.json"
rec() { printf '# quorbel-record 1\n# version quorbel 0.1.0\n# seed 1\n%s# store {}\n# size 720x1280\n%s' "$1" "$2"; }
rec $'# level 4\n# flag play-file /dev/zero\n' '' >"$f/flag-endless-file.txt"
rec $'# level 4\n# flag edit /dev/zero\n' '' >"$f/flag-edit-endless.txt"
rec $'# level 4\n' $'# end 99999999999999999999999\n' >"$f/end-overflow.txt"
rec $'# level 4294967297\n' '' >"$f/level-beyond-int.txt"
rec "# level-file $(tr '\n' ' ' <"$levels/Level_2.json")"$'\n' $'30 touch-began 360 300\n34 touch-ended 360 300\n# end 60\n' \
  >"$f/level-file.txt"
mkdir -p "$f/big-store"
{ printf '{"format":"quorbel-settings","version":1,"entries":{}}'; head -c $((17 * 1024 * 1024)) /dev/zero | tr '\0' ' '; } >"$f/big-store/settings.json"

# ---------------------------------------------------------------------------- the table
# name | expected exit status | a line the output must hold (extended regex) | the arguments
cases=(
  "one cell listed 1000 times|0|frames: 40|--headless --play-file $f/one-cell-1000-times.json --frames 40"
  "one cell 1000 times, the bot|0|^\\{\"level\":0,|--headless --autoplay --play-file $f/one-cell-1000-times.json"
  "more cells than the grid|0|frames: 40|--headless --play-file $f/more-cells-than-the-grid.json --frames 40"
  "a level file of 5 MiB|0|is larger than 4 MiB|--headless --play-file $f/five-mib.json --frames 5"
  "an endless level file|0|is larger than 4 MiB|--headless --play-file /dev/zero --frames 5"
  "an endless level file, the bot|2|is not a level file|--headless --autoplay --play-file /dev/zero"
  "an endless file edited|0|is larger than 4 MiB|--headless --edit /dev/zero --frames 5"
  "nesting past the stack|0|frames: 5|--headless --play-file $f/nested.json --frames 5"
  "no JSON|0|is not a level file|--headless --play-file $f/not-json.json --frames 5"
  "a goal of nothing, the bot|0|\"refused\":\"the goal asks for 0|--headless --autoplay --play-file $f/goal-of-nothing.json"
  "shots beyond 999, the bot|0|^\\{\"level\":0,\"won\":false,\"shots\":0,|--headless --autoplay --play-file $f/shots-beyond-999.json"
  "a level without its file, the bot|0|\"refused\":\"there is no LeveMesag/Level_150.json\"|--headless --autoplay --level 150"
  "--level beyond int|2|--level wants a level number from 1 to 2147483647|--headless --level 4294967297 --frames 5"
  "--level beyond int, the bot|2|--level wants a level number from 1 to 2147483647|--headless --autoplay --level 4294967297"
  "--level beyond int, the window|2|--level wants a level number from 1 to 2147483647|--windowed --mute --level 4294967297 --frames 5"
  "--level 0|2|--level wants a level number|--headless --level 0 --frames 5"
  "--levels beyond int|2|--levels wants A-B|--headless --autoplay --levels 1-4294967297"
  "--seeds over every seed|2|attempts it plays at most|--headless --autoplay --levels 1-100 --seeds 0-4294967295"
  "--seeds a million|2|attempts it plays at most|--headless --autoplay --levels 1-100 --seeds 1-1000000"
  "--seeds every seed, every level|2|attempts it plays at most|--headless --autoplay --seeds 0-4294967295"
  "--jobs 0|2|--jobs wants a number from 1|--headless --autoplay --levels 1-1 --seeds 1-1 --jobs 0"
  "--jobs beyond int|2|--jobs wants a number from 1|--headless --autoplay --levels 1-1 --seeds 1-1 --jobs 99999999999999999999"
  "--frames beyond int64|2|--frames wants a whole number|--headless --frames 99999999999999999999"
  "--frames -1|2|--frames wants a whole number|--headless --frames -1"
  "--seed beyond 32 bits|2|--seed wants a number from 0 to 4294967295|--headless --seed 4294967296"
  "--size 0x0|2|--size wants WxH|--headless --size 0x0"
  "--size too wide|2|--size wants WxH|--headless --size 99999x10"
  "--edit beyond int|2|--edit wants 0|--headless --edit 99999999999 --frames 5"
  "a recording naming an endless file|2|\"# flag\" is no line of a recording|--headless --replay $f/flag-endless-file.txt"
  "a recording editing an endless file|2|\"# flag\" is no line of a recording|--headless --replay $f/flag-edit-endless.txt"
  "a recording's end beyond int64|2|the end is not a whole number of frames|--headless --replay $f/end-overflow.txt"
  "a recording's level beyond int|2|the level is not|--headless --replay $f/level-beyond-int.txt"
  "an endless recording|2|larger than 64 MiB|--headless --replay /dev/zero"
  "a recording of a level file|0|frames: 60|--headless --replay $f/level-file.txt"
  "an endless script|0|larger than 64 MiB; no scripted input|--headless --script /dev/zero --frames 5"
  "a store of 17 MiB|0|larger than 16 MiB\\); moved aside|--headless --frames 5 --savedir $f/big-store"
)

# ---------------------------------------------------------------------------- running
peak_of() { # pid: resident MiB now (0 once it is gone)
  local kb
  kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null)
  echo $(((${kb:-0} + 1023) / 1024))
}

run_case() { # index
  local c=${cases[$1]} name status expect args
  IFS='|' read -r name status expect args <<<"$c"
  local out=$work/out/$1.txt
  # shellcheck disable=SC2086
  "$quorbel" $args >"$out" 2>&1 </dev/null &
  local pid=$! peak=0 ticks=0 over=""
  while kill -0 "$pid" 2>/dev/null; do
    local now
    now=$(peak_of "$pid")
    [ "$now" -gt "$peak" ] && peak=$now
    if [ "$peak" -gt "$MEGABYTES" ]; then over="memory: ${peak} MiB"; fi
    if [ $((ticks / 20)) -ge "$SECONDS_BUDGET" ]; then over="time: over ${SECONDS_BUDGET} s"; fi
    if [ -n "$over" ]; then kill -KILL "$pid" 2>/dev/null; break; fi
    sleep 0.05
    ticks=$((ticks + 1))
  done
  wait "$pid"
  local code=$?
  if [ -n "$over" ]; then
    echo "FAIL $name: over the budget ($over)"
  elif [ "$code" != "$status" ]; then
    echo "FAIL $name: exit status $code, not $status"; tail -5 "$out"
  elif ! grep -Eq -- "$expect" "$out"; then
    echo "FAIL $name: no line matching /$expect/"; tail -5 "$out"
  else
    echo "ok   $name (exit $code, $(( (ticks + 19) / 20 )) s, ${peak} MiB)"
  fi
}

failed=0
results=$work/results.txt
: >"$results"
running=0
for i in "${!cases[@]}"; do
  run_case "$i" >>"$results" &
  running=$((running + 1))
  if [ "$running" -ge 4 ]; then wait -n; running=$((running - 1)); fi
done
wait
cat "$results"
grep -q '^FAIL' "$results" && failed=1
# Nothing left behind: a replay's temporary folder goes with it, so do the bot's stores.
left=$(find "$work/tmp" -mindepth 1 -maxdepth 1 -name 'quorbel-*' | head -3)
if [ -n "$left" ]; then echo "FAIL: temporary folders left behind: $left"; failed=1; fi
[ $failed -eq 0 ] && echo "every hostile input ended in a result or a refusal within its budget"
exit $failed

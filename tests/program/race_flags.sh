#!/bin/bash
# Racing the bot through the program: the bot's side of a race writes its race lines before its
# attempt line, the same on every run of one seed, and none without a race; every race flag that
# cannot be is refused with exit status 2 and its one line.
set -u
quorbel=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

side() { "$quorbel" --headless --autoplay --level 3 "$@" 2>/dev/null | sed -E 's/"fps":[0-9.e+-]+,//'; }
first=$(side --bot casual --race-seed 77)
again=$(side --bot casual --race-seed 77)
[ -n "$first" ] && [ "$first" = "$again" ] || fail "two runs of one race seed differ"
[ "$(grep -c '^{"race":"end"' <<<"$first")" = 1 ] || fail "no single end line: $first"
[ "$(tail -1 <<<"$first" | cut -c1-10)" = '{"level":3' ] || fail "the attempt line is not last: $first"
grep -q '^{"race":"shot","frame":[0-9]*,"shots":[0-9]*,"goal":[0-9]*,"of":[0-9]*}$' <<<"$first" ||
  fail "no shot line of the race's shape: $first"
grep -q '"race"' <<<"$(side --bot casual)" && fail "a bot run without a race writes race lines"
[ "$(side --bot casual --race-seed 78)" != "$first" ] || fail "two race seeds give one race"

cases=(
  "an unknown bot|--race wants expert or casual|--headless --race random"
  "a race for the bot|the bot's side is --autoplay --race-seed|--headless --autoplay --race expert"
  "a race in the report|the bot's side is --autoplay --race-seed|--headless --autoplay --seeds 1-2 --race casual"
  "seed 0|--race-seed wants a number from 1 to 4294967295|--headless --race expert --race-seed 0"
  "a seed too large|--race-seed wants a number|--headless --race expert --race-seed 4294967296"
  "a seed without a race|--race-seed goes with --race|--headless --race-seed 5"
  "a recorded race|--race cannot be recorded or replayed|--headless --race expert --record $work/rec.txt"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what expect args <<<"$c"
  # shellcheck disable=SC2086
  out=$("$quorbel" $args --savedir "$work/store" 2>&1 </dev/null)
  rc=$?
  [ $rc -eq 2 ] || fail "$what: exit status $rc, not 2"
  grep -qF -- "$expect" <<<"$out" || fail "$what: no '$expect' in: $out"
done
[ $failed -eq 0 ] && echo "every race flag case as expected"
exit $failed

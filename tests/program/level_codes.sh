#!/bin/bash
# Level codes through the program: --print-code gives a code that --play-code plays exactly as
# the level's file plays (the bot's line, a recording of the session), and every broken code or
# level is refused with exit status 2 and its one line.
set -u
quorbel=$1 levels=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

code=$("$quorbel" --print-code 3) || fail "--print-code 3 exited $?"
[ "$("$quorbel" --print-code "$levels/Level_3.json")" = "$code" ] || fail "level 3 by number and by file give two codes"
line() { "$quorbel" --headless --autoplay --seed 2 "$@" 2>/dev/null | grep '^{' | sed -E 's/"fps":[0-9.e+-]+,//'; }
byCode=$(line --play-code "$code")
byFile=$(line --play-file "$levels/Level_3.json")
[ -n "$byCode" ] && [ "$byCode" = "$byFile" ] || fail "the bot plays the code otherwise than the file: '$byCode' / '$byFile'"
# A link, as a browser's address bar gives it, plays too; a recording carries the level's text.
"$quorbel" --headless --frames 30 --play-code "quorbel.html#level=$code" --savedir "$work/store" \
  --record "$work/rec.txt" >"$work/link.out" 2>&1 || fail "the link did not play: $(cat "$work/link.out")"
grep -q '^# level-file {' "$work/rec.txt" || fail "the recording does not carry the code's level"
grep -q "quorbel-code" "$work/rec.txt" && fail "the recording names the run's temporary file"

changed=${code:0:100}$([ "${code:100:1}" = A ] && echo B || echo A)${code:101}
printf '{ "bubble": [], "BallNumber": 3, "LevelType": { "Type": 0, "Number": 1, "Key": "star" } }' >"$work/empty.json"
cases=(
  "cut|This code is cut short|--headless --play-code ${code:0:60}"
  "one letter changed|This code has a wrong character|--headless --autoplay --play-code $changed"
  "not a code|This is not a level code|--play-code hello,world"
  "no level 150|there is no LeveMesag/Level_150.json|--print-code 150"
  "level 0|--print-code wants a level number|--print-code 0"
  "a level the checks refuse|This level cannot be shared: The goal is to free|--print-code $work/empty.json"
  "both a code and a file|give one of them|--headless --play-code $code --play-file $levels/Level_1.json"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what expect args <<<"$c"
  # shellcheck disable=SC2086
  out=$("$quorbel" $args --savedir "$work/store" 2>&1 </dev/null)
  rc=$?
  [ $rc -eq 2 ] || fail "$what: exit status $rc, not 2"
  grep -qF -- "$expect" <<<"$out" || fail "$what: no '$expect' in: $out"
done
[ $failed -eq 0 ] && echo "every level code case as expected"
exit $failed

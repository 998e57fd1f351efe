#!/bin/bash
# A bot run without --savedir plays on a temporary store of its own and removes it at the end;
# what is left in the temporary folder never changes what the bot plays.
#   bot_temporary_store.sh QUORBEL WORK_DIR
set -u
quorbel=$1 work=$2
rm -rf "$work" && mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"
lines() { # the attempt lines without the timing field
  timeout 120 "$quorbel" --headless --autoplay --level 2 --seed 3 2>/dev/null | sed -E 's/"fps":[0-9.]+,//'
}
first=$(lines)
[ -n "$first" ] || { echo "FAIL: the bot printed no attempt line"; exit 1; }
left=$(ls -A "$TMPDIR")
[ -z "$left" ] || { echo "FAIL: the bot left its store behind: $left"; exit 1; }
# Folders of earlier runs (as a killed run leaves them) change nothing.
for i in 1 2 3 4 5; do mkdir -p "$TMPDIR/quorbel-autoplay-old$i"; echo '{}' >"$TMPDIR/quorbel-autoplay-old$i/settings.json"; done
second=$(lines)
[ "$first" = "$second" ] || { echo "FAIL: the same seed played differently"; echo "$first"; echo "$second"; exit 1; }
echo "the bot's store came and went, and the seed alone decided the run"

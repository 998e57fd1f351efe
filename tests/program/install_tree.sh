#!/bin/bash
# The installed game: `cmake --install` into a temporary prefix, the launcher entry and the
# AppStream metainfo through their validators, the icons, the manual page, and the program run
# from another folder after the whole tree has moved (it finds its resources beside itself).
#   install_tree.sh BUILD_DIR WORK_DIR
# Exits 77 (skipped) where the validators are not installed.
set -u
build=$1 work=$2
for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || { echo "no $tool here: skipped"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
id=org.quorbel.Quorbel

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
p=$work/prefix
[ -x "$p/bin/quorbel" ] || fail "no bin/quorbel"
[ -f "$p/share/quorbel/UI/Main_UI.ExportJson" ] || fail "no resources under share/quorbel"
[ -f "$p/share/quorbel/MasterMap/ui/btn_green.png" ] || fail "no pictures under share/quorbel"

out=$(desktop-file-validate "$p/share/applications/$id.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate says: $out"
out=$(appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml" 2>&1) || fail "appstreamcli: $out"
echo "$out" | grep -qE '^[WE]:' && fail "appstreamcli warns: $out"
grep -q "<release version=\"$("$p/bin/quorbel" --version | sed 's/^quorbel //')\"" "$p/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release for this version"

for n in 16 32 48 64 128 256 512; do
  f=$p/share/icons/hicolor/${n}x${n}/apps/$id.png
  [ -f "$f" ] || { fail "no ${n}x${n} icon"; continue; }
  # PNG width and height: bytes 16..23 of the file, big-endian.
  size=$(od -An -tu1 -j16 -N8 "$f" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$size" = "${n}x${n}" ] || fail "the ${n}x${n} icon is $size"
done
grep -q "<svg" "$p/share/icons/hicolor/scalable/apps/$id.svg" 2>/dev/null || fail "no scalable SVG icon"

man -l "$p/share/man/man6/quorbel.6" 2>"$work/man.err" | grep -q "KEYS" || fail "man -l does not render the manual page"
[ -s "$work/man.err" ] && fail "man -l complains: $(cat "$work/man.err")"

# The tree moves; the program, started elsewhere, still finds its resources beside itself.
mv "$p" "$work/moved"
mkdir -p "$work/elsewhere" && cd "$work/elsewhere" || exit 1
"$work/moved/bin/quorbel" --help | grep -q "(default: $work/moved/share/quorbel)" ||
  fail "the moved program does not read its resources from $work/moved/share/quorbel"
out=$("$work/moved/bin/quorbel" --headless --level 1 --frames 90 --savedir "$work/store" 2>&1)
echo "$out" | grep -q "frames: 90" || fail "the installed program did not run: $out"
echo "$out" | grep -qE '\[(warn|error)\]' && fail "the installed program complains: $out"

[ $failed -eq 0 ] && echo "the installed tree is complete"
exit $failed

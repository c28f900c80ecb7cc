#!/usr/bin/env bash
# gears_win.exe as a file: a Windows GUI program for its processor (x86, or x64 in the
# 64-bit build that machines without 32-bit support test) that needs no DLL but Windows'
# own (SDL and the runtimes are linked in), carrying its application icon as
# gears_win.rc names it: exactly one icon group, holding one icon, 32x32 at 24 bits
# per pixel, whose image is gears_win.ico's byte for byte. Read back from the
# executable with the cross tools' objdump and icoutils (wrestool, icotool).
#
# usage: gears_win_exe.sh GEARS_WIN_EXE GEARS_WIN_ICO OBJDUMP FORMAT
#   FORMAT: the program's file format as objdump names it (pei-i386, pei-x86-64)
# Exit status: 0 passed, 1 failed, 77 skipped (icoutils is missing).
set -uo pipefail

exe=$1
ico=$2
objdump=$3
format=$4
for tool in wrestool icotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/setup --windows installs icoutils)"
    exit 77
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/gears_win_exe.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work/headers" "$work/list"; do
    [ -s "$f" ] && { echo "--- $f"; grep -E 'format|Subsystem|DLL Name|type=' "$f"; }
  done
  exit 1
}

"$objdump" -p "$exe" >"$work/headers" 2>&1 || fail "$objdump cannot read the program"
grep -q "file format $format\$" "$work/headers" || fail "not a Windows program of format $format"
grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]' "$work/headers" ||
  fail "not a program of the Windows GUI subsystem"
system_dlls=' kernel32.dll user32.dll gdi32.dll advapi32.dll winmm.dll msvcrt.dll shell32.dll '
while read -r dll; do
  [[ "$system_dlls" == *" ${dll,,} "* ]] || fail "needs $dll, which is not Windows' own"
done < <(awk '/DLL Name:/ {print $3}' "$work/headers")

# Bytes [from, from + count) of a file, one decimal number a byte.
bytes() { od -An -v -tu1 -j "$2" ${3:+-N "$3"} "$1" | tr -s ' \n' '  '; }

wrestool -l "$exe" >"$work/list" 2>&1 || fail "wrestool cannot read the resources"
[ "$(grep -c -- '--type=14 ' "$work/list")" = 1 ] || fail "expected exactly one icon group"
[ "$(grep -c -- '--type=3 ' "$work/list")" = 1 ] || fail "expected exactly one icon"

# The group: the .ico's header, then its one directory entry with the icon's resource
# name in place of the image's file offset.
wrestool -x --raw --type=14 "$exe" >"$work/group" || fail "cannot extract the icon group"
[ "$(stat -c %s "$work/group")" = 20 ] || fail "the icon group is not 6 + 14 bytes"
[ "$(bytes "$work/group" 0 18)" = "$(bytes "$ico" 0 18)" ] ||
  fail "the icon group's header and entry differ from gears_win.ico's"
read -r low high <<<"$(bytes "$work/group" 18 2)"
id=$((low + 256 * high))

# The icon the group names: the .ico's image, bitmap header, colours and mask.
wrestool -x --raw --type=3 --name="$id" "$exe" >"$work/image" ||
  fail "cannot extract icon $id, which the group names"
cmp -s "$work/image" <(tail -c +23 "$ico") || fail "icon $id differs from gears_win.ico's image"

# And as an icon reader sees it.
wrestool -x --type=14 "$exe" -o "$work/read.ico" || fail "cannot extract the icon file"
images=$(icotool -l "$work/read.ico") || fail "icotool cannot read the extracted icon"
[ "$(grep -c . <<<"$images")" = 1 ] || fail "the icon group holds more than one image: $images"
grep -q -- '--width=32 --height=32 --bit-depth=24 ' <<<"$images" ||
  fail "the icon is not 32x32 at 24 bits per pixel: $images"
echo "one icon group, one icon: $images"
echo "PASS"

#!/usr/bin/env bash
# gears_fb on stand-in devices (console_standins.sh), never on the machine's own.
#  - With button 9 and directions pressed before it starts, it runs exactly one turn:
#    the stand-in /dev/fb0 then holds byte for byte the frame of the gears set-up with
#    that turn's view and one frame drawn; the menu program ran in /usr/gp2x with the
#    one argument "gp2xmenu"; nothing was printed.
#  - A device that cannot be opened or mapped, or a frame that cannot be had, gives one
#    line on standard error and status 1, and no menu program.
#  - Without /usr/gp2x, no "gp2xmenu" of the current folder is started.
#
# usage: gears_fb_standins.sh GEARS_FB DEVICE_STANDIN NO_LARGE_ALLOC FRAME_TOOL SANITIZED
# Exit status: 0 passed, 1 failed, 77 skipped (no private mount namespace here).
set -uo pipefail

program=$1 no_large_alloc=$3 frame_tool=$4 sanitized=$5

here=$(dirname "$0")
source "$here/e2e_lib.sh"
source "$here/gp2x_standins_lib.sh"
e2e_begin gears_fb_standins
require_standins

# --- one turn with button 9: the directions in 0x1198 and the view they give
while read -r name directions rotx roty devices; do
  new_devices "$name"
  set_register "$mem" 0x1198 "$directions"
  set_register "$mem" 0x1184 0xFDFF  # button 9
  "$frame_tool" expected "$rotx" "$roty" "$work/$name.expected" || fail "$name: no expected frame"
  options=(--menu "$work/$name.menu" --fb0 "$fb0" --mem "$mem")
  [ "$devices" = no-fb1 ] || options+=(--fb1 "$fb1")
  run_standins "$name" "${options[@]}" -- "$program"
  [ "$status" = 0 ] || fail "$name: status $status"
  expect_file "$name" "$work/$name.out" ""
  expect_file "$name" "$work/$name.err" ""
  cmp -s "$fb0" "$work/$name.expected" ||
    fail "$name: /dev/fb0 is not the frame of one turn at $rotx, $roty degrees"
  expect_file "$name" "$work/$name.menu" "$menu_ran"
  is_black "$fb1" || fail "$name: /dev/fb1 was written"
  echo "$name: one turn at $rotx, $roty; menu started"
done <<'EOF_CASES'
up 0xFFFE 25 30
down 0xFFEF 15 30
left 0xFFFB 20 35
right 0xFFBF 20 25
diagonal_folded 0xFFFD 25 35
diagonal_with_up 0xFFFC 25 30
up_and_down 0xFFEE 20 30
left_and_right 0xFFBB 20 30
no_fb1 0xFFFE 25 30 no-fb1
EOF_CASES

# --- failures: each its line, status 1, no menu, nothing written to /dev/fb0
while IFS='|' read -r name line; do
  new_devices "$name"
  make_unmappable
  set_register "$mem" 0x1184 0xFDFF
  options=(--menu "$work/$name.menu" --fb1 "$fb1")
  command=("$program")
  case "$name" in
    no_fb0) options+=(--mem "$mem") ;;
    unmappable_fb0) options+=(--fb0 "$work/unmappable" --mem "$mem") ;;
    no_mem) options+=(--fb0 "$fb0") ;;
    unmappable_mem) options+=(--fb0 "$fb0" --mem "$work/unmappable") ;;
    no_frame)
      if [ "$sanitized" = 1 ]; then
        echo "$name: not in a sanitizer build (its allocator cannot be replaced)"
        continue
      fi
      options+=(--fb0 "$fb0" --mem "$mem")
      command=(env LD_PRELOAD="$no_large_alloc" VEXA_FAIL_ALLOC_FROM=150000 "$program") ;;
  esac
  run_standins "$name" "${options[@]}" -- "${command[@]}"
  [ "$status" = 1 ] || fail "$name: status $status, expected 1"
  expect_file "$name" "$work/$name.out" ""
  expect_file "$name" "$work/$name.err" "$line"
  [ -e "$work/$name.menu" ] && fail "$name: the menu program was started"
  is_black "$fb0" || fail "$name: /dev/fb0 was written"
  echo "$name: $line"
done <<'EOF_CASES'
no_fb0|ERROR: cannot open /dev/fb0: No such file or directory
unmappable_fb0|ERROR: cannot map /dev/fb0: No such device
no_mem|ERROR: cannot open /dev/mem: No such file or directory
unmappable_mem|ERROR: cannot map /dev/mem: No such device
no_frame|ERROR: cannot open the frame.
EOF_CASES

# --- no /usr/gp2x: the "gp2xmenu" beside the program's working folder stays unstarted
name=no_menu_folder
new_devices "$name"
set_register "$mem" 0x1184 0xFDFF
mkdir -p "$work/cwd"
printf '#!/bin/sh\necho started >"%s"\n' "$work/cwd_menu_started" >"$work/cwd/gp2xmenu"
chmod 755 "$work/cwd/gp2xmenu"
cd "$work/cwd" || fail "$name: no working folder"
run_standins "$name" --no-gp2x --fb0 "$fb0" --fb1 "$fb1" --mem "$mem" -- "$program"
cd - >/dev/null || exit 1
[ -e "$work/cwd_menu_started" ] && fail "$name: a gp2xmenu outside /usr/gp2x was started"
[ "$status" = 0 ] || fail "$name: status $status, expected 0 (main returns when the menu fails)"
expect_file "$name" "$work/$name.err" ""
echo "$name: nothing started, status 0"

passed=1
echo "PASS"

#!/usr/bin/env bash
# gears_fb on stand-in devices (console_standins.sh), never on the machine's own.
#  - With button 9 and directions pressed before it starts, it runs exactly one turn:
#    the stand-in /dev/fb0 then holds byte for byte the frame of the gears set-up with
#    that turn's view and one frame drawn, whose checksum is the one in the table: the
#    same on every target (the ARM build runs this script under qemu), so the console's
#    screen is the PC's byte for byte; the menu program ran in /usr/gp2x with the one
#    argument "gp2xmenu"; nothing was printed.
#  - Started with nothing pressed and followed one frame at a time (gears_fb_follower,
#    with gears_fb_turn_stepper preloaded): each frame is the one the buttons give, byte
#    for byte: the view stays while nothing is pressed, turns 5 degrees in every frame
#    while left is held, stays where it got once left is released; so too with up held,
#    down held and the lone diagonal line 7 (right plus up) held, each over several
#    frames (a direction turns the view in every frame it is held, not only on the
#    press); button 9 ends the program after that turn's frame; the program never
#    writes the register file, which it maps read-write.
#  - A device that cannot be opened or mapped, or a frame that cannot be had, gives one
#    line on standard error and status 1, and no menu program.
#  - Without /usr/gp2x, no "gp2xmenu" of the current folder is started.
#
# usage: gears_fb_standins.sh GEARS_FB FOLLOWER STEPPER DEVICE_STANDIN NO_LARGE_ALLOC
#                             FRAME_TOOL SANITIZED [EMULATOR...]
# Exit status: 0 passed, 1 failed, 77 skipped (no private mount namespace here).
set -uo pipefail

program=$1 follower=$2 stepper=$3 no_large_alloc=$5 frame_tool=$6 sanitized=$7

# absolute: a case below changes the working folder
here=$(realpath "$(dirname "$0")") || exit 1
source "$here/e2e_lib.sh"
source "$here/gp2x_standins_lib.sh"
shift 7
emulator=("$@")
e2e_begin gears_fb_standins
require_standins

# expect_registers NAME DIRECTIONS BUTTONS MORE: the register file holds these values at
# 0x1198, 0x1184 and 0x1186 (what the test wrote) and nothing else: the program maps the
# I/O area read-write but never writes it.
expect_registers() {
  local name=$1 expected=$work/$1.expected_mem
  rm -f "$expected"
  truncate -s $((0xC0010000)) "$expected"
  set_register "$expected" 0x1198 "$2"
  set_register "$expected" 0x1184 "$3"
  set_register "$expected" 0x1186 "$4"
  [ "$(stat -c %s "$mem")" = $((0xC0010000)) ] && [ "$(io_area "$mem")" = "$(io_area "$expected")" ] ||
    fail "$name: the register file was written"
}

# --- one turn with button 9: the directions in 0x1198, the view they give and the
# checksum of the screen then (the first 16 hex digits of its SHA-256)
while read -r name directions rotx roty screen devices; do
  new_devices "$name"
  set_register "$mem" 0x1198 "$directions"
  set_register "$mem" 0x1184 0xFDFF  # button 9
  on_target "$frame_tool" expected "$rotx" "$roty" "$work/$name.expected" ||
    fail "$name: no expected frame"
  options=(--menu "$work/$name.menu" --fb0 "$fb0" --mem "$mem")
  [ "$devices" = no-fb1 ] || options+=(--fb1 "$fb1")
  run_standins "$name" "${options[@]}" -- "${emulator[@]}" "$program"
  [ "$status" = 0 ] || fail "$name: status $status"
  expect_file "$name" "$work/$name.out" ""
  expect_file "$name" "$work/$name.err" ""
  cmp -s "$fb0" "$work/$name.expected" ||
    fail "$name: /dev/fb0 is not the frame of one turn at $rotx, $roty degrees"
  checksum=$(sha256sum "$fb0" | head -c 16)
  [ "$checksum" = "$screen" ] ||
    fail "$name: the screen's checksum is $checksum, not $screen as on every target"
  expect_file "$name" "$work/$name.menu" "$menu_ran"
  is_black "$fb1" || fail "$name: /dev/fb1 was written"
  expect_registers "$name" "$directions" 0xFDFF 0xFFFF
  echo "$name: one turn at $rotx, $roty, screen $checksum; menu started"
done <<'EOF_CASES'
up 0xFFFE 25 30 846a49e22c89a6f1
down 0xFFEF 15 30 c4a2cce845ef50e9
left 0xFFFB 20 35 6443125a28b3033a
right 0xFFBF 20 25 17e6e4ec1d3aaf6d
diagonal_folded 0xFFFD 25 35 d48a2c2db3c15d46
diagonal_with_up 0xFFFC 25 30 846a49e22c89a6f1
up_and_down 0xFFEE 20 30 7fbfd150f38f8be9
left_and_right 0xFFBB 20 30 7fbfd150f38f8be9
no_fb1 0xFFFE 25 30 846a49e22c89a6f1 no-fb1
EOF_CASES

# --- several turns, followed one frame at a time: left, up, down and a diagonal each
# held, then released; button 9
# program_pid NAME: the program's process (the emulator's, under qemu-user), started in
# the background by start_standins as the child of `timeout`: $pid.
program_pid() {
  local name=$1 waiter
  for _ in $(seq 600); do
    waiter=$(pgrep -P "$app_pid" -x timeout)
    pid=$([ -n "$waiter" ] && pgrep -P "$waiter")
    [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" != timeout ] && return
    kill -0 "$app_pid" 2>/dev/null || fail "$name: ended before it was seen running"
    sleep 0.1
  done
  fail "$name: not seen running within 60 s"
}

name=held_then_released
new_devices "$name"
target_command --preload "$stepper" "$program"
start_standins "$name" --menu "$work/$name.menu" --fb0 "$fb0" --fb1 "$fb1" --mem "$mem" -- \
  env ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" "${command[@]}"
program_pid "$name"
if ! on_target "$follower" "$pid" "$fb0" "$mem" >"$work/$name.follow.log" 2>"$work/$name.follow.err"
then
  kill -KILL "$pid" 2>/dev/null  # it may be stopped
  fail "$name: $(tail -n 1 "$work/$name.follow.err")"
fi
expect_file "$name" "$work/$name.follow.err" ""
wait_exit "$name" 60
[ "$status" = 0 ] || fail "$name: status $status"
expect_file "$name" "$work/$name.out" ""
expect_file "$name" "$work/$name.err" ""
expect_file "$name" "$work/$name.menu" "$menu_ran"
is_black "$fb1" || fail "$name: /dev/fb1 was written"
expect_registers "$name" 0xFFFF 0xFDFF 0xFFFF  # what the follower wrote last
sed "s/^/$name: /" "$work/$name.follow.log"

# --- failures: each its line, status 1, no menu, nothing written to /dev/fb0
while IFS='|' read -r name line; do
  new_devices "$name"
  make_unmappable
  set_register "$mem" 0x1184 0xFDFF
  options=(--menu "$work/$name.menu" --fb1 "$fb1")
  target_command "$program"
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
      target_command --preload "$no_large_alloc" "$program"
      command=(env VEXA_FAIL_ALLOC_FROM=150000 "${command[@]}") ;;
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
run_standins "$name" --no-gp2x --fb0 "$fb0" --fb1 "$fb1" --mem "$mem" -- \
  "${emulator[@]}" "$program"
cd - >/dev/null || exit 1
[ -e "$work/cwd_menu_started" ] && fail "$name: a gp2xmenu outside /usr/gp2x was started"
[ "$status" = 0 ] || fail "$name: status $status, expected 0 (main returns when the menu fails)"
expect_file "$name" "$work/$name.err" ""
echo "$name: nothing started, status 0"

passed=1
echo "PASS"

#!/usr/bin/env bash
# gears_minimal on stand-in devices (console_standins.sh), with the library's
# frame-buffer requests answered by the preloaded stand-in:
#  - standard output is exactly the library's banner line; while it runs /dev/fb0
#    shows the gears and /dev/fb1 is black; after button 9 is written into the register
#    file both are black, the display settings are put back, the menu program started,
#    status 0; the sound device was never set up or written (fillAudio never called);
#  - with no menu program the exit handler runs twice, harmlessly: status 0, nothing on
#    standard error (sanitizer builds report there), the settings put back once;
#  - a device the library cannot have gives one line and status 1, no menu, and what
#    was already set is put back; so does a frame that cannot be had.
#
# usage: gears_minimal_standins.sh GEARS_MINIMAL DEVICE_STANDIN NO_LARGE_ALLOC FRAME_TOOL SANITIZED
# Exit status: 0 passed, 1 failed, 77 skipped (no private mount namespace here).
set -uo pipefail

program=$1 device_standin=$2 no_large_alloc=$3 frame_tool=$4 sanitized=$5

here=$(dirname "$0")
source "$here/e2e_lib.sh"
source "$here/gp2x_standins_lib.sh"
e2e_begin gears_minimal_standins
require_standins

banner="Vexa GP2X minimal library 1.0"
kept="400x300 virtual 400x600 from 0,300 bpp 32"
mode="320x240 virtual 320x240 from 0,0 bpp 16"
set_up="fb0 get $kept
fb0 put $mode
fb1 get $kept
fb1 put $mode
fb0 blank 0"
put_back="fb0 put $kept
fb1 put $kept"

# with_standin NAME [PRELOAD...] -- COMMAND: COMMAND with the request stand-in (and the
# other libraries named) preloaded, its requests logged to $work/NAME.requests.
with_standin() {
  local name=$1 preload=$device_standin
  shift
  while [ "$1" != "--" ]; do preload="$preload:$1"; shift; done
  shift
  command=(env LD_PRELOAD="$preload" VEXA_STANDIN_LOG="$work/$name.requests"
           ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" "$@")
}

# --- running, then button 9
name=running
new_devices "$name"
head -c $screen_bytes /dev/zero | tr '\0' '\252' >"$fb1"  # the start-up clears it
with_standin "$name" -- "$program"
start_standins "$name" --menu "$work/$name.menu" --fb0 "$fb0" --fb1 "$fb1" --mem "$mem" \
  --dsp "$dsp" -- "${command[@]}"
for _ in $(seq 600); do
  "$frame_tool" scene "$fb0" 2>"$work/scene.log" && break
  kill -0 "$app_pid" 2>/dev/null || fail "$name: ended before the gears were shown"
  sleep 0.1
done
"$frame_tool" scene "$fb0" 2>"$work/scene.log" || fail "$name: /dev/fb0 never showed the gears"
is_black "$fb1" || fail "$name: /dev/fb1 is not black while it runs"
"$frame_tool" ppm "$fb0" "$work/running.ppm"
set_register "$mem" 0x1184 0xFDFF
wait_exit "$name" 60
[ "$status" = 0 ] || fail "$name: status $status"
expect_file "$name" "$work/$name.out" "$banner"
expect_file "$name" "$work/$name.err" ""
is_black "$fb0" && is_black "$fb1" || fail "$name: the screens are not black after the end"
expect_file "$name" "$work/$name.requests" "$set_up
$put_back"
expect_file "$name" "$work/$name.menu" "$menu_ran"
[ -s "$dsp" ] && fail "$name: sound was written to the sound device"
echo "$name: gears shown, then blanked, settings put back, menu started"

# --- no menu program: the exit handler's second run
name=no_menu
new_devices "$name"
set_register "$mem" 0x1184 0xFDFF
with_standin "$name" -- "$program"
run_standins "$name" --fb0 "$fb0" --fb1 "$fb1" --mem "$mem" -- "${command[@]}"
[ "$status" = 0 ] || fail "$name: status $status"
expect_file "$name" "$work/$name.out" "$banner"
expect_file "$name" "$work/$name.err" ""
expect_file "$name" "$work/$name.requests" "$set_up
$put_back"
is_black "$fb0" && is_black "$fb1" || fail "$name: the screens are not black after the end"
echo "$name: status 0, settings put back once"

# --- what the library cannot have: its line, status 1, no menu, the rest put back
while IFS='|' read -r name line requests; do
  new_devices "$name"
  make_unmappable
  set_register "$mem" 0x1184 0xFDFF
  options=(--menu "$work/$name.menu")
  with_standin "$name" -- "$program"
  case "$name" in
    no_fb0) options+=(--fb1 "$fb1" --mem "$mem") ;;
    no_fb1) options+=(--fb0 "$fb0" --mem "$mem") ;;
    unmappable_fb1) options+=(--fb0 "$fb0" --fb1 "$work/unmappable" --mem "$mem") ;;
    no_mem) options+=(--fb0 "$fb0" --fb1 "$fb1") ;;
    unmappable_mem) options+=(--fb0 "$fb0" --fb1 "$fb1" --mem "$work/unmappable") ;;
    no_request_standin)
      options+=(--fb0 "$fb0" --fb1 "$fb1" --mem "$mem")
      command=("$program") ;;
    standin_not_set_up)
      options+=(--fb0 "$fb0" --fb1 "$fb1" --mem "$mem")
      command=(env LD_PRELOAD="$device_standin"
               ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" "$program") ;;
  esac
  run_standins "$name" "${options[@]}" -- "${command[@]}"
  [ "$status" = 1 ] || fail "$name: status $status, expected 1"
  expect_file "$name" "$work/$name.out" "$banner"
  expect_file "$name" "$work/$name.err" "$line"
  [ -e "$work/$name.menu" ] && fail "$name: the menu program was started"
  expected=$(printf '%b' "$requests" | sed "s/KEPT/$kept/; s/MODE/$mode/")
  [ "$(cat "$work/$name.requests" 2>/dev/null)" = "$expected" ] || fail "$name: requests
$(cat "$work/$name.requests" 2>/dev/null)
--- expected
$expected"
  echo "$name: $line"
done <<'EOF_CASES'
no_fb0|gp2x_minimal: cannot open /dev/fb0: No such file or directory|
no_fb1|gp2x_minimal: cannot open /dev/fb1: No such file or directory|fb0 get KEPT\nfb0 put MODE\nfb0 put KEPT
unmappable_fb1|gp2x_minimal: cannot map /dev/fb1: No such device|fb0 get KEPT\nfb0 put MODE\nfb1 get KEPT\nfb1 put MODE\nfb0 put KEPT\nfb1 put KEPT
no_mem|gp2x_minimal: cannot open /dev/mem: No such file or directory|fb0 get KEPT\nfb0 put MODE\nfb1 get KEPT\nfb1 put MODE\nfb0 blank 0\nfb0 put KEPT\nfb1 put KEPT
unmappable_mem|gp2x_minimal: cannot map /dev/mem: No such device|fb0 get KEPT\nfb0 put MODE\nfb1 get KEPT\nfb1 put MODE\nfb0 blank 0\nfb0 put KEPT\nfb1 put KEPT
no_request_standin|gp2x_minimal: cannot read the settings of /dev/fb0: Inappropriate ioctl for device|
standin_not_set_up|gp2x_minimal: cannot open /dev/fb0: Permission denied|
EOF_CASES

# --- no frame: the line, status 1 (no menu program here), the display put back
name=no_frame
if [ "$sanitized" = 1 ]; then
  echo "$name: not in a sanitizer build (its allocator cannot be replaced)"
else
  new_devices "$name"
  set_register "$mem" 0x1184 0xFDFF
  with_standin "$name" "$no_large_alloc" -- env VEXA_FAIL_ALLOC_FROM=150000 "$program"
  run_standins "$name" --fb0 "$fb0" --fb1 "$fb1" --mem "$mem" -- "${command[@]}"
  [ "$status" = 1 ] || fail "$name: status $status, expected 1"
  expect_file "$name" "$work/$name.out" "$banner"
  expect_file "$name" "$work/$name.err" "ERROR: cannot open the frame."
  expect_file "$name" "$work/$name.requests" "$set_up
$put_back"
  echo "$name: its line, status 1, settings put back"
fi

passed=1
echo "PASS"

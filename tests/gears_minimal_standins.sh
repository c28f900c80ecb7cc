#!/usr/bin/env bash
# gears_minimal on stand-in devices (console_standins.sh), with the library's
# frame-buffer requests answered by the preloaded stand-in:
#  - standard output is exactly the library's banner line; while it runs /dev/fb0
#    shows the gears and /dev/fb1 is black; after button 9 is written into the register
#    file both are black, the display settings are put back, the menu program started,
#    status 0; the sound device was never set up or written (fillAudio never called);
#    so too with a frame-buffer driver that cannot blank (it refuses the request, or does
#    not know it): the library goes on;
#  - with no menu program the exit handler runs twice, harmlessly: status 0, nothing on
#    standard error (sanitizer builds report there), the settings put back once;
#  - a device the library cannot have, whose driver refuses to set the mode, or takes
#    another depth (even in rows of the length asked for) or another height (in rows of
#    the length asked for), or pads its rows, gives one line and status 1, no menu,
#    nothing written to either screen, and what was already set is put back (never the
#    settings of a device whose driver refused the mode); so does a frame that cannot be
#    had.
#
# usage: gears_minimal_standins.sh GEARS_MINIMAL DEVICE_STANDIN NO_LARGE_ALLOC FRAME_TOOL SANITIZED
#                                  [EMULATOR...]
# Exit status: 0 passed, 1 failed, 77 skipped (no private mount namespace here).
set -uo pipefail

program=$1 device_standin=$2 no_large_alloc=$3 frame_tool=$4 sanitized=$5

here=$(realpath "$(dirname "$0")") || exit 1
source "$here/e2e_lib.sh"
source "$here/gp2x_standins_lib.sh"
shift 5
emulator=("$@")
e2e_begin gears_minimal_standins
require_standins

banner="Vexa GP2X minimal library 1.0"
kept="400x300 virtual 400x600 from 0,300 bpp 32"
mode="320x240 virtual 320x240 from 0,0 bpp 16"
set_up="fb0 get $kept
fb0 put $mode
fb0 get rows 640 bytes apart
fb1 get $kept
fb1 put $mode
fb1 get rows 640 bytes apart
fb0 blank 0"
put_back="fb0 put $kept
fb1 put $kept"

# with_standin NAME [PRELOAD...] -- PROGRAM: $command runs PROGRAM with the request
# stand-in (and the other libraries named) preloaded, its requests logged to
# $work/NAME.requests, its drivers behaving as $driver says (VEXA_STANDIN_DRIVER).
driver=""
with_standin() {
  local name=$1 preload=$device_standin
  shift
  while [ "$1" != "--" ]; do preload="$preload:$1"; shift; done
  shift
  target_command --preload "$preload" "$@"
  command=(env VEXA_STANDIN_LOG="$work/$name.requests" VEXA_STANDIN_DRIVER="$driver"
           ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" "${command[@]}")
}

# --- running, then button 9: with a driver that blanks, and with drivers that cannot
# (the line that the blanking request leaves in the log)
while IFS='|' read -r name driver blanking; do
  new_devices "$name"
  head -c $screen_bytes /dev/zero | tr '\0' '\252' >"$fb1"  # the start-up clears it
  with_standin "$name" -- "$program"
  start_standins "$name" --menu "$work/$name.menu" --fb0 "$fb0" --fb1 "$fb1" --mem "$mem" \
    --dsp "$dsp" -- "${command[@]}"
  for _ in $(seq 600); do
    on_target "$frame_tool" scene "$fb0" 2>"$work/scene.log" && break
    kill -0 "$app_pid" 2>/dev/null || fail "$name: ended before the gears were shown"
    sleep 0.1
  done
  on_target "$frame_tool" scene "$fb0" 2>"$work/scene.log" ||
    fail "$name: /dev/fb0 never showed the gears"
  is_black "$fb1" || fail "$name: /dev/fb1 is not black while it runs"
  on_target "$frame_tool" ppm "$fb0" "$work/$name.ppm"
  set_register "$mem" 0x1184 0xFDFF
  wait_exit "$name" 60
  [ "$status" = 0 ] || fail "$name: status $status"
  expect_file "$name" "$work/$name.out" "$banner"
  expect_file "$name" "$work/$name.err" ""
  is_black "$fb0" && is_black "$fb1" || fail "$name: the screens are not black after the end"
  expect_file "$name" "$work/$name.requests" "${set_up%fb0 blank 0}$blanking
$put_back"
  expect_file "$name" "$work/$name.menu" "$menu_ran"
  [ -s "$dsp" ] && fail "$name: sound was written to the sound device"
  echo "$name: gears shown, then blanked, settings put back, menu started"
done <<'EOF_CASES'
running||fb0 blank 0
blanking_refused|fb0:no-blank-einval|fb0 blank 0 refused
blanking_unknown|fb0:no-blank-enotty|fb0 request 0x4611 refused
EOF_CASES
driver=""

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

# --- what the library cannot have: its line, status 1, no menu, nothing written to
# either screen, the rest put back
while IFS='|' read -r name line requests; do
  new_devices "$name"
  head -c $screen_bytes /dev/zero | tr '\0' '\132' >"$fb0"
  cp "$fb0" "$fb1"
  cp "$fb0" "$work/untouched"
  make_unmappable
  set_register "$mem" 0x1184 0xFDFF
  options=(--menu "$work/$name.menu")
  driver=""
  case "$name" in
    keeps_32_bits_fb0) driver=fb0:keeps-32-bits ;;
    pads_rows_fb1) driver=fb1:pads-rows-1024 ;;
    gives_8_bits_fb1) driver=fb1:gives-8-bits-for-16 ;;
    gives_200_lines_fb1) driver=fb1:gives-200-lines-for-240 ;;
    refuses_mode_fb0) driver=fb0:refuses-modes-einval ;;
    refuses_mode_fb1) driver=fb1:refuses-modes-einval ;;
  esac
  with_standin "$name" -- "$program"
  case "$name" in
    keeps_32_bits_fb0 | pads_rows_fb1 | gives_8_bits_fb1 | gives_200_lines_fb1 | \
      refuses_mode_fb0 | refuses_mode_fb1)
      options+=(--fb0 "$fb0" --fb1 "$fb1" --mem "$mem") ;;
    no_fb0) options+=(--fb1 "$fb1" --mem "$mem") ;;
    no_fb1) options+=(--fb0 "$fb0" --mem "$mem") ;;
    unmappable_fb1) options+=(--fb0 "$fb0" --fb1 "$work/unmappable" --mem "$mem") ;;
    no_mem) options+=(--fb0 "$fb0" --fb1 "$fb1") ;;
    unmappable_mem) options+=(--fb0 "$fb0" --fb1 "$fb1" --mem "$work/unmappable") ;;
    no_request_standin)
      options+=(--fb0 "$fb0" --fb1 "$fb1" --mem "$mem")
      target_command "$program" ;;
    standin_not_set_up)
      options+=(--fb0 "$fb0" --fb1 "$fb1" --mem "$mem")
      target_command --preload "$device_standin" "$program"
      command=(env ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
               "${command[@]}") ;;
  esac
  run_standins "$name" "${options[@]}" -- "${command[@]}"
  [ "$status" = 1 ] || fail "$name: status $status, expected 1"
  expect_file "$name" "$work/$name.out" "$banner"
  expect_file "$name" "$work/$name.err" "$line"
  [ -e "$work/$name.menu" ] && fail "$name: the menu program was started"
  cmp -s "$fb0" "$work/untouched" && cmp -s "$fb1" "$work/untouched" ||
    fail "$name: a screen was written"
  expected=$(printf '%b' "$requests" | sed "s/KEPT/$kept/g; s/MODE/$mode/g; s/ROWS_640/get rows 640 bytes apart/g")
  [ "$(cat "$work/$name.requests" 2>/dev/null)" = "$expected" ] || fail "$name: requests
$(cat "$work/$name.requests" 2>/dev/null)
--- expected
$expected"
  echo "$name: $line"
done <<'EOF_CASES'
no_fb0|gp2x_minimal: cannot open /dev/fb0: No such file or directory|
no_fb1|gp2x_minimal: cannot open /dev/fb1: No such file or directory|fb0 get KEPT\nfb0 put MODE\nfb0 ROWS_640\nfb0 put KEPT
unmappable_fb1|gp2x_minimal: cannot map /dev/fb1: No such device|fb0 get KEPT\nfb0 put MODE\nfb0 ROWS_640\nfb1 get KEPT\nfb1 put MODE\nfb1 ROWS_640\nfb0 put KEPT\nfb1 put KEPT
no_mem|gp2x_minimal: cannot open /dev/mem: No such file or directory|fb0 get KEPT\nfb0 put MODE\nfb0 ROWS_640\nfb1 get KEPT\nfb1 put MODE\nfb1 ROWS_640\nfb0 blank 0\nfb0 put KEPT\nfb1 put KEPT
unmappable_mem|gp2x_minimal: cannot map /dev/mem: No such device|fb0 get KEPT\nfb0 put MODE\nfb0 ROWS_640\nfb1 get KEPT\nfb1 put MODE\nfb1 ROWS_640\nfb0 blank 0\nfb0 put KEPT\nfb1 put KEPT
keeps_32_bits_fb0|gp2x_minimal: cannot have 320x240 at 16 bits, rows 640 bytes apart, on /dev/fb0: the driver gave 320x240 at 32 bits, rows 1280 bytes apart|fb0 get KEPT\nfb0 put 320x240 virtual 320x240 from 0,0 bpp 32\nfb0 get rows 1280 bytes apart\nfb0 put KEPT
pads_rows_fb1|gp2x_minimal: cannot have 320x240 at 16 bits, rows 640 bytes apart, on /dev/fb1: the driver gave 320x240 at 16 bits, rows 1024 bytes apart|fb0 get KEPT\nfb0 put MODE\nfb0 ROWS_640\nfb1 get KEPT\nfb1 put MODE\nfb1 get rows 1024 bytes apart\nfb0 put KEPT\nfb1 put KEPT
gives_8_bits_fb1|gp2x_minimal: cannot have 320x240 at 16 bits, rows 640 bytes apart, on /dev/fb1: the driver gave 320x240 at 8 bits, rows 640 bytes apart|fb0 get KEPT\nfb0 put MODE\nfb0 ROWS_640\nfb1 get KEPT\nfb1 put 320x240 virtual 320x240 from 0,0 bpp 8\nfb1 ROWS_640\nfb0 put KEPT\nfb1 put KEPT
gives_200_lines_fb1|gp2x_minimal: cannot have 320x240 at 16 bits, rows 640 bytes apart, on /dev/fb1: the driver gave 320x200 at 16 bits, rows 640 bytes apart|fb0 get KEPT\nfb0 put MODE\nfb0 ROWS_640\nfb1 get KEPT\nfb1 put 320x200 virtual 320x200 from 0,0 bpp 16\nfb1 ROWS_640\nfb0 put KEPT\nfb1 put KEPT
refuses_mode_fb0|gp2x_minimal: cannot set 320x240 at 16 bits on /dev/fb0: Invalid argument|fb0 get KEPT\nfb0 put MODE refused
refuses_mode_fb1|gp2x_minimal: cannot set 320x240 at 16 bits on /dev/fb1: Invalid argument|fb0 get KEPT\nfb0 put MODE\nfb0 ROWS_640\nfb1 get KEPT\nfb1 put MODE refused\nfb0 put KEPT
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
  with_standin "$name" "$no_large_alloc" -- "$program"
  command=(env VEXA_FAIL_ALLOC_FROM=150000 "${command[@]}")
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

#!/usr/bin/env bash
# Our GP2X minimal library on stand-in devices (console_standins.sh), with its
# frame-buffer and sound requests answered by the preloaded stand-in, through the
# probe program:
#  - frames: the frame table, the button word, blanking, the settings kept and put
#    back once, whatever number of times the exit handler runs;
#  - sound: paused from the start (fillAudio not called, the device not opened), then
#    let play: the device set up as the start-up said and fillAudio filling its
#    fragments; paused again: no more calls;
#  - without a sound device, letting sound play gives one line and no call;
#  - a display of another depth than 16 bits is refused before any device is touched.
#
# usage: gp2x_minimal_standins.sh PROBE DEVICE_STANDIN NO_LARGE_ALLOC FRAME_TOOL SANITIZED
#                                 [EMULATOR...]
# Exit status: 0 passed, 1 failed, 77 skipped (no private mount namespace here).
set -uo pipefail

probe=$1 device_standin=$2

here=$(realpath "$(dirname "$0")") || exit 1
source "$here/e2e_lib.sh"
source "$here/gp2x_standins_lib.sh"
shift 5
emulator=("$@")
e2e_begin gp2x_minimal_standins
require_standins

banner="Vexa GP2X minimal library 1.0"
kept="400x300 virtual 400x600 from 0,300 bpp 32"
mode="320x240 virtual 320x240 from 0,0 bpp 16"

# probe NAME MODE [console_standins.sh options]: the probe with the request stand-in.
probe() {
  local name=$1 mode=$2
  shift 2
  target_command --preload "$device_standin" "$probe" "$mode"
  run_standins "$name" "$@" -- env VEXA_STANDIN_LOG="$work/$name.requests" \
    ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" "${command[@]}"
}

name=frames
new_devices "$name"
head -c $screen_bytes /dev/zero | tr '\0' '\377' >"$fb0"  # the start-up clears both
head -c $screen_bytes /dev/zero | tr '\0' '\252' >"$fb1"
set_register "$mem" 0x1198 0xFFFD
set_register "$mem" 0x1184 0xFDFF
set_register "$mem" 0x1186 0x7FFE
probe "$name" frames --fb0 "$fb0" --fb1 "$fb1" --mem "$mem"
[ "$status" = 0 ] || fail "$name: status $status"
expect_file "$name" "$work/$name.out" "$banner"
expect_file "$name" "$work/$name.err" ""
expect_file "$name" "$work/$name.requests" "fb0 get $kept
fb0 put $mode
fb0 get rows 640 bytes apart
fb1 get $kept
fb1 put $mode
fb1 get rows 640 bytes apart
fb0 blank 0
fb0 put $kept
fb1 put $kept"
is_black "$fb0" && is_black "$fb1" || fail "$name: the exit handler did not blank both screens"
echo "$name: frames mapped and blanked, buttons read, settings put back once"

name=sound
new_devices "$name"
probe "$name" sound --fb0 "$fb0" --fb1 "$fb1" --mem "$mem" --dsp "$dsp"
[ "$status" = 0 ] || fail "$name: status $status"
expect_file "$name" "$work/$name.err" ""
grep '^dsp' "$work/$name.requests" >"$work/$name.dsp_requests"
expect_file "$name" "$work/$name.dsp_requests" "dsp format 0x10
dsp channels 2
dsp rate 11025
dsp fragment 512"
size=$(stat -c %s "$dsp")
[ "$size" -ge $((3 * 512)) ] && [ $((size % 512)) = 0 ] ||
  fail "$name: $size bytes written to the sound device, expected whole fragments, 3 or more"
[ -z "$(tr -d '\021' <"$dsp" | head -c 1)" ] || fail "$name: the device got other than fillAudio's samples"
echo "$name: paused until let play, then $((size / 512)) fragments"

name=no_sound_device
new_devices "$name"
probe "$name" no-sound-device --fb0 "$fb0" --fb1 "$fb1" --mem "$mem"
[ "$status" = 0 ] || fail "$name: status $status"
expect_file "$name" "$work/$name.err" "gp2x_minimal: cannot open /dev/dsp: No such file or directory"
echo "$name: one line, sound paused again"

name=depth_8
new_devices "$name"
probe "$name" depth-8 --fb0 "$fb0" --fb1 "$fb1" --mem "$mem"
[ "$status" = 1 ] || fail "$name: status $status, expected 1"
expect_file "$name" "$work/$name.out" ""
expect_file "$name" "$work/$name.err" "gp2x_minimal: the display has 16 bits per pixel, no other depth"
[ -e "$work/$name.requests" ] && fail "$name: a device was touched"
echo "$name: refused"

passed=1
echo "PASS"

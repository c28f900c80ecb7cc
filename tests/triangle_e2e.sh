#!/usr/bin/env bash
# triangle_demo end to end, with real SDL in a real X server (Xvfb): the window title
# shows the frame rate; the window shows the red, green and blue triangle blended on
# black, turning as time goes; q and other keys do nothing; Escape and the quit event
# (here a termination signal) end the program with status 0; a failing start of SDL
# ends it with its error line and status 1.
#
# usage: triangle_e2e.sh TRIANGLE_DEMO TRIANGLE_SHOT_CHECK
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

triangle=$1
check=$2

source "$(dirname "$0")/e2e_lib.sh"
e2e_begin triangle_e2e Xvfb xdotool xwd convert

title_re='^Spinning Triangle \([0-9]+\.[0-9] FPS\)$'

# Starts triangle_demo with its output in $work/NAME.out and .err, and waits for its
# window (the title is set in the first turn).
start_triangle() {
  local name=$1
  "$triangle" >"$work/$name.out" 2>"$work/$name.err" &
  app_pid=$!
  wait_window "Spinning Triangle"
}

title() { xdotool getwindowname "$wid" 2>>"$work/xdotool.log"; }

# The program writes nothing of its own and ends with status 0.
check_ending() {
  local name=$1
  [ "$status" = 0 ] || fail "$name: exit status $status, expected 0"
  [ -s "$work/$name.out" ] && fail "$name: unexpected output on standard output"
  [ -s "$work/$name.err" ] && fail "$name: unexpected output on standard error"
  echo "$name: exit status 0"
}

suppress_x11_leaks
# X11 only: when the X server cannot be reached, SDL must never fall back to drawing
# on the machine's console (its frame-buffer driver opens /dev/fb0).
export SDL_VIDEODRIVER=x11

start_xvfb

# --- the title, the picture, keys that do nothing, then Escape
start_triangle keys
first=$(title)
[[ $first =~ $title_re ]] || fail "window title '$first' is not 'Spinning Triangle (N.N FPS)'"
sleep 1.5
measured=$(title)
[[ $measured =~ $title_re ]] || fail "window title '$measured' is not 'Spinning Triangle (N.N FPS)'"
[ "$measured" != "Spinning Triangle (0.0 FPS)" ] ||
  fail "after 1.5 s the title still shows no frame rate"
echo "title: $measured"

# The triangle turns edge-on twice a turn: take shots until one shows its face.
seen=0
for try in $(seq 20); do
  shot face
  if "$check" triangle "$work/face.ppm" >"$work/face_$try.log"; then seen=1; break; fi
  sleep 0.15
done
[ "$seen" = 1 ] || fail "no screenshot shows the triangle's corners blended on black"
sleep 0.4
shot later
"$check" turned "$work/face.ppm" "$work/later.ppm" >"$work/later.log" ||
  fail "the triangle did not turn between two screenshots 0.4 s apart"

keys q a space Up Return F1
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "a key other than Escape ended the program"
shot after_keys
"$check" turned "$work/later.ppm" "$work/after_keys.ppm" >"$work/after_keys.log" ||
  fail "the triangle stopped turning after the other keys"
[[ $(title) =~ $title_re ]] || fail "the title after the other keys is '$(title)'"

keys Escape
wait_exit keys 30
check_ending keys

# --- the quit event: SDL turns a termination signal into it
start_triangle quit
sleep 0.5
kill -TERM "$app_pid"
wait_exit quit 30
check_ending quit

# --- a failing start: SDL cannot initialise an unknown video driver
SDL_VIDEODRIVER=no-such-driver timeout 60 "$triangle" >"$work/fail.out" 2>"$work/fail.err"
status=$?
[ "$status" = 1 ] || fail "failing start: exit status $status, expected 1"
[ "$(cat "$work/fail.err")" = "ERROR: cannot initialize SDL video." ] ||
  fail "failing start: standard error should hold the SDL error line"
[ -s "$work/fail.out" ] && fail "failing start: unexpected output on standard output"
echo "failing start: exit status 1, $(cat "$work/fail.err")"

passed=1
echo "PASS"

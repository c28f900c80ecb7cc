#!/usr/bin/env bash
# gears_sdl end to end, with real SDL in a real X server (Xvfb): the window shows the
# three gears on black; the arrow keys turn the view, one 5-degree step a press (36
# presses half a turn, 72 a whole one, releases counting for nothing); q,
# Escape and the quit event (here a termination signal) end the program with status
# 0 after the final frame-rate line.
#
# usage: gears_e2e.sh GEARS_SDL GEARS_SHOT_CHECK
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

gears=$1
check=$2

source "$(dirname "$0")/e2e_lib.sh"
e2e_begin gears_e2e Xvfb xdotool xwd convert

# Starts gears_sdl with its output in $work/NAME.out and .err, and waits for its window.
start_gears() {
  local name=$1
  "$gears" >"$work/$name.out" 2>"$work/$name.err" &
  app_pid=$!
  wait_window gears_sdl
  started=$SECONDS
}

# "N frames in S secs, R frames per second." with six decimals; the rate may be
# "nan" (no frame in no time) or "inf" (frames in no time).
line_re='^[0-9]+ frames in [0-9]+\.[0-9]{6} secs, ([0-9]+\.[0-9]{6}|nan|inf) frames per second\.$'

check_ending() {
  local name=$1
  [ "$status" = 0 ] || fail "$name: exit status $status, expected 0"
  [ -s "$work/$name.out" ] || fail "$name: no frame-rate line on standard output"
  local bad
  bad=$(grep -Evc "$line_re" "$work/$name.out")
  [ "$bad" = 0 ] || fail "$name: $bad line(s) on standard output are not frame-rate lines"
  [ -s "$work/$name.err" ] && fail "$name: unexpected output on standard error"
  echo "$name: exit status 0, last line: $(tail -n 1 "$work/$name.out")"
}

suppress_x11_leaks
# X11 only: when the X server cannot be reached, SDL must never fall back to drawing
# on the machine's console (its frame-buffer driver opens /dev/fb0).
export SDL_VIDEODRIVER=x11

start_xvfb

# --- q, after the picture checks and at least one 5000 ms report
start_gears keys
sleep 1
shot start
"$check" scene "$work/start.ppm" || fail "the first screenshot does not show the three gears"
sleep 0.5
shot later
"$check" same "$work/start.ppm" "$work/later.ppm" ||
  fail "the view changed with no key pressed"
keys Up Up Up Up
sleep 0.5
shot up
"$check" moved "$work/later.ppm" "$work/up.ppm" || fail "the up arrow did not turn the view"
keys Left Left Left Left
sleep 0.5
shot left
"$check" moved "$work/up.ppm" "$work/left.ppm" || fail "the left arrow did not turn the view"
# as many steps back: the view is the starting one again
keys Down Down Down Down Right Right Right Right
sleep 0.5
shot back
"$check" same "$work/start.ppm" "$work/back.ppm" ||
  fail "four presses of down and right did not undo four of up and left"
"$check" scene "$work/back.ppm" || fail "the view turned back does not show the three gears"
# 36 presses of up (each sent with its release) are half a turn at 5 degrees a press,
# and 72 a whole turn: the starting view again. Were a release to count as a press as
# well, 36 would already be the whole turn.
keys $(printf 'Up %.0s' $(seq 36))
sleep 0.5
shot half
"$check" moved "$work/back.ppm" "$work/half.ppm" ||
  fail "36 presses of up did not turn the view by half a turn"
keys $(printf 'Up %.0s' $(seq 36))
sleep 0.5
shot whole
"$check" same "$work/back.ppm" "$work/whole.ppm" ||
  fail "72 presses of up did not turn the view by a whole turn"
while [ $((SECONDS - started)) -lt 7 ]; do sleep 0.5; done
keys q
wait_exit keys 30
check_ending keys
[ "$(wc -l <"$work/keys.out")" -ge 2 ] || fail "keys: no 5000 ms report before the final line"
head -n 1 "$work/keys.out" | grep -Eq ' in [5-9]\.[0-9]{6} secs' ||
  fail "keys: the first report does not cover about 5 seconds: $(head -n 1 "$work/keys.out")"

# --- Escape
start_gears escape
sleep 0.5
keys Escape
wait_exit escape 30
check_ending escape

# --- the quit event: SDL turns a termination signal into it
start_gears quit
sleep 0.5
kill -TERM "$app_pid"
wait_exit quit 30
check_ending quit

passed=1
echo "PASS"

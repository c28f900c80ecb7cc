#!/usr/bin/env bash
# gears (the joystick front end) end to end, with real SDL in a real X server (Xvfb),
# inside a private mount namespace whose /usr/gp2x holds a stand-in menu program:
# - after the first frame, standard error carries SDL's joystick error text (no
#   joystick here) as the line SDL ERROR: "...";
# - the window, titled with the program's path, shows the three gears on black, and
#   no press means no turning, whatever window events came first;
# - a termination signal (SDL's quit event) neither ends it nor turns the view;
# - Tab (key symbol 9, the end button's code) ends it: the final frame-rate line is
#   written, then the menu program runs in /usr/gp2x with the one argument "gp2xmenu";
# - with no /usr/gp2x at all, a "gp2xmenu" in the working directory is not run and
#   the status is 0;
# - a failing start (SDL cannot start its video) ends with status 1, no menu program.
#
# usage: gears_joystick_e2e.sh GEARS GEARS_SHOT_CHECK
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing, or the stand-in
# namespace cannot be made; the test never runs the program outside it).
set -uo pipefail

gears=$(realpath "$1")  # it runs from a working directory of its own
check=$2
standins="$(realpath "$(dirname "$0")")/console_standins.sh"

source "$(dirname "$0")/e2e_lib.sh"
e2e_begin gears_joystick_e2e Xvfb xdotool xwd convert

bash "$standins" -- true >"$work/probe.out" 2>&1
probe=$?
if [ "$probe" = 77 ]; then
  cat "$work/probe.out"
  passed=1  # nothing to keep
  exit 77
fi
[ "$probe" = 0 ] || fail "the stand-in namespace failed: $(cat "$work/probe.out")"

# The program runs as a child of the namespace's wrapper ($app_pid, whose status is
# the program's); $gears_pid is the program itself, for signals and clean-up.
gears_pid=""
stop_gears() {
  if [ -n "$gears_pid" ]; then kill -KILL "$gears_pid" 2>/dev/null; fi
  # the wrapper then ends by itself and takes its stand-ins down
  if [ -n "$app_pid" ]; then wait "$app_pid" 2>/dev/null; app_pid=""; fi
  e2e_cleanup
}
trap stop_gears EXIT

# start_gears NAME [STAND-IN OPTIONS...]: runs gears in $work/NAME with its output in
# $work/NAME.out and .err.
start_gears() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  (cd "$work/$name" &&
    exec bash "$standins" "$@" -- bash -c 'echo $$ >"$1"; exec "$2"' _ "$work/$name.pid" "$gears") \
    >"$work/$name.out" 2>"$work/$name.err" &
  app_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/$name.pid" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  gears_pid=$(cat "$work/$name.pid" 2>/dev/null)
  [ -n "$gears_pid" ] || fail "$name: the program did not start"
}

# ends_with_tab NAME: Tab to the window; the program must end with status 0.
ends_with_tab() {
  local name=$1
  keys Tab
  wait_exit "$name" 30
  gears_pid=""
  [ "$status" = 0 ] || fail "$name: exit status $status, expected 0"
}

line_re='^[0-9]+ frames in [0-9]+\.[0-9]{6} secs, ([0-9]+\.[0-9]{6}|nan|inf) frames per second\.$'

# Standard output holds frame-rate lines only, the final one included.
check_reports() {
  local name=$1 least=$2 bad
  [ "$(wc -l <"$work/$name.out")" -ge "$least" ] ||
    fail "$name: fewer than $least frame-rate line(s) on standard output"
  bad=$(grep -Evc "$line_re" "$work/$name.out")
  [ "$bad" = 0 ] || fail "$name: $bad line(s) on standard output are not frame-rate lines"
}

# Standard error: SDL's error text of the missing joystick, printed after the first
# frame, and nothing else. (A machine with a joystick has no such text.)
joystick_line='SDL ERROR: "There are 0 joysticks available"'
check_errors() {
  local name=$1 expected=$joystick_line
  if compgen -G '/dev/input/js*' >/dev/null; then expected=""; fi
  [ "$(cat "$work/$name.err")" = "$expected" ] ||
    fail "$name: standard error is not the line '$expected'"
}

suppress_x11_leaks
# X11 only: SDL must never fall back to drawing on the machine's console.
export SDL_VIDEODRIVER=x11

start_xvfb

# --- the menu program stood in; a termination signal; Tab
start_gears menu --menu "$work/menu.log"
wait_window '/gears$'
[ "$(xdotool getwindowname "$wid")" = "$gears" ] ||
  fail "the window title is '$(xdotool getwindowname "$wid")', expected argv[0]: $gears"
started=$SECONDS
sleep 1
shot start
"$check" scene "$work/start.ppm" || fail "the first screenshot does not show the three gears"
sleep 1
shot later
"$check" same "$work/start.ppm" "$work/later.ppm" ||
  fail "the view turned with no button pressed"
check_errors menu

kill -TERM "$gears_pid"
sleep 1
kill -0 "$gears_pid" 2>/dev/null || fail "a termination signal ended the program"
shot after_term
"$check" same "$work/start.ppm" "$work/after_term.ppm" ||
  fail "the view turned after a termination signal"
[ -e "$work/menu.log" ] && fail "the menu program ran before the end"

# past the first 5000 ms report
while [ $((SECONDS - started)) -lt 7 ]; do sleep 0.5; done
ends_with_tab menu
check_reports menu 2
check_errors menu
[ "$(cat "$work/menu.log" 2>/dev/null)" = "$(printf 'cwd=/usr/gp2x\nargv0=gp2xmenu\nargc=0\nend')" ] ||
  fail "the menu program did not run once in /usr/gp2x with the one argument gp2xmenu"
echo "menu: exit status 0, reports: $(tr '\n' '|' <"$work/menu.out")"

# --- no /usr/gp2x: a gp2xmenu in the working directory must not run
mkdir -p "$work/no_menu"
printf '#!/bin/sh\necho ran >"%s"\n' "$work/no_menu/trace" >"$work/no_menu/gp2xmenu"
chmod 755 "$work/no_menu/gp2xmenu"
start_gears no_menu --no-gp2x
wait_window '/gears$'
sleep 0.5
ends_with_tab no_menu
[ -e "$work/no_menu/trace" ] && fail "no_menu: the gp2xmenu of the working directory ran"
check_reports no_menu 1
check_errors no_menu
echo "no_menu: exit status 0, the working directory's gp2xmenu not run"

# --- a failing start ends with status 1 and starts no menu program
SDL_VIDEODRIVER=no_such_driver start_gears no_video --menu "$work/menu_no_video.log"
wait_exit no_video 30
gears_pid=""
[ "$status" = 1 ] || fail "no_video: exit status $status, expected 1"
[ "$(cat "$work/no_video.err")" = "ERROR: cannot initialize SDL video." ] ||
  fail "no_video: standard error is not the SDL start-up message"
[ -s "$work/no_video.out" ] && fail "no_video: output on standard output"
[ -e "$work/menu_no_video.log" ] && fail "no_video: the menu program ran after a failure"
echo "no_video: exit status 1, no menu program"

passed=1
echo "PASS"

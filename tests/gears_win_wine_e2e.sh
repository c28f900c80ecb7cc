#!/usr/bin/env bash
# gears_win.exe, the Windows program with SDL's own main wrapper, end to end under Wine
# in a virtual X server: a 640x480 window showing the three gears on black, turned by
# the arrow keys; Escape ends it with status 0, its frame-rate lines in stdout.txt and
# no stderr.txt. The wrapper (SDL 1.2.15) writes those two files into the program's
# folder, whatever the working folder, and ends the process with SDL_main's result: a
# start in which SDL cannot open its video leaves the error line in stderr.txt and
# status 1.
#
# The test ends by itself within VEXA_E2E_DEADLINE seconds (240 unless set; CTest's
# TIMEOUT is above it), ending everything it started.
#
# usage: gears_win_wine_e2e.sh GEARS_WIN_EXE GEARS_SHOT_CHECK_EXE WINE_RUN
# Exit status: 0 passed, 1 failed (124: past its deadline), 77 skipped (a tool is missing).
set -uo pipefail

# The deadline: timeout sends SIGTERM to the test's whole process group, and the traps
# below end what is not in it (Wine's server and background programs). CTest would end
# a test past its TIMEOUT with SIGKILL, which no trap sees.
deadline=${VEXA_E2E_DEADLINE:-240}
if [ -z "${GEARS_WIN_WINE_E2E_TIMED:-}" ]; then
  GEARS_WIN_WINE_E2E_TIMED=1 exec timeout -k 20 "$deadline" bash "$0" "$@"
fi

gears_exe=$1
check_exe=$2
wine_run=$3

source "$(dirname "$0")/e2e_lib.sh"
e2e_begin gears_win_wine_e2e Xvfb xdotool xwd xwininfo convert wine wineserver

# A Wine prefix of the test's own, made anew, so that Wine's desktop process belongs to
# this X server; its programs and its server end with the test, and its 600 MB go
# (logs and screenshots of a failed run stay).
export WINEPREFIX=$work/wine
stop_wine() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  rm -rf "$WINEPREFIX"
}
# The end is not cut short by the deadline's signal (timeout's SIGKILL 20 s later still
# ends a cleanup that hangs).
trap 'trap "" TERM INT; stop_wine; e2e_cleanup' EXIT
trap 'fail "ended by a signal (the deadline is $deadline s)"' TERM INT
# gears_win.exe prints nothing of its own (stdout.txt and stderr.txt), so a failed Wine
# start cannot be told from its own failure: each program here runs once, on a Wine
# server kept for the test.
export VEXA_WINE_RETRY=0

# The screenshot checker, built for Windows like everything of this build.
check() {
  "$wine_run" "$check_exe" "$@" >>"$work/check.log" 2>&1
}

# The files are Windows text: lines end in CR LF.
text() { tr -d '\r' <"$1"; }
line_re='^[0-9]+ frames in [0-9]+\.[0-9]{6} secs, ([0-9]+\.[0-9]{6}|nan|inf) frames per second\.$'

# The window is placed below where a title bar would be: a screen larger than it.
start_xvfb 800x600x24
"$(dirname "$wine_run")/wine-prefix" "$wine_run" "$work/wine.log" 30 2>"$work/wine-prefix.err" ||
  fail "$(head -n 1 "$work/wine-prefix.err")"

# The program in a scratch folder of its own, which is also the working folder.
app=$work/app
mkdir "$app"
cp "$gears_exe" "$app/gears_win.exe"

# --- a normal run: the picture, an arrow key, a 5000 ms report, Escape
(cd "$app" && exec "$wine_run" "$app/gears_win.exe" >"$work/run.log" 2>&1) &
app_pid=$!
wait_window 'gears_win\.exe$'
started=$SECONDS
size=$(xwininfo -id "$wid" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[ "$size" = 640x480 ] || fail "the window is $size, expected 640x480"
sleep 1
shot start
check scene "$work/start.ppm" || fail "the first screenshot does not show the three gears"
keys Up Up Up Up
sleep 0.5
shot up
check moved "$work/start.ppm" "$work/up.ppm" || fail "the up arrow did not turn the view"
while [ $((SECONDS - started)) -lt 7 ]; do sleep 0.5; done
keys Escape
wait_exit run 30
[ "$status" = 0 ] || fail "run: exit status $status, expected 0"
[ -e "$app/stderr.txt" ] && fail "run: stderr.txt should be gone: $(head -c 300 "$app/stderr.txt")"
[ -s "$app/stdout.txt" ] || fail "run: no stdout.txt with frame-rate lines"
bad=$(text "$app/stdout.txt" | grep -Evc "$line_re")
[ "$bad" = 0 ] || fail "run: $bad line(s) of stdout.txt are not frame-rate lines"
[ "$(text "$app/stdout.txt" | wc -l)" -ge 2 ] || fail "run: no 5000 ms report before the final line"
text "$app/stdout.txt" | head -n 1 | grep -Eq ' in [5-9]\.[0-9]{6} secs' ||
  fail "run: the first report does not cover about 5 seconds: $(head -n 1 "$app/stdout.txt")"
echo "run: exit status 0, stdout.txt: $(text "$app/stdout.txt" | tr '\n' '|')"

# --- a failing start, from another working folder: SDL knows no such video driver
elsewhere=$work/elsewhere
mkdir "$elsewhere"
(cd "$elsewhere" && SDL_VIDEODRIVER=nosuchdriver exec timeout --foreground 60 "$wine_run" \
  "$app/gears_win.exe" >"$work/fail.log" 2>&1)
status=$?
[ "$status" = 1 ] || fail "failing start: exit status $status, expected SDL_main's 1"
[ "$(text "$app/stderr.txt" 2>/dev/null)" = "ERROR: cannot initialize SDL video." ] ||
  fail "failing start: stderr.txt should hold the error line alone"
[ -e "$app/stdout.txt" ] && fail "failing start: the empty stdout.txt should be gone"
[ -z "$(ls -A "$elsewhere")" ] || fail "failing start: files in the working folder: $(ls "$elsewhere")"
echo "failing start: exit status 1, stderr.txt: $(text "$app/stderr.txt")"

passed=1
echo "PASS"

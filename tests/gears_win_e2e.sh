#!/usr/bin/env bash
# gears_win (host build) end to end, on SDL's dummy video driver in a fresh working
# directory: its output lands in stdout.txt, an empty stderr.txt is removed, and the
# process ends with the program's status: 0 after a normal end, 1 when it fails (its
# message is then in stderr.txt and the empty stdout.txt is gone).
#
# usage: gears_win_e2e.sh GEARS_WIN
# Exit status: 0 passed, 1 failed.
set -uo pipefail

gears_win=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/gears_win_e2e.XXXXXX") || exit 1
app_pid=""
passed=0

cleanup() {
  if [ -n "$app_pid" ]; then kill -KILL "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; fi
  if [ "$passed" = 1 ]; then rm -rf "$work"; else echo "files kept in $work"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  (cd "$work" && for f in *.console */*; do [ -s "$f" ] && { echo "--- $f"; tail -n 20 "$f"; }; done)
  exit 1
}

line_re='^[0-9]+ frames in [0-9]+\.[0-9]{6} secs, ([0-9]+\.[0-9]{6}|nan|inf) frames per second\.$'

# A normal run, ended by a termination signal, which SDL turns into the quit event.
mkdir "$work/run"
(cd "$work/run" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$gears_win" \
  >../run.console 2>&1) &
app_pid=$!
# stdout.txt is line-buffered: the first 5000 ms report shows that the loop runs
for _ in $(seq 600); do
  [ -s "$work/run/stdout.txt" ] && break
  kill -0 "$app_pid" 2>/dev/null || fail "gears_win ended before its first report"
  sleep 0.1
done
[ -s "$work/run/stdout.txt" ] || fail "no frame-rate report in stdout.txt within 60 s"
kill -TERM "$app_pid"
for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "gears_win still runs 30 s after the termination signal"
wait "$app_pid"
status=$?
app_pid=""
[ "$status" = 0 ] || fail "exit status $status, expected 0"
[ -e "$work/run/stderr.txt" ] &&
  fail "stderr.txt should have been removed: $(head -c 300 "$work/run/stderr.txt")"
[ "$(wc -l <"$work/run/stdout.txt")" -ge 2 ] || fail "stdout.txt lacks the final frame-rate line"
bad=$(grep -Evc "$line_re" "$work/run/stdout.txt")
[ "$bad" = 0 ] || fail "$bad line(s) of stdout.txt are not frame-rate lines"
[ -s "$work/run.console" ] &&
  fail "output on the process's own streams: $(head -c 300 "$work/run.console")"
echo "run: exit status 0, stdout.txt: $(tr '\n' '|' <"$work/run/stdout.txt")"

# A failing start: SDL cannot initialise an unknown video driver. The program returns
# 1, and so does the process, as with the real wrapper.
mkdir "$work/fail"
(cd "$work/fail" && exec env SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy \
  timeout 60 "$gears_win" >../fail.console 2>&1)
status=$?
[ "$status" = 1 ] || fail "failing start: exit status $status, expected 1"
[ -e "$work/fail/stdout.txt" ] &&
  fail "failing start: the empty stdout.txt should have been removed"
[ "$(cat "$work/fail/stderr.txt" 2>/dev/null)" = "ERROR: cannot initialize SDL video." ] ||
  fail "failing start: stderr.txt should hold the SDL error line"
echo "failing start: exit status 1, stderr.txt: $(cat "$work/fail/stderr.txt")"

passed=1
echo "PASS"

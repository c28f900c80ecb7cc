#!/usr/bin/env bash
# An SDL program for a few frames on SDL's dummy video driver (no window, no X server,
# no sound), ended as a desktop ends it: a termination signal, which SDL turns into its
# quit event. The program must end by its normal path, with status 0, and print what
# it should. The command may be an emulator followed by the program.
#
# usage: dummy_video_run.sh [--seconds N] [--stdout RE] [--last RE] [--stderr RE]
#                           -- COMMAND [ARG...]
#   --seconds N  how long it runs before the signal (default 3)
#   --stdout RE  every line of standard output matches RE, and there is one at least
#                (default: no standard output at all)
#   --last RE    the last line of standard output matches RE too
#   --stderr RE  every line of standard error matches RE (default: none at all)
# Exit status: 0 passed, 1 failed.
set -uo pipefail

seconds=3
stdout_re=""
last_re=""
stderr_re=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --stdout) stdout_re=$2; shift 2 ;;
    --last) last_re=$2; shift 2 ;;
    --stderr) stderr_re=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "dummy_video_run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "dummy_video_run.sh: no command" >&2; exit 2; }

source "$(dirname "$0")/e2e_lib.sh"
e2e_begin dummy_video_run

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" >"$work/run.out" 2>"$work/run.err" &
app_pid=$!
for _ in $(seq $((seconds * 10))); do
  kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid"; fail "ended by itself, status $?"; }
  sleep 0.1
done
kill -TERM "$app_pid"
wait_exit run 60
[ "$status" = 0 ] || fail "exit status $status after the termination signal, expected 0"

# every_line_matches FILE RE: FILE's lines all match RE; an empty RE wants no lines
every_line_matches() {
  local file=$1 re=$2 stream=$3
  if [ -z "$re" ]; then
    [ -s "$file" ] && fail "unexpected output on standard $stream"
    return 0
  fi
  [ -s "$file" ] || fail "nothing on standard $stream"
  local bad
  bad=$(grep -Evc -- "$re" "$file")
  [ "$bad" = 0 ] || fail "$bad line(s) of standard $stream do not match: $re"
}
every_line_matches "$work/run.out" "$stdout_re" output
every_line_matches "$work/run.err" "$stderr_re" error
if [ -n "$last_re" ]; then
  tail -n 1 "$work/run.out" | grep -Eq -- "$last_re" ||
    fail "the last line of standard output does not match: $last_re"
fi

echo "exit status 0; standard output: $(tr '\n' '|' <"$work/run.out")"
passed=1
echo "PASS"

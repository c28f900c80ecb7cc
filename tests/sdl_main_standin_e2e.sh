#!/usr/bin/env bash
# gears_win of the host build, whose stand-in for SDL's main wrapper sends standard
# output and error into stdout.txt and stderr.txt of the working folder, when those
# files cannot be made: the program still runs and ends with its own status, its
# output into a file that could not be made is lost, and nothing of that name that
# was there before is removed. Each run is a failing start (an unknown video
# driver): the program writes "ERROR: cannot initialize SDL video." and returns 1.
#
# usage: sdl_main_standin_e2e.sh GEARS_WIN [EMULATOR...]
# Exit status: 0 passed, 1 failed.
set -uo pipefail

gears_win=$(realpath "$1")  # it runs from working folders of its own
shift
emulator=("$@")

source "$(dirname "$0")/e2e_lib.sh"
e2e_begin sdl_main_standin_e2e

# A sanitizer's report ends a program with status 1 too: make it tell apart.
export ASAN_OPTIONS="exitcode=66${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="exitcode=66${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

message="ERROR: cannot initialize SDL video."

# run_in FOLDER NAME: runs the program with FOLDER as its working folder; its status
# in $status, what it wrote to its own streams in $work/NAME.console.
run_in() {
  local folder=$1 name=$2
  (cd "$folder" && exec env SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy \
    timeout 60 "${emulator[@]}" "$gears_win") >"$work/$name.console" 2>&1
  status=$?
  [ "$status" = 1 ] || fail "$name: exit status $status, expected the program's 1"
}

# Both files can be made: the message lands in stderr.txt, the empty stdout.txt goes.
mkdir "$work/plain"
run_in "$work/plain" plain
[ "$(cat "$work/plain/stderr.txt" 2>/dev/null)" = "$message" ] ||
  fail "plain: stderr.txt does not hold the message"
[ -e "$work/plain/stdout.txt" ] && fail "plain: the empty stdout.txt was not removed"
echo "plain: exit status 1, stderr.txt: $(cat "$work/plain/stderr.txt")"

# stdout.txt cannot be made (a folder of that name is there): the message still lands
# in stderr.txt, and the folder stays.
mkdir -p "$work/no_stdout/stdout.txt"
run_in "$work/no_stdout" no_stdout
[ -d "$work/no_stdout/stdout.txt" ] || fail "no_stdout: the folder stdout.txt was removed"
[ "$(cat "$work/no_stdout/stderr.txt" 2>/dev/null)" = "$message" ] ||
  fail "no_stdout: stderr.txt does not hold the message"
echo "no_stdout: exit status 1, the folder stdout.txt kept, stderr.txt: $(cat "$work/no_stdout/stderr.txt")"

# stderr.txt cannot be made: the message is lost, the folder of that name stays, the
# empty stdout.txt goes.
mkdir -p "$work/no_stderr/stderr.txt"
run_in "$work/no_stderr" no_stderr
[ -d "$work/no_stderr/stderr.txt" ] || fail "no_stderr: the folder stderr.txt was removed"
[ -e "$work/no_stderr/stdout.txt" ] && fail "no_stderr: the empty stdout.txt was not removed"
echo "no_stderr: exit status 1, the folder stderr.txt kept, stdout.txt removed"

# Neither can be made: the working folder is gone when the program starts.
mkdir "$work/gone"
(cd "$work/gone" && rmdir "$work/gone" &&
  exec env SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy \
    timeout 60 "${emulator[@]}" "$gears_win") >"$work/gone.console" 2>&1
status=$?
[ "$status" = 1 ] || fail "gone: exit status $status, expected the program's 1"
echo "gone: exit status 1"

# The program's own streams carry nothing in any of these runs.
for name in plain no_stdout no_stderr gone; do
  [ -s "$work/$name.console" ] &&
    fail "$name: output on the process's own streams: $(head -c 300 "$work/$name.console")"
done

passed=1
echo "PASS"

#!/usr/bin/env bash
# cmake/wine-run, the runner of every Windows test program, with a stand-in `wine` that
# does what each case names: everything a program prints comes through, with its status;
# only a start that failed with nothing but Wine's own client error is tried again; the
# debugger stays off whatever the caller's WINEDLLOVERRIDES says; a closed standard
# input is no failed start. And cmake/wine-prefix, which makes Wine ready for a run, bounds
# each of its steps. No Wine is needed.
#   usage: wine_run_test.sh WINE_RUN
# Exit status: 0 passed, 1 failed.
set -uo pipefail

wine_run=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/wine_run_test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir "$work/bin"
cat >"$work/bin/wine" <<'STANDIN'
#!/usr/bin/env bash
# A stand-in for Wine's loader: $1 names what the "program" does.
starts=$WORK/starts.$1
echo x >>"$starts"
case "$1" in
  prints) echo "out one"; echo "err one" >&2; echo "out two"; exit 3 ;;
  client-error-once)
    if [ "$(wc -l <"$starts")" = 1 ]; then
      echo "wine client error:0: recvmsg: Connection reset by peer" >&2; exit 1
    fi
    echo "second start"; exit 0 ;;
  client-error) echo "wine client error:0: recvmsg: Connection reset by peer" >&2; exit 1 ;;
  silent-failure) exit 5 ;;
  failure-with-output) echo "a failing test's own line" >&2; exit 1 ;;
  overrides) echo "$WINEDLLOVERRIDES"; exit 0 ;;
  stdin) echo "read: $(cat)"; exit 0 ;;
  wineboot) [ "${2:-}" = -i ] && [ -n "${HANG_WINEBOOT:-}" ] && sleep 600; exit 0 ;;
esac
STANDIN
cat >"$work/bin/wineserver" <<'STANDIN'
#!/usr/bin/env bash
case "$1" in
  -w) [ -n "${HANG_WINESERVER_WAIT:-}" ] && sleep 600; exit 0 ;;
  -p*) exit "${WINESERVER_STATUS:-0}" ;;
esac
STANDIN
chmod +x "$work/bin/wine" "$work/bin/wineserver"
export PATH=$work/bin:$PATH WORK=$work WINEPREFIX=$work/prefix
unset VEXA_WINE_ARCH VEXA_WINE_RETRY WINEDLLOVERRIDES
export VEXA_WINE_RETRY_LOG=$work/retries.log

# run CASE [ENV...]: runs the case once; its output in $out and $err, status in $status.
run() {
  local what=$1
  shift
  rm -f "$work/starts.$what"
  : >"$VEXA_WINE_RETRY_LOG"
  env "$@" "$wine_run" "$what" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  starts=$(cat "$work/starts.$what" 2>/dev/null | wc -l)
}
# expect WHAT GOT WANTED
expect() { [ "$2" = "$3" ] || fail "$1: got [$2], expected [$3]"; }

# What a program prints, and its status, as they are; no second start.
run prints
expect "prints: status" "$status" 3
expect "prints: output" "$out" $'out one\nout two'
expect "prints: errors" "$err" "err one"
expect "prints: starts" "$starts" 1

# Only a start that printed nothing of its own is tried again, twice at most, each time
# with a line (also in the retry log).
retry_line="wine-run: client-error ended with status 1 and no output of its own: try"
run client-error-once
expect "client-error-once: status" "$status" 0
expect "client-error-once: output" "$out" "second start"
expect "client-error-once: errors" "$err" $'wine client error:0: recvmsg: Connection reset by peer\nwine-run: client-error-once ended with status 1 and no output of its own: try 2 of 3'
expect "client-error-once: retry log" "$(cat "$VEXA_WINE_RETRY_LOG")" \
  "wine-run: client-error-once ended with status 1 and no output of its own: try 2 of 3"
run client-error
expect "client-error: status" "$status" 1
expect "client-error: starts" "$starts" 3
expect "client-error: retry log" "$(cat "$VEXA_WINE_RETRY_LOG")" "$retry_line 2 of 3
$retry_line 3 of 3"
run silent-failure
expect "silent-failure: status" "$status" 5
expect "silent-failure: starts" "$starts" 3
run failure-with-output
expect "failure-with-output: status" "$status" 1
expect "failure-with-output: starts" "$starts" 1
expect "failure-with-output: errors" "$err" "a failing test's own line"
run client-error VEXA_WINE_RETRY=0
expect "client-error, no retry: starts" "$starts" 1

# The debugger stays off (the last entry for a module wins): whatever the caller sets,
# winedbg.exe=d comes last.
run overrides
expect "overrides: default" "$out" "mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
run overrides WINEDLLOVERRIDES="winedbg.exe=n,b;d3d9=n"
expect "overrides: inherited" "$out" "mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=n,b;d3d9=n;winedbg.exe=d"
run overrides VEXA_WINE_RETRY=0 WINEDLLOVERRIDES="winedbg.exe=b"
expect "overrides: inherited, no retry" "$out" "mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=b;winedbg.exe=d"

# The program reads the caller's standard input; a closed one is read as empty.
echo "typed" | "$wine_run" stdin >"$work/out" 2>"$work/err"
expect "stdin: status" "$?" 0
expect "stdin: output" "$(cat "$work/out")" "read: typed"
# (a guard that took a closed one for open let the program read whatever descriptor the
# runner opened next, and wait on it)
timeout 30 "$wine_run" stdin <&- >"$work/out" 2>"$work/err"
expect "closed stdin: status" "$?" 0
expect "closed stdin: output" "$(cat "$work/out")" "read: "
expect "closed stdin: errors" "$(cat "$work/err")" ""

# Nothing printed is lost, however the program's start and the readers of its output
# meet: many starts, four at a time (a reader that opened its file before the program
# created it once lost everything, a few starts in a hundred).
lost=0
for batch in $(seq 25); do
  for i in 1 2 3 4; do
    "$wine_run" prints </dev/null >"$work/many.$i.out" 2>"$work/many.$i.err" &
  done
  wait
  for i in 1 2 3 4; do
    [ "$(cat "$work/many.$i.out")" = $'out one\nout two' ] &&
      [ "$(cat "$work/many.$i.err")" = "err one" ] || lost=$((lost + 1))
  done
done
expect "starts whose output was lost, of 100" "$lost" 0

# cmake/wine-prefix: a step that hangs is ended at its limit, and the line names it; a
# step that fails is named with its status.
prefix_case() {
  local wanted=$1
  shift
  rm -f "$work/prefix.log"
  got=$(env VEXA_WINE_STEP_LIMIT=1 "$@" "$(dirname "$wine_run")/wine-prefix" "$wine_run" \
    "$work/prefix.log" 60 2>&1 >/dev/null | head -n 1)
  expect "wine-prefix $*: status" "${PIPESTATUS[0]}" 1
  expect "wine-prefix $*: line" "$got" "$wanted"
}
prefix_case "wine-prefix: making the Wine prefix (wineboot -i) did not end within 1 s; the end of $work/prefix.log:" \
  HANG_WINEBOOT=1
prefix_case "wine-prefix: waiting for wineboot's Wine server to end (wineserver -w) did not end within 1 s; the end of $work/prefix.log:" \
  HANG_WINESERVER_WAIT=1
prefix_case "wine-prefix: starting the kept Wine server (wineserver -p60) failed (status 2); the end of $work/prefix.log:" \
  WINESERVER_STATUS=2
env VEXA_WINE_STEP_LIMIT=1 "$(dirname "$wine_run")/wine-prefix" "$wine_run" "$work/prefix.log" 60
expect "wine-prefix: every step done: status" "$?" 0

[ $failures = 0 ] && echo "PASS" || { echo "$failures check(s) failed"; exit 1; }

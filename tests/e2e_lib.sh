# Shared pieces of the end-to-end test scripts: a scratch folder kept when a test fails,
# a virtual X server on a free display, waiting for a program to end, screenshots.
# Source it, then call e2e_begin NAME [TOOL...]; set `passed=1` just before a pass.
# A script's program runs as $app_pid; its status after wait_exit is in $status.

# Skips the test (status 77) when a tool is missing; makes $work; cleans up at exit.
e2e_begin() {
  local name=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (scripts/setup installs what the tests need)"
      exit 77
    fi
  done
  work=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX") || exit 1
  xvfb_pid=""
  app_pid=""
  passed=0
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  if [ -n "$app_pid" ]; then kill -KILL "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  if [ "$passed" = 1 ]; then
    rm -rf "$work"
  else
    echo "screenshots and logs kept in $work"
  fi
}

# Prints the reason and the tail of every log the test wrote, then fails the test.
fail() {
  echo "FAIL: $*"
  local f
  for f in "$work"/*.out "$work"/*.err "$work"/*.log; do
    [ -s "$f" ] && { echo "--- $f"; tail -n 20 "$f"; }
  done
  exit 1
}

# A display number that is free: Xvfb picks it and writes it to the descriptor. The
# screen is 640x480x24 unless given (WIDTHxHEIGHTxDEPTH).
# -noreset: by default the server resets when its last client leaves, and a program
# started during the reset cannot connect; tests run one program after another.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-640x480x24}" -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb gave no display number within 10 s"
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  unset XAUTHORITY
}

# Waits for the first window whose name matches $1 (up to 60 s); sets $wid. The search
# stays in the test's process group (--foreground), which a test's deadline ends whole.
wait_window() {
  wid=$(timeout --foreground 60 xdotool search --sync --name "$1" 2>>"$work/xdotool.log" | head -n 1)
  [ -n "$wid" ] || fail "no window named '$1' within 60 s"
}

# Waits up to $2 seconds for $app_pid to end; its exit status in $status.
wait_exit() {
  local name=$1 limit=$2
  for _ in $(seq $((limit * 10))); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "$name: still running $limit s after it was told to end"
  wait "$app_pid"
  status=$?
  app_pid=""
}

# Key presses to window $wid, each sent as press and release, spaced so that SDL never
# takes a release followed by the next press for a key repeat.
keys() {
  xdotool key --window "$wid" --delay 150 "$@" 2>>"$work/xdotool.log"
}

# Screenshot of window $wid as $work/NAME.ppm (and .png, to look at).
shot() {
  local name=$1
  xwd -id "$wid" -silent >"$work/$name.xwd" 2>>"$work/xwd.log" || fail "screenshot $name failed"
  convert "xwd:$work/$name.xwd" "ppm:$work/$name.ppm" 2>>"$work/xwd.log" ||
    fail "screenshot $name could not be converted"
  convert "$work/$name.ppm" "$work/$name.png" 2>/dev/null
}

# In a sanitizer build, leak reports are for our code: the X library keeps a few
# strings of its own until the process ends.
suppress_x11_leaks() {
  printf 'leak:libX11.so\n' >"$work/lsan.supp"
  export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

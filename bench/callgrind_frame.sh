#!/usr/bin/env bash
# Counts the instructions of one frame of the gears program (clear, draw the scene,
# copy the frame out) with valgrind's callgrind: an exact count that repeats run to
# run, where timings on a busy machine do not. Reports 320 x 240 with the console's
# 16-bit copy and 640 x 480 with a window's 32-bit copy, each with the functions that
# take most of the frame (self cost).
#
# usage: bench/callgrind_frame.sh [BUILD_DIR] [TOP]
#   BUILD_DIR  a Release build without sanitizers (default build/release; configured
#              and built here if needed)
#   TOP        how many functions to list (default 12)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
top=${2:-12}

if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind is not installed (scripts/setup installs it)" >&2
  exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target gears_frame_once -j "$(nproc)" >/dev/null
prog="$build/bench/gears_frame_once"
[ -x "$prog" ] || { echo "no $prog: is the benchmark part of this build?" >&2; exit 1; }

out=$(mktemp -d "${TMPDIR:-/tmp}/callgrind_frame.XXXXXX")
trap 'rm -rf "$out"' EXIT

for size in "320 240 16" "640 480 32"; do
  read -r w h bits <<<"$size"
  # only the second frame is collected: the first one warms up
  valgrind --tool=callgrind --callgrind-out-file="$out/frame.$w" \
    --toggle-collect=gears_measured_frame "$prog" "$w" "$h" "$bits" 2>"$out/valgrind.$w" || {
    cat "$out/valgrind.$w" >&2
    exit 1
  }
  total=$(callgrind_annotate "$out/frame.$w" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
  echo "${w}x${h}, ${bits}-bit copy: $total instructions per frame"
  echo "  self cost of the top $top functions:"
  callgrind_annotate --inclusive=no --threshold=100 "$out/frame.$w" |
    awk '/file:function/ { on = 1; getline; next } on && NF' |
    head -n "$top" |
    sed -E 's/ \[[^]]*\]$//; s/\?\?\?://; s/^/    /'
  echo
done

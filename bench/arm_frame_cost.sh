#!/usr/bin/env bash
# Counts the guest instructions of one gears frame (clear, draw the scene, 16-bit copy)
# at 320 x 240 on the handheld's CPU family: the ARM build (soft float), linked
# statically and without PIE so that addresses are fixed and the C library's and the
# soft-float routines have names, run under user-mode qemu with its execution log. The
# log goes through a FIFO into a counter (guest_instructions.awk) that sums the block
# sizes over the blocks run. The program runs twice, with 0 and with 1 measured frame
# after its warm-up frame; the difference is one frame, start-up and set-up cancelled
# out. The count repeats exactly run to run. Prints it with the functions that take
# most of it (self cost, addresses mapped to names with nm).
#
# usage: bench/arm_frame_cost.sh [BUILD_DIR] [TOP]
#   BUILD_DIR  an ARM build configured for this count (default build/arm-frame-cost;
#              configured and built here if needed)
#   TOP        how many functions to list (default 12)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/arm-frame-cost}
top=${2:-12}

for tool in arm-linux-gnueabi-g++ arm-linux-gnueabi-nm arm-linux-gnueabi-readelf qemu-arm awk; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "$tool is missing (scripts/setup --arm installs the ARM tools)" >&2; exit 1; }
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  # The flags come through the environment, so that the toolchain file's own flags stay.
  CFLAGS="-fno-pie" CXXFLAGS="-fno-pie" LDFLAGS="-static -no-pie" \
    cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake \
      -DCMAKE_BUILD_TYPE=Release -DVEXA_TESTS=OFF -DVEXA_EXAMPLES=OFF >/dev/null
fi
cmake --build "$build" --target gears_frame_once -j "$(nproc)" >/dev/null
prog="$build/bench/gears_frame_once"
[ -x "$prog" ] || { echo "no $prog: is the benchmark part of this build?" >&2; exit 1; }
if arm-linux-gnueabi-readelf -l "$prog" | grep -q INTERP; then
  echo "$prog is not statically linked: configure $build as this script does" >&2
  exit 1
fi

out=$(mktemp -d "${TMPDIR:-/tmp}/arm_frame_cost.XXXXXX")
trap 'rm -rf "$out"' EXIT

# guest_count FRAMES: instructions per block start address into $out/count.FRAMES
guest_count() {
  local frames=$1 fifo="$out/log.fifo" status=0 counter unblock
  rm -f "$fifo"
  mkfifo "$fifo"
  awk -f bench/guest_instructions.awk <"$fifo" >"$out/count.$frames" &
  counter=$!
  qemu-arm -d in_asm,exec,nochain -D "$fifo" "$prog" 320 240 16 "$frames" || status=$?
  # Had qemu not opened the log, the counter would wait for a writer for ever.
  exec {unblock}<>"$fifo"
  exec {unblock}>&-
  wait "$counter" || status=1
  return "$status"
}
guest_count 0
guest_count 1

total() { awk '$1 == "total" { print $2 }' "$1"; }
frame=$(($(total "$out/count.1") - $(total "$out/count.0")))
echo "320x240, 16-bit copy, ARM920T code with soft float, under qemu: $frame guest instructions per frame"
echo "  self cost of the top $top functions:"

# Each block is charged to the function whose symbol is the nearest at or below its
# start; names that share an address are listed together.
arm-linux-gnueabi-nm -C --defined-only -n "$prog" | grep -E '^[0-9a-f]+ [tTwWi] ' >"$out/symbols"
awk -v frame="$frame" '
  FILENAME == ARGV[1] {
    addr = strtonum_hex($1)
    name = $0
    sub(/^[^ ]+ [^ ]+ /, "", name)
    if (n > 0 && start[n] == addr) { label[n] = label[n] " = " name; next }
    start[++n] = addr
    label[n] = name
    next
  }
  {
    sign = FILENAME == ARGV[2] ? -1 : 1  # the run without the measured frame is taken off
    if ($1 == "total") next
    pc = strtonum_hex($1)
    lo = 1; hi = n; found = 0
    while (lo <= hi) {
      mid = int((lo + hi) / 2)
      if (start[mid] <= pc) { found = mid; lo = mid + 1 } else hi = mid - 1
    }
    cost[found ? label[found] : "(no symbol)"] += sign * $2
  }
  END {
    for (f in cost) if (cost[f] != 0) printf "%d\t%.2f\t%s\n", cost[f], 100 * cost[f] / frame, f
  }
  function strtonum_hex(s,    i, v) {
    v = 0
    for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
    return v
  }
' "$out/symbols" "$out/count.0" "$out/count.1" |
  sort -t "$(printf '\t')" -k1,1nr | head -n "$top" |
  awk -F '\t' '
    function grouped(n,    s) {  # 1234567 -> 1,234,567
      s = ""
      while (n >= 1000) { s = sprintf(",%03d", n % 1000) s; n = int(n / 1000) }
      return n s
    }
    { printf "    %s (%s%%)  %s\n", grouped($1), $2, $3 }'

# Shared pieces of the console programs' tests (and the demo): stand-in device files,
# button presses written into the register file, runs inside console_standins.sh.
# Source it after e2e_lib.sh and e2e_begin; files go to $work.

standins=$(dirname "${BASH_SOURCE[0]}")/console_standins.sh
readonly screen_bytes=153600

# The build's emulator with its options (a cross build's qemu-user; none on the host):
# the programs, the tools and the preloaded stand-ins are all the build's own, so each
# runs through it. A script sets it from its arguments after the fifth.
emulator=()

# on_target COMMAND...: runs the build's COMMAND (through the emulator).
on_target() {
  "${emulator[@]}" "$@"
}

# target_command [--preload LIBS] PROGRAM [ARG...]: sets $command to the build's PROGRAM
# as on_target runs it, with LIBS (colon-separated) preloaded into the program; under
# the emulator they go to the guest (qemu-user's -E), never to the emulator itself.
target_command() {
  local preload=""
  if [ "$1" = --preload ]; then
    preload=$2
    shift 2
  fi
  if [ -z "$preload" ]; then
    command=("${emulator[@]}" "$@")
  elif [ ${#emulator[@]} -eq 0 ]; then
    command=(env LD_PRELOAD="$preload" "$@")
  else
    command=("${emulator[@]}" -E LD_PRELOAD="$preload" "$@")
  fi
}

# Skips the test (77) when no private mount namespace can be had here.
require_standins() {
  local status=0
  bash "$standins" -- true >"$work/standins_probe.log" 2>&1 || status=$?
  if [ "$status" = 77 ]; then
    cat "$work/standins_probe.log"
    passed=1
    exit 77
  fi
  [ "$status" = 0 ] || fail "console_standins.sh does not work here: $(cat "$work/standins_probe.log")"
}

# set_register FILE OFFSET VALUE: one 16-bit little-endian register of the sparse
# /dev/mem stand-in, at the I/O area's address 0xC0000000 plus OFFSET, in one write.
set_register() {
  local file=$1 offset=$2 value=$3
  printf "\\x$(printf %02x $((value & 0xFF)))\\x$(printf %02x $((value >> 8)))" |
    dd of="$file" bs=2 seek=$(((0xC0000000 + offset) / 2)) conv=notrunc status=none
}

# io_area FILE: the 64 KiB I/O area of a register file, in hex.
io_area() {
  dd if="$1" bs=65536 skip=$((0xC0000000 / 65536)) count=1 status=none | od -An -tx1 -v
}

# new_devices NAME: $work/NAME.fb0 and .fb1 (black screens), .mem (the I/O area with
# nothing pressed), .dsp (empty); their paths in $fb0 $fb1 $mem $dsp.
new_devices() {
  local name=$1
  fb0=$work/$name.fb0 fb1=$work/$name.fb1 mem=$work/$name.mem dsp=$work/$name.dsp
  head -c $screen_bytes /dev/zero >"$fb0"
  head -c $screen_bytes /dev/zero >"$fb1"
  : >"$dsp"
  rm -f "$mem"
  truncate -s $((0xC0010000)) "$mem"
  set_register "$mem" 0x1198 0xFFFF
  set_register "$mem" 0x1184 0xFFFF
  set_register "$mem" 0x1186 0xFFFF
}

# $work/unmappable, a FIFO: it opens like a device file, but cannot be mapped. This
# shell holds it open for reading and writing, so that opening it never waits.
make_unmappable() {
  exec 9<&-
  rm -f "$work/unmappable"
  mkfifo "$work/unmappable"
  exec 9<>"$work/unmappable"
}

# is_black FILE: the screen file holds 153600 zero bytes.
is_black() {
  [ "$(stat -c %s "$1")" = $screen_bytes ] && cmp -s -n $screen_bytes "$1" /dev/zero
}

# run_standins NAME [console_standins.sh options] -- COMMAND...: runs the command in
# the stand-ins with $work/NAME.out and .err, at most 120 s; its status in $status.
run_standins() {
  local name=$1
  shift
  local options=()
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  status=0
  bash "$standins" "${options[@]}" -- timeout 120 "$@" >"$work/$name.out" 2>"$work/$name.err" ||
    status=$?
  [ "$status" != 77 ] || fail "$name: the stand-ins could not be set up: $(cat "$work/$name.out")"
  [ "$status" != 124 ] || fail "$name: still running after 120 s"
}

# start_standins NAME [options] -- COMMAND...: as run_standins, in the background
# ($app_pid); wait_exit NAME SECONDS then gives its status.
start_standins() {
  local name=$1
  shift
  local options=()
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  bash "$standins" "${options[@]}" -- timeout 120 "$@" >"$work/$name.out" 2>"$work/$name.err" &
  app_pid=$!
}

# expect_file NAME FILE TEXT: FILE holds exactly TEXT (and a final newline).
expect_file() {
  local name=$1 file=$2 text=$3
  [ -e "$file" ] || fail "$name: $file is missing"
  [ "$(cat "$file")" = "$text" ] && [ -z "$(tail -c 1 "$file")" ] ||
    fail "$name: $(basename "$file") holds
$(cat "$file")
--- expected
$text"
}

readonly menu_ran='cwd=/usr/gp2x
argv0=gp2xmenu
argc=0
end'

#!/usr/bin/env bash
# Runs a command with the console's paths replaced by stand-ins, in a private mount
# namespace of its own: nothing outside it sees a change, and the command never
# reaches the machine's real devices or a real menu program.
#
# usage: console_standins.sh [--menu LOG | --no-gp2x] [--fb0 FILE] [--fb1 FILE] [--mem FILE]
#                           [--dsp FILE] -- COMMAND...
#   --menu LOG   /usr/gp2x holds a stand-in "gp2xmenu" that appends to LOG the lines
#                "cwd=<its working directory>", "argv0=<its $0>", "argc=<count of further
#                arguments>" and "end". Without --menu, /usr/gp2x is an empty folder.
#   --no-gp2x    there is no /usr/gp2x at all.
#   --fb0/--fb1/--mem/--dsp FILE
#                /dev is a private tmpfs holding null, zero, random, urandom, tty and the
#                files given, bound over /dev/fb0, /dev/fb1, /dev/mem and /dev/dsp.
#                Without any of them /dev is left as it is, which is only safe for a
#                program that opens none of those paths.
# The command's exit status is passed on; 77 means the stand-ins could not be set up
# (not root, no mount namespace): the caller skips, it never falls back to real paths.
set -euo pipefail

menu_log=""
no_gp2x=""
fb0="" fb1="" mem="" dsp=""
while [ $# -gt 0 ]; do
  case "$1" in
    --menu) menu_log=$(realpath -m "$2"); shift 2 ;;
    --no-gp2x) no_gp2x=1; shift ;;
    --fb0) fb0=$(realpath "$2"); shift 2 ;;
    --fb1) fb1=$(realpath "$2"); shift 2 ;;
    --mem) mem=$(realpath "$2"); shift 2 ;;
    --dsp) dsp=$(realpath "$2"); shift 2 ;;
    --) shift; break ;;
    *) echo "console_standins.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: console_standins.sh [options] -- COMMAND..." >&2; exit 2; }
if [ -n "$menu_log" ] && [ -n "$no_gp2x" ]; then
  echo "console_standins.sh: --menu and --no-gp2x exclude each other" >&2
  exit 2
fi

skip() { echo "SKIP: $*"; exit 77; }

# The second stage runs in the namespace that the first made with unshare: its mount
# namespace is not its parent's. The mark alone (say, left in a caller's environment)
# must never make this script mount over the machine's own /dev and /usr.
inside=""
if [ -n "${VEXA_STANDINS_INSIDE:-}" ] &&
  [ "$(readlink /proc/self/ns/mnt)" != "$(readlink "/proc/$PPID/ns/mnt" 2>/dev/null)" ]; then
  inside=1
fi

if [ -z "$inside" ]; then
  [ "$(id -u)" -eq 0 ] || skip "stand-in devices need root (a private mount namespace)"
  command -v unshare >/dev/null 2>&1 || skip "unshare is not installed"
  unshare --mount --propagation private true 2>/dev/null ||
    skip "no private mount namespace can be made here"
  exec env VEXA_STANDINS_INSIDE=1 unshare --mount --propagation private \
    bash "$0" ${menu_log:+--menu "$menu_log"} ${no_gp2x:+--no-gp2x} \
    ${fb0:+--fb0 "$fb0"} ${fb1:+--fb1 "$fb1"} ${mem:+--mem "$mem"} ${dsp:+--dsp "$dsp"} -- "$@"
fi
unset VEXA_STANDINS_INSIDE

# From here on every mount is private to this namespace; any failure ends the run
# before the command starts.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/console_standins.XXXXXX")
cleanup() {
  # Mount points cannot be removed: take the namespace's mounts down first.
  umount -l /dev/shm /dev/fb0 /dev/fb1 /dev/mem /dev/dsp /dev 2>/dev/null || true
  umount -l "$scratch"/dev_keep/* /usr/gp2x /usr 2>/dev/null || true
  rm -rf "$scratch" 2>/dev/null || true
}
trap cleanup EXIT
mounted() { "$@" 2>"$scratch/mount.err" || skip "cannot set up the stand-ins: $(cat "$scratch/mount.err")"; }

# /usr/gp2x: an overlay over /usr, so the folder exists only in here; a tmpfs over it
# so that nothing of a real /usr/gp2x shows through.
mkdir -p "$scratch/usr_upper" "$scratch/usr_work"
if [ -n "$no_gp2x" ]; then
  # the overlay's mark of a removed entry: no /usr/gp2x, whatever the machine has
  mounted mknod "$scratch/usr_upper/gp2x" c 0 0
else
  mkdir -p "$scratch/usr_upper/gp2x"
fi
mounted mount -t overlay overlay \
  -o "lowerdir=/usr,upperdir=$scratch/usr_upper,workdir=$scratch/usr_work" /usr
if [ -z "$no_gp2x" ]; then
  mounted mount -t tmpfs -o mode=755 gp2x /usr/gp2x
fi
if [ -n "$menu_log" ]; then
  cat >/usr/gp2x/gp2xmenu <<EOF
#!/bin/sh
{ echo "cwd=\$(pwd)"; echo "argv0=\$0"; echo "argc=\$#"; echo "end"; } >>'$menu_log'
EOF
  chmod 755 /usr/gp2x/gp2xmenu
fi

if [ -n "$fb0$fb1$mem$dsp" ]; then
  # Keep the few real character devices a program needs, then cover /dev.
  mkdir -p "$scratch/dev_keep"
  for node in null zero random urandom tty; do
    [ -e "/dev/$node" ] || continue
    touch "$scratch/dev_keep/$node"
    mounted mount --bind "/dev/$node" "$scratch/dev_keep/$node"
  done
  mounted mount -t tmpfs -o mode=755 devstandins /dev
  for node in "$scratch"/dev_keep/*; do
    touch "/dev/$(basename "$node")"
    mounted mount --bind "$node" "/dev/$(basename "$node")"
  done
  mkdir -p /dev/shm
  mounted mount -t tmpfs -o mode=1777 shm /dev/shm
  for pair in "fb0:$fb0" "fb1:$fb1" "mem:$mem" "dsp:$dsp"; do
    name=${pair%%:*} file=${pair#*:}
    [ -n "$file" ] || continue
    touch "/dev/$name"
    mounted mount --bind "$file" "/dev/$name"
  done
fi

status=0
"$@" || status=$?
exit "$status"

#!/usr/bin/env bash
# console_standins.sh keeps every mount it makes in a mount namespace of its own: the
# command sees the stand-in menu program and device file there, and the caller's
# namespace is left as it was. So also when the script's mark for its second stage,
# VEXA_STANDINS_INSIDE, comes in from the caller's environment: the mark alone must
# never make it mount over the caller's /dev and /usr. The whole run is held in one more
# private namespace, so that a fault here could change nothing of the machine.
#
# usage: console_standins_namespace.sh
# Exit status: 0 passed, 1 failed, 77 skipped (no private mount namespace here).
set -uo pipefail

here=$(realpath "$(dirname "$0")")
standins=$here/console_standins.sh

if [ "${1:-}" != --held ]; then
  source "$here/e2e_lib.sh"
  e2e_begin console_standins_namespace unshare
  if [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
    echo "SKIP: no private mount namespace can be made here (root is needed)"
    passed=1
    exit 77
  fi
  unshare --mount --propagation private bash "$0" --held "$work" >"$work/held.log" 2>&1 ||
    fail "$(tail -n 1 "$work/held.log")"
  cat "$work/held.log"
  passed=1
  echo "PASS"
  exit 0
fi

# --- held in a private namespace: the caller of console_standins.sh
work=$2
failed() { echo "$*"; exit 1; }

caller_namespace=$(readlink /proc/self/ns/mnt)
caller_mounts=$(cat /proc/self/mountinfo)
head -c 153600 /dev/zero | tr '\0' '\1' >"$work/fb0"

for mark in "" 1; do
  case_name="mark '${mark}' in the environment"
  status=0
  VEXA_STANDINS_INSIDE=$mark bash "$standins" --menu "$work/menu.log" --fb0 "$work/fb0" -- \
    sh -c 'readlink /proc/self/ns/mnt
           [ -x /usr/gp2x/gp2xmenu ] && echo menu
           cmp -s /dev/fb0 "$1" && echo fb0' _ "$work/fb0" >"$work/seen" 2>"$work/seen.err" ||
    status=$?
  [ "$status" = 0 ] || failed "$case_name: status $status: $(cat "$work/seen.err")"
  [ "$(sed -n 1p "$work/seen")" != "$caller_namespace" ] ||
    failed "$case_name: the command ran in the caller's mount namespace"
  [ "$(sed -n 2,3p "$work/seen")" = "$(printf 'menu\nfb0')" ] ||
    failed "$case_name: the command did not see the stand-ins: $(cat "$work/seen")"
  [ "$(cat /proc/self/mountinfo)" = "$caller_mounts" ] ||
    failed "$case_name: the caller's mounts changed"
  echo "$case_name: the stand-ins in a namespace of their own, the caller's as it was"
done

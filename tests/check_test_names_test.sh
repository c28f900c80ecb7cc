#!/usr/bin/env bash
# scripts/check_test_names on records it makes: CTest's JUnit files of a Release build
# and of another build, a test program's listing, and declarations. Each case gives the
# lines the check must print (all of them, in order) and its exit status.
#   usage: check_test_names_test.sh CHECK_TEST_NAMES
# Exit status: 0 passed, 1 failed.
set -uo pipefail

check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/check_test_names_test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

# junit FILE OUTCOME:NAME...: CTest's record, one <testcase> line a test.
junit() {
  local file=$1 item
  shift
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<testsuite name="(empty)" tests="0">'
    for item in "$@"; do
      printf '\t<testcase name="%s" classname="%s" time="0.1" status="%s">\n\t</testcase>\n' \
        "${item#*:}" "${item#*:}" "${item%%:*}"
    done
    echo '</testsuite>'
  } >"$file"
}

# listing DIR PROGRAM [TEST...]: what gtest_discover_tests leaves for a program whose
# listing gave those tests (none: it listed nothing).
listing() {
  local dir=$1 program=$2 t
  shift 2
  mkdir -p "$dir/tests"
  printf '    gtest_discover_tests_impl(\n      TEST_EXECUTABLE [==[%s]==]\n      CTEST_FILE [==[%s]==]\n    )\n' \
    "$dir/tests/$program" "$dir/tests/${program}[1]_tests.cmake" >"$dir/tests/${program}[1]_include.cmake"
  : >"$dir/tests/${program}[1]_tests.cmake"
  for t in "$@"; do
    echo "add_test([=[$t]=]  $dir/tests/$program [==[--gtest_filter=$t]==])" >>"$dir/tests/${program}[1]_tests.cmake"
  done
  echo "set(${program}_TESTS $*)" >>"$dir/tests/${program}[1]_tests.cmake"
}

# expect NAME STATUS EXPECTED_OUTPUT BUILD: runs the check of $work/$NAME against
# $work/release with $work/$NAME.declared.
expect() {
  local name=$1 want_status=$2 want=$3 build=$4 got status reference=$work/release
  [ "$build" = release ] && reference=""
  got=$(VEXA_TEST_DECLARATIONS="$work/$name.declared" bash "$check" "$build" "$work/$name" $reference 2>&1)
  status=$?
  got=${got//"$work/"/}
  if [ "$status" != "$want_status" ] || [ "$got" != "$want" ]; then
    echo "FAIL: $name: status $status (expected $want_status), output:"
    echo "$got"
    echo "--- expected:"
    echo "$want"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

# case NAME BUILD DECLARATIONS OUTCOME:NAME...: a build's record and its declarations.
case_of() {
  local name=$1 build=$2 declared=$3
  shift 3
  mkdir -p "$work/$name"
  printf '%s\n' "# build kind test reason" "$declared" >"$work/$name.declared"
  junit "$work/$name/junit.xml" "$@"
  listing "$work/$name" math_test Math.One Math.Two
}

mkdir -p "$work/release"
junit "$work/release/junit.xml" run:Math.One run:Math.Two run:linux_e2e run:'Odd&Name<1>' run:root_only
listing "$work/release" math_test Math.One Math.Two
all=(run:Math.One run:Math.Two run:linux_e2e run:'Odd&Name<1>' run:root_only)

ok_line() { echo "Test names of the $1 build: the same as the Release build's but for those declared in $2.declared, every one passed, and every test program listed its tests."; }

case_of same arm "" "${all[@]}"
expect same 0 "$(ok_line arm same)" arm

case_of declared windows "windows absent linux_e2e it needs Linux
windows only win_e2e it exists for Windows
windows skipped Math.Two it skips itself on Windows
* needs-root root_only it needs a private mount namespace" \
  run:Math.One notrun:Math.Two run:'Odd&Name<1>' run:win_e2e run:root_only
expect declared 0 "$(ok_line windows declared)" windows

# Every way a build can differ from the Release build without a declaration.
case_of undeclared arm "" \
  run:Math.One notrun:Math.Two run:extra fail:'Odd&Name<1>' disabled:root_only
expect undeclared 1 "check_test_names: arm: Math.Two was skipped (or its program was not found), and is not declared in undeclared.declared
check_test_names: arm: Odd&Name<1> failed
check_test_names: arm: extra ran here but not in the Release build, and is not declared in undeclared.declared
check_test_names: arm: linux_e2e did not run here, and is not declared absent from this build in undeclared.declared
check_test_names: arm: root_only is disabled" arm

# Declarations that are no longer true.
case_of untrue windows "windows absent linux_e2e it needs Linux
windows absent gone it was removed
windows only Math.One it exists for Windows
windows only never it exists for Windows
windows skipped root_only it skips itself" "${all[@]}"
expect untrue 1 "check_test_names: windows: Math.One is declared to run only in this build in untrue.declared, but the Release build ran it too
check_test_names: windows: gone is declared absent from this build in untrue.declared, but the Release build did not run it either
check_test_names: windows: linux_e2e is declared absent from this build in untrue.declared, but it is there
check_test_names: windows: never did not run (missing): it is declared to run in this build
check_test_names: windows: root_only is declared to skip itself in this build in untrue.declared, but it ran" windows

# A declaration for the build wins over one for every build; other builds' are ignored.
case_of specific sanitize "* absent linux_e2e it needs Linux
sanitize skipped linux_e2e it skips itself here
arm absent Math.One it is not built for ARM" \
  run:Math.One run:Math.Two notrun:linux_e2e run:'Odd&Name<1>' run:root_only
expect specific 0 "$(ok_line sanitize specific)" sanitize

# A program that listed nothing: its tests are missing, and it is named.
case_of empty arm "" run:linux_e2e run:'Odd&Name<1>' run:root_only
listing "$work/empty" math_test
expect empty 1 "check_test_names: arm: the test program empty/tests/math_test lists no tests
check_test_names: arm: Math.One did not run here, and is not declared absent from this build in empty.declared
check_test_names: arm: Math.Two did not run here, and is not declared absent from this build in empty.declared" arm

# The Release build is its own reference: only skips, failures and listings count.
case_of release_skip release "" run:Math.One notrun:Math.Two run:linux_e2e
expect release_skip 1 "check_test_names: release: Math.Two was skipped (or its program was not found), and is not declared in release_skip.declared" release
case_of release_ok release "release skipped Math.Two it skips itself" run:Math.One notrun:Math.Two
expect release_ok 0 "Test names of the release build: every test ran and passed but those declared in release_ok.declared, and every test program listed its tests." release

# A test that needs root runs where the check runs as root; elsewhere it may skip.
if [ "$(id -u)" = 0 ]; then
  case_of as_root arm "* needs-root root_only it needs a private mount namespace" \
    run:Math.One run:Math.Two run:linux_e2e run:'Odd&Name<1>' notrun:root_only
  expect as_root 1 "check_test_names: arm: root_only was skipped (or its program was not found), and is not declared in as_root.declared" arm
fi

# Records that are not there, and a declaration that is not one.
case_of no_record arm "" run:Math.One
rm "$work/no_record/junit.xml"
expect no_record 1 "check_test_names: arm: no_record/junit.xml is missing: no record to check" arm
case_of bad_line arm "arm absent linux_e2e" "${all[@]}"
expect bad_line 1 "check_test_names: arm: a declaration in bad_line.declared is not BUILD KIND TEST REASON: arm absent linux_e2e" arm

[ $failures = 0 ] && echo "PASS" || { echo "$failures case(s) failed"; exit 1; }

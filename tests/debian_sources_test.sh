#!/usr/bin/env bash
# scripts/debian_sources on apt configurations made here (no network, nothing of the
# machine's own): the source entries it derives for a suite, from one-line and deb822
# files alike, and the line and status 1 when the suite has no source at all.
#
# usage: debian_sources_test.sh DEBIAN_SOURCES
# Exit status: 0 passed, 1 failed, 77 skipped (no apt here).
set -uo pipefail

tool=$1
if ! command -v apt-get >/dev/null 2>&1; then
  echo "SKIP: apt-get is not installed"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/debian_sources_test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- A machine with a mirror of its own in sources.list, the security suite and a
# third-party repository in sources.list.d, in both forms.
etc=$work/etc
mkdir -p "$etc/parts"
cat >"$etc/sources.list" <<'EOF'
# the installed suite through a local mirror
deb [arch=amd64 signed-by=/keys/debian.gpg] http://mirror.example/debian/ bookworm main contrib
deb-src [signed-by=/keys/debian.gpg] http://mirror.example/debian bookworm main non-free  # sources too
# deb http://old.example/debian bookworm main
deb cdrom:[Debian GNU/Linux 12 disc 1]/ bookworm main
deb http://mirror.example/debian bullseye main
deb http://vendor.example/apt nodistro main
EOF
cat >"$etc/parts/debian.sources" <<'EOF'
# the -updates and -security suites, one of them through a proxy's address
Types: deb
URIs: http://proxy.example:3142/debian
Suites: bookworm-updates
 bookworm-backports
Components: main

types: deb deb-src
uris: http://proxy.example:3142/debian-security
suites: bookworm-security
components: main
signed-by: /keys/security.gpg

Types: deb
URIs: cdrom:[Debian_12_disc_2]/
Suites: bookworm
Components: main

Types: deb
Enabled: no
URIs: http://disabled.example/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://inline.example/debian
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGP7
 -----END PGP PUBLIC KEY BLOCK-----
EOF
echo "deb http://ignored.example/debian bookworm main" >"$etc/parts/old.list.disabled"

expected='Types: deb-src
URIs: http://mirror.example/debian
Suites: bookworm
Components: main contrib non-free
Signed-By: /keys/debian.gpg

Types: deb-src
URIs: http://proxy.example:3142/debian
Suites: bookworm-updates
Components: main

Types: deb-src
URIs: http://proxy.example:3142/debian-security
Suites: bookworm-security
Components: main
Signed-By: /keys/security.gpg

Types: deb-src
URIs: http://inline.example/debian
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGP7
 -----END PGP PUBLIC KEY BLOCK-----'
got=$("$tool" bookworm "$etc/sources.list" "$etc/parts" 2>"$work/err")
status=$?
[ "$status" = 0 ] || fail "mirrors: exit status $status: $(cat "$work/err")"
[ "$got" = "$expected" ] || fail "mirrors: the entries differ:
$(diff <(echo "$expected") <(echo "$got"))"

# The entries serve apt as they are: it reads them as the source indexes of those suites.
mkdir -p "$work/apt/parts" "$work/apt/lists"
echo "$got" >"$work/apt/parts/debian.sources"
: >"$work/apt/sources.list"
targets=$(apt-get -o "Dir::Etc::SourceList=$work/apt/sources.list" \
  -o "Dir::Etc::SourceParts=$work/apt/parts" -o "Dir::State::Lists=$work/apt/lists" \
  indextargets --no-release-info --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' 2>&1 | sort -u)
expected_targets='deb-src http://inline.example/debian/ bookworm main
deb-src http://mirror.example/debian/ bookworm contrib
deb-src http://mirror.example/debian/ bookworm main
deb-src http://mirror.example/debian/ bookworm non-free
deb-src http://proxy.example:3142/debian-security/ bookworm-security main
deb-src http://proxy.example:3142/debian/ bookworm-updates main'
[ "$targets" = "$expected_targets" ] || fail "apt reads the entries otherwise:
$targets"

# --- No source of the suite: none at all, or only other suites' and disabled ones.
mkdir -p "$work/none/parts" "$work/other/parts"
: >"$work/none/sources.list"
printf 'deb http://mirror.example/debian bullseye main\n' >"$work/other/sources.list"
printf 'Types: deb\nEnabled: no\nURIs: http://mirror.example/debian\nSuites: bookworm\nComponents: main\n' \
  >"$work/other/parts/debian.sources"
for case in none other; do
  "$tool" bookworm "$work/$case/sources.list" "$work/$case/parts" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 1 ] || fail "$case: exit status $status, expected 1"
  [ -s "$work/out" ] && fail "$case: printed entries: $(cat "$work/out")"
  line="debian_sources: no Debian source for bookworm in apt's sources ($work/$case/sources.list $work/$case/parts): add one, or name a mirror in VEXA_DEBIAN_MIRROR"
  [ "$(cat "$work/err")" = "$line" ] || fail "$case: the message is: $(cat "$work/err")"
done

if [ "$failures" = 0 ]; then echo "PASS"; else exit 1; fi

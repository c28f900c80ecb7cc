#!/usr/bin/env bash
# scripts/debian_sources on apt configurations made here (no network, nothing of the
# machine's own): the source entries it derives for a suite, from one-line and deb822
# files alike (indented entries, comments between the lines of a value, files linked
# into the parts folder), the options it keeps (Trusted, Check-Valid-Until, Signed-By,
# ...) and drops (arch, lang, target), the Enabled values it takes as disabled, and the
# line and status 1 when the suite has no source at all. apt itself, with configuration
# of the test's own only, checks that it reads the entries as intended.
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

# apt with the sources in FOLDER (sources.list, parts/) and its state there, and no
# configuration of the machine (its apt.conf.d could allow what the test checks is
# needed, e.g. Acquire::Check-Valid-Until "false", or run hooks after an update).
#   usage: private_apt FOLDER apt-get|apt-cache ARG...
private_apt() {
  local dir=$1
  shift
  mkdir -p "$dir/parts" "$dir/conf.d" "$dir/lists/partial" "$dir/cache"
  [ -e "$dir/sources.list" ] || : >"$dir/sources.list"
  : >"$dir/status"
  cat >"$dir/apt.conf" <<EOF
Dir::Etc::Main "/dev/null";
Dir::Etc::Parts "$dir/conf.d";
Dir::Etc::SourceList "$dir/sources.list";
Dir::Etc::SourceParts "$dir/parts";
Dir::Etc::Preferences "$dir/preferences";
Dir::Etc::PreferencesParts "$dir/conf.d";
Dir::State::Lists "$dir/lists";
Dir::State::status "$dir/status";
Dir::Cache "$dir/cache";
APT::Sandbox::User "root";
EOF
  APT_CONFIG=$dir/apt.conf "$@"
}

# The source indexes apt reads from FOLDER: lines "ADDRESS SUITE COMPONENT".
apt_reads() {
  private_apt "$1" apt-get indextargets --no-release-info \
    --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 2>&1 | sort -u
}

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
mkdir -p "$work/apt/parts"
echo "$got" >"$work/apt/parts/debian.sources"
targets=$(private_apt "$work/apt" apt-get indextargets --no-release-info \
  --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' 2>&1 | sort -u)
expected_targets='deb-src http://inline.example/debian/ bookworm main
deb-src http://mirror.example/debian/ bookworm contrib
deb-src http://mirror.example/debian/ bookworm main
deb-src http://mirror.example/debian/ bookworm non-free
deb-src http://proxy.example:3142/debian-security/ bookworm-security main
deb-src http://proxy.example:3142/debian/ bookworm-updates main'
[ "$targets" = "$expected_targets" ] || fail "apt reads the entries otherwise:
$targets"

# --- The layout of the files: one-line entries indented (blanks, a tab), a comment
# between the lines of a deb822 value, files linked into the parts folder (and a
# dangling link and a link to a folder, which apt passes over).
layout=$work/layout
mkdir -p "$layout/parts" "$layout/elsewhere/folder.list"
printf '   deb http://indented.example/debian bookworm main\n\tdeb-src [signed-by=/keys/tab.gpg] http://tab.example/debian bookworm-updates main contrib\n' \
  >"$layout/sources.list"
cat >"$layout/elsewhere/debian.sources" <<'EOF'
Types: deb
URIs: http://comment.example/debian
Suites: bookworm
# bookworm-security
 bookworm-updates
Components: main
# contrib
 non-free
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
# not a line of the key
 mQINBGP7
 -----END PGP PUBLIC KEY BLOCK-----
EOF
echo "deb http://linked.example/debian bookworm-security main" >"$layout/elsewhere/vendor.list"
ln -s ../elsewhere/debian.sources "$layout/parts/10-linked.sources"
ln -s "$layout/elsewhere/vendor.list" "$layout/parts/20-linked.list"
ln -s ../elsewhere/gone.list "$layout/parts/30-dangling.list"
ln -s ../elsewhere/gone.sources "$layout/parts/31-dangling.sources"
ln -s ../elsewhere/folder.list "$layout/parts/40-folder.list"
key='Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGP7
 -----END PGP PUBLIC KEY BLOCK-----'
expected="Types: deb-src
URIs: http://indented.example/debian
Suites: bookworm
Components: main

Types: deb-src
URIs: http://tab.example/debian
Suites: bookworm-updates
Components: main contrib
Signed-By: /keys/tab.gpg

Types: deb-src
URIs: http://comment.example/debian
Suites: bookworm
Components: main non-free
$key

Types: deb-src
URIs: http://comment.example/debian
Suites: bookworm-updates
Components: main non-free
$key

Types: deb-src
URIs: http://linked.example/debian
Suites: bookworm-security
Components: main"
got=$("$tool" bookworm "$layout/sources.list" "$layout/parts" 2>"$work/err")
status=$?
[ "$status" = 0 ] || fail "layout: exit status $status: $(cat "$work/err")"
[ -s "$work/err" ] && fail "layout: said: $(cat "$work/err")"
[ "$got" = "$expected" ] || fail "layout: the entries differ:
$(diff <(echo "$expected") <(echo "$got"))"
# apt reads the same addresses, suites and components from the machine's files as from
# the entries.
mkdir -p "$work/layout-apt/parts"
echo "$got" >"$work/layout-apt/parts/debian.sources"
machine_reads=$(apt_reads "$layout")
[ "$(apt_reads "$work/layout-apt")" = "$machine_reads" ] || fail "layout: apt reads the entries otherwise than the machine's files (<):
$(diff <(echo "$machine_reads") <(apt_reads "$work/layout-apt"))"

# --- Options: those apt needs to read a source kept, as deb822 fields (from one-line
# options and deb822 fields in any case); arch, lang and target dropped; the first
# entry of an address and suite gives the options. Three repositories in folders here
# (file: addresses, no network), unsigned as a local mirror may be, two of them expired
# (a Valid-Until that has passed): apt takes their source indexes only when trusted and,
# for those two, with Check-Valid-Until off.
repos=$work/repos
release_date() { LC_ALL=C date -u -d "$1" '+%a, %d %b %Y %H:%M:%S UTC'; }
make_repo() { # NAME [expired]
  local dists=$repos/$1/dists/bookworm
  mkdir -p "$dists/main/source"
  printf 'Package: hello\nBinary: hello\nVersion: 1.0-1\nMaintainer: Nobody <nobody@example.org>\nArchitecture: any\nFormat: 3.0 (quilt)\nDirectory: pool/main/h/hello\nFiles:\n 00000000000000000000000000000000 0 hello_1.0-1.dsc\n' \
    >"$dists/main/source/Sources"
  {
    printf 'Suite: bookworm\nCodename: bookworm\nDate: %s\n' "$(release_date '-2 days')"
    [ -z "${2:-}" ] || printf 'Valid-Until: %s\n' "$(release_date '-1 day')"
    printf 'Components: main\nArchitectures: source\nSHA256:\n %s %s main/source/Sources\n' \
      "$(sha256sum <"$dists/main/source/Sources" | cut -d' ' -f1)" "$(wc -c <"$dists/main/source/Sources")"
  } >"$dists/Release"
}
make_repo unsigned
make_repo expired expired
make_repo deb822 expired
opts=$work/options
mkdir -p "$opts/parts"
cat >"$opts/sources.list" <<EOF
deb [trusted=yes signed-by=/keys/a.gpg,/keys/b.gpg arch=amd64,i386 lang=de target=Packages] file:$repos/unsigned bookworm main
deb-src [ check-valid-until=no trusted=yes arch+=i386 lang-=en target-=Sources ] file:$repos/expired bookworm main
deb [trusted=no check-valid-until=yes] file:$repos/unsigned bookworm contrib
deb [check-date=no date-max-future=60 valid-until-min=10 valid-until-max=100 pdiffs=no by-hash=force Trusted=yes] http://dates.example/debian bookworm-security main
deb [allow-insecure=yes allow-weak=yes allow-downgrade-to-insecure=yes inrelease-path=InRelease.new snapshot=20250101T000000Z] http://insecure.example/debian bookworm main
EOF
cat >"$opts/parts/deb822.sources" <<EOF
TYPES: deb
uris: file:$repos/deb822
Suites: bookworm
Components: main
tRUSTED: yes
CHECK-valid-until: no
Architectures: amd64
Architectures-Add: i386
Languages: de
Targets: Packages
signed-by: /keys/c.gpg
EOF
expected="Types: deb-src
URIs: file:$repos/unsigned
Suites: bookworm
Components: main contrib
Trusted: yes
Signed-By: /keys/a.gpg,/keys/b.gpg

Types: deb-src
URIs: file:$repos/expired
Suites: bookworm
Components: main
Trusted: yes
Check-Valid-Until: no

Types: deb-src
URIs: http://dates.example/debian
Suites: bookworm-security
Components: main
Valid-Until-Min: 10
Valid-Until-Max: 100
Check-Date: no
Date-Max-Future: 60
PDiffs: no
By-Hash: force

Types: deb-src
URIs: http://insecure.example/debian
Suites: bookworm
Components: main
Allow-Insecure: yes
Allow-Weak: yes
Allow-Downgrade-To-Insecure: yes
InRelease-Path: InRelease.new
Snapshot: 20250101T000000Z

Types: deb-src
URIs: file:$repos/deb822
Suites: bookworm
Components: main
Trusted: yes
Signed-By: /keys/c.gpg
Check-Valid-Until: no"
got=$("$tool" bookworm "$opts/sources.list" "$opts/parts" 2>"$work/err")
status=$?
[ "$status" = 0 ] || fail "options: exit status $status: $(cat "$work/err")"
[ "$got" = "$expected" ] || fail "options: the entries differ:
$(diff <(echo "$expected") <(echo "$got"))"

# apt reads the options of the entries as those of one-line entries that have them:
# read together, it finds no value set otherwise (it compares Trusted, Signed-By,
# Check-Valid-Until, Valid-Until-Min/-Max, Check-Date, Date-Max-Future for one address
# and suite), and read apart, the same indexes with the same PDiffs and By-Hash. (apt
# 2.6 does not read the deb822 fields Allow-Insecure, Allow-Weak,
# Allow-Downgrade-To-Insecure and InRelease-Path, so those are checked by the text alone.)
mkdir -p "$work/opt-apt/parts" "$work/twin/parts" "$work/both/parts"
echo "$got" >"$work/opt-apt/parts/debian.sources"
cat >"$work/twin/sources.list" <<EOF
deb-src [trusted=yes signed-by=/keys/a.gpg,/keys/b.gpg] file:$repos/unsigned bookworm main contrib
deb-src [trusted=yes check-valid-until=no] file:$repos/expired bookworm main
deb-src [check-date=no date-max-future=60 valid-until-min=10 valid-until-max=100 pdiffs=no by-hash=force] http://dates.example/debian bookworm-security main
deb-src [trusted=yes signed-by=/keys/c.gpg check-valid-until=no] file:$repos/deb822 bookworm main
EOF
cp "$work/twin/sources.list" "$work/both/sources.list"
echo "$got" >"$work/both/parts/debian.sources"
both=$(private_apt "$work/both" apt-get indextargets --no-release-info --format '$(REPO_URI)' 2>&1 >/dev/null |
  grep -v '^W: Target Sources .* is configured multiple times in ' | awk '!seen[$0]++')
[ -z "$both" ] || fail "options: apt reads the options of the entries otherwise:
$both"
read_with() { # FOLDER: the indexes apt reads there, with PDiffs and By-Hash
  private_apt "$1" apt-get indextargets --no-release-info \
    --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT) pdiffs=$(PDIFFS) by-hash=$(BY_HASH)' 2>&1 |
    grep -v 'insecure\.example' | sort -u
}
[ "$(read_with "$work/opt-apt")" = "$(read_with "$work/twin")" ] || fail "options: apt reads the indexes of the entries otherwise than one-line entries with the options (<):
$(diff <(read_with "$work/twin") <(read_with "$work/opt-apt"))"

# And takes the source indexes of the three repositories (apt-get update), which it
# does not without those options.
update_takes() { # FOLDER: each of the repositories whose source index apt-get update took
  rm -rf "$1/lists"
  private_apt "$1" apt-get -q update >"$1/update.log" 2>&1
  private_apt "$1" apt-get indextargets --no-release-info --format '$(REPO_URI) $(FILENAME)' |
    while read -r uri file; do [ ! -s "$file" ] || echo "$uri"; done | sort -u
}
mkdir -p "$work/update/parts" "$work/update-bare/parts"
echo "$got" | awk -v RS= -v ORS='\n\n' '/\nURIs: file:/' >"$work/update/parts/debian.sources"
grep -v -E '^(Trusted|Check-Valid-Until):' "$work/update/parts/debian.sources" \
  >"$work/update-bare/parts/debian.sources"
taken=$(update_takes "$work/update")
all_repos="file:$repos/deb822/
file:$repos/expired/
file:$repos/unsigned/"
[ "$taken" = "$all_repos" ] || fail "options: apt-get update took the source indexes of
${taken:-none} only, not of all of
$all_repos
$(grep -E '^(E|W):' "$work/update/update.log")"
taken=$(update_takes "$work/update-bare")
[ -z "$taken" ] || fail "options: the check proves nothing: without Trusted and Check-Valid-Until apt-get update took the source indexes of
$taken"

# --- Enabled: apt's false words (any case) and a whole 0 disable an entry, other
# values leave it enabled. Each value in a stanza of its own address.
disabled_values=(no No NO false FALSE without Without off OFF disable Disable 0 00 0x0 -0 $'\n no')
enabled_values=(yes Yes true TRUE 1 01 on with enable '' 0abc 'no no' disabled)
values=("${disabled_values[@]}" "${enabled_values[@]}")
mkdir -p "$work/enabled/parts"
: >"$work/enabled/sources.list"
for i in "${!values[@]}"; do
  printf 'Types: deb\nURIs: http://e%d.example/debian\nSuites: bookworm\nComponents: main\nEnabled: %s\n\n' \
    "$i" "${values[i]}"
done >"$work/enabled/parts/enabled.sources"
got=$("$tool" bookworm "$work/enabled/sources.list" "$work/enabled/parts" 2>"$work/err")
status=$?
[ "$status" = 0 ] || fail "enabled: exit status $status: $(cat "$work/err")"
apt_read=$(apt_reads "$work/enabled")
for i in "${!values[@]}"; do
  shown="Enabled: ${values[i]//$'\n'/\\n}"
  if [ "$i" -lt "${#disabled_values[@]}" ]; then expected=disabled; else expected=enabled; fi
  taken=disabled
  grep -qx "URIs: http://e$i.example/debian" <<<"$got" && taken=enabled
  [ "$taken" = "$expected" ] || fail "enabled: '$shown' taken as $taken, apt has it $expected"
  by_apt=disabled
  grep -q "^http://e$i.example/debian/ " <<<"$apt_read" && by_apt=enabled
  [ "$by_apt" = "$expected" ] || fail "enabled: apt here reads '$shown' as $by_apt, the test says $expected"
done

# --- No source of the suite: none at all, only other suites' and disabled ones, or only
# a dangling link in the parts folder.
mkdir -p "$work/none/parts" "$work/other/parts" "$work/dangling/parts"
: >"$work/none/sources.list"
printf 'deb http://mirror.example/debian bullseye main\n' >"$work/other/sources.list"
printf 'Types: deb\nEnabled: no\nURIs: http://mirror.example/debian\nSuites: bookworm\nComponents: main\n' \
  >"$work/other/parts/debian.sources"
: >"$work/dangling/sources.list"
ln -s ../gone.sources "$work/dangling/parts/debian.sources"
for case in none other dangling; do
  "$tool" bookworm "$work/$case/sources.list" "$work/$case/parts" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 1 ] || fail "$case: exit status $status, expected 1"
  [ -s "$work/out" ] && fail "$case: printed entries: $(cat "$work/out")"
  line="debian_sources: no Debian source for bookworm in apt's sources ($work/$case/sources.list $work/$case/parts): add one, or name a mirror in VEXA_DEBIAN_MIRROR"
  [ "$(cat "$work/err")" = "$line" ] || fail "$case: the message is: $(cat "$work/err")"
done

if [ "$failures" = 0 ]; then echo "PASS"; else exit 1; fi

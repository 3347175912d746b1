#!/usr/bin/env bash
# The Debian package, built twice at once by scripts/package.sh from the same sources in two
# different folders of the test's own: the source package and the .deb in one
# (dpkg-buildpackage -F), with the tests run in the build; the .deb alone in the other (-b, the
# README's build) with DEB_BUILD_OPTIONS=nocheck, which skips them, and another folder name,
# umask, time zone, locale and home. Both .deb files and their -dbgsym packages must be the
# same byte for byte. Then the package's contents and
# fields, the program extracted from it and its hardening, the autopkgtest's tests
# (debian/tests) against the package unpacked, and lintian on the source and binary packages
# without an error or a warning.
#
#   bash package_test.sh PROGRAM BUILD_DIR
set -u
source "$(dirname "$0")/../e2e/lib.sh"
SL_VERSION="${SL_VERSION:?the project version, given by ctest}"
root="${SL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
arch="$(dpkg --print-architecture)"
# (dpkg-buildflags maps the build folder away only when its path has no blank in it.) The tests
# of the package build that act as an ordinary user (uid 65534) must reach the sources.
chmod go+rx "$E2E_DIR"
one="$E2E_DIR/one"
two="$E2E_DIR/two/further/down"
mkdir -p "$one" "$two"
env -u DEB_BUILD_OPTIONS -u DEB_BUILD_PROFILES TZ=UTC LC_ALL=C.UTF-8 SL_PACKAGE_DIR="$one" \
  nice bash -c 'umask 022 && exec bash "$0" -F' "$root/scripts/package.sh" >"$E2E_DIR/one.log" 2>&1 &
first=$!
# The second build varies what the reproducible builds' checks vary, as far as a user can: the
# folder's path and name, the umask, the time zone, the locale and the home folder.
status=0
DEB_BUILD_OPTIONS=nocheck TZ=Etc/GMT-14 LC_ALL=C LANG=C HOME="$E2E_DIR/another-home" \
  SL_PACKAGE_DIR="$two" SL_PACKAGE_SOURCE_NAME=another-name \
  nice bash -c 'umask 007 && exec bash "$0"' "$root/scripts/package.sh" >"$E2E_DIR/two.log" 2>&1 || status=$?
wait "$first" || e2e_fail "scripts/package.sh -F failed: $(tail -40 "$E2E_DIR/one.log")"
[[ "$status" == 0 ]] || e2e_fail "scripts/package.sh failed: $(tail -40 "$E2E_DIR/two.log")"
# The first build ran the tests (ctest's summary in its log), the second neither built nor ran them.
grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' "$one/build.log" ||
  e2e_fail "the package build ran no tests: $(grep -E 'tests (passed|failed)' "$one/build.log")"
! grep -Eq 'ctest|_tests\.dir/' "$two/build.log" ||
  e2e_fail "the nocheck build built or ran tests: $(grep -Em3 'ctest|_tests\.dir/' "$two/build.log")"

deb="$one/studyledger_${SL_VERSION}_$arch.deb"
[[ -f "$deb" ]] || e2e_fail "no studyledger_${SL_VERSION}_$arch.deb in $one: $(ls "$one")"
for package in "studyledger_${SL_VERSION}_$arch.deb" "studyledger-dbgsym_${SL_VERSION}_$arch.deb"; do
  [[ -f "$two/$package" ]] || e2e_fail "the second build made no $package"
  if ! cmp -s "$one/$package" "$two/$package"; then
    # The files that differ, from the packages' own checksums.
    changed="$(diff <(dpkg-deb -I "$one/$package" md5sums) <(dpkg-deb -I "$two/$package" md5sums) | grep '^[<>]')"
    e2e_fail "$package differs between the two builds: ${changed:-the same files, another archive}"
  fi
done

# --- The version: one, from debian/changelog --------------------------------------------------
changelog="$root/debian/changelog"
e2e_assert_eq "the changelog's version (the project's version)" "$SL_VERSION" \
  "$(dpkg-parsechangelog -l "$changelog" -S Version)"
e2e_assert_eq "Version" "$SL_VERSION" "$(dpkg-deb -f "$deb" Version)"
release_date="$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%Y-%m-%d)"

# --- Contents ------------------------------------------------------------------------------------
listing="$(dpkg-deb -c "$deb" | awk '{ print $NF }')"
for file in ./usr/bin/studyledger ./usr/libexec/studyledger/studyledger-pdf ./usr/libexec/studyledger/studyledger-print \
  ./usr/share/man/man1/studyledger.1.gz ./usr/share/doc/studyledger/copyright \
  ./usr/share/doc/studyledger/changelog.gz ./usr/share/doc/studyledger/README.md.gz \
  ./usr/share/doc/studyledger/examples/sample.json; do
  grep -qx -- "$file" <<<"$listing" || e2e_fail "the package lacks $file"
done
for table in "$root"/tables/*.OVL; do
  grep -qx -- "./usr/share/studyledger/tables/$(basename "$table")" <<<"$listing" ||
    e2e_fail "the package lacks the table $(basename "$table")"
done
# The licence is in the copyright file, the README only compressed.
for file in ./usr/share/doc/studyledger/LICENSE ./usr/share/doc/studyledger/README.md; do
  ! grep -qx -- "$file" <<<"$listing" || e2e_fail "the package holds $file"
done

# --- Fields --------------------------------------------------------------------------------------
e2e_assert_eq "Section" utils "$(dpkg-deb -f "$deb" Section)"
e2e_assert_eq "Multi-Arch" foreign "$(dpkg-deb -f "$deb" Multi-Arch)"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in fonts-dejavu-core libc6 libncursesw6 libstdc++6 libcairo2 libcups2; do
  e2e_assert_contains "Depends" "$needed" "$depends"
done
e2e_assert_eq "Suggests" cups "$(dpkg-deb -f "$deb" Suggests)"
e2e_assert_contains "Description" "US federal (IRS) home-office deduction worksheet of the tax year 1988" \
  "$(dpkg-deb -f "$deb" Description)"
installed_size="$(dpkg-deb -f "$deb" Installed-Size)"
((installed_size <= 1024)) || e2e_fail "Installed-Size is $installed_size KiB, more than 1 MiB"

# --- The files -----------------------------------------------------------------------------------
extracted="$E2E_DIR/extracted"
dpkg-deb -x "$deb" "$extracted"
# The C++ runtime and curses are the system's shared libraries, not copies inside the programs.
for program in usr/bin/studyledger usr/libexec/studyledger/studyledger-pdf usr/libexec/studyledger/studyledger-print; do
  e2e_assert_contains "$program's libraries" "libstdc++.so.6" "$(readelf -d "$extracted/$program")"
done
e2e_assert_contains "the program's libraries" "libncursesw.so.6" "$(readelf -d "$extracted/usr/bin/studyledger")"
# Every hardening feature of dpkg-buildflags (hardening=+all), immediate binding among them, as
# hardening-check (devscripts) reads them from each program.
for program in usr/bin/studyledger usr/libexec/studyledger/studyledger-pdf usr/libexec/studyledger/studyledger-print; do
  report="$(hardening-check "$extracted/$program" 2>&1)"
  for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
    "Read-only relocations" "Immediate binding"; do
    grep -q "^ $feature: yes" <<<"$report" || e2e_fail "hardening-check: $program is not hardened: $report"
  done
done
e2e_assert_eq "the installed changelog" "$(cat "$changelog")" \
  "$(gzip -dc "$extracted/usr/share/doc/studyledger/changelog.gz")"
# The README as installed: the page the build makes from README.md for the installed program.
e2e_assert_eq "the installed README" "$(cat "$2/doc/README.md")" \
  "$(gzip -dc "$extracted/usr/share/doc/studyledger/README.md.gz")"
# The copyright file's licence is the text of LICENSE from its permission notice on.
licence="$(sed -n '/^ Permission is hereby granted/,$p' "$extracted/usr/share/doc/studyledger/copyright" |
  sed -e 's/^ //' -e 's/^\.$//')"
e2e_assert_eq "the copyright file's licence" "$(sed -n '/^Permission is hereby granted/,$p' "$root/LICENSE")" \
  "$licence"
page_heading="$(gzip -dc "$extracted/usr/share/man/man1/studyledger.1.gz" | grep '^\.TH ')"
e2e_assert_eq "the manual page's heading" \
  ".TH STUDYLEDGER 1 \"$release_date\" \"studyledger $SL_VERSION\" \"User Commands\"" "$page_heading"

program="$extracted/usr/bin/studyledger"
e2e_assert_eq "the extracted program's --version" "studyledger $SL_VERSION" "$("$program" --version | head -1)"
help_text="$("$program" --help)"
e2e_assert_contains "the extracted program's tables" "  $extracted/usr/share/studyledger/tables" "$help_text"
# Only the places of an install: none beside the program, as in a build tree.
[[ "$help_text" != *"$extracted/usr/bin/share"* && "$help_text" != *"$extracted/usr/bin/studyledger-p"* ]] ||
  e2e_fail "the extracted program's --help lists a place of a build tree"

# --- The autopkgtest ------------------------------------------------------------------------------
# Every test of debian/tests/control, run from the source tree as autopkgtest runs it, against
# the unpacked package's program and sample worksheet.
tests="$(sed -n 's/^Tests: *//p' "$root/debian/tests/control" | tr ',' ' ')"
[[ -n "$tests" ]] || e2e_fail "debian/tests/control names no test"
mkdir -p "$E2E_DIR/autopkgtest"
for test in $tests; do
  status=0
  (cd "$root" && STUDYLEDGER="$program" SL_EXAMPLES="$extracted/usr/share/doc/studyledger/examples" \
    AUTOPKGTEST_TMP="$E2E_DIR/autopkgtest" bash "debian/tests/$test") >"$E2E_DIR/autopkgtest.log" 2>&1 || status=$?
  [[ "$status" == 0 ]] || e2e_fail "the autopkgtest $test failed on the unpacked package: $(cat "$E2E_DIR/autopkgtest.log")"
done

# --- lintian ---------------------------------------------------------------------------------------
# On the .changes of the full build: the source package and both binary packages. Its home and
# temporary folders are the test's own, so nothing of it stays in the user's.
lintian_home="$E2E_DIR/lintian-home"
mkdir -p "$lintian_home"
status=0
HOME="$lintian_home" TMPDIR="$lintian_home" XDG_CACHE_HOME="$lintian_home/cache" \
  lintian --fail-on error,warning "$one/studyledger_${SL_VERSION}_$arch.changes" >"$E2E_DIR/lintian" 2>&1 ||
  status=$?
said="$(grep -v 'running with root privileges' "$E2E_DIR/lintian")"
grep -q '^[EW]: ' <<<"$said" && e2e_fail "lintian reports errors or warnings: $said"
e2e_assert_eq "lintian's status ($said)" 0 "$status"
e2e_pass

#!/usr/bin/env bash
# The Debian package, built once by scripts/package.sh into BUILD_DIR/package-test: its
# contents, its fields, the program extracted from it, and lintian without errors.
#
#   bash package_test.sh PROGRAM BUILD_DIR
set -u
source "$(dirname "$0")/../e2e/lib.sh"
SL_VERSION="${SL_VERSION:?the project version, given by ctest}"
root="${SL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
dir="$2/package-test"
SL_PACKAGE_DIR="$dir" nice bash "$root/scripts/package.sh" >"$E2E_DIR/package.log" 2>&1 ||
  e2e_fail "scripts/package.sh failed: $(tail -40 "$E2E_DIR/package.log")"
deb="$(ls "$dir"/studyledger_${SL_VERSION}_*.deb 2>/dev/null)"
[[ -f "$deb" ]] || e2e_fail "no studyledger_${SL_VERSION}_ARCH.deb in $dir"
e2e_assert_eq "the package's name" "studyledger_${SL_VERSION}_$(dpkg --print-architecture).deb" "$(basename "$deb")"

listing="$(dpkg-deb -c "$deb" | awk '{ print $NF }')"
for file in ./usr/bin/studyledger ./usr/share/man/man1/studyledger.1.gz ./usr/share/doc/studyledger/copyright \
  ./usr/share/doc/studyledger/changelog.gz; do
  grep -qx -- "$file" <<<"$listing" || e2e_fail "the package lacks $file"
done
for table in "$root"/tables/*.OVL; do
  grep -qx -- "./usr/share/studyledger/tables/$(basename "$table")" <<<"$listing" ||
    e2e_fail "the package lacks the table $(basename "$table")"
done

e2e_assert_eq "Version" "$SL_VERSION" "$(dpkg-deb -f "$deb" Version)"
e2e_assert_eq "Section" utils "$(dpkg-deb -f "$deb" Section)"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in fonts-dejavu-core libc6 libncursesw6; do
  e2e_assert_contains "Depends" "$needed" "$depends"
done
e2e_assert_eq "the changelog's version" "studyledger ($SL_VERSION) unstable; urgency=medium" \
  "$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/studyledger/changelog.gz | gzip -dc | head -1)"

dpkg-deb -x "$deb" "$E2E_DIR/extracted"
extracted="$E2E_DIR/extracted/usr/bin/studyledger"
e2e_assert_eq "the extracted program's --version" "studyledger $SL_VERSION" "$("$extracted" --version)"
e2e_assert_contains "the extracted program's tables" "  $E2E_DIR/extracted/usr/share/studyledger/tables" \
  "$("$extracted" --help)"

status=0
lintian --fail-on error "$deb" >"$E2E_DIR/lintian" 2>&1 || status=$?
grep -q '^E: ' "$E2E_DIR/lintian" && e2e_fail "lintian reports errors: $(cat "$E2E_DIR/lintian")"
e2e_assert_eq "lintian's status ($(grep -v 'root privileges' "$E2E_DIR/lintian"))" 0 "$status"
e2e_pass

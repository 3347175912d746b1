#!/usr/bin/env bash
# The installed program: `cmake --install` into a temporary prefix, then the installed program
# started in an empty folder in tmux. It finds the rate tables and the print helpers installed
# beside it: a new worksheet, then the print of an owned home (its PDF too), equal to what the
# build tree's program prints
# (which finds its own copy of the tables from any folder too). A table edited in the folder is
# the one used, by both.
#
#   bash installed_test.sh PROGRAM BUILD_DIR
set -u
source "$(dirname "$0")/../e2e/lib.sh"
SL_VERSION="${SL_VERSION:?the project version, given by ctest}"
build_program="$1"
build="$2"
root="${SL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"

prefix="$E2E_DIR/prefix"
# The build folder's own install manifest and install record (what an uninstall works from)
# are kept as they were: the test's install records itself in a file of its own.
manifest="$build/install_manifest.txt"
[[ ! -f "$manifest" ]] || cp -p "$manifest" "$E2E_DIR/manifest.saved"
SL_INSTALL_RECORD="$E2E_DIR/install_record.txt" cmake --install "$build" --prefix "$prefix" >"$E2E_DIR/install.log" 2>&1 ||
  e2e_fail "cmake --install failed: $(cat "$E2E_DIR/install.log")"
rm -f "$manifest"
[[ ! -f "$E2E_DIR/manifest.saved" ]] || mv "$E2E_DIR/manifest.saved" "$manifest"
installed="$prefix/bin/studyledger"
for file in bin/studyledger libexec/studyledger/studyledger-pdf libexec/studyledger/studyledger-print \
  share/man/man1/studyledger.1.gz share/doc/studyledger/README.md share/doc/studyledger/LICENSE \
  share/doc/studyledger/examples/sample.json; do
  [[ -f "$prefix/$file" ]] || e2e_fail "not installed: $file"
done
tables=0
for table in "$root"/tables/*.OVL; do
  cmp -s "$table" "$prefix/share/studyledger/tables/$(basename "$table")" ||
    e2e_fail "table not installed as shipped: $(basename "$table")"
  tables=$((tables + 1))
done
e2e_assert_eq "rate tables installed" 15 "$tables"
e2e_assert_eq "installed --version" "studyledger $SL_VERSION" "$("$installed" --version | head -1)"
# The installed program's search order holds the places of the install alone.
e2e_assert_eq "installed --help: the search order" "\
  rate tables:        $prefix/share/studyledger/tables (used)
  studyledger-print:  $prefix/libexec/studyledger/studyledger-print (used)
  studyledger-pdf:    $prefix/libexec/studyledger/studyledger-pdf (used)" \
  "$("$installed" --help | grep -A2 '^  rate tables:')"

out="$E2E_DIR/prints"
mkdir -p "$out"
# run_print PROGRAM NAME [TABLE]: in a fresh folder holding AREA1.TXW (and TABLE, when given),
# creates the worksheet NEW, then prints AREA1; its AREA1.PRN is kept as $out/NAME.prn.
run_print() {
  local program="$1" name="$2" table="${3:-}"
  rm -rf "$E2E_WORK" && mkdir -p "$E2E_WORK"
  e2e_area1_worksheet "$E2E_WORK/AREA1.TXW"
  [[ -z "$table" ]] || cp "$table" "$E2E_WORK/MACRS.OVL"
  e2e_start "$program"
  e2e_wait_at 24 29 "Press Any Key to Begin"
  e2e_keys x
  e2e_wait_at 7 32 "M A I N    M E N U"
  # A new worksheet, created in the empty folder.
  e2e_keys 1
  e2e_wait_text 0 "File Name:"
  e2e_type "new"
  e2e_keys Enter
  e2e_wait_at 16 26 "Create at this Time? (Y/N)"
  e2e_keys y
  e2e_wait_at 3 34 "R E P O R T S"
  e2e_keys 3
  e2e_wait_at 7 32 "M A I N    M E N U"
  e2e_assert_eq "$name: NEW.TXW" 78 "$(wc -c <"$E2E_WORK/NEW.TXW" | tr -d ' ')"
  # The owned home, printed.
  e2e_choose_worksheet area1
  e2e_keys 1
  e2e_wait_at 3 34 "R E P O R T S"
  e2e_keys 1
  e2e_wait_at 8 28 "Press Any Key When Ready"
  e2e_keys Space
  e2e_wait_gone 8 28 "Press Any Key When Ready"
  e2e_wait_at 3 34 "R E P O R T S"
  e2e_keys 3
  e2e_wait_at 7 32 "M A I N    M E N U"
  e2e_keys 5
  e2e_wait_at 12 34 "Are You SURE ?"
  e2e_keys y
  e2e_assert_status 0
  [[ -f "$E2E_WORK/AREA1.PRN" ]] || e2e_fail "$name: AREA1.PRN was not written"
  cp "$E2E_WORK/AREA1.PRN" "$out/$name.prn"
  # The PDF comes from the print helper installed beside the program.
  e2e_assert_contains "$name: AREA1.PDF" "Pages:           2" "$(pdfinfo "$E2E_WORK/AREA1.PDF" 2>&1)"
  [[ -z "$(ls "$E2E_WORK" | grep -v -x -e AREA1.TXW -e NEW.TXW -e AREA1.PRN -e AREA1.PDF -e MACRS.OVL)" ]] ||
    e2e_fail "$name: unexpected files: $(ls "$E2E_WORK")"
}

run_print "$installed" installed
run_print "$build_program" build
cmp -s "$out/installed.prn" "$out/build.prn" || e2e_fail "the installed program prints otherwise than the build tree's"
cmp -s "$root/tests/golden/area_basis_both_carried.prn" "$out/installed.prn" ||
  e2e_fail "the installed program's print differs from the hand-written stream"

# MACRS.OVL edited in the folder: every percentage of the second recovery year is 4.5.
python3 - "$root/tables/MACRS.OVL" "$E2E_DIR/MACRS.OVL" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().split(b"\r\n")
lines[1] = b",".join([b"4.5"] * 12)
open(sys.argv[2], "wb").write(b"\r\n".join(lines))
PY
run_print "$installed" installed-edited "$E2E_DIR/MACRS.OVL"
run_print "$build_program" build-edited "$E2E_DIR/MACRS.OVL"
cmp -s "$out/installed-edited.prn" "$out/build-edited.prn" ||
  e2e_fail "with the edited table, the installed program prints otherwise than the build tree's"
! cmp -s "$out/installed-edited.prn" "$out/installed.prn" || e2e_fail "the table edited in the folder was not used"
# 4.5 per cent of the 90,000 basis.
grep -q "4,050.00" "$out/installed-edited.prn" || e2e_fail "the edited table's depreciation (4,050.00) is not printed"

e2e_pass

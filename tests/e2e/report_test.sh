#!/usr/bin/env bash
# A stored worksheet printed through the real terminal, with no printer to be reached: the
# printer prompt says where the print goes, NAME.PRN must hold exactly the hand-written
# two-page stream of that worksheet and NAME.PDF show its two pages; a worksheet without areas
# ends its print at the overflow screen, with no file written.
set -u
source "$(dirname "$0")/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"

# AREA1: 250 of 2,000 square feet, bought July 1987 (MACRS, no questions asked).
cp "$root/tables/MACRS.OVL" "$E2E_WORK/"
e2e_area1_worksheet "$E2E_WORK/AREA1.TXW"
e2e_start "$1"
before="$(od -An -tx1 "$E2E_WORK/AREA1.TXW")"

e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_keys 1
e2e_wait_at 12 15 "File Name:  "
e2e_type "area1"
e2e_keys Enter
e2e_wait_at 3 34 "R E P O R T S"
e2e_keys 1
e2e_wait_at 8 28 "Press Any Key When Ready"
e2e_wait_at 12 9 "No printer set up: the worksheet goes to AREA1.PRN and AREA1.PDF"
e2e_assert_color 12 9 "No printer set up: the worksheet goes to AREA1.PRN and AREA1.PDF" 3 0
e2e_keys Space
# The Reports menu comes back once the whole print has gone to its files.
e2e_wait_gone 8 28 "Press Any Key When Ready"
e2e_wait_at 3 34 "R E P O R T S"
e2e_wait_at 25 33 "Select Function"

[[ -f "$E2E_WORK/AREA1.PRN" ]] || e2e_fail "AREA1.PRN was not written"
cmp "$root/tests/golden/area_basis_both_carried.prn" "$E2E_WORK/AREA1.PRN" ||
  e2e_fail "AREA1.PRN differs from the hand-written stream"
e2e_assert_eq "AREA1.TXW after the print" "$before" "$(od -An -tx1 "$E2E_WORK/AREA1.TXW")"
[[ -f "$E2E_WORK/AREA1.PDF" ]] || e2e_fail "AREA1.PDF was not written"
info="$(pdfinfo "$E2E_WORK/AREA1.PDF")" || e2e_fail "pdfinfo cannot read AREA1.PDF"
e2e_assert_contains "AREA1.PDF's pages" "Pages:           2" "$info"
e2e_assert_contains "AREA1.PDF's title" "Title:           Studyledger Deduction Worksheet for AREA1" "$info"
e2e_assert_contains "page 2's text" "Attach a copy of page 1 of this worksheet to your tax return." \
  "$(pdftotext -layout -f 2 -l 2 "$E2E_WORK/AREA1.PDF" -)"

# A worksheet whose areas were never entered: the print stops at line 3 with the overflow
# screen, which beeps twice.
e2e_worksheet "$E2E_WORK/ZERO.TXW"
e2e_keys 3
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_choose_worksheet zero
e2e_keys 1
e2e_wait_at 3 34 "R E P O R T S"
e2e_keys 1
e2e_wait_at 8 28 "Press Any Key When Ready"
e2e_output_start
e2e_keys Space
e2e_wait_at 10 30 " Overflow - Error #6 "
e2e_wait_stable
e2e_assert_eq "beeps of the overflow screen" 2 "$(e2e_output | tr -cd '\a' | wc -c)"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"
[[ ! -e "$E2E_WORK/ZERO.PRN" && ! -e "$E2E_WORK/ZERO.PDF" ]] || e2e_fail "a torn print reached a file"
e2e_keys 5
e2e_wait_at 12 34 "Are You SURE ?"
e2e_keys y
e2e_assert_status 0
e2e_pass

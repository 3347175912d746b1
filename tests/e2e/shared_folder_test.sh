#!/usr/bin/env bash
# In a folder others can write, another user's symbolic link is never followed: a print to
# SMITH.PRN that is someone else's link shows the file's error screen (70) and writes nothing
# through it, and a store of a worksheet replaced meanwhile by someone else's dangling link
# does the same and makes no file at the link's target. The user's own link is followed as
# before. Needs root, to give a link to another user (uid 65534).
set -u
source "$(dirname "$0")/lib.sh"

if [[ "$(id -u)" != 0 ]]; then
  echo "SKIP $E2E_NAME: giving a link to another user needs root"
  exit 0
fi
# A link NAME -> TARGET in the working folder, belonging to another user.
others_link() { ln -s "$1" "$E2E_WORK/$2" && chown -h 65534:65534 "$E2E_WORK/$2"; }
print_smith() {
  e2e_keys 1
  e2e_wait_at 3 34 "R E P O R T S"
  e2e_keys 1
  e2e_wait_at 8 28 "Press Any Key When Ready"
  e2e_keys Space
}

mkdir "$E2E_DIR/elsewhere"
printf 'precious' >"$E2E_DIR/elsewhere/victim"
E2E_BEFORE_START='e2e_worksheet SMITH.TXW homeArea=2000 officeArea=200 rent=6000 grossProfit=30000'
e2e_start "$1"
others_link "$E2E_DIR/elsewhere/victim" SMITH.PRN
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_choose_worksheet smith

# Another's link at SMITH.PRN: error 70, the link's target untouched, no PDF either.
print_smith
e2e_wait_words "Error #: 70"
e2e_assert_eq "the target of another's SMITH.PRN" "precious" "$(cat "$E2E_DIR/elsewhere/victim")"
[[ -L "$E2E_WORK/SMITH.PRN" ]] || e2e_fail "SMITH.PRN is no longer the link"
[[ ! -e "$E2E_WORK/SMITH.PDF" ]] || e2e_fail "SMITH.PDF was written although the print failed"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"

# The user's own link is followed: the print is appended to its target.
rm "$E2E_WORK/SMITH.PRN"
: >"$E2E_DIR/elsewhere/own.prn"
ln -s "$E2E_DIR/elsewhere/own.prn" "$E2E_WORK/SMITH.PRN"
print_smith
e2e_wait_at 3 34 "R E P O R T S"
e2e_wait_at 25 33 "Select Function"
[[ -s "$E2E_DIR/elsewhere/own.prn" ]] || e2e_fail "the print did not reach the target of the user's own SMITH.PRN"
e2e_keys 3
e2e_wait_at 7 32 "M A I N    M E N U"

# The worksheet replaced, while its office space screen is open, by another's dangling link:
# the store shows error 70 and makes no file at the link's target.
e2e_keys 2
e2e_wait_at 5 5 "Total Square footage of home"
rm "$E2E_WORK/SMITH.TXW"
others_link "$E2E_DIR/elsewhere/planted.TXW" SMITH.TXW
e2e_type 3000
e2e_keys Enter
e2e_wait_at 7 5 "Square footage of office space"
e2e_type 300
e2e_keys Enter
e2e_wait_text 11 "exclusively for business? (Y/N)"
e2e_keys n
e2e_wait_at 20 36 "Input OK?"
e2e_keys y
e2e_wait_words "Error #: 70"
[[ ! -e "$E2E_DIR/elsewhere/planted.TXW" ]] || e2e_fail "the store made the target of another's link"
[[ -L "$E2E_WORK/SMITH.TXW" ]] || e2e_fail "SMITH.TXW is no longer the link"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"

# Choosing a worksheet whose name is another's dangling link: it cannot be reached, and
# nothing is made at the target.
others_link "$E2E_DIR/elsewhere/jones.TXW" JONES.TXW
e2e_keys 4
e2e_wait_at 3 36 "F I L E S"
e2e_keys 1
e2e_wait_text 0 "File Name:"
e2e_type jones
e2e_keys Enter
e2e_wait_at 14 32 " Drive Not Ready, "
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"
[[ ! -e "$E2E_DIR/elsewhere/jones.TXW" ]] || e2e_fail "choosing JONES made the target of another's link"
e2e_exit_from_menu
e2e_pass

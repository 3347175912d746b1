#!/usr/bin/env bash
# Files menu through the real terminal: list the worksheet files, then delete one of them, one
# that is not there, and names typed at once, after a failure too; rename with names typed at
# once, and refuse a new name with a point.
set -u
source "$(dirname "$0")/lib.sh"

# Two worksheets, a file that is no worksheet of this program, and a matching directory.
E2E_BEFORE_START='head -c 78 /dev/zero >SMITH.TXW; head -c 78 /dev/zero >JONES.TXW; : >notes.txw; mkdir X.TXW'
e2e_start "$1"
here="$(cd "$E2E_WORK" && pwd -P)"

e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_keys 4
e2e_wait_at 3 36 "F I L E S"
e2e_assert_golden files_menu

# The listing: the folder, the entries in name order, the free space.
e2e_keys 2
e2e_wait_at 24 27 "Press ENTER for Files Menu"
e2e_assert_color 2 35 "File Names" 10 0
e2e_assert_row 5 "$here"
e2e_assert_row 6 "JONES   .TXW      SMITH   .TXW      X       .TXW<DIR>"
free_line="$(e2e_row 7 | sed 's/ *$//')"
[[ "$free_line" =~ ^\ [0-9]+\ Bytes\ free$ ]] || e2e_fail "row 7: expected the free space, got \"$free_line\""
e2e_assert_color 24 27 "Press ENTER for Files Menu" 15 0
e2e_keys Enter
e2e_wait_at 3 36 "F I L E S"

# Deleting SMITH: typed in lower case, with an extension that the name building cuts off.
e2e_keys 3
e2e_wait_at 2 34 "Delete Files"
e2e_assert_color 6 1 "File Name to Delete: " 3 0
e2e_type "smith.dat"
e2e_keys Enter
e2e_wait_at 8 31 "Are You Sure? (Y/N)"
e2e_assert_color 8 31 "Are You Sure? (Y/N)" 10 0
e2e_keys y
# It worked: the Delete screen comes back at once, ready for the next name.
e2e_wait_gone 8 31 "Are You Sure? (Y/N)"
e2e_wait_at 6 1 "File Name to Delete: "
e2e_assert_row 17 ""
[[ ! -e "$E2E_WORK/SMITH.TXW" ]] || e2e_fail "SMITH.TXW is still there"
[[ -e "$E2E_WORK/JONES.TXW" ]] || e2e_fail "JONES.TXW went too"

# A missing file: "File not found" below the line for 2 seconds, then the Delete screen again
# with nothing typed and no question.
e2e_type "ghost"
e2e_keys Enter
e2e_wait_at 8 31 "Are You Sure? (Y/N)"
e2e_keys Y
e2e_wait_at 17 1 "File not found"
e2e_assert_at 16 30 "Deleting... GHOST.TXW"
e2e_wait_gone 17 1 "File not found"
e2e_assert_row 8 ""
e2e_assert_row 6 "File Name to Delete:"

# Names typed on at once, as fast as the terminal sends them: none loses a letter to the
# delete before it, so KILLME and JONES go and ONES stays.
touch "$E2E_WORK/KILLME.TXW" "$E2E_WORK/ONES.TXW"
e2e_type $'killme\ryjones\ry'
_e2e_poll "$E2E_TIMEOUT" test ! -e "$E2E_WORK/JONES.TXW" || e2e_fail "JONES.TXW was not deleted"
e2e_wait_at 6 1 "File Name to Delete: "
[[ ! -e "$E2E_WORK/KILLME.TXW" ]] || e2e_fail "KILLME.TXW is still there"
[[ -e "$E2E_WORK/ONES.TXW" ]] || e2e_fail "ONES.TXW was deleted"
e2e_assert_row 6 "File Name to Delete:"
# After a failed one too: its reason does not wait while keys wait, and they reach the next
# prompt whole, so ONES goes.
e2e_type $'ghost\ryones\ry'
_e2e_poll "$E2E_TIMEOUT" test ! -e "$E2E_WORK/ONES.TXW" || e2e_fail "ONES.TXW was not deleted"
e2e_wait_at 6 1 "File Name to Delete: "
e2e_assert_row 6 "File Name to Delete:"
e2e_assert_row 8 ""

# A name with a blank deletes nothing.
touch "$E2E_WORK/A B.TXW"
e2e_type "a b"
e2e_keys Enter
e2e_wait_at 8 31 "Are You Sure? (Y/N)"
e2e_keys Y
e2e_wait_gone 8 31 "Are You Sure? (Y/N)"
[[ -e "$E2E_WORK/A B.TXW" ]] || e2e_fail "A B.TXW was deleted"

# Rename: a new name with a point is refused in its own words for 2 seconds, and the new
# name is asked again; the names and the answer typed at once after such a name reach their
# prompts whole, so ONES becomes N2.
touch "$E2E_WORK/ONES.TXW"
e2e_type "m"
e2e_keys Enter
e2e_wait_at 3 36 "F I L E S"
e2e_keys 4
e2e_wait_at 2 34 "Rename a File"
e2e_type $'ones\rnew.dat\r'
e2e_wait_at 14 5 " File Name cannot have a '.' "
e2e_assert_color 14 5 " File Name cannot have a '.' " 15 4
e2e_wait_gone 14 5 " File Name cannot have a '.' "
e2e_wait_at 10 1 "New File Name: "
e2e_assert_row 10 "New File Name:"
e2e_type $'m\r'
e2e_wait_at 3 36 "F I L E S"
e2e_keys 4
e2e_wait_at 2 34 "Rename a File"
e2e_type $'ones\rneo.dat\rn2\ry'
_e2e_poll "$E2E_TIMEOUT" test -e "$E2E_WORK/N2.TXW" || e2e_fail "ONES.TXW was not renamed to N2.TXW"
[[ ! -e "$E2E_WORK/NEO.DAT.TXW" ]] || e2e_fail "NEO.DAT.TXW was made"
e2e_wait_at 8 1 "File to Rename: "

# Back through the Files menu to the main menu, and out.
e2e_type "m"
e2e_keys Enter
e2e_wait_at 3 36 "F I L E S"
e2e_keys 2
e2e_wait_at 24 27 "Press ENTER for Files Menu"
e2e_assert_row 6 "A B     .TXW      N2      .TXW      X       .TXW<DIR>"
e2e_keys Enter
e2e_wait_at 3 36 "F I L E S"
e2e_keys 5
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_keys 5
e2e_wait_at 12 34 "Are You SURE ?"
e2e_keys y
e2e_assert_status 0
e2e_pass

#!/usr/bin/env bash
# The entry screens through the real terminal: a worksheet created at the selection, the office
# space with day care and its percentage, then one expense saved with Y. The worksheet file must
# hold the typed values as little-endian single-precision numbers.
set -u
source "$(dirname "$0")/lib.sh"

e2e_start "$1"
file="$E2E_WORK/HOME.TXW"

e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"

# Office space: no worksheet yet, so its name comes first; HOME is created on the spot.
e2e_keys 2
e2e_wait_at 12 15 "File Name:  "
e2e_type "home"
e2e_keys Enter
e2e_wait_at 16 26 "Create at this Time? (Y/N)"
e2e_keys y
e2e_wait_at 3 20 "C O M P U T E    O F F I C E    S P A C E"
e2e_wait_at 5 5 "Total Square footage of home       0.00 : "
e2e_assert_color 5 34 "      0.00" 10 0
e2e_type "2000"
e2e_keys Enter
e2e_wait_at 7 5 "Square footage of office space       0.00 : "
e2e_type "200"
e2e_keys Enter
e2e_wait_at 11 1 "exclusively for business? (Y/N) "
e2e_keys y
e2e_wait_at 13 1 "Average hours per week space was used for business "
e2e_type "40"
e2e_keys Enter
e2e_wait_at 14 1 "How many weeks in year was space used for business "
e2e_type "50"
e2e_keys Enter
e2e_wait_at 20 36 "Input OK?"
e2e_keys y
e2e_wait_at 20 29 "Press Any Key for Menu"
e2e_assert_golden office_space_done
e2e_assert_eq "HOME.TXW after the office space" \
  "$(e2e_worksheet_hex officeArea=200 homeArea=2000 hoursPerWeek=40 weeksUsed=50)" "$(e2e_file_hex "$file")"
e2e_keys Space
e2e_wait_at 7 32 "M A I N    M E N U"

# Expenses: the worksheet is current, so the screen comes at once.
e2e_keys 3
e2e_wait_at 2 26 "I N P U T    E X P E N S E S"
e2e_wait_at 6 16 "Select Field to Enter/Edit (or Q for Quick entry)"
e2e_assert_at 4 36 "► HOME ◄"
e2e_assert_row 9 "$(printf '%-49s%s%s' ' 2: Mortgage interest paid' '      0.00' '   2:')"
e2e_assert_color 9 50 "      0.00" 10 0
e2e_keys 2
e2e_type "8000.55"
e2e_keys Enter
e2e_wait_at 9 50 "  8,000.55"
e2e_assert_color 9 50 "  8,000.55" 10 0
e2e_wait_at 6 16 "Select Field to Enter/Edit"

# Leaving: property tax and cost basis are empty, so the warning comes first.
e2e_keys m
e2e_wait_at 6 6 " Data not entered for fields 1, 2, 3, B, or C.   Exit anyway? (Y/N) "
e2e_assert_color 6 6 " Data not entered" 15 4
e2e_keys y
e2e_wait_at 6 1 "  Save this Input? (Y/N) "
e2e_keys y
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_assert_eq "HOME.TXW after the save" \
  "$(e2e_worksheet_hex officeArea=200 homeArea=2000 hoursPerWeek=40 weeksUsed=50 mortgageInterest=8000.55)" \
  "$(e2e_file_hex "$file")"
# 8000.55 is held as the single nearest to it, 8000.5498046875.
e2e_assert_eq "mortgage interest bytes" "66 04 fa 45" \
  "$(python3 -c "print(open('$file','rb').read()[14:18].hex(' '))")"

e2e_keys 5
e2e_wait_at 12 34 "Are You SURE ?"
e2e_keys y
e2e_assert_status 0
e2e_pass

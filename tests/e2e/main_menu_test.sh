#!/usr/bin/env bash
# The main menu through the real terminal: its full-block frame, items and colors, and the
# flash for a key that is no choice.
set -u
source "$(dirname "$0")/lib.sh"

e2e_start "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys q
e2e_wait_at 7 32 "M A I N    M E N U"

block="$(e2e_repeat █ 80)"
checks=(1 1 "$block" 12 0 -- 23 1 "$block" 12 0)
for row in $(seq 2 22); do
  checks+=(-- "$row" 1 "█" 12 0 -- "$row" 80 "█" 12 0)
done
checks+=(-- 3 33 "STUDYLEDGER " 3 0 -- 3 45 "1988" 15 0 -- 7 32 "M A I N    M E N U" 10 0
  -- 22 2 "KVB" 15 0 -- 22 74 "VR 1.3" 15 0 -- 25 33 "Select Function" 15 0)
row=10
for label in Reports "Office Space" Expenses Files Exit; do
  checks+=(-- "$row" 34 "$(((row - 8) / 2))  " 15 0 -- "$row" 37 "$label" 3 0)
  row=$((row + 2))
done
e2e_assert_color "${checks[@]}"
e2e_assert_row 24 ""

# A key that is no choice: the message in bright white on red, then blanked on a key.
e2e_keys x
e2e_wait_at 20 26 " Select 1 thru 5. Try Again "
e2e_assert_color 20 26 " Select 1 thru 5. Try Again " 15 4
e2e_keys z
e2e_wait_gone 20 26 " Select 1 thru 5. Try Again "
e2e_assert_color 20 2 "$(e2e_repeat ' ' 78)" 3 0 -- 20 80 "█" 12 0
e2e_assert_at 7 32 "M A I N    M E N U"
e2e_pass

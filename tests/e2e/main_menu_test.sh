#!/usr/bin/env bash
# The main menu through the real terminal: its full-block frame, items and colors, and the
# flash for a key that is no choice.
set -u
source "$(dirname "$0")/lib.sh"

e2e_start "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys q
e2e_wait_at 7 32 "M A I N    M E N U"

e2e_assert_golden main_menu

# A key that is no choice: the message in bright white on red, then blanked on a key.
e2e_keys x
e2e_wait_at 20 26 " Select 1 thru 5. Try Again "
e2e_assert_color 20 26 " Select 1 thru 5. Try Again " 15 4
e2e_keys z
e2e_wait_gone 20 26 " Select 1 thru 5. Try Again "
e2e_assert_color 20 2 "$(e2e_repeat ' ' 78)" 3 0 -- 20 80 "█" 12 0
e2e_assert_at 7 32 "M A I N    M E N U"
e2e_pass

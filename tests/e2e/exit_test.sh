#!/usr/bin/env bash
# Leaving the program through the real terminal: 5, then N stays, then 5 and Y ends with
# status 0 and the terminal as it was before, the screen cleared where the terminal has no
# alternate screen to leave.
set -u
source "$(dirname "$0")/lib.sh"

e2e_start "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"

e2e_keys 5
e2e_wait_at 12 34 "Are You SURE ?"
e2e_assert_golden exit
e2e_keys n
e2e_wait_at 7 32 "M A I N    M E N U"

e2e_exit_from_menu

# Terminals without an alternate screen: the exit clears the screen, so the exit box does
# not stay, and the shell goes on at the top.
for type in linux vt100 vt220; do
  E2E_TERM="$type" e2e_start "$1"
  e2e_wait_at 24 29 "Press Any Key to Begin"
  e2e_keys Enter
  e2e_wait_at 7 32 "M A I N    M E N U"
  e2e_exit_from_menu
  e2e_assert_row 1 "[program ended with status 0]"
  for row in $(seq 2 25); do e2e_assert_row "$row" ""; done
done
e2e_pass

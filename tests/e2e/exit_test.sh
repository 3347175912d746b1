#!/usr/bin/env bash
# Leaving the program through the real terminal: 5, then N stays, then 5 and Y ends with
# status 0 and the terminal as it was before.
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

e2e_keys 5
e2e_wait_at 12 34 "Are You SURE ?"
e2e_keys y
e2e_assert_status 0
e2e_assert_restored
e2e_pass

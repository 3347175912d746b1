#!/usr/bin/env bash
# A terminating signal while the program waits gives the terminal back as it was, and the
# program ends by that signal (status 128 + its number).
set -u
source "$(dirname "$0")/lib.sh"

for signal in TERM INT HUP QUIT; do
  e2e_start "$1"
  e2e_wait_at 24 29 "Press Any Key to Begin"
  kill "-$signal" "$(e2e_pid)"
  e2e_wait_exit
  e2e_assert_eq "exit status after SIG$signal" "$((128 + $(kill -l "$signal")))" "$E2E_STATUS"
  e2e_assert_restored
done

# In the middle of the main menu, after keys, as well.
e2e_start "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_keys x
e2e_wait_at 20 26 " Select 1 thru 5. Try Again "
kill -TERM "$(e2e_pid)"
e2e_wait_exit
e2e_assert_eq "exit status after SIGTERM during a flash" 143 "$E2E_STATUS"
e2e_assert_restored
e2e_pass

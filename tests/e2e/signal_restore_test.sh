#!/usr/bin/env bash
# Every signal whose usual action ends the program, while the program waits, gives the
# terminal back as it was (stty -g before the start and after the end), and the program ends
# by that signal (status 128 + its number). SIGXFSZ is ignored (a file-size limit is a full
# disk): the program goes on. A worksheet is never left damaged: killed on a screen before its
# store, the file keeps its old bytes; killed after it, the new ones. When the terminal itself
# goes away, the program ends.
set -u
source "$(dirname "$0")/lib.sh"

for signal in TERM INT HUP QUIT ABRT SEGV BUS FPE ILL USR1 USR2 ALRM VTALRM PROF XCPU SYS TRAP PIPE \
  IO PWR STKFLT RTMIN RTMIN+5 RTMAX; do
  e2e_start "$1"
  e2e_wait_at 24 29 "Press Any Key to Begin"
  kill "-$signal" "$(e2e_pid)"
  e2e_wait_exit
  e2e_assert_eq "exit status after SIG$signal" "$((128 + $(kill -l "$signal")))" "$E2E_STATUS"
  e2e_assert_restored
done

e2e_start "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
kill -XFSZ "$(e2e_pid)"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_exit_from_menu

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

# The office space screen of SMITH, up to its confirmation, with the file's bytes kept aside.
office_space_until_confirmation() {
  e2e_start "$1"
  e2e_wait_at 24 29 "Press Any Key to Begin"
  e2e_keys Enter
  e2e_wait_at 7 32 "M A I N    M E N U"
  e2e_keys 2
  e2e_wait_at 12 15 "File Name:"
  e2e_type smith
  e2e_keys Enter
  e2e_wait_text 5 "Total Square footage of home"
  e2e_type 3000
  e2e_keys Enter
  e2e_wait_text 7 "Square footage of office space"
  e2e_type 300
  e2e_keys Enter
  e2e_wait_text 0 "exclusively for business? (Y/N)"
  e2e_keys n
  e2e_wait_text 0 "Input OK?"
}

e2e_worksheet "$E2E_WORK/original.bin" homeArea=2000 officeArea=100 purchaseDate=061585 rent=500
for signal in TERM HUP; do
  cp "$E2E_WORK/original.bin" "$E2E_WORK/SMITH.TXW"
  office_space_until_confirmation "$1"
  kill "-$signal" "$(e2e_pid)"
  e2e_wait_exit
  e2e_assert_eq "exit status after SIG$signal before the store" "$((128 + $(kill -l "$signal")))" "$E2E_STATUS"
  e2e_assert_restored
  cmp -s "$E2E_WORK/original.bin" "$E2E_WORK/SMITH.TXW" || e2e_fail "SIG$signal before the store changed SMITH.TXW"

  # Confirmed: the store is done before the next wait, so a signal then finds it whole.
  cp "$E2E_WORK/original.bin" "$E2E_WORK/SMITH.TXW"
  office_space_until_confirmation "$1"
  e2e_keys y
  e2e_wait_at 20 29 "Press Any Key for Menu"
  kill "-$signal" "$(e2e_pid)"
  e2e_wait_exit
  e2e_assert_restored
  e2e_worksheet "$E2E_WORK/stored.bin" homeArea=3000 officeArea=300 purchaseDate=061585 rent=500
  cmp -s "$E2E_WORK/stored.bin" "$E2E_WORK/SMITH.TXW" ||
    e2e_fail "SIG$signal after the store: SMITH.TXW is $(od -An -tx1 "$E2E_WORK/SMITH.TXW" | tr -d '\n')"
done
[[ -z "$(cd "$E2E_WORK" && ls -A | grep -v -e '^SMITH.TXW$' -e '\.bin$')" ]] ||
  e2e_fail "files left behind: $(cd "$E2E_WORK" && ls -A)"

# The terminal goes away (its window closed): the program ends and does not linger, also
# when it was started with hang-ups ignored (nohup) and only sees the terminal close.
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
printf '#!/bin/bash\ntrap "" HUP\nexec "%s"\n' "$program" >"$E2E_DIR/nohup.sh"
chmod +x "$E2E_DIR/nohup.sh"
# Ended: no such process, or one that waits only to be reaped.
_e2e_gone() {
  local state
  state="$(ps -o stat= -p "$pid" 2>/dev/null)"
  [[ -z "$state" || "$state" == Z* ]]
}
for start in "$1" "$E2E_DIR/nohup.sh"; do
  e2e_start "$start"
  e2e_wait_at 24 29 "Press Any Key to Begin"
  pid="$(e2e_pid)"
  _e2e_tmux kill-server
  _e2e_poll 5 _e2e_gone || e2e_fail "$(basename "$start"): the program still runs 5 s after its terminal went away"
done
e2e_pass

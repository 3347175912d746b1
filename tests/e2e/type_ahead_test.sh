#!/usr/bin/env bash
# Pasted bursts. At the main menu at most 15 keys wait and the rest are dropped with a beep,
# so 10,000 refused keys owe only a few flashes, each ended by the next key pressed, and the
# program then answers the next key. A typed line takes a paste whole, up to its 255
# characters, and stays on its row.
set -u
source "$(dirname "$0")/lib.sh"

bells() { e2e_output | tr -cd '\a' | wc -c; }

e2e_start "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"

e2e_output_start
e2e_type "$(e2e_repeat x 10000)"
e2e_wait_at 20 26 " Select 1 thru 5. Try Again "
# Each 5 ends a flash; once the x are used up, the 5s open the exit confirmation.
presses=0
started=$SECONDS
until [[ "$(e2e_text 12 34 14)" == "Are You SURE ?" ]]; do
  ((presses < 20)) || e2e_fail "20 keys pressed and the flashes of the paste still go on"
  e2e_keys 5
  presses=$((presses + 1))
  e2e_wait_stable
done
((SECONDS - started <= 15)) || e2e_fail "the flashes of the paste took $((SECONDS - started)) s to end"
(($(bells) <= 40)) || e2e_fail "$(bells) beeps for one paste"
e2e_keys n
e2e_wait_at 7 32 "M A I N    M E N U"

# A paste into the worksheet name: all 40 characters arrive, not only the 15 of the
# type-ahead, so the name is refused as too long.
e2e_keys 2
e2e_wait_at 12 15 "File Name:"
before="$(e2e_screen)"
e2e_type "$(e2e_repeat abcdefghij 4)"
e2e_wait_at 12 27 "$(e2e_repeat abcdefghij 4)"
e2e_keys Enter
e2e_wait_at 14 13 " Name must be 8 characters or less "
e2e_keys Escape
e2e_wait_gone 14 13 " Name must be 8 characters or less "
e2e_wait_at 12 15 "File Name:  "

# 10,000 characters into the line: it keeps the first 255 and shows its tail within the row;
# the rest beep, and the line still takes Backspace and Enter. The 255 end in letters that
# stand nowhere else in the paste, so the tail is seen only once the line is full.
e2e_output_start
line="$(e2e_repeat 0123456789 20)ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzabc"
e2e_type "$line$(e2e_repeat 0123456789 975)"
e2e_wait_at 12 27 "${line: -53}"
# The row: the prompt, the last 53 characters, and the cell the cursor stands in.
e2e_assert_eq "row 12 after the paste" "              File Name:  ${line: -53} " "$(e2e_row 12)"
(($(bells) <= 40)) || e2e_fail "$(bells) beeps for one paste into a line"
e2e_type "Z"
e2e_keys BSpace
line="${line:0:254}"
e2e_wait_at 12 27 "${line: -53} "
after="$(e2e_screen)"
for row in $(seq 1 25); do
  [[ "$row" == 12 ]] && continue
  e2e_assert_eq "row $row after the pastes" "$(sed -n "${row}p" <<<"$before")" "$(sed -n "${row}p" <<<"$after")"
done
e2e_keys Enter
e2e_wait_at 14 13 " Name must be 8 characters or less "
e2e_keys Escape
e2e_wait_gone 14 13 " Name must be 8 characters or less "
e2e_type m
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_assert_running
e2e_pass

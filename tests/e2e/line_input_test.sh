#!/usr/bin/env bash
# Keys at a typed line through the real terminal. Control keys, Esc, Tab, function keys and
# escape sequences the program does not know never show in the line; UTF-8 text shows as its
# code page character or is refused; Backspace is DEL or Ctrl-H, Enter is CR, LF or the
# keypad's Enter. Nothing is drawn outside the line's row and the line still takes its keys.
set -u
source "$(dirname "$0")/lib.sh"

row_unchanged_elsewhere() {
  local after row
  after="$(e2e_screen)"
  for row in $(seq 1 25); do
    [[ "$row" == 12 ]] && continue
    e2e_assert_eq "$1: row $row" "$(sed -n "${row}p" <<<"$before")" "$(sed -n "${row}p" <<<"$after")"
  done
}

e2e_start "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_keys 2
e2e_wait_at 12 15 "File Name:"
before="$(e2e_screen)"
prompt="              File Name:  "

# Ctrl-A to Ctrl-Z, less the three that are Backspace and Enter (H, J, M).
for letter in a b c d e f g i k l n o p q r s t u v w x y z; do e2e_keys "C-$letter"; done
e2e_keys Escape
e2e_keys Tab F1 F12 Up PageDown IC DC C-Left M-x S-F3
for sequence in '\e[99~' '\e[?1;2c' '\e[1;2;3A' '\e[12;40R' '\e[200~' '\eO5p' '\e!' '\e[[Z'; do
  e2e_bytes "$sequence"
done
e2e_type "ok"
e2e_wait_at 12 27 "ok"
e2e_assert_row 12 "${prompt}ok"
row_unchanged_elsewhere "after control keys and escape sequences"

# UTF-8: é and Ω are in the code page, the euro sign and the CJK character are not, and
# are refused with a beep.
e2e_output_start
e2e_type "é€Ω中!"
e2e_wait_at 12 27 "okéΩ!"
beeped() { [[ "$(e2e_output)" == *$'\a'* ]]; }
_e2e_poll 2 beeped || e2e_fail "no beep for the characters outside the code page"
e2e_assert_row 12 "${prompt}okéΩ!"
e2e_assert_color 12 27 "okéΩ!" 15 0

# Backspace both ways, then the line is empty again.
e2e_keys BSpace C-h BSpace C-h BSpace
e2e_wait_at 12 27 "     "
e2e_assert_row 12 "${prompt%  }"
row_unchanged_elsewhere "after Backspace"

# Enter as CR, as LF and as the keypad's Enter: each ends the line. An unknown name is
# offered for creation; N leaves for the main menu, and choice 2 asks again.
for enter in Enter C-j KPEnter; do
  e2e_type "new"
  e2e_wait_at 12 27 "new"
  e2e_keys "$enter"
  e2e_wait_text 0 "Create at this Time? (Y/N)"
  e2e_keys n
  e2e_wait_at 7 32 "M A I N    M E N U"
  e2e_keys 2
  e2e_wait_at 12 15 "File Name:  "
  e2e_assert_row 12 "${prompt%  }"
done
[[ ! -e "$E2E_WORK/NEW.TXW" ]] || e2e_fail "NEW.TXW was created"

# 300 characters and one more: the line keeps 255 and shows its tail inside the row; 254
# Backspaces leave one character, the next one none.
e2e_type "$(printf 'w%.0s' $(seq 300))"
e2e_wait_at 12 27 "$(printf 'w%.0s' $(seq 53)) "
row_unchanged_elsewhere "after 300 characters"
e2e_type m
_e2e_tmux send-keys -t e2e -N 254 BSpace
e2e_wait_at 12 27 "w "
e2e_assert_row 12 "${prompt}w"
e2e_keys BSpace
e2e_wait_at 12 27 " "
e2e_assert_row 12 "${prompt%  }"
e2e_type m
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_pass

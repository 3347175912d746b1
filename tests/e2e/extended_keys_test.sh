#!/usr/bin/env bash
# Function, cursor and modified keys through the real terminal are never read as a choice:
# at the main menu each one is refused with the flash, and nothing of its escape sequence
# (the 1 and 5 of ESC [ 1 ; 5 A, the 5 of Alt-5) arrives as a key of its own.
set -u
source "$(dirname "$0")/lib.sh"

e2e_start "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys F1
e2e_wait_at 7 32 "M A I N    M E N U"

# Among them the keys whose scan code is the code of a digit, a Y or an M: Alt-N (49, "1"),
# Alt-M (50, "2"), Shift-F6 (89, "Y") and Right (77, "M").
lookalikes=(M-n M-m S-F6 Right)
for key in F5 F1 F12 Home End Up PageUp IC DC C-Up S-F5 M-5 M-y BTab "${lookalikes[@]}"; do
  e2e_keys "$key"
  e2e_wait_at 20 26 " Select 1 thru 5. Try Again "
  # The same key ends the flash and is dropped; any stray key from its sequence would
  # flash again or open a screen.
  e2e_keys "$key"
  e2e_wait_gone 20 26 " Select 1 thru 5. Try Again "
  e2e_wait_stable
  e2e_assert_at 7 32 "M A I N    M E N U"
  e2e_assert_row 20 "█                                                                              █"
done

# Esc alone is a key too: it is refused like the others, after the short Esc delay.
e2e_keys Escape
e2e_wait_at 20 26 " Select 1 thru 5. Try Again "
e2e_keys Escape
e2e_wait_gone 20 26 " Select 1 thru 5. Try Again "

# At the exit question none of them is a Y: each goes back to the main menu.
for key in M-y "${lookalikes[@]}"; do
  e2e_keys 5
  e2e_wait_at 12 34 "Are You SURE ?"
  e2e_keys "$key"
  e2e_wait_at 7 32 "M A I N    M E N U"
  e2e_assert_running
done
e2e_pass

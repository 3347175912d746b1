#!/usr/bin/env bash
# A terminal smaller than 80 x 25 shows a notice naming both sizes; the program goes on with
# its keys meanwhile, and the screen comes back, with everything drawn meanwhile, as soon as
# the terminal is large enough. A larger terminal shows the screen at the top left.
set -u
source "$(dirname "$0")/lib.sh"

e2e_start "$1" 80 24
e2e_wait_words "Studyledger needs a terminal of 80 x 25; this one is 80 x 24. Please make it larger."

e2e_resize 80 25
e2e_wait_at 3 32 "STUDYLEDGER 1988"
e2e_wait_at 25 80 "╝"  # the last cell painted
e2e_assert_color 1 1 "╔═" 12 0 -- 3 32 "STUDYLEDGER " 10 0 -- 24 29 "Press Any Key to Begin" 10 0 -- 25 80 "╝" 12 0
[[ "$(e2e_words)" != *"make it larger"* ]] || e2e_fail "the notice is still on the screen"

# Too small again while the title waits. The keys typed meanwhile do their work unseen: the
# first ends the title screen, the second opens the exit confirmation.
e2e_resize 60 30
e2e_wait_words "this one is 60 x 30. Please make it larger."
# The notice breaks between words, never inside a number.
e2e_assert_row 1 "Studyledger needs a terminal of 80 x 25; this one is 60 x"
e2e_assert_row 2 "30. Please make it larger."
e2e_keys a
e2e_keys 5
e2e_resize 100 30
e2e_wait_at 12 34 "Are You SURE ?"
e2e_assert_golden exit
e2e_assert_row 30 ""

# Larger than needed: the main menu at the top left, the rest blank on black.
e2e_keys n
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_assert_color 1 1 "█" 12 0 -- 1 80 "█" 12 0 -- 1 81 "                    " 7 0 -- 26 1 "     " 7 0 \
  -- 25 33 "Select Function" 15 0

# Back to exactly 80 x 25: the screen is painted again whole.
e2e_resize 80 25
e2e_wait_stable
e2e_assert_golden main_menu

# Shrunk in the middle of a typed line: the typing goes on and shows where it belongs.
e2e_keys 2
e2e_wait_at 12 15 "File Name:"
e2e_resize 40 10
e2e_wait_words "this one is 40 x 10."
e2e_type "smi"
e2e_resize 80 25
e2e_wait_at 12 27 "smi"
e2e_assert_color 12 27 "smi" 15 0
e2e_type "th"
e2e_wait_at 12 27 "smith"
e2e_assert_running
e2e_pass

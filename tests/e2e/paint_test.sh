#!/usr/bin/env bash
# How the screen reaches the terminal: blinking text blinks and the rest stays steady, and the
# terminal is written to once per wait for a key, with only what changed: a screen passed
# through with its answer already typed is never sent at all.
set -u
source "$(dirname "$0")/lib.sh"

# INTERV was bought in June 1985, so a print asks how it was depreciated.
e2e_worksheet "$E2E_WORK/INTERV.TXW" officeArea=200 homeArea=2000 purchaseDate=061585 homeBasis=80000 grossProfit=10000
e2e_start "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"

# The exit confirmation with its N already waiting: the main menu is all that is ever shown,
# so nothing at all is written.
e2e_output_start
e2e_type "5n"
e2e_wait_stable
e2e_assert_at 7 32 "M A I N    M E N U"
e2e_assert_eq "bytes written for a screen passed through" 0 "$(e2e_output | wc -c | tr -d ' ')"
# Shown when it waits: its texts are written once.
e2e_keys 5
e2e_wait_at 12 34 "Are You SURE ?"
written() { [[ "$(e2e_output)" == *"Are You SURE"* ]]; }
_e2e_poll 2 written || e2e_fail "the exit question is on the screen but was never written"
e2e_wait_stable
e2e_assert_eq "times the exit question was written" 1 "$(e2e_output | grep -o "Are You SURE" | wc -l | tr -d ' ')"
e2e_keys n
e2e_wait_at 7 32 "M A I N    M E N U"

# A wrong life period repeats the class and the question in blinking bright white.
e2e_keys 1
e2e_wait_at 12 15 "File Name:"
e2e_type interv
e2e_keys Enter
e2e_wait_at 3 34 "R E P O R T S"
e2e_keys 1
e2e_wait_at 8 28 "Press Any Key When Ready"
e2e_keys Enter
e2e_wait_text 0 "I need more information..."
e2e_keys Enter  # ends the pause of the message
e2e_wait_text 0 "Have you deducted depreciation on previous tax returns? (Y/N)"
e2e_type y
e2e_keys Enter
e2e_wait_text 0 "Did you elect striaghtline depreciation before? (Y/N)"
e2e_type y
e2e_keys Enter
e2e_wait_text 11 "Which life period did you choose"
e2e_assert_color 10 1 "Your property is classified as 19 yr real property" 15 0 steady
e2e_type 99
e2e_keys Enter
e2e_wait_stable
e2e_assert_color 10 1 "Your property is classified as 19 yr real property" 15 0 blink \
  -- 11 1 "Which life period did you choose" 15 0 blink -- 25 31 "Enter 'M' for Menu" 15 0 steady
e2e_type m
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_pass

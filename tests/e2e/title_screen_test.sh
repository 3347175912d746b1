#!/usr/bin/env bash
# The title screen through the real terminal: the double frame, the title and its colors.
set -u
source "$(dirname "$0")/lib.sh"

e2e_start "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_assert_golden title

# The cursor stays hidden while the program waits for a key.
cursor="$(_e2e_tmux display -p -t e2e '#{cursor_flag}')"
e2e_assert_eq "cursor shown on the title screen" 0 "$cursor"
e2e_pass

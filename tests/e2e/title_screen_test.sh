#!/usr/bin/env bash
# The title screen through the real terminal: the double frame, the title and its colors.
set -u
source "$(dirname "$0")/lib.sh"

e2e_start "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"

checks=(1 1 "╔$(e2e_repeat ═ 78)╗" 12 0 -- 25 1 "╚$(e2e_repeat ═ 78)╝" 12 0)
for row in $(seq 2 24); do
  checks+=(-- "$row" 1 "║" 12 0 -- "$row" 80 "║" 12 0)
done
checks+=(-- 3 32 "STUDYLEDGER " 10 0 -- 3 44 "1988" 15 0
  -- 5 3 "Studyledger is a program to help you with your taxes by simplifying the" 3 0
  -- 6 3 "method of figuring your home office tax deduction.  This program also" 3 0
  -- 7 3 "tells you where to deduct the various home office expenses." 3 0
  -- 24 29 "Press Any Key to Begin" 10 0 steady
  -- 10 2 "$(e2e_repeat ' ' 78)" 3 0)  # inside the frame, the rest is blank on black
e2e_assert_color "${checks[@]}"

# The cursor stays hidden while the program waits for a key.
cursor="$(_e2e_tmux display -p -t e2e '#{cursor_flag}')"
e2e_assert_eq "cursor shown on the title screen" 0 "$cursor"
e2e_pass

#!/usr/bin/env bash
# The program on terminals of every kind of color support: 256 or 16 colors show the bright
# colors as such, 8 colors as the dark ones in bold, no colors as bold (and reverse for the
# red background of a message), with the frame's bottom right corner. On each the keys work:
# the menu, a refused key with its flash, a function, a cursor and a modified key, and the way
# out with the terminal given back. (frame_corner_test.sh: terminals on which writing the
# corner would scroll.)
#
#   bash terminal_types_test.sh PROGRAM [TERM]
set -u
source "$(dirname "$0")/lib.sh"

# TERM, then the colors it has: 16 (or more), 8 or none. tests/CMakeLists.txt reads this table
# for one ctest each (e2e.terminal_types_test.TERM): keep each row as it stands.
terminals=(
  "tmux-256color 16"
  "xterm-256color 16"
  "xterm 8"
  "screen 8"
  "vt220 none"
  "vt100 none"
)

# With a second argument, the one terminal it names (as ctest runs it); else each in turn.
if [[ $# -ge 2 ]]; then
  chosen=()
  for entry in "${terminals[@]}"; do
    if [[ "${entry%% *}" == "$2" ]]; then chosen+=("$entry"); fi
  done
  [[ ${#chosen[@]} -eq 1 ]] || e2e_fail "no terminal $2 in the table"
  terminals=("${chosen[@]}")
fi

for entry in "${terminals[@]}"; do
  read -r type colors <<<"$entry"
  infocmp "$type" >/dev/null 2>&1 || e2e_fail "no terminal description for $type (scripts/setup.sh installs ncurses-term)"
  E2E_TERM="$type"
  e2e_start "$1"
  e2e_wait_at 24 29 "Press Any Key to Begin"
  case "$colors" in
    16)
      e2e_assert_color 1 1 "╔═" 12 0 -- 3 32 "STUDYLEDGER " 10 0 -- 3 44 "1988" 15 0 -- 5 3 "Studyledger" 3 0
      e2e_assert_look 1 1 "╔═" - -- 3 32 "STUDYLEDGER " - -- 5 3 "Studyledger" -
      ;;
    8)
      e2e_assert_color 1 1 "╔═" 12 0 -- 3 32 "STUDYLEDGER " 10 0 -- 3 44 "1988" 15 0 -- 5 3 "Studyledger" 3 0
      e2e_assert_look 1 1 "╔═" bold -- 3 32 "STUDYLEDGER " bold -- 5 3 "Studyledger" -
      ;;
    none)
      e2e_assert_look 1 1 "╔═" bold -- 3 32 "STUDYLEDGER " bold -- 3 44 "1988" bold -- 5 3 "Studyledger" -
      ;;
  esac
  e2e_wait_at 25 78 "══╝"

  e2e_keys Enter
  e2e_wait_at 7 32 "M A I N    M E N U"
  for key in x F5 Home C-Up; do
    e2e_keys "$key"
    e2e_wait_at 20 26 " Select 1 thru 5. Try Again "
    if [[ "$colors" == none ]]; then
      e2e_assert_look 20 26 " Select 1 thru 5. Try Again " bold,reverse
    else
      e2e_assert_color 20 26 " Select 1 thru 5. Try Again " 15 4
    fi
    e2e_keys z
    e2e_wait_gone 20 26 " Select 1 thru 5. Try Again "
  done
  e2e_assert_at 7 32 "M A I N    M E N U"
  e2e_exit_from_menu
done
e2e_pass

#!/usr/bin/env bash
# Terminals that wrap at once after the last column and cannot turn that off, so writing the
# bottom right cell would scroll the screen. TERM=ansi can insert a character: the title
# screen's corner at row 25, column 80 is pushed into place and nothing scrolls. TERM=pcansi
# cannot: the corner stays blank, and the rest of the frame stands as on any terminal.
set -u
source "$(dirname "$0")/lib.sh"

for entry in "ansi ╝" "pcansi blank"; do
  read -r type corner <<<"$entry"
  infocmp "$type" >/dev/null 2>&1 || e2e_fail "no terminal description for $type (scripts/setup.sh installs ncurses-term)"
  E2E_TERM="$type" e2e_start "$1"
  e2e_wait_at 24 29 "Press Any Key to Begin"
  e2e_wait_stable
  e2e_assert_at 1 1 "╔═"
  e2e_assert_at 1 79 "═╗"
  e2e_assert_at 3 32 "STUDYLEDGER 1988"
  e2e_assert_at 25 1 "╚═"
  e2e_assert_at 25 78 "══"
  if [[ "$corner" == blank ]]; then
    [[ "$(e2e_text 25 80 1)" != "╝" ]] || e2e_fail "TERM=$type: the corner was written, which scrolls this terminal"
  else
    e2e_assert_color 25 79 "═╝" 12 0
  fi
  # The main menu draws no corner there; its frame and the hint of row 25 stand.
  e2e_keys Enter
  e2e_wait_at 7 32 "M A I N    M E N U"
  e2e_assert_at 1 1 "█"
  e2e_assert_at 25 33 "Select Function"
  e2e_exit_from_menu
done
e2e_pass

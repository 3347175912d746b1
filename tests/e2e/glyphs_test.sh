#!/usr/bin/env bash
# The code page 437 characters on the screen: as themselves where the locale is UTF-8; as the
# terminal's line-drawing characters where it is not; as plain ASCII where the terminal has
# no line drawing (or lacks the character, like vt100's full block and arrows). Shown on the title
# screen's double frame, the main menu's full blocks and the arrows of the file banner.
set -u
source "$(dirname "$0")/lib.sh"

# LANG, TERM, then the frame's corner, line and side, the full block and the two arrows.
cases=(
  "C.UTF-8 tmux-256color ╔ ═ ║ █ ► ◄"
  "C tmux-256color ┌ ─ │ █ → ←"
  "C vt100 ┌ ─ │ # > <"
  "C ansi-mini + = | # > <"
)

e2e_worksheet "$E2E_WORK/SMITH.TXW"
for entry in "${cases[@]}"; do
  read -r lang type corner line side block right left <<<"$entry"
  infocmp "$type" >/dev/null 2>&1 || e2e_fail "no terminal description for $type (scripts/setup.sh installs ncurses-term)"
  E2E_LANG="$lang"
  E2E_TERM="$type"
  e2e_start "$1"
  e2e_wait_at 3 32 "STUDYLEDGER 1988"
  e2e_assert_at 1 1 "$corner$(e2e_repeat "$line" 78)"
  e2e_assert_at 2 1 "$side"
  e2e_assert_at 24 80 "$side"

  # The Reports menu makes SMITH current; back at the main menu its banner stands on row 5.
  e2e_keys Enter
  e2e_wait_at 7 32 "M A I N    M E N U"
  e2e_assert_at 1 1 "$(e2e_repeat "$block" 80)"
  e2e_assert_at 12 1 "$block"
  e2e_keys 1
  e2e_wait_at 12 15 "File Name:"
  e2e_type smith
  e2e_keys Enter
  e2e_wait_at 3 34 "R E P O R T S"
  e2e_keys 3
  e2e_wait_at 7 32 "M A I N    M E N U"
  e2e_wait_at 5 36 "$right SMITH $left"
  e2e_keys 5
  e2e_wait_at 12 34 "Are You SURE ?"
  e2e_keys y
  e2e_assert_status 0
done
e2e_pass

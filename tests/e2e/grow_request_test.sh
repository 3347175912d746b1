#!/usr/bin/env bash
# A terminal smaller than 80 x 25 at start-up is asked once to grow (xterm's window-size
# control, CSI 8 ; 25 ; 80 t), and one that did gets its old size back at the exit. tmux
# ignores the control, so grow_terminal.py plays a terminal that honours it. Under tmux with
# TERM=xterm-256color the request changes nothing and the notice shows as on any terminal
# that does not grow (with TERM=tmux-256color it is not asked at all).
set -u
source "$(dirname "$0")/lib.sh"

python3 "$E2E_LIB_DIR/grow_terminal.py" "$1" "$E2E_WORK" || e2e_fail "a terminal asked to grow (above)"

E2E_TERM=xterm-256color e2e_start "$1" 80 24
e2e_wait_words "Studyledger needs a terminal of 80 x 25; this one is 80 x 24. Please make it larger."
e2e_assert_eq "the pane after the request" "80x24" "$(_e2e_tmux display -p -t e2e '#{pane_width}x#{pane_height}')"
e2e_assert_running
e2e_pass

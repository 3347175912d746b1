#!/usr/bin/env bash
# A job-control stop from outside (kill -TSTP, then fg in the shell): while stopped the
# terminal is the shell's again (the alternate screen left, the cursor shown); after fg the
# program's tty modes are back and the whole screen is painted again, and the screen that was
# running goes on where it was, with the keys that were waiting. Ctrl-Z typed in the program
# is an ordinary key. Where no shell could continue it, a stop is ignored and the program
# goes on as it was.
set -u
source "$(dirname "$0")/lib.sh"

tty_modes() { stty -g -F "$(_e2e_tmux display -p -t e2e '#{pane_tty}')"; }
pane() { _e2e_tmux display -p -t e2e "#{$1}"; }
state() { ps -o stat= -p "$(e2e_pid)" | tr -d ' '; }
stopped() { [[ "$(state)" == T* ]]; }

# The alternate screen is on and shows exactly `before` (the program has painted it again).
painted_again() { [[ "$(pane alternate_on)" == 1 && "$(e2e_screen)" == "$1" ]]; }

# Stops the program, checks the shell has the terminal, and brings the program back.
stop_and_fg() {
  local what="$1" running before
  running="$(tty_modes)"
  before="$(e2e_screen)"
  kill -TSTP "$(e2e_pid)"
  _e2e_poll "$E2E_TIMEOUT" stopped || e2e_fail "$what: the program did not stop ($(state))"
  e2e_wait_words "Stopped"
  e2e_assert_eq "$what, stopped: the alternate screen" 0 "$(pane alternate_on)"
  e2e_assert_eq "$what, stopped: the cursor shown" 1 "$(pane cursor_flag)"
  e2e_shell fg
  _e2e_poll "$E2E_TIMEOUT" painted_again "$before" ||
    e2e_fail "$what: after fg the alternate screen is not back with the screen from before the stop"
  e2e_assert_eq "$what, after fg: tty modes" "$running" "$(tty_modes)"
}

e2e_start_in_shell "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"

# Ctrl-Z typed in the program: refused at the main menu like any other key; no stop.
e2e_keys C-z
e2e_wait_at 20 26 " Select 1 thru 5. Try Again "
stopped && e2e_fail "Ctrl-Z stopped the program"
e2e_keys Escape
e2e_wait_gone 20 26 " Select 1 thru 5. Try Again "

# Stopped in the middle of a typed line: it goes on with what was typed.
e2e_keys 2
e2e_wait_at 12 15 "File Name:"
e2e_type smi
e2e_wait_at 12 27 "smi"
stop_and_fg "in a typed line"
e2e_assert_color 12 27 "smi" 15 0
e2e_type th
e2e_keys Enter
e2e_wait_at 16 26 "Create at this Time? (Y/N)"
e2e_keys n
e2e_wait_at 7 32 "M A I N    M E N U"

# Stopped during a flash while a key typed ahead waits: after fg the key that ends the flash
# takes the waiting one with it, and the menu answers the next, so 5 opens the exit.
e2e_type x5
e2e_wait_at 20 26 " Select 1 thru 5. Try Again "
stop_and_fg "in a flash"
e2e_assert_color 20 26 " Select 1 thru 5. Try Again " 15 4
e2e_exit_from_menu

# A storm of 100 stops and continues from outside, the last one a continue: the program ends
# up running. Where a stop of the storm was made, the shell has taken the terminal, and one fg
# (never a second) brings the program back, painted, and it goes on answering keys.
e2e_start_in_shell "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
before="$(e2e_screen)"
pid="$(e2e_pid)"
in_front() { [[ "$(ps -o tpgid= -p "$pid" | tr -d ' ')" == "$(ps -o pgid= -p "$pid" | tr -d ' ')" ]]; }
settled() { stopped || { in_front && painted_again "$before"; }; }
for ((i = 0; i < 100; i++)); do
  kill -TSTP "$pid"
  kill -CONT "$pid"
done
_e2e_poll "$E2E_TIMEOUT" settled || e2e_fail "after the storm the program is neither stopped nor back ($(state))"
if stopped; then e2e_shell fg; fi
back() { ! stopped && in_front && painted_again "$before"; }
_e2e_poll "$E2E_TIMEOUT" back || e2e_fail "after the storm and one fg the program is not back ($(state))"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"
stopped && e2e_fail "stopped again after the storm"
e2e_exit_from_menu

# The shell of these tests keeps no history: leaving it writes none.
e2e_shell exit
shell_gone() { ! _e2e_tmux has-session -t e2e 2>/dev/null; }
_e2e_poll "$E2E_TIMEOUT" shell_gone || e2e_fail "the shell did not end"
[[ ! -e "$E2E_DIR/home/.bash_history" ]] || e2e_fail "the test shell wrote a history: $(cat "$E2E_DIR/home/.bash_history")"

# Started without job control: the system ignores the stop, so the program gives the
# terminal back and takes it again at once, and goes on.
e2e_start "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
running="$(tty_modes)"
before="$(e2e_screen)"
e2e_output_start
kill -TSTP "$(e2e_pid)"
# The stop handled: the alternate screen left, then entered again and the screen painted.
left_and_back() { [[ "$(e2e_output)" == *$'\e[?1049l'*$'\e[?1049h'* ]]; }
_e2e_poll "$E2E_TIMEOUT" left_and_back || e2e_fail "without job control: the terminal was not given back and taken again"
_e2e_poll "$E2E_TIMEOUT" painted_again "$before" || e2e_fail "without job control: the title screen is not painted again"
e2e_assert_running
stopped && e2e_fail "stopped where nothing can continue it"
e2e_assert_eq "without job control: tty modes" "$running" "$(tty_modes)"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_exit_from_menu
e2e_pass

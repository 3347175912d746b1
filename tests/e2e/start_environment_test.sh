#!/usr/bin/env bash
# The start names the real cause and does not size itself from the environment. COLUMNS and
# LINES are not curses' size: at COLUMNS=LINES=5000 the program starts at its usual memory
# (a peak of at most 8 MiB at the title screen), at 100000 it starts at all. Under a memory
# limit (ulimit -v) too low for curses' screen it says so, never that the terminal is unknown.
set -u
source "$(dirname "$0")/lib.sh"
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
sanitized=false
if ldd "$program" 2>/dev/null | grep -q libasan; then sanitized=true; fi

# start_with COLUMNS LINES: the program in tmux at 80x25 with those variables, at the title.
start_with() {
  printf '#!/bin/bash\nexport COLUMNS=%s LINES=%s\nexec "%s"\n' "$1" "$2" "$program" >"$E2E_DIR/sized.sh"
  chmod +x "$E2E_DIR/sized.sh"
  e2e_start "$E2E_DIR/sized.sh"
  e2e_wait_at 24 29 "Press Any Key to Begin"
}

start_with 5000 5000
peak="$(awk '/^VmHWM:/ { print $2 }' "/proc/$(e2e_pid)/status")"
echo "peak memory at COLUMNS=LINES=5000: $peak KiB"
if ! $sanitized; then
  ((peak <= 8192)) || e2e_fail "the start at COLUMNS=LINES=5000 took $peak KiB (at most 8192)"
fi
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_exit_from_menu

start_with 100000 100000
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_exit_from_menu

# Memory limits from too low for the loader up to the first that starts: none of them is said
# to be an unknown terminal, and one of them is said to be too little memory.
if $sanitized; then
  echo "(the sanitized program: no runs under a memory limit)"
  e2e_pass
fi
said_memory=false
for ((limit = 4000; limit <= 16000; limit += 50)); do
  said="$(timeout 2 script -qec "ulimit -v $limit; TERM=xterm-256color exec '$program'" /dev/null </dev/null 2>&1 |
    tr -d '\r')"
  [[ "$said" != *"is unknown here"* ]] || e2e_fail "under ulimit -v $limit: $said"
  [[ "$said" != *"not enough memory to set up the terminal"* ]] || said_memory=true
  [[ "$said" != *$'\e['* ]] || break  # it started: it draws
done
$said_memory || e2e_fail "no memory limit up to $limit gave the memory's words"
e2e_pass

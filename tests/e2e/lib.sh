# End-to-end test helpers: the real program in a private tmux server at 80x25.
#
# A test is tests/e2e/<behaviour>_test.sh, run by ctest as `bash <test> <program>`:
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_start "$1"                       # program in a fresh working folder, 80x25
#   e2e_wait_at 3 32 "STUDYLEDGER 1988"  # poll until the text stands there (or fail)
#   e2e_keys x                           # press a key
#   e2e_assert_color 3 32 "STUDYLEDGER 1988" 10 0
#   e2e_pass
#
# Rows and columns count from 1; colors are PC text colors (0 black, 1 blue, 2 green,
# 3 cyan, 4 red, 5 magenta, 6 brown, 7 white, 8-15 the bright ones).
#
# Starting and stopping
#   e2e_start PROGRAM [COLS ROWS]   starts PROGRAM in a private tmux server (its own socket),
#                                   TERM=$E2E_TERM (tmux-256color), LANG=$E2E_LANG (C.UTF-8),
#                                   both read at each start, in the fresh folder $E2E_WORK;
#                                   size 80x25 unless given.
#                                   Put files in $E2E_WORK before the program needs them
#                                   (E2E_BEFORE_START, a command, runs there before the start).
#                                   A second e2e_start in the same test ends the first run.
#   e2e_start_another PROGRAM       after e2e_start: a second copy of PROGRAM in the same folder,
#                                   in a window of its own at the same size
#   e2e_use 1|2                     keys, reads, waits and assertions go to the first copy (the
#                                   one e2e_start started, as at the start) or to the second
#   e2e_start_in_shell PROGRAM [COLS ROWS]
#                                   as e2e_start, but the pane holds an interactive shell with
#                                   job control (prompt "$ "), which runs PROGRAM as its
#                                   foreground job, so the program can be stopped and `fg`
#                                   typed; e2e_shell TEXT types a command line into the shell.
#                                   The shell keeps no history, and its HOME is $E2E_DIR/home
#   e2e_pid                         the program's process id
#   e2e_wait_exit [SECONDS]         waits until the program has ended; sets E2E_STATUS to its
#                                   exit status (128+N for signal N); fails on time-out
#   e2e_assert_status N             e2e_wait_exit, then the status must be N
#   e2e_assert_restored             after the exit: tty modes as before the start, the
#                                   alternate screen off and the cursor visible
#   e2e_assert_running              the program has not ended
#   e2e_exit_from_menu              at the main menu: 5, then Y at the exit question; the
#                                   program must end with status 0 and the terminal given
#                                   back (e2e_assert_restored)
#   e2e_enter_areas HOME OFFICE     at the office space screen's first prompt: both areas,
#                                   no day care, Y at "Input OK?"
#   e2e_choose_worksheet NAME       at the main menu: Files, choice 1, NAME typed, back at the
#                                   main menu with NAME current (an existing worksheet)
#   e2e_resize COLS ROWS            resizes the window (the program gets SIGWINCH)
#   e2e_output_start                from now on, what the program writes to the terminal is
#   e2e_output                      collected; e2e_output prints it (raw bytes)
#   e2e_worksheet FILE [FIELD=VALUE...]
#                                   writes a 78-byte worksheet file; FIELD is one of the record's
#                                   fields (officeArea, homeArea, purchaseDate, ... rent ...),
#                                   every other real 0 and the date "000000"
#   e2e_worksheet_hex [FIELD=VALUE...]
#                                   the same 78 bytes as hex pairs ("fa 45 ..."), as
#                                   e2e_file_hex shows a file
#   e2e_file_hex FILE               a file's bytes as hex pairs, or "N bytes" when it does not
#                                   hold 78
#   e2e_area1_worksheet FILE        writes AREA1, the worksheet of the hand-written stream
#                                   tests/golden/area_basis_both_carried.prn: 250 of 2,000 square
#                                   feet, bought July 1987 (MACRS.OVL, no questions asked)
#   e2e_pass                        prints "PASS <test name>" and exits 0
#   e2e_fail MESSAGE                prints MESSAGE, the screen, and exits 1
# Cleanup (kill-server, removal of the temporary folders) runs on every exit via trap.
#
# Keys
#   e2e_keys KEY...                 tmux key names: a, 5, Enter, Escape, BSpace, Tab, F1,
#                                   Up, Home, PageDown, C-c ... (one key each)
#   e2e_type TEXT                   TEXT typed literally, character by character
#   e2e_bytes TEXT                  TEXT's bytes as the terminal would send them, escape
#                                   sequences included (printf escapes: '\e[99~')
#
# Reading the screen
#   e2e_screen                      the pane as ROWS lines of exactly COLS characters
#   e2e_row ROW                     one row, all its characters
#   e2e_text ROW COL LEN            LEN characters from ROW, COL
#   e2e_cells ROW COL LEN           per cell: column, character, PC fg, PC bg, bold/blink
#   e2e_words                       the screen as one line, rows joined, runs of blanks as one
#
# Waiting (polls every 0.05 s up to $E2E_TIMEOUT seconds, 10 by default; never a fixed sleep)
#   e2e_wait_text ROW TEXT [SECONDS]      until TEXT appears anywhere in ROW (0: any row)
#   e2e_wait_words TEXT [SECONDS]         until TEXT appears in e2e_words (a text the screen
#                                         may break across rows)
#   e2e_wait_at ROW COL TEXT [SECONDS]    until TEXT stands at ROW, COL
#   e2e_wait_gone ROW COL TEXT [SECONDS]  until TEXT no longer stands at ROW, COL
#   e2e_wait_stable [SECONDS]             until the screen is the same in two looks 0.2 s apart
#
# Assertions (each fails the test with the expected and the actual text and the screen)
#   e2e_assert_at ROW COL TEXT
#   e2e_assert_row ROW TEXT          the row, trailing blanks cut, equals TEXT
#   e2e_assert_color ROW COL TEXT FG BG [blink|steady] [-- ROW COL TEXT FG BG [...]]...
#                                    TEXT at ROW, COL with every cell in those colors (a blank
#                                    only on that background: its foreground and blinking do
#                                    not show); several groups, separated by --, are checked
#                                    on one look
#   e2e_assert_look ROW COL TEXT FLAGS [-- ROW COL TEXT FLAGS]...
#                                    TEXT with exactly these of bold, blink, reverse set
#                                    ("bold,reverse"; "-" for none): for terminals without colors
#   e2e_assert_golden NAME [text]    the top left 80 x 25 cells are (within $E2E_TIMEOUT) the
#                                    screen file tests/golden/screens/NAME.screen: its
#                                    characters and its colors (a blank only by its
#                                    background), or with "text" its characters alone; the
#                                    rows that differ when not
#   e2e_assert_eq WHAT EXPECTED ACTUAL
#   e2e_assert_contains WHAT NEEDLE HAYSTACK
#
# Text
#   e2e_repeat TEXT N                TEXT N times over ("$(e2e_repeat ═ 78)")

# The harness reads the screen as UTF-8 and counts columns in characters, whatever the
# locale of whoever runs it; the program gets its own locale (E2E_LANG).
export LC_ALL=C.UTF-8
E2E_LIB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
E2E_NAME="$(basename "$0" .sh)"
E2E_TIMEOUT="${E2E_TIMEOUT:-10}"
E2E_TERM="${E2E_TERM:-tmux-256color}"
E2E_LANG="${E2E_LANG:-C.UTF-8}"
E2E_COLS=80
E2E_ROWS=25
E2E_STATUS=""
E2E_TARGET=e2e
E2E_DIR="$(mktemp -d "${TMPDIR:-/tmp}/sl-e2e.XXXXXX")"
E2E_WORK="$E2E_DIR/work"
mkdir -p "$E2E_WORK"
E2E_SOCKET="$E2E_DIR/tmux.sock"
unset TMUX
# The program's prints reach no printer of the machine: libcups is pointed at a scheduler that
# is not there (a test may name another in E2E_CUPS_SERVER), so a print goes to the files only.
export CUPS_SERVER="${E2E_CUPS_SERVER:-$E2E_DIR/no-scheduler.sock}"
unset LPDEST PRINTER

_e2e_tmux() { LANG="$E2E_LANG" tmux -u -S "$E2E_SOCKET" -f /dev/null "$@"; }

_e2e_cleanup() {
  _e2e_tmux kill-server >/dev/null 2>&1 || true
  chmod -R u+rwx "$E2E_DIR" 2>/dev/null || true
  rm -rf "$E2E_DIR"
}
trap _e2e_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

e2e_start() {
  local program="$1"
  E2E_COLS="${2:-80}"
  E2E_ROWS="${3:-25}"
  if [[ ! -x "$program" ]]; then
    echo "$E2E_NAME: no program at '$program' (pass the studyledger binary as \$1)" >&2
    exit 1
  fi
  program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
  # A second start in one test ends the first run (its folder stays).
  _e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -f "$E2E_DIR"/pid "$E2E_DIR"/status "$E2E_DIR"/stty.* "$E2E_SOCKET"
  E2E_STATUS=""
  E2E_TARGET=e2e
  if [[ -n "${E2E_BEFORE_START:-}" ]]; then
    (cd "$E2E_WORK" && eval "$E2E_BEFORE_START")
  fi
  # The pane runs this script: it notes the tty modes, runs the program with its pid noted,
  # then notes its status and the tty modes again, and keeps the pane open.
  cat >"$E2E_DIR/run.sh" <<'EOF'
dir="$1"; program="$2"
cd "$dir/work" || exit 99
ulimit -c 0
stty -g >"$dir/stty.before" 2>/dev/null
bash -c 'echo $$ >"$1/pid.tmp" && mv "$1/pid.tmp" "$1/pid" && exec "$2"' _ "$dir" "$program"
status=$?
stty -g >"$dir/stty.after" 2>/dev/null
echo "$status" >"$dir/status.tmp" && mv "$dir/status.tmp" "$dir/status"
printf '[program ended with status %s]\n' "$status"
exec sleep 100000
EOF
  _e2e_tmux start-server \; set -g status off \; set -g default-terminal "$E2E_TERM" \; \
    new-session -d -s e2e -x "$E2E_COLS" -y "$E2E_ROWS" \
    "env -u LC_ALL -u LC_CTYPE TERM='$E2E_TERM' LANG='$E2E_LANG' bash --norc --noprofile '$E2E_DIR/run.sh' '$E2E_DIR' '$program'" \
    || e2e_fail "tmux would not start"
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until [[ -s "$E2E_DIR/pid" ]]; do
    ((SECONDS < deadline)) || e2e_fail "the program did not start"
    sleep 0.02
  done
}

e2e_start_another() {
  local program
  program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
  cat >"$E2E_DIR/run2.sh" <<'EOF'
cd "$1" || exit 99
ulimit -c 0
"$2"
printf '[program ended with status %s]\n' "$?"
exec sleep 100000
EOF
  _e2e_tmux new-session -d -s e2e2 -x "$E2E_COLS" -y "$E2E_ROWS" \
    "env -u LC_ALL -u LC_CTYPE TERM='$E2E_TERM' LANG='$E2E_LANG' bash --norc --noprofile '$E2E_DIR/run2.sh' '$E2E_WORK' '$program'" \
    || e2e_fail "the second copy would not start"
}

e2e_use() {
  case "$1" in
    1) E2E_TARGET=e2e ;;
    2) E2E_TARGET=e2e2 ;;
    *) e2e_fail "e2e_use: no copy $1" ;;
  esac
}

e2e_start_in_shell() {
  local program="$1"
  E2E_COLS="${2:-80}"
  E2E_ROWS="${3:-25}"
  [[ -x "$program" ]] || e2e_fail "no program at '$program'"
  program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
  _e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -f "$E2E_DIR"/pid "$E2E_DIR"/status "$E2E_DIR"/stty.* "$E2E_SOCKET"
  E2E_STATUS=""
  E2E_TARGET=e2e
  mkdir -p "$E2E_DIR/home"
  # The shell notes, at its first prompt after the program has ended, the status and the tty
  # modes the program left, as the pane of e2e_start does.
  cat >"$E2E_DIR/shellrc" <<'EOF'
dir="$E2E_SHELL_DIR"
cd "$dir/work" || exit 99
ulimit -c 0
# No history: the commands typed here are the test's, and never reach the user's own file.
set +o history
unset HISTFILE
PS1='$ '
_e2e_prompt() {
  local status=$?
  [[ -s "$dir/pid" && ! -s "$dir/status" ]] || return 0
  kill -0 "$(cat "$dir/pid")" 2>/dev/null && return 0
  stty -g >"$dir/stty.after" 2>/dev/null
  echo "$status" >"$dir/status.tmp" && mv "$dir/status.tmp" "$dir/status"
  printf '[program ended with status %s]\n' "$status"
}
PROMPT_COMMAND=_e2e_prompt
run_program() {
  stty -g >"$dir/stty.before"
  bash -c 'echo $$ >"$1/pid.tmp" && mv "$1/pid.tmp" "$1/pid" && exec "$2"' _ "$dir" "$1"
}
EOF
  _e2e_tmux start-server \; set -g status off \; set -g default-terminal "$E2E_TERM" \; \
    new-session -d -s e2e -x "$E2E_COLS" -y "$E2E_ROWS" \
    "env -u LC_ALL -u LC_CTYPE E2E_SHELL_DIR='$E2E_DIR' HOME='$E2E_DIR/home' TERM='$E2E_TERM' LANG='$E2E_LANG' bash --noprofile --rcfile '$E2E_DIR/shellrc' -i" \
    || e2e_fail "tmux would not start"
  e2e_wait_text 0 '$'
  e2e_shell "run_program '$program'"
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until [[ -s "$E2E_DIR/pid" ]]; do
    ((SECONDS < deadline)) || e2e_fail "the program did not start"
    sleep 0.02
  done
}

e2e_shell() {
  _e2e_tmux send-keys -t "$E2E_TARGET" -l -- "$1"
  _e2e_tmux send-keys -t "$E2E_TARGET" Enter
}

e2e_pid() { cat "$E2E_DIR/pid"; }

e2e_resize() {
  E2E_COLS="$1"
  E2E_ROWS="$2"
  _e2e_tmux resize-window -t "$E2E_TARGET" -x "$1" -y "$2"
}

e2e_keys() {
  local k
  for k in "$@"; do _e2e_tmux send-keys -t "$E2E_TARGET" "$k"; done
}

e2e_type() { _e2e_tmux send-keys -t "$E2E_TARGET" -l -- "$1"; }

e2e_bytes() {
  local hex
  hex="$(printf "$1" | od -An -v -tx1)"
  # shellcheck disable=SC2086 # one argument per byte
  _e2e_tmux send-keys -t "$E2E_TARGET" -H $hex
}

_e2e_capture() { _e2e_tmux capture-pane -t "$E2E_TARGET" -p -e -N; }

# The text alone needs no parsing as a rule: tmux gives every row in full (-N keeps trailing
# blanks) and only color changes need cutting out. Line drawing of the alternate character
# set (between SO and SI) goes through pane.py, which knows what its letters show.
e2e_screen() {
  local capture
  capture="$(_e2e_capture)"
  if [[ "$capture" == *$'\x0e'* ]]; then
    printf '%s\n' "$capture" | python3 "$E2E_LIB_DIR/pane.py" text "$E2E_ROWS" "$E2E_COLS"
  else
    printf '%s\n' "$capture" | sed 's/\x1b\[[0-9;:]*m//g'
  fi
}

e2e_words() { e2e_screen | tr '\n' ' ' | tr -s ' '; }

e2e_row() { e2e_screen | sed -n "${1}p"; }

e2e_text() {
  local line
  line="$(e2e_row "$1")"
  printf '%s' "${line:$(($2 - 1)):$3}"
}

e2e_cells() { _e2e_capture | python3 "$E2E_LIB_DIR/pane.py" cells "$1" "$2" "$3"; }

_e2e_show_screen() {
  echo "--- screen (${E2E_COLS}x${E2E_ROWS}) ---"
  e2e_screen 2>/dev/null | awk '{ printf "%2d|%s|\n", NR, $0 }'
  echo "---"
}

e2e_fail() {
  echo "FAIL $E2E_NAME: $*"
  if [[ -S "$E2E_SOCKET" ]]; then _e2e_show_screen; fi
  exit 1
}

e2e_pass() {
  echo "PASS $E2E_NAME"
  exit 0
}

# _e2e_poll SECONDS COMMAND...: true as soon as COMMAND succeeds, false after SECONDS.
_e2e_poll() {
  local seconds="$1"
  shift
  local end
  end=$(($(date +%s%N) + seconds * 1000000000))
  while :; do
    if "$@"; then return 0; fi
    (($(date +%s%N) < end)) || return 1
    sleep 0.05
  done
}

_e2e_row_has() {
  if [[ "$1" == 0 ]]; then
    e2e_screen | grep -F -- "$2" >/dev/null
  else
    [[ "$(e2e_row "$1")" == *"$2"* ]]
  fi
}
_e2e_at_is() { [[ "$(e2e_text "$1" "$2" "${#3}")" == "$3" ]]; }
_e2e_at_not() { ! _e2e_at_is "$@"; }

_e2e_words_have() { [[ "$(e2e_words)" == *"$1"* ]]; }
e2e_wait_words() {
  _e2e_poll "${2:-$E2E_TIMEOUT}" _e2e_words_have "$1" || e2e_fail "waited ${2:-$E2E_TIMEOUT} s for \"$1\" on the screen"
}

e2e_wait_text() {
  _e2e_poll "${3:-$E2E_TIMEOUT}" _e2e_row_has "$1" "$2" ||
    e2e_fail "waited ${3:-$E2E_TIMEOUT} s for \"$2\" on row $1"
}

e2e_wait_at() {
  _e2e_poll "${4:-$E2E_TIMEOUT}" _e2e_at_is "$1" "$2" "$3" ||
    e2e_fail "waited ${4:-$E2E_TIMEOUT} s for \"$3\" at row $1, column $2; it has \"$(e2e_text "$1" "$2" "${#3}")\""
}

e2e_wait_gone() {
  _e2e_poll "${4:-$E2E_TIMEOUT}" _e2e_at_not "$1" "$2" "$3" ||
    e2e_fail "waited ${4:-$E2E_TIMEOUT} s for \"$3\" to leave row $1, column $2"
}

_e2e_same_twice() {
  local a b
  a="$(_e2e_capture)"
  sleep 0.2
  b="$(_e2e_capture)"
  [[ "$a" == "$b" ]]
}
e2e_wait_stable() {
  _e2e_poll "${1:-$E2E_TIMEOUT}" _e2e_same_twice || e2e_fail "the screen kept changing"
}

e2e_assert_at() {
  local got
  got="$(e2e_text "$1" "$2" "${#3}")"
  [[ "$got" == "$3" ]] || e2e_fail "at row $1, column $2: expected \"$3\", got \"$got\""
}

e2e_assert_row() {
  local got
  got="$(e2e_row "$1" | sed 's/ *$//')"
  [[ "$got" == "$2" ]] || e2e_fail "row $1: expected \"$2\", got \"$got\""
}

e2e_assert_color() {
  local report
  if ! report="$(_e2e_capture | python3 "$E2E_LIB_DIR/pane.py" check "$@")"; then
    e2e_fail "$report"
  fi
}

e2e_assert_look() {
  local report
  if ! report="$(_e2e_capture | python3 "$E2E_LIB_DIR/pane.py" look "$@")"; then
    e2e_fail "$report"
  fi
}

# The screen is polled, as the terminal may still be taking in the last of what was written.
_e2e_golden_report=""
_e2e_is_golden() { _e2e_golden_report="$(_e2e_capture | python3 "$E2E_LIB_DIR/pane.py" golden "$@")"; }
e2e_assert_golden() {
  local file="$E2E_LIB_DIR/../golden/screens/$1.screen"
  [[ -f "$file" ]] || e2e_fail "no screen file $file"
  if ! _e2e_poll "$E2E_TIMEOUT" _e2e_is_golden "$file" "${2:-colors}"; then
    echo "FAIL $E2E_NAME: the screen differs from tests/golden/screens/$1.screen"
    echo "$_e2e_golden_report"
    exit 1
  fi
}

e2e_assert_eq() {
  [[ "$2" == "$3" ]] || e2e_fail "$1: expected \"$2\", got \"$3\""
}

e2e_assert_contains() {
  [[ "$3" == *"$2"* ]] || e2e_fail "$1: expected it to contain \"$2\", got \"$3\""
}

e2e_repeat() {
  local out="" i
  for ((i = 0; i < $2; i++)); do out+="$1"; done
  printf '%s' "$out"
}

_e2e_ended() { [[ -s "$E2E_DIR/status" ]]; }

e2e_wait_exit() {
  _e2e_poll "${1:-$E2E_TIMEOUT}" _e2e_ended || e2e_fail "the program did not end within ${1:-$E2E_TIMEOUT} s"
  E2E_STATUS="$(cat "$E2E_DIR/status")"
}

e2e_assert_running() {
  [[ ! -s "$E2E_DIR/status" ]] || e2e_fail "the program ended with status $(cat "$E2E_DIR/status")"
  kill -0 "$(e2e_pid)" 2>/dev/null || e2e_fail "the program is gone"
}

e2e_assert_status() {
  e2e_wait_exit
  e2e_assert_eq "exit status" "$1" "$E2E_STATUS"
}

e2e_assert_restored() {
  [[ -s "$E2E_DIR/status" ]] || e2e_wait_exit
  e2e_assert_eq "tty modes after the exit (stty -g)" "$(cat "$E2E_DIR/stty.before")" "$(cat "$E2E_DIR/stty.after")"
  e2e_wait_text 0 "[program ended with status"
  local alt cursor
  alt="$(_e2e_tmux display -p -t "$E2E_TARGET" '#{alternate_on}')"
  cursor="$(_e2e_tmux display -p -t "$E2E_TARGET" '#{cursor_flag}')"
  e2e_assert_eq "alternate screen after the exit" 0 "$alt"
  e2e_assert_eq "cursor visible after the exit" 1 "$cursor"
}

e2e_choose_worksheet() {
  e2e_keys 4
  e2e_wait_at 3 36 "F I L E S"
  e2e_keys 1
  e2e_wait_text 0 "File Name:"
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_text 5 "${1^^}"
  e2e_keys 5
  e2e_wait_at 7 32 "M A I N    M E N U"
}

e2e_enter_areas() {
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_at 7 5 "Square footage of office space"
  e2e_type "$2"
  e2e_keys Enter
  e2e_wait_text 11 "exclusively for business? (Y/N)"
  e2e_keys n
  e2e_wait_at 20 36 "Input OK?"
  e2e_keys y
}

e2e_exit_from_menu() {
  e2e_keys 5
  e2e_wait_at 12 34 "Are You SURE ?"
  e2e_keys y
  e2e_assert_status 0
  e2e_assert_restored
}

e2e_output_start() {
  _e2e_tmux pipe-pane -t "$E2E_TARGET"  # closes the pipe of an earlier start, if any
  : >"$E2E_DIR/output"
  _e2e_tmux pipe-pane -t "$E2E_TARGET" "cat >>'$E2E_DIR/output'"
}

e2e_output() { cat "$E2E_DIR/output"; }

# The one builder of worksheet images: OUT is a file to write, or - for hex pairs on stdout.
_e2e_worksheet_image() {
  python3 - "$@" <<'PY'
import struct, sys
fields = ["officeArea", "homeArea", "purchaseDate", "mortgageInterest", "propertyTax", "insurance",
          "gasUtilities", "electricUtilities", "otherUtilities", "maintenance", "businessExpenses",
          "grossProfit", "homeBasis", "weeksUsed", "hoursPerWeek", "rent", "casualtyLosses",
          "expenseCarryForward", "depreciationCarryForward"]
values = {f: 0.0 for f in fields}
values["purchaseDate"] = "000000"
for arg in sys.argv[2:]:
    name, value = arg.split("=", 1)
    if name not in values:
        sys.exit(f"e2e_worksheet: no field {name}")
    values[name] = value if name == "purchaseDate" else float(value)
record = b"".join(values[f].encode("ascii").ljust(6)[:6] if f == "purchaseDate" else struct.pack("<f", values[f])
                  for f in fields)
assert len(record) == 78
if sys.argv[1] == "-":
    print(record.hex(" "))
else:
    open(sys.argv[1], "wb").write(record)
PY
}

e2e_worksheet() { _e2e_worksheet_image "$@"; }

e2e_worksheet_hex() { _e2e_worksheet_image - "$@"; }

e2e_area1_worksheet() {
  e2e_worksheet "$1" officeArea=250 homeArea=2000 purchaseDate=071587 mortgageInterest=8000 propertyTax=1600 \
    insurance=800 gasUtilities=500000 electricUtilities=600000 otherUtilities=1200 maintenance=400 \
    businessExpenses=2500 grossProfit=20000 homeBasis=90000 expenseCarryForward=400 depreciationCarryForward=300
}

e2e_file_hex() {
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
print(data.hex(" ") if len(data) == 78 else f"{len(data)} bytes")
PY
}

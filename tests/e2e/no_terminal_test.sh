#!/usr/bin/env bash
# Without a terminal, or with one it cannot use, the program says so in one line and ends
# with status 1.
set -u
source "$(dirname "$0")/lib.sh"

program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
[[ -x "$program" ]] || e2e_fail "no program at '$program'"
cd "$E2E_WORK"

# One line of at most 80 columns that names the program once, at its start.
check_message() {
  local what="$1" message="$2"
  [[ "$message" =~ ^studyledger:\  ]] || e2e_fail "$what: the message \"$message\" does not begin with the program's name"
  e2e_assert_eq "$what: the program named in \"$message\"" 1 "$(grep -io studyledger <<<"$message" | wc -l)"
  ((${#message} <= 80)) || e2e_fail "$what: the message is ${#message} columns wide: \"$message\""
}

check_refusal() {
  local what="$1" status="$2"
  e2e_assert_eq "$what: exit status" 1 "$status"
  e2e_assert_eq "$what: lines on standard error" 1 "$(wc -l <err.txt | tr -d ' ')"
  e2e_assert_eq "$what: the message" "studyledger: needs a terminal as standard input and output" "$(cat err.txt)"
  e2e_assert_eq "$what: bytes on standard output" 0 "$(wc -c <out.txt | tr -d ' ')"
}

status=0
timeout 10 "$program" </dev/null >out.txt 2>err.txt || status=$?
check_refusal "no terminal at all" "$status"
check_message "no terminal at all" "$(cat err.txt)"

# Standard output to a file is no terminal either, whatever standard input is.
status=0
timeout 10 "$program" <err.txt >out.txt 2>err2.txt || status=$?
mv err2.txt err.txt
check_refusal "output to a file" "$status"

[[ -z "$(ls -A | grep -v -e '^out.txt$' -e '^err.txt$')" ]] || e2e_fail "files left behind: $(ls -A)"

# A terminal the program cannot draw on: one the terminal database does not know, and one
# that cannot place the cursor. One line naming it and nothing else, status 1, the tty as
# before. A type name too long for the line is cut short.
long_type="a-terminal-type-that-no-terminal-database-has-ever-held"
for type in no-such-terminal dumb "$long_type"; do
  E2E_TERM="$type" e2e_start "$program"
  e2e_assert_status 1
  e2e_assert_restored
  message="$(e2e_row 1 | sed 's/ *$//')"
  check_message "TERM=$type" "$message"
  e2e_assert_contains "TERM=$type: the row after the message" "[program ended with status 1]" "$(e2e_row 2)"
  case "$type" in
    dumb) e2e_assert_eq "TERM=dumb" "studyledger: needs a terminal that places the cursor; TERM=dumb does not" "$message" ;;
    "$long_type") e2e_assert_eq "a long TERM" "studyledger: needs a terminal it knows; TERM=a-terminal-type... is unknown here" "$message" ;;
    *) e2e_assert_eq "TERM=$type" "studyledger: needs a terminal it knows; TERM=$type is unknown here" "$message" ;;
  esac
done

# A terminal that cannot be set up for another reason: with 4 files no descriptor is left for
# the program's own pipe; with 5 none for reading the terminal database, which is no unknown
# terminal type. One line naming the cause, status 1, the tty as before; no crash. Not with the
# sanitizers built in: their own checks need descriptors too.
if ldd "$program" 2>/dev/null | grep -q libasan; then
  echo "(the sanitized program: no runs with 4 or 5 files)"
else
  for files in 4 5; do
    printf '#!/bin/bash\nulimit -n %s\nexec "%s"\n' "$files" "$program" >"$E2E_DIR/few_files.sh"
    chmod +x "$E2E_DIR/few_files.sh"
    e2e_start "$E2E_DIR/few_files.sh"
    e2e_assert_status 1
    e2e_assert_restored
    message="$(e2e_row 1 | sed 's/ *$//')"
    check_message "with $files files" "$message"
    case "$files" in
      4) cause="pipe" ;;
      5) cause="terminfo" ;;
    esac
    e2e_assert_eq "with $files files: the message" "studyledger: cannot set up the terminal ($cause: Too many open files)" "$message"
    e2e_assert_contains "with $files files: the row after the message" "[program ended with status 1]" "$(e2e_row 2)"
  done
fi
e2e_pass

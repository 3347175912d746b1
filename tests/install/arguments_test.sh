#!/usr/bin/env bash
# --help, --version, their short forms -h and -V, "--", and a bad argument: the answer on
# standard output or one line on standard error, exit status 0, 0 and 2; no terminal needed,
# and on a terminal nothing but the answer reaches it (no mode change, no alternate screen, no
# escape sequence).
#
#   bash arguments_test.sh PROGRAM BUILD_DIR
set -u
source "$(dirname "$0")/../e2e/lib.sh"
SL_VERSION="${SL_VERSION:?the project version, given by ctest}"
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
cd "$E2E_WORK"

# answer ARG: runs the program without a terminal; sets status, out and err.
answer() {
  status=0
  timeout 10 "$program" "$@" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
  out="$(cat "$E2E_DIR/out")"
  err="$(cat "$E2E_DIR/err")"
}

version_text="studyledger $SL_VERSION
$(grep -m1 '^Copyright ' "$SL_SOURCE_DIR/LICENSE")
License MIT: the MIT (Expat) licence <https://opensource.org/licenses/MIT>
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law."
answer --version
e2e_assert_eq "--version: status" 0 "$status"
e2e_assert_eq "--version: output" "$version_text" "$out"
e2e_assert_eq "--version: standard error" "" "$err"

answer --help
e2e_assert_eq "--help: status" 0 "$status"
e2e_assert_contains "--help: output" "Usage: studyledger [-h | --help | -V | --version]" "$out"
e2e_assert_contains "--help: the installed tables" "$(dirname "$program")/share/studyledger/tables" "$out"
e2e_assert_eq "--help: standard error" "" "$err"
help_text="$out"

# The short forms answer the same.
answer -V
e2e_assert_eq "-V: status and output" "0 $version_text" "$status $out"
answer -h
e2e_assert_eq "-h: status" 0 "$status"
e2e_assert_eq "-h: output" "$help_text" "$out"
# Help asked of a command is the same text, the search order included.
answer show smith --help
e2e_assert_eq "show --help: status" 0 "$status"
e2e_assert_eq "show --help: output" "$help_text" "$out"
answer show -h
e2e_assert_eq "show -h: status and output" "0 $help_text" "$status $out"

# "--" ends the options: alone, it leaves the program its screens (which want a terminal);
# after a command word, an argument beginning with '-' is a name.
answer --
e2e_assert_eq "--: status" 1 "$status"
e2e_assert_eq "--: standard error" "studyledger: needs a terminal as standard input and output" "$err"
answer show -- -X
e2e_assert_eq "show -- -X: status" 1 "$status"
e2e_assert_eq "show -- -X: standard error" "studyledger: -X: File Does Not Exist" "$err"

answer --frobnicate
e2e_assert_eq "bad argument: status" 2 "$status"
e2e_assert_eq "bad argument: output" "" "$out"
e2e_assert_eq "bad argument: standard error" \
  "studyledger: unknown argument '--frobnicate' (studyledger --help tells the usage)" "$err"

# A full standard output is a failure, not an answer.
if [[ -w /dev/full ]]; then
  status=0
  "$program" --help >/dev/full 2>"$E2E_DIR/err" || status=$?
  e2e_assert_eq "--help to a full device: status" 1 "$status"
fi

[[ -z "$(ls -A)" ]] || e2e_fail "files left behind: $(ls -A)"

# On a terminal: exactly the answer's bytes reach it, and the tty is as before. The program
# waits for the file "go" so that the collection of its output starts first.
# on_terminal NAME EXPECTED_STATUS EXPECTED_TEXT ARG...
on_terminal() {
  local name="$1" expected_status="$2" expected="$3"
  shift 3
  rm -f "$E2E_DIR/go"
  printf '#!/bin/sh\nwhile [ ! -e "%s/go" ]; do sleep 0.02; done\nexec "%s" %s\n' "$E2E_DIR" "$program" "$*" \
    >"$E2E_DIR/run-$name"
  chmod +x "$E2E_DIR/run-$name"
  e2e_start "$E2E_DIR/run-$name" 80 40
  e2e_output_start
  touch "$E2E_DIR/go"
  e2e_assert_status "$expected_status"
  e2e_assert_restored
  local written
  written="$(e2e_output | sed '/\[program ended with status/,$d')"
  [[ "$written" != *$'\e'* ]] || e2e_fail "$name on a terminal: an escape sequence reached it"
  e2e_assert_eq "$name on a terminal: what reached it" "$expected" "$(printf '%s' "$written" | tr -d '\r')"
  e2e_assert_eq "$name on a terminal: line ends" "$(printf '%s\n' "$expected" | wc -l)" \
    "$(printf '%s' "$written" | tr -cd '\r' | wc -c)"
}
on_terminal version 0 "$version_text" --version
on_terminal help 0 "$help_text" --help
on_terminal bad 2 "studyledger: unknown argument '-x' (studyledger --help tells the usage)" -x
# A command on a terminal writes its answer and nothing else (here the list of an empty folder).
on_terminal list 0 "NAME PERCENT LINE 8D LINE 15 LINE 17 LINE 19 METHOD" list
e2e_pass

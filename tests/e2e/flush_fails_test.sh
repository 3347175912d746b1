#!/usr/bin/env bash
# A disk whose flush fails: the program SL_FAILING_FLUSH runs the program with every fsync
# failing with EIO. Every store then stops at its flush with the disk error, 57, and
# leaves no file it would have made: import exits 1 and makes no worksheet; on the screens the
# creation of a worksheet leaves none and the office space's store keeps the old record; a
# print writes NAME.PRN but no NAME.PDF, and says so.
set -u
source "$(dirname "$0")/lib.sh"
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
# The program is a test build's own: the installed package's tests (debian/tests/e2e) have none.
if [[ -z "${SL_FAILING_FLUSH+set}" ]]; then
  echo "SKIP $E2E_NAME: no program of a failing flush (SL_FAILING_FLUSH): only a test build has one"
  exit 0
fi
shim="$SL_FAILING_FLUSH"
[[ -x "$shim" ]] || e2e_fail "no program of a failing flush at '$shim' (SL_FAILING_FLUSH, the target sl_failing_flush)"

# The program on the failing disk.
failing="$E2E_DIR/failing-flush"
cat >"$failing" <<EOF
#!/bin/sh
exec '$shim' '$program' "\$@"
EOF
chmod +x "$failing"

# run FOLDER ARG...: the program on the failing disk without a terminal; sets status and err.
run() {
  local folder="$1"
  shift
  status=0
  (cd "$folder" && timeout 20 setsid -w "$failing" "$@" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err") || status=$?
  err="$(cat "$E2E_DIR/err")"
}

commands="$E2E_DIR/commands"
mkdir -p "$commands"
e2e_worksheet "$commands/AREA.TXW" officeArea=250 homeArea=2000 purchaseDate=071587 homeBasis=90000 grossProfit=20000
(cd "$commands" && "$program" export area >"$E2E_DIR/AREA.json") || e2e_fail "export AREA (on a good disk)"

run "$commands" import "$E2E_DIR/AREA.json" --name new
e2e_assert_eq "import: status" 1 "$status"
e2e_assert_contains "import" "NEW: input/output error: the disk or device failed to read or write a file (error 57)" "$err"
e2e_assert_eq "import: the folder" "AREA.TXW" "$(ls -A "$commands")"

run "$commands" print area
e2e_assert_eq "print: status" 1 "$status"
e2e_assert_contains "print" "(error 57): AREA.PDF could not be written" "$err"
e2e_assert_eq "print: the folder" "AREA.PRN AREA.TXW" "$(ls -A "$commands" | tr '\n' ' ' | sed 's/ $//')"

e2e_worksheet "$E2E_WORK/OLD.TXW" officeArea=250 homeArea=2000
old="$(e2e_file_hex "$E2E_WORK/OLD.TXW")"
e2e_start "$failing"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"

# The creation of a worksheet at the selection.
e2e_keys 2
e2e_wait_at 12 15 "File Name:  "
e2e_type new
e2e_keys Enter
e2e_wait_at 16 26 "Create at this Time? (Y/N)"
e2e_keys y
e2e_wait_words "OOPS ! Error #: 57"
e2e_assert_eq "the folder after the creation" "OLD.TXW" "$(ls -A "$E2E_WORK")"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"

# The office space's store.
e2e_choose_worksheet old
e2e_keys 2
e2e_wait_at 5 5 "Total Square footage of home"
e2e_enter_areas 1800 300
e2e_wait_words "OOPS ! Error #: 57"
e2e_assert_eq "OLD.TXW after the store" "$old" "$(e2e_file_hex "$E2E_WORK/OLD.TXW")"
e2e_assert_eq "the folder after the store" "OLD.TXW" "$(ls -A "$E2E_WORK")"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_exit_from_menu
e2e_pass

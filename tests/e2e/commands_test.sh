#!/usr/bin/env bash
# The commands without the screen, run as a script runs them: no terminal at all (no
# controlling terminal, standard input /dev/null, output to files). show gives every
# hand-written print as text; print gives what Print WorkSheet gives on the real terminal;
# list --csv reads as CSV with one row per worksheet, a damaged one among them; export and
# import give the same 78 bytes back and refuse what they must, writing nothing.
set -u
source "$(dirname "$0")/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
golden="$root/tests/golden"

# run FOLDER ARG...: the program in FOLDER without a terminal; sets status, out and err (the
# files $E2E_DIR/out and $E2E_DIR/err hold them byte for byte).
run() {
  local folder="$1"
  shift
  status=0
  (cd "$folder" && timeout 20 setsid -w "$program" "$@" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err") || status=$?
  out="$(cat "$E2E_DIR/out")"
  err="$(cat "$E2E_DIR/err")"
  ! grep -q $'\e' "$E2E_DIR/out" "$E2E_DIR/err" || e2e_fail "$*: an escape sequence was written"
}

# The golden worksheets (tests/golden and src/testing/golden_worksheets.h).
golden_worksheets() {
  local d="$1"
  e2e_worksheet "$d/AREA1.TXW" officeArea=250 homeArea=2000 purchaseDate=071587 mortgageInterest=8000 \
    propertyTax=1600 insurance=800 gasUtilities=500000 electricUtilities=600000 otherUtilities=1200 maintenance=400 \
    businessExpenses=2500 grossProfit=20000 homeBasis=90000 expenseCarryForward=400 depreciationCarryForward=300
  e2e_worksheet "$d/HOMEOFC.TXW" officeArea=200 homeArea=2000 hoursPerWeek=40 weeksUsed=50 purchaseDate=081586 \
    mortgageInterest=5001 propertyTax=1200 casualtyLosses=300 electricUtilities=924 gasUtilities=600 \
    otherUtilities=240 insurance=450 maintenance=310 businessExpenses=1500 grossProfit=1850 homeBasis=80000 \
    expenseCarryForward=100 depreciationCarryForward=50
  e2e_worksheet "$d/RENTER.TXW" officeArea=500 homeArea=1000 hoursPerWeek=168 weeksUsed=53 purchaseDate=061585 \
    mortgageInterest=7000 propertyTax=900 homeBasis=50000 casualtyLosses=2000 electricUtilities=1200 \
    gasUtilities=800 otherUtilities=150 insurance=300 maintenance=75.5 rent=9600 businessExpenses=5000 \
    grossProfit=3000 expenseCarryForward=250
  e2e_worksheet "$d/ABCDEFGH.TXW" officeArea=1200 homeArea=1200 mortgageInterest=4321.5 propertyTax=987.65 \
    electricUtilities=1111.11 gasUtilities=555.55 insurance=333.33 businessExpenses=2000 grossProfit=50000 \
    depreciationCarryForward=120
  # No rate table here: the prints take the installed tables, which the hand-written prints use.
}

shows="$E2E_DIR/shows"
mkdir -p "$shows"
golden_worksheets "$shows"

# show: every hand-written print, as text (LF line ends, the form feeds kept).
for pair in AREA1:area_basis_both_carried HOMEOFC:time_basis_depreciation_carried \
  RENTER:renter_indirect_carried ABCDEFGH:whole_home_nothing_carried; do
  name="${pair%%:*}" file="${pair#*:}"
  run "$shows" show "${name,,}" --accelerated
  e2e_assert_eq "show $name: status" 0 "$status"
  # The two beyond the entry screens' rules print all the same, with their notes.
  if [[ $name == AREA1 || $name == RENTER ]]; then
    e2e_assert_contains "show $name: its notes" "studyledger: $name: note: " "$err"
  else
    e2e_assert_eq "show $name: standard error" "" "$err"
  fi
  tr -d '\r' <"$golden/$file.prn" | cmp - "$E2E_DIR/out" || e2e_fail "show $name differs from $file.prn"
done
e2e_assert_eq "show: the files of the folder" "ABCDEFGH.TXW AREA1.TXW HOMEOFC.TXW RENTER.TXW" \
  "$(ls "$shows" | tr '\n' ' ' | sed 's/ $//')"

run "$shows" show homeofc
e2e_assert_eq "show without the answer: status" 1 "$status"
e2e_assert_eq "show without the answer" "studyledger: HOMEOFC: the depreciation interview needs an answer: \
--accelerated, or --straight-line 19, 35 or 45 (the life period chosen)" "$err"
e2e_assert_eq "show without the answer: standard output" "" "$out"
run "$shows" show homeofc --straight-line 20
e2e_assert_eq "show with a period not offered" \
  "studyledger: HOMEOFC: --straight-line 20 is not a life period of its class; it offers 19, 35 or 45" "$err"
run "$shows" show homeofc --straight-line
e2e_assert_eq "a refused command line: status" 2 "$status"
e2e_assert_eq "a refused command line" \
  "studyledger: show: --straight-line needs the life period in years, such as 35 (studyledger --help tells the usage)" \
  "$err"

# A name with a C1 control (0x9B is CSI to an 8-bit terminal) is named with it written out.
run "$shows" show $'\x9b31mRED'
e2e_assert_eq "a name with a C1 byte: status" 1 "$status"
e2e_assert_eq "a name with a C1 byte" \
  "studyledger: '\\x9b31mRED': not a worksheet name: a name holds only letters, digits and ! # \$ % & ' ( ) - @ ^ _ \` { } ~" "$err"
! LC_ALL=C grep -q $'[\x80-\x9f]' "$E2E_DIR/err" || e2e_fail "a C1 byte reached standard error"

# print against Print WorkSheet on the real terminal, with the interview answered: straight
# line over 35 years. No printer is reached, so the print is its two files.
screen_folder="$E2E_WORK"
golden_worksheets "$screen_folder"
e2e_start "$program"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_choose_worksheet homeofc
e2e_keys 1
e2e_wait_at 3 34 "R E P O R T S"
e2e_keys 1
e2e_wait_at 8 28 "Press Any Key When Ready"
e2e_keys Space
e2e_wait_text 5 "Have you deducted depreciation on previous tax returns? (Y/N)"
e2e_type y
e2e_keys Enter
e2e_wait_text 7 "Did you elect striaghtline depreciation before? (Y/N)"
e2e_type y
e2e_keys Enter
e2e_wait_text 11 "Which life period did you choose: 19, 35, or 45 years?"
e2e_type 35
e2e_keys Enter
e2e_wait_at 3 34 "R E P O R T S"
e2e_wait_at 25 33 "Select Function"
e2e_keys 3
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_exit_from_menu

prints="$E2E_DIR/prints"
mkdir -p "$prints"
golden_worksheets "$prints"
run "$prints" print homeofc --straight-line=35 abcdefgh nosuch
e2e_assert_eq "print: status" 1 "$status"
e2e_assert_eq "print: a line for each worksheet, the one it could not print among them" \
  "studyledger: HOMEOFC: written to HOMEOFC.PRN and HOMEOFC.PDF (no printer set up)
studyledger: ABCDEFGH: written to ABCDEFGH.PRN and ABCDEFGH.PDF (no printer set up)
studyledger: NOSUCH: File Does Not Exist" "$err"
cmp "$screen_folder/HOMEOFC.PRN" "$prints/HOMEOFC.PRN" || e2e_fail "print's HOMEOFC.PRN differs from Print WorkSheet's"
e2e_assert_eq "print's HOMEOFC.PDF, as text" "$(pdftotext -layout "$screen_folder/HOMEOFC.PDF" -)" \
  "$(pdftotext -layout "$prints/HOMEOFC.PDF" -)"
e2e_assert_contains "print's HOMEOFC.PDF" "Pages:           2" "$(pdfinfo "$prints/HOMEOFC.PDF")"
cmp "$golden/whole_home_nothing_carried.prn" "$prints/ABCDEFGH.PRN" || e2e_fail "ABCDEFGH.PRN differs"
[[ ! -e "$prints/NOSUCH.TXW" ]] || e2e_fail "print made a worksheet it did not find"
printf '3.485,x\r\n' >"$prints/MACRS.OVL"
run "$prints" print area1
e2e_assert_eq "print with a damaged table" "studyledger: AREA1: Rate Table File MACRS.OVL Is Damaged" \
  "$(head -n 1 "$E2E_DIR/err")"
[[ ! -e "$prints/AREA1.PRN" ]] || e2e_fail "a print that failed reached AREA1.PRN"

# list --csv, read by Python's csv module: a header and one row per worksheet, the damaged
# file among them with its problem, and the figures of the prints.
lists="$E2E_DIR/lists"
mkdir -p "$lists"
golden_worksheets "$lists"
head -c 78 /dev/zero | tr '\000' '\377' >"$lists/DAMAGED.TXW"
# The renter as the entry screens would have stored it: its owner fields at zero (its print
# shows them as 0.00 anyway).
e2e_worksheet "$lists/RENTER.TXW" officeArea=500 homeArea=1000 hoursPerWeek=168 weeksUsed=53 purchaseDate=061585 \
  casualtyLosses=2000 electricUtilities=1200 gasUtilities=800 otherUtilities=150 insurance=300 maintenance=75.5 \
  rent=9600 businessExpenses=5000 grossProfit=3000 expenseCarryForward=250
run "$lists" list --csv --accelerated
e2e_assert_eq "list: status (a row with a problem)" 1 "$status"
e2e_assert_eq "list: standard error (one line for the row that could not be listed)" \
  "studyledger: DAMAGED: Overflow - Error #6 - Perhaps you didn't enter home & office footage" "$err"
python3 - "$E2E_DIR/out" <<'PY' || e2e_fail "list --csv: $(cat "$E2E_DIR/out")"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8")))
assert [r["name"] for r in rows] == ["ABCDEFGH", "AREA1", "DAMAGED", "HOMEOFC", "RENTER"], rows
by = {r["name"]: r for r in rows}
assert by["DAMAGED"]["problem"].startswith("Overflow - Error #6"), by["DAMAGED"]
assert by["DAMAGED"]["notes"].startswith("no amount holds a number; purchaseDate "), by["DAMAGED"]
# Beyond the entry screens' rules, but it prints: its figures, and the notes of its values.
assert by["AREA1"]["problem"] == "" and by["AREA1"]["line_19"] == "122609.05", by["AREA1"]
assert by["AREA1"]["notes"].startswith("gasUtilities 500000 is above the screens' 10000; "), by["AREA1"]
for name, figures in {"ABCDEFGH": ("100.0000", "5309.15", "2000.00", "1999.99", "120.00", "0.00"),
                      "HOMEOFC": ("2.2894", "148.83", "1500.00", "157.78", "43.38", "154.97"),
                      "RENTER": ("50.0000", "1000.00", "5000.00", "0.00", "0.00", "6312.75")}.items():
    r = by[name]
    got = (r["business_percent"], r["line_8d"], r["line_9"], r["line_15"], r["line_17"], r["line_19"])
    assert got == figures, (name, got)
    assert all(float(v) >= 0 for v in got) and r["problem"] == "", r
assert by["HOMEOFC"]["method"] == "ACRS 19", by["HOMEOFC"]
assert by["HOMEOFC"]["description"] == "(ACRS 19 yr Real Prop. w/mid month convention)", by["HOMEOFC"]
# The lines that go on the return, and the two amounts carried forward to 1989.
assert (by["HOMEOFC"]["line_8a"], by["HOMEOFC"]["line_10h"], by["HOMEOFC"]["line_11"], by["HOMEOFC"]["line_12"],
        by["HOMEOFC"]["line_18"], by["HOMEOFC"]["carry_forward_expenses"],
        by["HOMEOFC"]["carry_forward_depreciation"]) == ("114.49", "157.78", "148.35", "1850.00", "0.00", "0.00",
                                                         "154.97"), by["HOMEOFC"]
assert by["RENTER"]["method"] == "rented", by["RENTER"]
PY
run "$lists" list
while IFS= read -r line; do
  ((${#line} <= 80)) || e2e_fail "list: a line of ${#line} columns: $line"
done <"$E2E_DIR/out"
e2e_assert_contains "list without the answer" "HOMEOFC    2.2894  148.83   157.78
         the depreciation interview needs an answer: --accelerated, or" "$out"
# JSON Lines: one object per worksheet, the figures as numbers.
run "$lists" list --json --accelerated
python3 - "$E2E_DIR/out" <<'PY' || e2e_fail "list --json: $(cat "$E2E_DIR/out")"
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
assert [r["name"] for r in rows] == ["ABCDEFGH", "AREA1", "DAMAGED", "HOMEOFC", "RENTER"], rows
by = {r["name"]: r for r in rows}
assert by["HOMEOFC"]["line_17"] == 43.38 and by["HOMEOFC"]["carry_forward_depreciation"] == 154.97, by["HOMEOFC"]
assert by["DAMAGED"]["line_8a"] is None and by["DAMAGED"]["problem"].startswith("Overflow"), by["DAMAGED"]
assert by["AREA1"]["notes"][0] == "gasUtilities 500000 is above the screens' 10000", by["AREA1"]
PY

# export, then import elsewhere: the same 78 bytes, from a file and from standard input; the
# two golden worksheets the entry screens could not have stored print, so they go through
# too, with a note on each value outside the rules.
imports="$E2E_DIR/imports"
mkdir -p "$imports"
for name in ABCDEFGH HOMEOFC AREA1 RENTER; do
  run "$shows" export "$name"
  e2e_assert_eq "export $name: status" 0 "$status"
  cp "$E2E_DIR/out" "$E2E_DIR/$name.json"
  python3 -c "import json,sys; o = json.load(open(sys.argv[1])); assert o['format'] == 'studyledger-worksheet-1' and o['name'] == sys.argv[2], o" \
    "$E2E_DIR/$name.json" "$name" || e2e_fail "export $name: not its object"
done
run "$imports" import "$E2E_DIR/ABCDEFGH.json"
e2e_assert_eq "import ABCDEFGH: status" 0 "$status"
cmp "$shows/ABCDEFGH.TXW" "$imports/ABCDEFGH.TXW" || e2e_fail "import ABCDEFGH: not the same 78 bytes"
status=0
(cd "$imports" && setsid -w "$program" import - --name homeofc <"$E2E_DIR/HOMEOFC.json" >"$E2E_DIR/out" 2>"$E2E_DIR/err") ||
  status=$?
e2e_assert_eq "import from standard input: status" 0 "$status"
cmp "$shows/HOMEOFC.TXW" "$imports/HOMEOFC.TXW" || e2e_fail "import HOMEOFC: not the same 78 bytes"
for name in AREA1 RENTER; do
  run "$imports" import "$E2E_DIR/$name.json"
  e2e_assert_eq "import $name: status" 0 "$status"
  cmp "$shows/$name.TXW" "$imports/$name.TXW" || e2e_fail "import $name: not the same 78 bytes"
done
e2e_assert_contains "import RENTER" "studyledger: RENTER: note: rent 9600 beside the owner's mortgageInterest 7000" "$err"

# A whole folder through JSON Lines: export --all, then import from standard input elsewhere.
run "$shows" export --all
e2e_assert_eq "export --all: status" 0 "$status"
e2e_assert_eq "export --all: one object per line" 4 "$(wc -l <"$E2E_DIR/out")"
cp "$E2E_DIR/out" "$E2E_DIR/all.jsonl"
mkdir -p "$E2E_DIR/folder"
status=0
(cd "$E2E_DIR/folder" && setsid -w "$program" import - <"$E2E_DIR/all.jsonl" >"$E2E_DIR/out" 2>"$E2E_DIR/err") ||
  status=$?
e2e_assert_eq "import of JSON Lines: status" 0 "$status"
for name in ABCDEFGH AREA1 HOMEOFC RENTER; do
  cmp "$shows/$name.TXW" "$E2E_DIR/folder/$name.TXW" || e2e_fail "import of JSON Lines: $name not the same 78 bytes"
done

# What import refuses writes nothing: bad JSON, a missing member, a value out of range, an
# existing name without --force. With --force the existing worksheet is replaced.
before="$(ls "$imports")"
printf '{"format": "studyledger-worksheet-1",' >"$E2E_DIR/bad.json"
python3 -c "import json,sys; o = json.load(open(sys.argv[1])); del o['rent']; o['name'] = 'NEW'; print(json.dumps(o))" \
  "$E2E_DIR/ABCDEFGH.json" >"$E2E_DIR/missing.json"
python3 -c "import json,sys; o = json.load(open(sys.argv[1])); o['homeArea'] = 0; o['name'] = 'NEW'; print(json.dumps(o))" \
  "$E2E_DIR/ABCDEFGH.json" >"$E2E_DIR/range.json"
for case in "bad.json:not JSON: parse error" \
  'missing.json:no member "rent" (Rent (if you rent your home))' \
  'range.json:it would not print (division by zero: an office area over a home area of 0 (error 11)): homeArea 0' \
  "HOMEOFC.json:HOMEOFC: the worksheet exists (HOMEOFC.TXW); --force replaces it"; do
  file="${case%%:*}" expected="${case#*:}"
  run "$imports" import "$E2E_DIR/$file"
  e2e_assert_eq "import $file: status" 1 "$status"
  e2e_assert_eq "import $file: lines on standard error" 1 "$(wc -l <"$E2E_DIR/err")"
  e2e_assert_contains "import $file" "$expected" "$err"
  e2e_assert_eq "import $file: the folder" "$before" "$(ls "$imports")"
done
cmp "$shows/HOMEOFC.TXW" "$imports/HOMEOFC.TXW" || e2e_fail "a refused import changed HOMEOFC.TXW"
run "$imports" import --force "$E2E_DIR/ABCDEFGH.json" --name=homeofc
e2e_assert_eq "import --force: status" 0 "$status"
cmp "$shows/ABCDEFGH.TXW" "$imports/HOMEOFC.TXW" || e2e_fail "import --force did not replace HOMEOFC.TXW"
e2e_pass

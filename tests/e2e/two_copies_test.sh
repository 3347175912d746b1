#!/usr/bin/env bash
# Two copies of the program on one worksheet, each in a window of its own: a store never
# overwrites unasked what the other copy stored since this copy read the worksheet.
set -u
source "$(dirname "$0")/lib.sh"

question=" Another program has changed this worksheet.  Overwrite its changes? (Y/N) "

# The home and office areas the worksheet file holds, as "HOME OFFICE".
areas() {
  python3 -c 'import struct, sys
office, home = struct.unpack_from("<ff", open(sys.argv[1], "rb").read())
print(f"{home:g} {office:g}")' "$E2E_WORK/HOME.TXW"
}

# From the title screen (or the main menu) to the office space screen of HOME.
office_space() {
  if [[ "$(e2e_text 24 29 22)" == "Press Any Key to Begin" ]]; then e2e_keys x; fi
  e2e_wait_at 7 32 "M A I N    M E N U"
  e2e_keys 2
  if [[ "${1:-}" == ask ]]; then
    e2e_wait_at 12 15 "File Name:"
    e2e_type home
    e2e_keys Enter
  fi
  e2e_wait_at 3 20 "C O M P U T E    O F F I C E    S P A C E"
  e2e_wait_at 5 5 "Total Square footage of home"
}

E2E_BEFORE_START='e2e_worksheet HOME.TXW homeArea=2000 officeArea=200'
e2e_start "$1"
e2e_start_another "$1"
e2e_use 1
e2e_wait_at 24 29 "Press Any Key to Begin"
office_space ask
e2e_use 2
e2e_wait_at 24 29 "Press Any Key to Begin"
office_space ask

# The second copy stores first: nothing to ask, it read the file as it stands.
e2e_enter_areas 3000 300
e2e_wait_at 20 29 "Press Any Key for Menu"
e2e_assert_eq "areas stored by the second copy" "3000 300" "$(areas)"

# The first copy read the worksheet before that store: it asks, and N keeps the other's values.
e2e_use 1
e2e_enter_areas 2500 250
e2e_wait_at 20 3 "$question"
e2e_assert_color 20 3 "$question" 15 4
e2e_assert_eq "areas while the question waits" "3000 300" "$(areas)"
e2e_keys n
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_assert_eq "areas after N" "3000 300" "$(areas)"

# Read afresh, the first copy's next store is not asked about.
office_space
e2e_wait_at 5 34 "  3,000.00"
e2e_enter_areas 2500 250
e2e_wait_at 20 29 "Press Any Key for Menu"
e2e_assert_eq "areas stored by the first copy" "2500 250" "$(areas)"

# The second copy, still on the values it read before, is asked; Y stores over the other's.
e2e_use 2
e2e_keys x
office_space
e2e_use 1
e2e_keys x
office_space
e2e_enter_areas 1000 100
e2e_wait_at 20 29 "Press Any Key for Menu"
e2e_use 2
e2e_enter_areas 4000 400
e2e_wait_at 20 3 "$question"
e2e_keys y
e2e_wait_at 20 29 "Press Any Key for Menu"
e2e_assert_eq "areas after Y" "4000 400" "$(areas)"
e2e_pass

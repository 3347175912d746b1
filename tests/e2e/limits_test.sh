#!/usr/bin/env bash
# The program under the limits a system sets. A file-size limit (ulimit -f) is a full disk: a
# print beyond it shows " Disk Full " with nothing written and nothing torn, and the program
# goes on (it is not ended by SIGXFSZ). A worksheet file of 1 GiB (sparse) is loaded and stored
# in its first 78 bytes only: the program's peak memory does not grow with it, and the bytes
# behind the record stay where they were, holes and all.
set -u
source "$(dirname "$0")/lib.sh"

# Through the office space screen of the current worksheet NAME: the areas, no day care, Y.
store_areas() {
  e2e_keys 2
  e2e_wait_at 3 20 "C O M P U T E    O F F I C E    S P A C E"
  e2e_wait_at 5 5 "Total Square footage of home"
  e2e_enter_areas "$1" "$2"
  e2e_wait_at 20 29 "Press Any Key for Menu"
}
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$(e2e_pid)/status"; }
# The first four reals of a worksheet file: office and home area.
areas() {
  python3 -c 'import struct, sys
office, home = struct.unpack_from("<ff", open(sys.argv[1], "rb").read(8))
print(f"{home:g} {office:g}")' "$1"
}

# --- A print under a file-size limit of 1 KiB: the printer stream is about 5 KiB. The
# launcher sets SIGXFSZ back to its default first, as a shell would start the program (Python
# itself ignores it, and an ignored signal stays ignored across exec).
cat >"$E2E_DIR/limited.py" <<'PY'
import os, resource, signal, sys
signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))
os.execv(sys.argv[1], sys.argv[1:])
PY
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
printf '#!/bin/bash\nexec python3 "%s" "%s"\n' "$E2E_DIR/limited.py" "$program" >"$E2E_DIR/limited.sh"
chmod +x "$E2E_DIR/limited.sh"
E2E_BEFORE_START='e2e_worksheet SMITH.TXW homeArea=2000 officeArea=200 rent=6000 grossProfit=30000'
e2e_start "$E2E_DIR/limited.sh"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_choose_worksheet smith
e2e_keys 1
e2e_wait_at 3 34 "R E P O R T S"
e2e_keys 1
e2e_wait_at 8 28 "Press Any Key When Ready"
e2e_keys Space
e2e_wait_at 12 35 " Disk Full "
e2e_assert_running
left="$(cd "$E2E_WORK" && ls -A | grep -v '^SMITH.TXW$')"
[[ -z "$left" ]] || e2e_fail "files left by the print beyond the limit: $left"
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_exit_from_menu

# --- A 1 GiB sparse worksheet: its record, then nothing but a marker in the middle and one at
# the end. The peak memory is read after a store of a small worksheet and again after the load
# and store of the large one.
E2E_BEFORE_START='e2e_worksheet SMALL.TXW homeArea=1000 officeArea=100
e2e_worksheet LARGE.TXW homeArea=2000 officeArea=200
python3 - <<PY
with open("LARGE.TXW", "r+b") as f:
    f.seek(512 << 20); f.write(b"middle")
    f.seek((1 << 30) - 3); f.write(b"end")
PY'
e2e_start "$1"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_choose_worksheet small
store_areas 1500 150
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"
small_peak="$(peak_kib)"
e2e_choose_worksheet large
store_areas 3000 300
large_peak="$(peak_kib)"
e2e_assert_eq "areas stored in the large worksheet" "3000 300" "$(areas "$E2E_WORK/LARGE.TXW")"
e2e_assert_eq "areas stored in the small worksheet" "1500 150" "$(areas "$E2E_WORK/SMALL.TXW")"
((large_peak - small_peak <= 1024)) ||
  e2e_fail "the peak memory grew from $small_peak KiB to $large_peak KiB with the 1 GiB worksheet"
tail="$(python3 -c 'import os
with open("'"$E2E_WORK"'/LARGE.TXW", "rb") as f:
    f.seek(512 << 20); middle = f.read(6)
    f.seek((1 << 30) - 3); end = f.read(3)
    print(os.fstat(f.fileno()).st_size, middle.decode(), end.decode())')"
e2e_assert_eq "the large worksheet's size and markers after the store" "1073741824 middle end" "$tail"
used="$(du -k "$E2E_WORK/LARGE.TXW" | cut -f1)"
((used < 16384)) || e2e_fail "the large worksheet takes $used KiB on disk after the store: its holes were filled"
echo "peak memory: $small_peak KiB after the small worksheet, $large_peak KiB after the 1 GiB one"
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_exit_from_menu
e2e_pass

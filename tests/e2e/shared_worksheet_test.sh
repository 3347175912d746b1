#!/usr/bin/env bash
# A worksheet that others can reach. Another program that holds a lock on it (anyone who may
# read it can: flock -s) holds up a store for 5 seconds at most: the screens' store then shows
# the error screen with a reason line, import --force says so in one line and exits 1, and the
# file stays as it was. A user who may read a worksheet but not write it (another user's)
# shows, exports and lists it all the same. Needs root, to run the commands as another user
# (uid 65534).
set -u
source "$(dirname "$0")/lib.sh"
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"

reason="another program holds HOME.TXW locked; it is kept as it was"
holder=""
hold_lock() {
  # As `flock -s HOME.TXW sleep 60` would, in one process, so that ending it lets go.
  (cd "$E2E_WORK" && exec python3 -c 'import fcntl, time
f = open("HOME.TXW", "rb")
fcntl.flock(f, fcntl.LOCK_SH)
time.sleep(60)' </dev/null >/dev/null 2>&1) &
  holder=$!
  # Held once the kernel lists it (/proc/locks names the file as MAJOR:MINOR:INODE).
  local inode
  inode="$(stat -c %i "$E2E_WORK/HOME.TXW")"
  until grep -qF ":$inode " /proc/locks; do sleep 0.02; done
}
let_go() { kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null; }
trap 'let_go' EXIT

# The screens' store while another program holds the lock.
E2E_BEFORE_START='e2e_worksheet HOME.TXW homeArea=2000 officeArea=200'
e2e_start "$1"
before="$(e2e_file_hex "$E2E_WORK/HOME.TXW")"
e2e_wait_at 24 29 "Press Any Key to Begin"
e2e_keys x
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_keys 2
e2e_wait_at 12 15 "File Name:"
e2e_type home
e2e_keys Enter
e2e_wait_at 5 5 "Total Square footage of home"
hold_lock
e2e_enter_areas 3000 300
e2e_wait_words "Error #: 70" 15
e2e_wait_words "$reason" 1
e2e_assert_eq "HOME.TXW after the refused store" "$before" "$(e2e_file_hex "$E2E_WORK/HOME.TXW")"
let_go
e2e_keys Enter
e2e_wait_at 7 32 "M A I N    M E N U"
e2e_exit_from_menu

# import --force while another program holds the lock: one line, exit 1, the file as it was.
(cd "$E2E_WORK" && setsid -w "$program" export home >"$E2E_DIR/home.json") || e2e_fail "export home failed"
python3 -c 'import json, sys; o = json.load(open(sys.argv[1])); o["rent"] = 1200; print(json.dumps(o))' \
  "$E2E_DIR/home.json" >"$E2E_DIR/changed.json"
hold_lock
status=0
(cd "$E2E_WORK" && timeout 30 setsid -w "$program" import --force "$E2E_DIR/changed.json" </dev/null \
  >"$E2E_DIR/out" 2>"$E2E_DIR/err") || status=$?
let_go
e2e_assert_eq "import --force while locked: status" 1 "$status"
e2e_assert_eq "import --force while locked: lines said" 1 "$(wc -l <"$E2E_DIR/err")"
grep -qF "$reason" "$E2E_DIR/err" || e2e_fail "import --force while locked said: $(cat "$E2E_DIR/err")"
e2e_assert_eq "HOME.TXW after the refused import" "$before" "$(e2e_file_hex "$E2E_WORK/HOME.TXW")"

if [[ "$(id -u)" != 0 ]]; then
  echo "SKIP $E2E_NAME (the commands as another user): needs root"
  e2e_pass
fi
# Another user's worksheet, readable to all, in a folder only its owner may write: show,
# export and list read it (they open it for reading alone), and nothing is written.
chmod 0711 "$E2E_DIR"
chmod 0755 "$E2E_WORK"
chmod 0644 "$E2E_WORK/HOME.TXW"
as_other() {
  status=0
  (cd "$E2E_WORK" && timeout 20 setpriv --reuid=65534 --regid=65534 --clear-groups setsid -w "$program" "$@" \
    </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err") || status=$?
}
listing="$(ls -l --time-style=+%s "$E2E_WORK")"
for command in "show home" "export home" "list"; do
  as_other $command
  e2e_assert_eq "$command by another user: status ($(cat "$E2E_DIR/err"))" 0 "$status"
  [[ -s "$E2E_DIR/out" ]] || e2e_fail "$command by another user gave nothing"
done
grep -q HOME "$E2E_DIR/out" || e2e_fail "list by another user did not list HOME"
e2e_assert_eq "the folder after the other user's commands" "$listing" "$(ls -l --time-style=+%s "$E2E_WORK")"
e2e_pass

"""Time from start to the first complete frame, for the program's title screen and, as a
peer, `dialog --msgbox`, both at 80 x 25, and for the program at 80 x 24, as most terminal
windows open, in one run with the three taking turns.

A frame is complete when the emulated terminal first shows exactly what the program settles
on (taken from a warm-up run of each that waits until the output is quiet). The clock starts
just before the fork and stops when the byte that completes the frame is read. At 80 x 24 the
program asks the terminal to grow; this terminal answers the size and device attributes
questions that follow the request at once, as xterm does, but does not grow, so the first
frame is the size notice.

    python3 bench/startup_bench.py PROGRAM TABLES_DIR [--runs N] [--json FILE]
"""

import argparse
import json
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pty_driver import PtyProgram, Timeout  # noqa: E402
from vt_screen import COLS, ROWS, Screen  # noqa: E402

DIALOG = ["/usr/bin/dialog", "--msgbox", "Studyledger start-up peer: one message box.", "7", "50"]


def settled_screen(argv, cwd, rows=ROWS):
    p = PtyProgram(argv, cwd, rows=rows, answers=True)
    try:
        p.wait(quiet=0.5, timeout=20)
        return p.screen.snapshot()
    finally:
        p.kill()


def first_frame_seconds(argv, cwd, expected, rows=ROWS, quiet=0.3, timeout=20.0):
    """Keeps only the bytes and their arrival times while the program starts (so the
    emulator's own speed cannot delay a read), then replays them to find the read that
    completed the frame."""
    p = PtyProgram(argv, cwd, rows=rows, emulate=False, answers=True)
    try:
        deadline = time.monotonic() + timeout
        last = time.monotonic()
        count = 0
        while time.monotonic() < deadline and (not p.log or time.monotonic() - last < quiet):
            if not p._read(0.05):
                break
            if len(p.log) != count:
                count, last = len(p.log), time.monotonic()
    finally:
        p.kill()
    screen = Screen(rows, COLS)
    for arrived, data in p.log:
        screen.feed(data)
        if screen.cells == expected:
            return arrived
    raise Timeout(f"{argv[0]} never showed its first frame")


OURS = "studyledger, 80 x 25 (title screen)"
PEER = "dialog --msgbox, 80 x 25"
SMALL = "studyledger, 80 x 24 (size notice)"


def run(program, tables, runs):
    work = tempfile.mkdtemp(prefix="sl-bench.")
    try:
        for name in os.listdir(tables):
            if name.upper().endswith(".OVL"):
                shutil.copy(os.path.join(tables, name), work)
        peers = {OURS: ([program], ROWS), PEER: (DIALOG, ROWS), SMALL: ([program], ROWS - 1)}
        expected = {name: settled_screen(argv, work, rows) for name, (argv, rows) in peers.items()}
        times = {name: [] for name in peers}
        for _ in range(runs):
            for name, (argv, rows) in peers.items():
                times[name].append(first_frame_seconds(argv, work, expected[name], rows))
        return {
            name: {
                "runs": runs,
                "median_ms": round(statistics.median(t) * 1000, 2),
                "min_ms": round(min(t) * 1000, 2),
                "max_ms": round(max(t) * 1000, 2),
            }
            for name, t in times.items()
        }
    finally:
        shutil.rmtree(work, ignore_errors=True)


def markdown(result):
    ours = result[OURS]["median_ms"]
    peer = result[PEER]["median_ms"]
    small = result[SMALL]["median_ms"]
    lines = [
        "| program | runs | median | min | max |",
        "|---|---:|---:|---:|---:|",
    ]
    for name, r in result.items():
        lines.append(f"| {name} | {r['runs']} | {r['median_ms']:.2f} ms | {r['min_ms']:.2f} ms | {r['max_ms']:.2f} ms |")
    lines.append("")
    lines.append(f"Target: no slower than dialog (median): {'met' if ours <= peer else 'MISSED'} ({ours:.2f} ms against {peer:.2f} ms).")
    ratio = small / ours
    lines.append("")
    lines.append(f"Target: the first frame at 80 x 24 at most 2 times the one at 80 x 25 (median): "
                 f"{'met' if ratio <= 2 else 'MISSED'} ({small:.2f} ms against {ours:.2f} ms, {ratio:.2f} times).")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("tables")
    ap.add_argument("--runs", type=int, default=21)
    ap.add_argument("--json")
    a = ap.parse_args()
    if not os.path.exists(DIALOG[0]):
        sys.exit("startup_bench: dialog is not installed (scripts/bench.sh installs it)")
    result = run(os.path.abspath(a.program), os.path.abspath(a.tables), a.runs)
    if a.json:
        with open(a.json, "w") as f:
            json.dump(result, f, indent=2)
    print(markdown(result))


if __name__ == "__main__":
    main()

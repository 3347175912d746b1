"""Time from start to the first complete frame, for the program's title screen, for the
start-up floor and, as a peer, `dialog --msgbox`, all at 80 x 25, and for the program at 80 x 24,
as most terminal windows open, in one run with the four taking turns (each round begun by the
next one).

The floor (`startup_floor`, built from startup_floor.c) is a static C program that writes the
bytes of the program's title screen, recorded here from the program itself in the same
terminal, and waits for a key: the time no program can beat on this harness. The program's
ratio to it is what its own start-up costs.

A frame is complete when the emulated terminal first shows exactly what the program settles
on (taken from a warm-up run of each that waits until the output is quiet). The clock starts
just before the fork and stops when the byte that completes the frame is read. At 80 x 24 the
program asks the terminal to grow; this terminal answers the size and device attributes
questions that follow the request at once, as xterm does, but does not grow, so the first
frame is the size notice.

    python3 bench/startup_bench.py PROGRAM TABLES_DIR --floor STARTUP_FLOOR [--floor-target X] [--runs N]
                                   [--json FILE]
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


def settled(argv, cwd, rows=ROWS):
    """The screen a program settles on, and the bytes it wrote for it."""
    p = PtyProgram(argv, cwd, rows=rows, answers=True)
    try:
        p.wait(quiet=0.5, timeout=20)
        return p.screen.snapshot(), p.output()
    finally:
        p.kill()


def settled_screen(argv, cwd, rows=ROWS):
    return settled(argv, cwd, rows)[0]


def statically_linked(path):
    """Whether the ELF file at `path` has no program interpreter (PT_INTERP): no loader runs."""
    with open(path, "rb") as f:
        head = f.read(64)
        if head[:4] != b"\x7fELF" or head[4] != 2:  # 64-bit ELF only
            return False
        order = "little" if head[5] == 1 else "big"
        phoff = int.from_bytes(head[32:40], order)
        phentsize = int.from_bytes(head[54:56], order)
        phnum = int.from_bytes(head[56:58], order)
        f.seek(phoff)
        table = f.read(phentsize * phnum)
    return all(int.from_bytes(table[i:i + 4], order) != 3 for i in range(0, len(table), phentsize))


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
FLOOR = "the floor (startup_floor: the title screen's bytes), 80 x 25"
PEER = "dialog --msgbox, 80 x 25"
SMALL = "studyledger, 80 x 24 (size notice)"
FLOOR_TARGET = 1.15  # the program's first frame at most this many times the floor's


def run(program, tables, floor, runs):
    work = tempfile.mkdtemp(prefix="sl-bench.")
    try:
        for name in os.listdir(tables):
            if name.upper().endswith(".OVL"):
                shutil.copy(os.path.join(tables, name), work)
        # The floor replays what the program wrote for its title screen, recorded here.
        title, title_bytes = settled([program], work)
        frame_file = os.path.join(work, "first-frame.bytes")
        with open(frame_file, "wb") as f:
            f.write(title_bytes)
        peers = {OURS: ([program], ROWS), FLOOR: ([floor, frame_file], ROWS), PEER: (DIALOG, ROWS),
                 SMALL: ([program], ROWS - 1)}
        expected = {name: settled_screen(argv, work, rows) for name, (argv, rows) in peers.items()}
        if expected[FLOOR] != title or expected[OURS] != title:
            raise SystemExit("startup_bench: the floor does not show the program's title screen")
        times = {name: [] for name in peers}
        names = list(peers)
        for n in range(runs):
            # Each round starts with the next one, so none always comes after the same other.
            for name in names[n % len(names):] + names[:n % len(names)]:
                argv, rows = peers[name]
                times[name].append(first_frame_seconds(argv, work, expected[name], rows))
        result = {
            name: {
                "runs": runs,
                "median_ms": round(statistics.median(t) * 1000, 2),
                "min_ms": round(min(t) * 1000, 2),
                "max_ms": round(max(t) * 1000, 2),
            }
            for name, t in times.items()
        }
        result[FLOOR]["bytes"] = len(title_bytes)
        result[FLOOR]["static"] = statically_linked(floor)
        return result
    finally:
        shutil.rmtree(work, ignore_errors=True)


def markdown(result, floor_target=FLOOR_TARGET):
    ours = result[OURS]["median_ms"]
    floor = result[FLOOR]["median_ms"]
    peer = result[PEER]["median_ms"]
    small = result[SMALL]["median_ms"]
    lines = [
        "| program | runs | median | min | max |",
        "|---|---:|---:|---:|---:|",
    ]
    for name, r in result.items():
        lines.append(f"| {name} | {r['runs']} | {r['median_ms']:.2f} ms | {r['min_ms']:.2f} ms | {r['max_ms']:.2f} ms |")
    lines.append("")
    linked = "static" if result[FLOOR]["static"] else "dynamic: no static C library here"
    lines.append(f"The floor wrote the {result[FLOOR]['bytes']} bytes of the program's title screen ({linked}).")
    lines.append("")
    ratio = ours / floor
    figures = f"{ours:.2f} ms against {floor:.2f} ms, {ratio:.2f} times; dialog {peer / floor:.2f} times"
    if floor_target:
        lines.append(f"Target: at most {floor_target} times the floor (median): "
                     f"{'met' if ratio <= floor_target else 'MISSED'} ({figures}).")
    else:
        lines.append(f"Against the floor (median): {figures}.")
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
    ap.add_argument("--floor", required=True, help="the start-up floor, startup_floor of the bench build")
    ap.add_argument("--floor-target", type=float, default=FLOOR_TARGET,
                    help="the most times the floor the title screen may take; 0: no target, the ratio alone")
    ap.add_argument("--runs", type=int, default=21)
    ap.add_argument("--json")
    a = ap.parse_args()
    if not os.path.exists(DIALOG[0]):
        sys.exit("startup_bench: dialog is not installed (scripts/bench.sh installs it)")
    result = run(os.path.abspath(a.program), os.path.abspath(a.tables), os.path.abspath(a.floor), a.runs)
    if a.json:
        with open(a.json, "w") as f:
            json.dump(result, f, indent=2)
    print(markdown(result, a.floor_target))


if __name__ == "__main__":
    main()

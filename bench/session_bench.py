"""One scripted session of the real program under an 80 x 25 pseudo-terminal: the title
screen, a worksheet created through the office space screen, a refused key on the main
menu, the expense entry screen, a print and the exit.

For the frames it names it reports the bytes written to the terminal, the cell-difference
bound (cell_bound.py) and their ratio; for the whole session the program's own peak memory
(VmHWM) before and after the print, and the max RSS that GNU time reports when it is reaped,
which is that of the largest process of the session: the program or a print helper it ran.

    python3 bench/session_bench.py PROGRAM TABLES_DIR [--json FILE]
"""

import argparse
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cell_bound import bound  # noqa: E402
from pty_driver import PtyProgram  # noqa: E402
from vt_screen import KINDS  # noqa: E402

TIME = "/usr/bin/time"
FULL_SCREEN_TARGET = 1.3  # bytes over the bound
ECHO_TARGET = 32  # bytes, below
MEMORY_TARGET_KB = 8 * 1024


class Session:
    def __init__(self, program, workdir, memory_file):
        # /usr/bin/time starts the program and writes its max RSS when it ends; the kernel's
        # figure for the child of this Python process would count the Python it was forked from.
        self.p = PtyProgram([TIME, "-f", "%M", "-o", memory_file, program], workdir)
        self.frames = []

    def program_pid(self):
        with open(f"/proc/{self.p.pid}/task/{self.p.pid}/children") as f:
            return int(f.read().split()[0])

    def high_water_kb(self):
        """The program's own peak resident set so far (VmHWM)."""
        with open(f"/proc/{self.program_pid()}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        raise AssertionError("no VmHWM")

    def step(self, keys, text=None):
        """Sends keys and waits for a quiet screen (showing `text` when given)."""
        if keys:
            self.p.send(keys)
        self.p.wait(until=(lambda s: s.contains(text)) if text else None)

    def measure(self, name, kind, keys, text, check=None):
        """Like step, and keeps the frame's figures. `check(screen)` must hold afterwards."""
        before = self.p.screen.state()
        counts_before = dict(self.p.screen.counts)
        bels_before = self.p.screen.bels
        start = len(self.p.output())
        self.step(keys, text)
        after = self.p.screen.state()
        written = len(self.p.output()) - start
        bels = self.p.screen.bels - bels_before
        total, parts = bound(before, after, bels)
        if check is not None and not check(self.p.screen):
            raise AssertionError(f"{name}: the screen is not as expected:\n{self.p.dump()}")
        self.frames.append({
            "frame": name,
            "kind": kind,
            "keys": keys,
            "bytes": written,
            "bound": total,
            "ratio": round(written / total, 2) if total else None,
            "cells_changed": parts["cells"],
            "bound_parts": parts,
            "bytes_by_kind": {k: self.p.screen.counts[k] - counts_before[k] for k in KINDS},
        })


def at(row, col, text):
    return lambda s: s.text(row, col, len(text)) == text


def run(program, tables):
    work = tempfile.mkdtemp(prefix="sl-bench.")
    try:
        for name in os.listdir(tables):
            if name.upper().endswith(".OVL"):
                shutil.copy(os.path.join(tables, name), work)
        memory_file = os.path.join(work, "max-rss")
        s = Session(program, work, memory_file)
        s.measure("title screen", "full", None, "Press Any Key to Begin", at(3, 32, "STUDYLEDGER 1988"))
        s.measure("main menu (no worksheet yet)", "full", " ", "M A I N", at(25, 33, "Select Function"))
        # Choice 2 asks for a worksheet first; BENCH does not exist, so it is created.
        s.step("2", "File Name:")
        s.step("BENCH\r", "Create at this Time?")
        s.step("y", "C O M P U T E")
        s.measure("keystroke echo: a digit in a typed line", "echo", "2", None, at(5, 47, "2"))
        s.step("000\r", "office space")
        s.step("250\r", "day care")
        s.step("n", "Input OK?")
        s.step("y", "Press Any Key for Menu")
        s.measure("main menu (worksheet BENCH current)", "full", " ", "M A I N", at(5, 36, "\u25ba BENCH \u25c4"))
        s.measure("refused key: flash on the main menu", "flash", "x", "Select 1 thru 5", at(20, 26, " Select 1 thru 5. Try Again "))
        s.measure("refused key: flash cleared", "flash", " ", None, at(20, 26, " " * 28))
        s.measure("expense entry screen", "full", "3", "I N P U T", at(22, 5, "Depreciation Carry Forward from 1987"))
        s.step("2")
        s.measure("keystroke echo: a digit in an expense field", "echo", "8", None, at(9, 66, "8"))
        for keys in ("000\r", "3", "1600\r", "b", "90000\r", "1", "071587\r"):
            s.step(keys)
        s.step("m", "Save this Input?")
        s.step("y", "M A I N")
        s.step("1", "R E P O R T S")
        s.step("1", "Press Any Key When Ready")
        before_print = s.high_water_kb()
        s.step(" ", "R E P O R T S")
        s.step("3", "M A I N")
        s.step("5", None)
        high_water = s.high_water_kb()
        s.p.send("y")
        status = s.p.finish()
        with open(memory_file) as f:
            max_rss = int(f.read().split()[-1])
        printed = os.path.getsize(os.path.join(work, "BENCH.PRN")) if os.path.exists(os.path.join(work, "BENCH.PRN")) else 0
        if status is None or not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
            raise AssertionError(f"the program did not end normally (status {status})")
        if printed == 0:
            raise AssertionError("the print wrote nothing to BENCH.PRN")
        return {
            "frames": s.frames,
            "session": {
                "max_rss_kb": max_rss,
                "vm_hwm_kb_before_exit": high_water,
                "vm_hwm_kb_at_the_printer_prompt": before_print,
                "bytes_written": len(s.p.output()),
                "printed_bytes": printed,
            },
        }
    finally:
        shutil.rmtree(work, ignore_errors=True)


def verdict(frame):
    if frame["kind"] == "echo":
        return "met" if frame["bytes"] < ECHO_TARGET else "MISSED"
    if frame["kind"] == "full":
        return "met" if frame["ratio"] is not None and frame["ratio"] <= FULL_SCREEN_TARGET else "MISSED"
    return "-"


def markdown(result):
    lines = [
        "| frame | bytes written | bound (bytes) | cells changed | ratio | target | met? |",
        "|---|---:|---:|---:|---:|---|---|",
    ]
    for f in result["frames"]:
        target = {"full": f"ratio <= {FULL_SCREEN_TARGET}", "echo": f"< {ECHO_TARGET} bytes"}.get(f["kind"], "-")
        ratio = "-" if f["ratio"] is None else f"{f['ratio']:.2f}"
        lines.append(f"| {f['frame']} | {f['bytes']} | {f['bound']} | {f['cells_changed']} | {ratio} | {target} | {verdict(f)} |")
    lines.append("")
    lines.append("Where the bytes went (emulator's sorting of the stream):")
    lines.append("")
    lines.append("| frame | text | color (SGR) | cursor moves | erase/repeat | modes, bell |")
    lines.append("|---|---:|---:|---:|---:|---:|")
    for f in result["frames"]:
        k = f["bytes_by_kind"]
        lines.append(f"| {f['frame']} | {k['text']} | {k['color']} | {k['cursor']} | {k['erase']} | {k['mode']} |")
    m = result["session"]
    kb = m["max_rss_kb"]
    lines.append("")
    lines.append("| whole scripted session | figure | target | met? |")
    lines.append("|---|---:|---|---|")
    hwm = m["vm_hwm_kb_before_exit"]
    lines.append(f"| the program's own peak, the print included (VmHWM at the exit question) | {hwm} KiB ({hwm / 1024:.1f} MiB) "
                 f"| < 8 MiB | {'met' if hwm < MEMORY_TARGET_KB else 'MISSED'} |")
    lines.append(f"| the program's own peak before the print (VmHWM at the printer prompt) | {m['vm_hwm_kb_at_the_printer_prompt']} KiB | - | - |")
    # GNU time's figure is that of the largest process of the session: the program, or one of
    # the print helpers it ran (each a process of its own, for a moment).
    lines.append(f"| the largest process of the session, a print helper included (max RSS) | {kb} KiB ({kb / 1024:.1f} MiB) | - | - |")
    lines.append(f"| bytes written to the terminal | {m['bytes_written']} | - | - |")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("tables")
    ap.add_argument("--json")
    a = ap.parse_args()
    result = run(os.path.abspath(a.program), os.path.abspath(a.tables))
    if a.json:
        with open(a.json, "w") as f:
            json.dump(result, f, indent=2)
    print(markdown(result))


if __name__ == "__main__":
    main()

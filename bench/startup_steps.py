"""Where the program's start-up goes, against the start-up floor: the instructions of each step
up to the title screen (callgrind, which counts the same on every run, unlike the times), the
system calls made before it by cause (strace), and the page faults, each for the program and
for the floor, in the same 80 x 25 pseudo-terminal as startup_bench.py.

Each run ends once the title screen shows: the program under callgrind by SIGTERM (its handler
gives the terminal back, and callgrind then writes its counts), under strace by SIGKILL; the
system calls counted are those before the write that completes the frame.

    python3 bench/startup_steps.py PROGRAM TABLES_DIR --floor STARTUP_FLOOR [--json FILE]
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pty_driver import PtyProgram  # noqa: E402
from startup_bench import settled  # noqa: E402

# The steps of the program's start-up, as functions whose inclusive instructions are the step's
# (a pattern on callgrind_annotate's names), in the order they run.
STEPS = [
    ("where the program lies (programDirectory)", [r"sl::platform::programDirectory\b"]),
    ("the locale (setlocale)", [r"^setlocale$"]),
    ("the signal handlers", [r"terminal_restore::installHandlers\("]),
    ("curses and the terminal database (newterm)", [r"^newterm$"]),
    ("the terminal's strings read (capsOfTerminal)", [r"sl::platform::capsOfTerminal\(\)"]),
    ("the key table (keypad)", [r"^keypad$"]),
    ("curses' set-up sent (wnoutrefresh, curs_set)", [r"^wnoutrefresh$", r"^curs_set$"]),
    ("the cells' glyphs and looks, the painter (prepareCells)", [r"TerminalConsole::prepareCells\(\)"]),
    # Looked at when a print or a table needs them: here only should that change.
    ("the trusted places, where looked at before the frame", [r"sl::platform::installedTablesFolder\(",
                                                              r"HelperPrinter::ofProgramIn\("]),
    ("the first paint (present)", [r"TerminalConsole::present\(\)"]),
]


def in_work(fn):
    def wrapped(program, tables, *args):
        work = tempfile.mkdtemp(prefix="sl-bench.")
        try:
            for name in os.listdir(tables):
                if name.upper().endswith(".OVL"):
                    shutil.copy(os.path.join(tables, name), work)
            return fn(program, work, *args)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return wrapped


def until_shown(p, expected, timeout=60.0):
    deadline = time.monotonic() + timeout
    while p.screen.cells != expected:
        if time.monotonic() > deadline or not p._read(0.05):
            raise SystemExit(f"startup_steps: no title screen within {timeout} s")


def traced_child(p):
    """The process the tool (strace) started: the program."""
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        with open(f"/proc/{p.pid}/task/{p.pid}/children") as f:
            kids = f.read().split()
        if kids:
            return int(kids[0])
        time.sleep(0.01)
    raise SystemExit("startup_steps: the traced program is not there")


# ---------------------------------------------------------------- instructions (callgrind)

def inclusive_costs(out_file):
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out_file],
                          capture_output=True, text=True, check=True).stdout
    total = int(re.search(r"^([\d,]+) .*PROGRAM TOTALS", text, re.M).group(1).replace(",", ""))
    costs = {}
    for m in re.finditer(r"^\s*([\d,]+) \([^)]*\)\s+[^:\n]*:(.+?) \[", text, re.M):
        costs.setdefault(m.group(2).strip(), int(m.group(1).replace(",", "")))
    return total, costs


def cost_of(costs, patterns):
    found = 0
    for pattern in patterns:
        for name, ir in costs.items():
            if re.search(pattern, name):
                found += ir
                break
    return found


def instructions(argv, work, expected, out_file):
    p = PtyProgram([shutil.which("valgrind"), "--tool=callgrind", "--callgrind-out-file=" + out_file, "--dump-line=no",
                    "--compress-strings=no"] + argv, work, answers=True)
    try:
        until_shown(p, expected)
        time.sleep(0.3)
        os.kill(p.pid, signal.SIGTERM)
        p.finish(timeout=60)
    finally:
        if p.status is None:
            p.kill()
    return inclusive_costs(out_file)


# ---------------------------------------------------------------- system calls (strace)

LOADER = "the loader and the C library's start"
OWN = "the program's files and folders (the trusted places; the floor: its frame file)"
CAUSES = [
    LOADER,
    OWN,
    "the locale",
    "the terminal database",
    "the signal handlers",
    "the terminal's modes and size (ioctl)",
    "the output",
    "memory and the rest",
]
PATH_CALLS = {"open", "openat", "access", "faccessat", "stat", "lstat", "newfstatat", "statx", "readlink"}
FD_CALLS = {"read", "pread64", "close", "fstat", "newfstatat", "lseek"}
ID_CALLS = {"getuid", "geteuid", "getgid", "getegid"}


def path_cause(path):
    if "terminfo" in path:
        return "the terminal database"
    if "/locale" in path or "gconv" in path:
        return "the locale"
    if path.startswith("/etc/ld.so") or re.search(r"/lib[^/]*\.so", path):
        return LOADER
    return OWN


def parse_strace(log):
    calls = []
    with open(log, errors="replace") as f:
        for line in f:
            m = re.match(r"\d+\s+(\w+)\((.*)", line)
            if m:
                calls.append(m.groups())
    return calls


def by_cause(calls, frame_bytes):
    """The system calls from the exec to the write that completes the frame, by cause."""
    counts = {cause: 0 for cause in CAUSES}
    fds = {}  # descriptor -> the cause of the file opened on it
    written = 0
    starting = True  # until the program's own first look at a file: the C library's start
    for i, (name, rest) in enumerate(calls):
        args, _, result = rest.rpartition(" = ")
        paths = re.findall(r'"((?:[^"\\]|\\.)*)"', args)
        first = re.match(r"(-?\d+)", args)
        cause = "memory and the rest"
        if name == "execve":
            cause = LOADER
        elif name == "rt_sigaction":
            cause = "the signal handlers"
        elif name == "ioctl":
            cause = "the terminal's modes and size (ioctl)"
        elif name in ("write", "writev") and first and first.group(1) == "1":
            cause = "the output"
        elif name in PATH_CALLS and paths and paths[0]:
            cause = path_cause(paths[0])
            # The C library's own look at where the program lies, before main.
            if starting and paths[0] == "/proc/self/exe" and name == "readlink":
                cause = LOADER
            if name in ("open", "openat") and re.match(r"\d+", result):
                fds[int(result.split()[0])] = cause
        elif name in FD_CALLS and first:
            cause = fds.get(int(first.group(1)), cause)
            if name == "close":
                fds.pop(int(first.group(1)), None)
        elif name == "mmap":
            fd = re.search(r", (-?\d+), (?:0x[0-9a-f]+|0)$", args)
            cause = fds.get(int(fd.group(1)), cause) if fd else cause
        elif name in ID_CALLS:
            # Curses asks who runs it, four questions twice, before it reads the database.
            run = calls[max(0, i - 3):i + 4]
            cause = "the terminal database" if sum(n in ID_CALLS for n, _ in run) >= 4 else OWN
        if cause not in (LOADER, "memory and the rest"):
            starting = False
        if starting and cause == "memory and the rest":
            cause = LOADER
        counts[cause] += 1
        if cause == "the output":
            n = re.match(r"(\d+)", result)
            written += int(n.group(1)) if n else 0
            if written >= frame_bytes:
                break
    return sum(counts.values()), counts


def system_calls(argv, work, expected, log, frame_bytes):
    p = PtyProgram([shutil.which("strace"), "-f", "-qq", "-s", "256", "-o", log] + argv, work, answers=True)
    try:
        until_shown(p, expected)
        time.sleep(0.3)
        os.kill(traced_child(p), signal.SIGKILL)
        p.finish(timeout=30)
    finally:
        if p.status is None:
            p.kill()
    return by_cause(parse_strace(log), frame_bytes)


# ---------------------------------------------------------------- page faults

def page_faults(argv, work, expected):
    """The process's minor page faults once the frame shows (the fork's own before the exec
    are counted too, the same for every program)."""
    p = PtyProgram(argv, work, answers=True)
    try:
        until_shown(p, expected)
        time.sleep(0.1)
        with open(f"/proc/{p.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[7])
    finally:
        p.kill()


@in_work
def run(program, work, floor):
    title, title_bytes = settled([program], work)
    frame_file = os.path.join(work, "first-frame.bytes")
    with open(frame_file, "wb") as f:
        f.write(title_bytes)
    runs = {"program": [program], "floor": [floor, frame_file]}
    result = {"steps": {}, "system_calls": {}}
    for who, argv in runs.items():
        total_ir, costs = instructions(argv, work, title, os.path.join(work, f"callgrind.{who}"))
        calls, causes = system_calls(argv, work, title, os.path.join(work, f"strace.{who}"), len(title_bytes))
        faults = sorted(page_faults(argv, work, title) for _ in range(5))[2]
        result[who] = {"instructions": total_ir, "system_calls": calls, "page_faults": faults}
        result["system_calls"][who] = causes
        if who == "program":
            main = cost_of(costs, [r"^main$"])
            result["steps"]["before main (the loader, the C library's start)"] = total_ir - main
            named = 0
            for step, patterns in STEPS:
                ir = cost_of(costs, patterns)
                result["steps"][step] = ir
                named += ir
            result["steps"]["the rest of main up to the frame"] = main - named
    return result


def markdown(r):
    p, f = r["program"], r["floor"]
    lines = [
        "| to the title screen | program | floor | difference |",
        "|---|---:|---:|---:|",
        f"| instructions (callgrind) | {p['instructions']:,} | {f['instructions']:,} | {p['instructions'] - f['instructions']:,} |",
        f"| system calls (strace) | {p['system_calls']} | {f['system_calls']} | {p['system_calls'] - f['system_calls']} |",
        f"| page faults (median of 5; the fork's own included) | {p['page_faults']} | {f['page_faults']} | "
        f"{p['page_faults'] - f['page_faults']} |",
        "",
        "| step of the program (instructions, callgrind inclusive) | instructions | share |",
        "|---|---:|---:|",
    ]
    for step, ir in r["steps"].items():
        lines.append(f"| {step} | {ir:,} | {100 * ir / p['instructions']:.1f} % |")
    lines += ["", "| system calls before the first frame, by cause | program | floor |", "|---|---:|---:|"]
    for cause in CAUSES:
        lines.append(f"| {cause} | {r['system_calls']['program'][cause]} | {r['system_calls']['floor'][cause]} |")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("tables")
    ap.add_argument("--floor", required=True)
    ap.add_argument("--json")
    a = ap.parse_args()
    for tool in ("valgrind", "callgrind_annotate", "strace"):
        if shutil.which(tool) is None:
            sys.exit(f"startup_steps: {tool} is not installed (scripts/bench.sh installs it)")
    result = run(os.path.abspath(a.program), os.path.abspath(a.tables), os.path.abspath(a.floor))
    if a.json:
        with open(a.json, "w") as f:
            json.dump(result, f, indent=2)
    print(markdown(result))


if __name__ == "__main__":
    main()

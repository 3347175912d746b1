"""CPU instructions of one scripted print: print_bench under callgrind, the total Ir and,
from callgrind_annotate's inclusive view, the part spent in the program's own code (the
whole of runStudyledger and, within it, the Reports menu with the print) and the part spent
by the dynamic loader before main.

    python3 bench/print_instructions.py PRINT_BENCH SOURCE_DIR [--json FILE]
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

PARTS = {
    "runStudyledger (the whole session)": r"sl::shell::runStudyledger\(",
    "reportsMenuScreen (menu and print)": r"sl::report::reportsMenuScreen\(",
    "dynamic loader before main (dl_main)": r"rtld\.c:dl_main",
}


def run(bench, source):
    with tempfile.TemporaryDirectory(prefix="sl-callgrind.") as tmp:
        out = os.path.join(tmp, "callgrind.out")
        done = subprocess.run(
            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", bench, source],
            capture_output=True, text=True, cwd=tmp)
        if done.returncode != 0:
            sys.exit(f"print_instructions: print_bench failed:\n{done.stdout}{done.stderr}")
        with open(out) as f:
            total = next(int(line.split()[1]) for line in f if line.startswith("totals:"))
        annotated = subprocess.run(["callgrind_annotate", "--inclusive=yes", out],
                                   capture_output=True, text=True, check=True).stdout
    parts = {}
    for name, pattern in PARTS.items():
        for line in annotated.splitlines():
            if re.search(pattern, line):
                parts[name] = int(line.split()[0].replace(",", ""))
                break
    return {"total_ir": total, "inclusive_ir": parts}


def markdown(result):
    lines = ["| scripted print under callgrind | instructions (Ir) |", "|---|---:|",
             f"| total, whole print_bench process | {result['total_ir']:,} |"]
    for name, ir in result["inclusive_ir"].items():
        lines.append(f"| of which {name} | {ir:,} |")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("print_bench")
    ap.add_argument("source")
    ap.add_argument("--json")
    a = ap.parse_args()
    result = run(os.path.abspath(a.print_bench), os.path.abspath(a.source))
    if a.json:
        with open(a.json, "w") as f:
            json.dump(result, f, indent=2)
    print(markdown(result))


if __name__ == "__main__":
    main()

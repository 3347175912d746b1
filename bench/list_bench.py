"""`studyledger list --csv` of a preparer's folder, timed.

A folder of 10,000 worksheets the entry screens could have stored (owners and renters, both
bases, every depreciation class, every amount at 0, at its bound or between, seeded so that
every run lists the same folder) and the shipped rate tables. The program lists it with
`--csv --accelerated` again and again, process start to exit, its output to a file; the
median and the slowest are the figures, with the CSV's rows and columns checked each time so
that a figure is never taken from a listing that went wrong. The same for `list --json`, and
for an answers file that names every worksheet (`--answers`).

    python3 bench/list_bench.py PROGRAM SOURCE_DIR [--worksheets N] [--runs N] [--json FILE]
"""

import argparse
import csv
import json
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

TARGET_MS = 1000  # the whole listing of 10,000 worksheets
TARGET_WORKSHEETS = 10000
COLUMNS = 20
DATES = ["061960", "071575", "061583", "040184", "010185", "081586", "071587", "030188", "000000"]


def amount(rng, bound):
    pick = rng.randrange(4)
    if pick == 0:
        return 0.0
    if pick == 1:
        return float(bound)
    return rng.randrange(int(bound * 100)) / 100


def record(rng):
    """One worksheet record of 78 bytes, within the entry screens' rules."""
    home = float(rng.randint(1, 5000))
    office = float(rng.randint(1, int(home)))
    hours, weeks = (float(rng.randint(1, 168)), float(rng.randint(1, 53))) if rng.randrange(2) else (0.0, 0.0)
    renter = rng.randrange(3) == 0
    rent = max(1.0, amount(rng, 999999)) if renter else 0.0
    mortgage, tax, basis = (0.0, 0.0, 0.0) if renter else (amount(rng, 500000), amount(rng, 500000),
                                                           amount(rng, 999999))
    fields = [office, home]
    rest = [mortgage, tax, amount(rng, 10000), amount(rng, 10000), amount(rng, 10000), amount(rng, 10000),
            amount(rng, 10000), amount(rng, 999999), amount(rng, 999999), basis, weeks, hours, rent,
            amount(rng, 999999), amount(rng, 999999), amount(rng, 999999)]
    return struct.pack("<2f", *fields) + rng.choice(DATES).encode() + struct.pack("<16f", *rest)


def fill(folder, source, count):
    rng = random.Random(1988)
    names = []
    for i in range(count):
        name = f"W{i:05d}"
        with open(os.path.join(folder, name + ".TXW"), "wb") as f:
            f.write(record(rng))
        names.append(name)
    for table in os.listdir(os.path.join(source, "tables")):
        if table.endswith(".OVL"):
            shutil.copy(os.path.join(source, "tables", table), folder)
    with open(os.path.join(folder, "answers.csv"), "w") as f:
        f.write("name,answer\n")
        for i, name in enumerate(names):
            f.write(f"{name},{'accelerated' if i % 2 else 'straight-line 35'}\n")
    return names


def timed(program, folder, args, runs, check):
    times = []
    out_path = os.path.join(folder, "..", "list.out")
    for _ in range(runs):
        with open(out_path, "wb") as out:
            start = time.perf_counter()
            status = subprocess.run([program, "list", *args], cwd=folder, stdout=out, stderr=subprocess.PIPE,
                                    stdin=subprocess.DEVNULL, check=False)
            times.append(time.perf_counter() - start)
        check(out_path, status)
    return {"median_ms": round(statistics.median(times) * 1000, 1), "max_ms": round(max(times) * 1000, 1),
            "runs": runs}


def run(program, source, count, runs):
    top = tempfile.mkdtemp(prefix="sl-bench-list.")
    folder = os.path.join(top, "folder")
    os.mkdir(folder)
    try:
        names = fill(folder, source, count)

        def csv_check(path, status):
            # Every worksheet of the folder is within the rules and answered: all have figures.
            with open(path, newline="", encoding="utf-8") as f:
                rows = list(csv.reader(f))
            if len(rows) != count + 1 or any(len(r) != COLUMNS for r in rows):
                raise AssertionError(f"list --csv gave {len(rows)} rows")
            if [r[0] for r in rows[1:]] != names:
                raise AssertionError("list --csv: not every worksheet, in order")
            if status.returncode != 0:
                raise AssertionError(f"list --csv ended with {status.returncode}: {status.stderr[:300]!r}")

        def json_check(path, status):
            with open(path, encoding="utf-8") as f:
                rows = [json.loads(line) for line in f]
            if len(rows) != count or rows[0]["name"] != names[0]:
                raise AssertionError(f"list --json gave {len(rows)} objects")

        return {
            "worksheets": count,
            "csv": timed(program, folder, ["--csv", "--accelerated"], runs, csv_check),
            "json": timed(program, folder, ["--json", "--accelerated"], runs, json_check),
            "answers": timed(program, folder, ["--csv", "--answers", "answers.csv", "--accelerated"], runs,
                             csv_check),
        }
    finally:
        shutil.rmtree(top, ignore_errors=True)


def markdown(r):
    n = f"{r['worksheets']:,}"
    lines = ["| measure | median | slowest | target | met? |", "|---|---:|---:|---|---|"]
    for key, what in (("csv", f"`list --csv --accelerated` of {n} worksheets"),
                      ("json", f"`list --json --accelerated` of {n} worksheets"),
                      ("answers", f"`list --csv --answers FILE` of {n} worksheets, each named in FILE")):
        t = r[key]
        targeted = key == "csv" and r["worksheets"] == TARGET_WORKSHEETS
        target = f"< {TARGET_MS} ms" if targeted else "-"
        met = ("yes" if t["max_ms"] < TARGET_MS else "no") if targeted else "-"
        lines.append(f"| {what} | {t['median_ms']} ms | {t['max_ms']} ms | {target} | {met} |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("source")
    parser.add_argument("--worksheets", type=int, default=TARGET_WORKSHEETS)
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--json")
    args = parser.parse_args()
    result = run(os.path.abspath(args.program), os.path.abspath(args.source), args.worksheets, args.runs)
    print(markdown(result))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(result, f, indent=2)
    return 0 if args.worksheets != TARGET_WORKSHEETS or result["csv"]["max_ms"] < TARGET_MS else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the fifteen rate table files tables/NAME.OVL from the percentages in tables/csv/NAME.csv.

A CSV holds one row per purchase month (January to December) and one column per recovery year;
a rate table file holds one line per recovery year with the twelve months' percentages,
comma-separated, in CR LF lines. The figures are carried over as the CSV spells them, so no
value is ever re-rounded on the way.

    python3 tables/make_tables.py          writes the files
    python3 tables/make_tables.py --check  only tells whether the files match the CSVs
"""

import csv
import re
import sys
from pathlib import Path

# The recovery years the program reads from each file.
RECOVERY_YEARS = {
    "ACRS": 16,
    "ACRS2": 19,
    "ACRS3": 19,
    "ACRS4": 20,
    "ACRSSL": 16,
    "ACRSSL2": 19,
    "ACRSSL3": 19,
    "ACRSSL4": 20,
    "ACRSSL5": 36,
    "ACRSSL6": 36,
    "ACRSSL7": 36,
    "ACRSSL8": 46,
    "ACRSSL9": 46,
    "ACRSSL10": 46,
    "MACRS": 29,
}

MONTHS = 12
DECIMAL = re.compile(r"^[0-9]+(\.[0-9]+)?$")


class TableError(Exception):
    pass


def read_csv(path, years):
    """The CSV's cells as text, indexed [month - 1][year - 1], after checking its shape."""
    with path.open(newline="", encoding="ascii") as f:
        rows = list(csv.reader(f))
    expected_header = ["month"] + [f"y{y}" for y in range(1, years + 1)]
    if not rows or [c.strip() for c in rows[0]] != expected_header:
        raise TableError(f"{path.name}: header is not month,y1..y{years}")
    body = rows[1:]
    if len(body) != MONTHS:
        raise TableError(f"{path.name}: {len(body)} month rows, not {MONTHS}")
    grid = []
    for month, row in enumerate(body, start=1):
        cells = [c.strip() for c in row]
        if len(cells) != years + 1 or cells[0] != str(month):
            raise TableError(f"{path.name}: row for month {month} is malformed")
        for cell in cells[1:]:
            if not DECIMAL.match(cell):
                raise TableError(f"{path.name}: month {month} holds {cell!r}, not a percentage")
        grid.append(cells[1:])
    return grid


def table_text(grid, years):
    """One CR LF line per recovery year: the percentages of January to December."""
    lines = (",".join(grid[month][year] for month in range(MONTHS)) for year in range(years))
    return "".join(line + "\r\n" for line in lines)


def difference(name, current, text):
    """How the file on disk differs from the text its CSV gives: missing, or its first other line."""
    if current is None:
        return f"{name}.OVL is missing"
    have = current.decode("ascii", errors="replace").splitlines()
    want = text.splitlines()
    for line, (a, b) in enumerate(zip(have, want), start=1):
        if a != b:
            return (f"{name}.OVL line {line} (recovery year {line}) differs from csv/{name}.csv:\n"
                    f"  file: {a}\n  csv:  {b}")
    if len(have) != len(want):
        return f"{name}.OVL has {len(have)} lines, csv/{name}.csv gives {len(want)}"
    return f"{name}.OVL differs from csv/{name}.csv in its line ends (CR LF expected)"


def main(argv):
    check_only = "--check" in argv[1:]
    here = Path(__file__).resolve().parent
    stale = []
    for name, years in RECOVERY_YEARS.items():
        text = table_text(read_csv(here / "csv" / f"{name}.csv", years), years)
        target = here / f"{name}.OVL"
        current = target.read_bytes() if target.exists() else None
        if current == text.encode("ascii"):
            continue
        stale.append(difference(name, current, text))
        if not check_only:
            target.write_bytes(text.encode("ascii"))
    if check_only and stale:
        print("\n".join(stale), file=sys.stderr)
        print("out of date: run python3 tables/make_tables.py to write the files again", file=sys.stderr)
        return 1
    if not check_only:
        print(f"{len(stale)} of {len(RECOVERY_YEARS)} rate table files written")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except TableError as e:
        print(e, file=sys.stderr)
        sys.exit(2)

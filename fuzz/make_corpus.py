#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/.

The seeds are small inputs that start each fuzzer on the paths worth mutating: typed numbers,
single-precision bit patterns, worksheet file contents, rate table files and, for the whole
program, key scripts that walk through every screen. The program's key scripts are written
here as readable text and turned into the bytes that src/shell/program_keys.h maps back to
keys, so they follow that file's key table.

    python3 fuzz/make_corpus.py          writes the files
    python3 fuzz/make_corpus.py --check  only tells whether the files are up to date
"""

import re
import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"


def program_key_table():
    """The key table of scriptFromBytes, read from its header."""
    text = (ROOT / "src" / "shell" / "program_keys.h").read_text()
    match = re.search(r'kKeys\[\]\s*=\s*"((?:[^"\\]|\\.)*)"', text)
    if not match:
        raise SystemExit("program_keys.h: key table not found")
    return match.group(1).encode("latin-1").decode("unicode_escape")


def key_script(script, keys):
    """Readable keys to fuzzer bytes: plain characters from the key table, and {enter},
    {esc}, {bs}, {tab}, {pN} (N seconds pass, 1-15), {fN} (function key N, 1-10) and {ahead}
    (a burst of type-ahead)."""
    out = bytearray()
    for token in re.findall(r"\{[a-z0-9]+\}|.", script, re.S):
        if len(token) > 1:
            name = token[1:-1]
            named = {"enter": "\r", "esc": "\x1b", "bs": "\b", "tab": "\t"}
            if name in named:
                out.append(keys.index(named[name]))
            elif name == "ahead":
                out.append(250)
            elif name[0] == "p" and 1 <= int(name[1:]) <= 15:
                out.append(214 + int(name[1:]))
            elif name[0] == "f" and 1 <= int(name[1:]) <= 10:
                out.append(199 + int(name[1:]))
            else:
                raise SystemExit("unknown key " + token)
        else:
            if token not in keys:
                raise SystemExit("no byte gives the key %r" % token)
            out.append(keys.index(token))
    return bytes(out)


# The whole program: each script starts at the title screen.
OFFICE = "2000{enter}300{enter}nyx"          # areas, no day care, confirmed, back to the menu
OFFICE_DAY_CARE = "2000{enter}300{enter}y40{enter}50{enter}yx"
EXPENSES_1985 = ("q031585{enter}6000{enter}1500{enter}400{enter}300{enter}200{enter}100{enter}"
                 "50{enter}1000{enter}20000{enter}90000{enter}{enter}{enter}{enter}{enter}m{p1}y")
EXPENSES_1988 = ("q061588{enter}6000{enter}1500{enter}400{enter}{enter}{enter}{enter}{enter}"
                 "{enter}20000{enter}90000{enter}{enter}{enter}{enter}{enter}m{p1}y")
EXPENSES_RENTER = "c9000{enter}a20000{enter}m{p1}y"
PROGRAM_SCRIPTS = {
    "exit": "x5y",
    "refused_keys": "x0q{p10}{f1}{p10}5n5y",
    "office_space": "x2smith{enter}y" + OFFICE_DAY_CARE + "5y",
    "office_too_large": "x2smith{enter}y300{enter}2000{enter}ny{p10}m{enter}5y",
    "expenses": "x3smith{enter}y" + EXPENSES_1985 + "5y",
    "print_interview": "x2smith{enter}y" + OFFICE + "3" + EXPENSES_1985 + "11x{p3}y{enter}y{enter}35{enter}35y",
    "print_macrs": "x2abc{enter}y" + OFFICE + "3" + EXPENSES_1988 + "11x{p3}35y",
    "print_renter": "x2abc{enter}y" + OFFICE + "3" + EXPENSES_RENTER + "11x2{p10}35y",
    "print_failure": "x1abc{enter}y1xx5y",
    "files": "x2smith{enter}ym{enter}41abc{enter}y2{enter}3smith{enter}ym{enter}"
             "4abc{enter}ab{enter}ym{enter}55y",
    "keys_ahead": "x{f10}{esc}{tab}{ahead}{p10}{enter}{p10}m{enter}5y",
}

# Typed lines for the number reading and the standard text form.
NUMBER_LINES = {
    "amount": b"1234.5",
    "blanks": b"  12 345.6 7",
    "negative_small": b"-0.001",
    "exponent": b"1.5E+07",
    "exponent_d": b"2d-3",
    "single_limit": b"3.4028235E38",
    "beyond_double": b"1e999",
    "point_only": b".",
    "percent_sign": b"3.5%",
}


def single(value):
    return struct.pack("<f", value)


def single_bits(bits):
    return struct.pack("<I", bits)


# Bit patterns for the pictures: 4 bytes of single, 4 more for the double, then a picture.
PICTURE_INPUTS = {
    "amount": single(1234.5) + b"\0\0\0\0",
    "half_cent": single(0.125) + b"\0\0\0\0" + b"##.##",
    "negative_zero": single_bits(0x80000000) + b"\0\0\0\0",
    "nan": single_bits(0x7FC00001) + b"\0\0\0\0",
    "infinity": single_bits(0xFF800000) + b"\0\0\0\0" + b"###,.#",
    "denormal": single_bits(0x00000001) + b"\0\0\0\0",
    "largest": single_bits(0x7F7FFFFF) + struct.pack("<d", 1e308)[4:] + b"$###,###.## DM",
    "million": single(999999.995) + b"\0\0\0\0" + b"######,",
    # A regression seed: a finding of a 25-minute run, the four bytes as it stopped on them.
    # The single just above 1e28, whose standard text 1E+28 read back as the single below 1e28,
    # written 9.999999E+27. Beside it the same fault's other place, the single just above 1e-38.
    "finding_3a3f016e": bytes([0x3A, 0x3F, 0x01, 0x6E]),
    "above_ten_to_minus_38": single_bits(0x006CE3EF) + b"\0\0\0\0",
}


def record(**fields):
    """A 78-byte worksheet record with the given reals (by offset) and date."""
    data = bytearray(78)
    for offset, value in fields.get("reals", {}).items():
        data[offset:offset + 4] = single(value)
    data[8:14] = fields.get("date", b"000000")
    return bytes(data)


RECORD_INPUTS = {
    "created": record(),
    "owner": record(reals={0: 300, 4: 2000, 14: 6000, 18: 1500, 46: 20000, 50: 90000}, date=b"031585"),
    "short": record(reals={0: 1234.5})[:10],
    "longer": record(reals={74: -1}) + b"behind the record",
    "damaged": single_bits(0x7FC00001) * 2 + b"\0\x01\xff\x80 9" + single_bits(0xFF800000) * 16,
}


# Worksheet objects (and records, as the same target reads its first 78 bytes as a file).
JSON_FIELDS = ["officeArea", "homeArea", "purchaseDate", "mortgageInterest", "propertyTax", "insurance",
               "gasUtilities", "electricUtilities", "otherUtilities", "maintenance", "businessExpenses",
               "grossProfit", "homeBasis", "weeksUsed", "hoursPerWeek", "rent", "casualtyLosses",
               "expenseCarryForward", "depreciationCarryForward"]


def worksheet_object(name="SMITH", date="081586", **amounts):
    members = ['"format": "studyledger-worksheet-1"', '"name": "%s"' % name]
    for field in JSON_FIELDS:
        value = '"%s"' % date if field == "purchaseDate" else repr(amounts.get(field, 0))
        members.append('"%s": %s' % (field, value))
    return ("{\n  " + ",\n  ".join(members) + "\n}\n").encode()


JSON_INPUTS = {
    "owner": worksheet_object(officeArea=200, homeArea=2000, mortgageInterest=5001, grossProfit=1850,
                              homeBasis=80000, hoursPerWeek=40, weeksUsed=50),
    "renter": worksheet_object("RENTER", "000000", officeArea=500, homeArea=1000, rent=9600, maintenance=75.5),
    "refused": worksheet_object(insurance=10000.01, officeArea=3, homeArea=2),
    "awkward": worksheet_object("X", "\\u0000\\u00fc\\u2502 9", mortgageInterest=-0.0, propertyTax=1e-45,
                                insurance=3.4028234663852886e38),
    "not_json": b'{"format": "studyledger-worksheet-1", "name": [1, {"a": nul',
    "record": record(reals={0: 300, 4: 2000, 14: 6000, 18: 1500, 46: 20000, 50: 90000}, date=b"031585"),
}


def rate_header(years, date, basis):
    return bytes([years]) + date + single(basis)


def twelve_per_line(years, separator=","):
    lines = []
    for year in range(years):
        lines.append(separator.join(str(year * 12 + month + 1) for month in range(12)))
    return ("\r\n".join(lines) + "\r\n").encode()


RATE_INPUTS = {
    "two_years": rate_header(2, b"031588", 100000) + twelve_per_line(2),
    "blanks": rate_header(2, b"121587", 48000) + twelve_per_line(2, " , "),
    "acrs": rate_header(16, b"121581", 48000) + (ROOT / "tables" / "ACRS.OVL").read_bytes(),
    "macrs": rate_header(29, b"061587", 90000) + (ROOT / "tables" / "MACRS.OVL").read_bytes(),
    "empty_line_short": rate_header(1, b"011588", 1000) + b"1\r\n\r\n2\r\n3\r\n4,5,6,7,8,9,10",
    "beyond_single": rate_header(1, b"011588", 1000) + b"1e39,2,3,4,5,6,7,8,9,10,11,12\r\n",
    "odd_separators": rate_header(46, b"139999", -1) + b"1,2,\r\n 3 , 4\r5\n6\t7 ,,x 3.5% -2",
}


def corpus():
    keys = program_key_table()
    targets = {
        "program_fuzzer": {name: key_script(s, keys) for name, s in PROGRAM_SCRIPTS.items()},
        "number_text_fuzzer": NUMBER_LINES,
        "number_picture_fuzzer": PICTURE_INPUTS,
        "worksheet_record_fuzzer": RECORD_INPUTS,
        "rate_table_fuzzer": RATE_INPUTS,
        "worksheet_json_fuzzer": JSON_INPUTS,
    }
    return {CORPUS / target / name: data for target, files in targets.items() for name, data in files.items()}


def main():
    check = "--check" in sys.argv[1:]
    wanted = corpus()
    stale = [path for path, data in wanted.items() if not path.exists() or path.read_bytes() != data]
    if check:
        for path in stale:
            print("out of date: " + str(path.relative_to(ROOT)))
        return 1 if stale else 0
    for path in stale:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(wanted[path])
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Reads a tmux pane capture (capture-pane -p -e) into cells and answers questions about it.
Line-drawing characters of the terminal's alternate set are read as the characters they show.

Usage (the capture comes on standard input):
  pane.py text ROWS COLS            the pane as ROWS lines of exactly COLS characters
  pane.py cells ROW COL LEN         one line per cell: column, character, PC fg, PC bg, flags
  pane.py check ROW COL TEXT FG BG [blink|steady] [-- ROW COL TEXT FG BG [...]]...
                                    exit 0 when the cells hold TEXT in those PC colors (a
                                    blank in TEXT only on that background: its foreground
                                    and blinking do not show); otherwise exit 1 with a
                                    description of every wrong cell
  pane.py look ROW COL TEXT FLAGS [-- ROW COL TEXT FLAGS]...
                                    the same for a terminal without colors: the cells hold
                                    TEXT with exactly FLAGS set ("bold,reverse", "-" for none)
  pane.py golden FILE [text]        exit 0 when the top left 80 x 25 cells are the screen file
                                    FILE (tests/golden/screens/README.md): its characters and,
                                    unless "text" is given, its colors (a blank only by its
                                    background); otherwise exit 1 with the rows that differ
Colors are given and reported as PC text colors (1 blue, 4 red, 8-15 bright); the
terminal's own numbers (1 red, 4 blue) are mapped back, and bold on a dark color counts
as its bright version, as a terminal with only 8 colors shows it.
"""
import re
import signal
import sys

# Terminal color order (ANSI) to PC order: the two swap red/blue and cyan/brown.
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]

# What a terminal shows for the letters of its alternate (line-drawing) character set, which
# tmux keeps as the letters between SO and SI.
ACS = {
    "`": "◆", "a": "▒", "f": "°", "g": "±", "h": "░", "i": "␋", "j": "┘", "k": "┐", "l": "┌", "m": "└",
    "n": "┼", "o": "⎺", "p": "⎻", "q": "─", "r": "⎼", "s": "⎽", "t": "├", "u": "┤", "v": "┴", "w": "┬",
    "x": "│", "y": "≤", "z": "≥", "{": "π", "|": "≠", "}": "£", "~": "·", "0": "█", "+": "→", ",": "←",
    "-": "↑", ".": "↓",
}

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESCAPE = re.compile(r"\x1b(\[[0-9;?]*[A-Za-z]|\][^\x07]*\x07|.)")


class Cell:
    __slots__ = ("ch", "fg", "bg", "bold", "blink", "reverse")

    def __init__(self, ch, state):
        self.ch = ch
        self.fg, self.bg, self.bold, self.blink, self.reverse = state

    def pc_fg(self):
        fg = self.bg if self.reverse else self.fg
        if fg is None:
            return None
        if fg < 8:
            pc = ANSI_TO_PC[fg]
            return pc + 8 if self.bold and not self.reverse else pc
        if fg < 16:
            return ANSI_TO_PC[fg - 8] + 8
        return fg  # a 256-color index outside the 16: reported as it is

    def pc_bg(self):
        bg = self.fg if self.reverse else self.bg
        if bg is None:
            return None
        if bg < 8:
            return ANSI_TO_PC[bg]
        if bg < 16:
            return ANSI_TO_PC[bg - 8] + 8
        return bg


def apply_sgr(params, state):
    fg, bg, bold, blink, reverse = state
    codes = [int(p) if p.isdigit() else 0 for p in re.split(r"[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            fg, bg, bold, blink, reverse = None, None, False, False, False
        elif c == 1:
            bold = True
        elif c == 22:
            bold = False
        elif c in (5, 6):
            blink = True
        elif c == 25:
            blink = False
        elif c == 7:
            reverse = True
        elif c == 27:
            reverse = False
        elif 30 <= c <= 37:
            fg = c - 30
        elif 90 <= c <= 97:
            fg = c - 90 + 8
        elif c == 39:
            fg = None
        elif 40 <= c <= 47:
            bg = c - 40
        elif 100 <= c <= 107:
            bg = c - 100 + 8
        elif c == 49:
            bg = None
        elif c in (38, 48) and i + 1 < len(codes):
            if codes[i + 1] == 5 and i + 2 < len(codes):
                value = codes[i + 2]
                i += 2
            elif codes[i + 1] == 2 and i + 4 < len(codes):
                value = 256  # a true color: no PC color matches it
                i += 4
            else:
                value = None
                i += 1
            if c == 38:
                fg = value
            else:
                bg = value
        i += 1
    return (fg, bg, bold, blink, reverse)


def parse(capture):
    # tmux writes only the changes from one cell to the next, across line ends too.
    rows = []
    state = (None, None, False, False, False)
    alternate = False
    for line in capture.split("\n"):
        cells = []
        pos = 0
        while pos < len(line):
            if line[pos] in "\x0e\x0f":
                alternate = line[pos] == "\x0e"
                pos += 1
                continue
            if line[pos] == "\x1b":
                m = SGR.match(line, pos)
                if m:
                    state = apply_sgr(m.group(1), state)
                    pos = m.end()
                    continue
                m = OTHER_ESCAPE.match(line, pos)
                pos = m.end() if m else pos + 1
                continue
            ch = line[pos]
            cells.append(Cell(ACS.get(ch, ch) if alternate else ch, state))
            pos += 1
        rows.append(cells)
    return rows


def cell_at(rows, row, col):
    if row - 1 < len(rows) and col - 1 < len(rows[row - 1]):
        return rows[row - 1][col - 1]
    return Cell(" ", (None, None, False, False, False))


def describe(c):
    return f"{c.ch!r} fg {c.pc_fg()} bg {c.pc_bg()} {flags_of(c)}"


def flags_of(c):
    return ",".join(f for f, on in (("bold", c.bold), ("blink", c.blink), ("reverse", c.reverse)) if on) or "-"


def groups(args):
    """The argument groups between '--' separators."""
    group = []
    for a in args:
        if a == "--":
            yield group
            group = []
        else:
            group.append(a)
    yield group


def check_colors(rows, args):
    row, col, text, fg, bg = int(args[0]), int(args[1]), args[2], int(args[3]), int(args[4])
    blink = args[5] == "blink" if len(args) > 5 else None
    wrong = []
    for i, ch in enumerate(text):
        c = cell_at(rows, row, col + i)
        if ch == " ":
            # A blank shows only its background: its foreground and blinking cannot be seen.
            if c.ch != ch or c.pc_bg() != bg:
                wrong.append(f"  column {col + i}: got {describe(c)}")
        elif c.ch != ch or c.pc_fg() != fg or c.pc_bg() != bg or (blink is not None and c.blink != blink):
            wrong.append(f"  column {col + i}: got {describe(c)}")
    if not wrong:
        return None
    expect = f"{text!r} in fg {fg} bg {bg}" + ("" if blink is None else (" blinking" if blink else " steady"))
    return f"row {row}, column {col}: expected {expect}\n" + "\n".join(wrong[:12]) + ("\n  ..." if len(wrong) > 12 else "")


def check_look(rows, args):
    row, col, text = int(args[0]), int(args[1]), args[2]
    want = ",".join(sorted(f for f in args[3].split(",") if f and f != "-")) or "-"
    wrong = []
    for i, ch in enumerate(text):
        c = cell_at(rows, row, col + i)
        have = ",".join(sorted(f for f in flags_of(c).split(",") if f != "-")) or "-"
        if c.ch != ch or have != want:
            wrong.append(f"  column {col + i}: got {describe(c)}")
    if not wrong:
        return None
    return f"row {row}, column {col}: expected {text!r} with {want}\n" + "\n".join(wrong[:12]) + (
        "\n  ..." if len(wrong) > 12 else "")


# The color keys of a screen file: foreground, background, blinking, as PC colors.
GOLDEN_KEYS = {
    ".": (3, 0, False), "t": (10, 0, False), "f": (12, 0, False), "h": (15, 0, False), "w": (7, 0, False),
    "T": (10, 0, True), "H": (15, 0, True), "m": (15, 4, False), "r": (12, 4, False),
}


def read_screen_file(path):
    """The 25 rows of characters and the 25 rows of color keys of a screen file."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, start=1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if len(line) < 2 or line[0] != "|" or line[-1] != "|":
                raise SystemExit(f"{path}:{number}: a row must stand between two '|'")
            if len(line) - 2 != 80:
                raise SystemExit(f"{path}:{number}: a row of {len(line) - 2} characters, not 80")
            rows.append(line[1:-1])
    if len(rows) != 50:
        raise SystemExit(f"{path}: {len(rows)} rows, not 25 of text and 25 of colors")
    return rows[:25], rows[25:]


def key_of(cell):
    for key, (fg, bg, blink) in GOLDEN_KEYS.items():
        if (cell.pc_fg(), cell.pc_bg(), cell.blink) == (fg, bg, blink):
            return key
    return "?"


def compare_golden(rows, path, with_colors):
    text, colors = read_screen_file(path)
    report = []
    for r in range(25):
        marks, got_text, got_colors = [], [], []
        for c in range(80):
            cell = cell_at(rows, r + 1, c + 1)
            want_ch, want_key = text[r][c], colors[r][c]
            fg, bg, blink = GOLDEN_KEYS.get(want_key, (None, None, None))
            wrong = cell.ch != want_ch
            if with_colors and not wrong:
                if want_ch == " ":
                    wrong = cell.pc_bg() != bg  # a blank shows only its background
                else:
                    wrong = (cell.pc_fg(), cell.pc_bg(), cell.blink) != (fg, bg, blink)
            got_text.append(cell.ch)
            blank_as_wanted = cell.ch == " " and want_ch == " " and cell.pc_bg() == bg
            got_colors.append(want_key if blank_as_wanted else key_of(cell))
            marks.append("^" if wrong else " ")
        if "^" in marks:
            report.append(f"row {r + 1}:\n"
                          f"  text    expected |{text[r]}|\n"
                          f"          actual   |{''.join(got_text)}|")
            if with_colors:
                report.append(f"  colors  expected |{colors[r]}|\n"
                              f"          actual   |{''.join(got_colors)}|")
            report.append("                    " + "".join(marks))
    return "\n".join(report)


def main(argv):
    rows = parse(sys.stdin.read())
    what = argv[1]
    if what in ("check", "look"):
        checker = check_colors if what == "check" else check_look
        reports = [r for r in (checker(rows, g) for g in groups(argv[2:])) if r]
        if reports:
            print("\n".join(reports))
            return 1
        return 0
    if what == "golden":
        report = compare_golden(rows, argv[2], len(argv) < 4 or argv[3] != "text")
        if report:
            print(report)
            return 1
        return 0
    if what == "text":
        height, width = int(argv[2]), int(argv[3])
        for r in range(1, height + 1):
            print("".join(cell_at(rows, r, c).ch for c in range(1, width + 1)))
        return 0
    if what == "cells":
        row, col, length = int(argv[2]), int(argv[3]), int(argv[4])
        for c in range(col, col + length):
            print(f"{c} {describe(cell_at(rows, row, c))}")
        return 0
    print(f"pane.py: unknown request {what}", file=sys.stderr)
    return 2


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main(sys.argv))

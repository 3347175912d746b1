"""The cell-difference bound: the fewest bytes a painter that writes only the cells that
changed needs to turn one frame into the next.

Frames are what the terminal shows (vt_screen.Screen): 25 x 80 cells, each a character and
a look (foreground 0-15, background 0-7, blink). A blank shows only its background, so two
blanks with the same background are the same cell whatever their foreground or blink.

The bound, walking the cells in painting order (row by row, top to bottom, left to right):

  text    every changed cell costs its character's UTF-8 length (1 for ASCII, 3 for the
          line and block characters);
  color  when a changed cell's look differs from the pen, one SGR sequence "ESC [ ... m"
          switches to it: the cheaper of the changes alone (30-37/90-97 for the
          foreground, 40-47 for the background, 5 or 25 for blink, joined by ';') and a
          reset followed by what differs from white on black ("ESC [ m" when nothing
          does); a blank asks only for its background;
  cursor  where the next changed cell is not where the cursor stands, the cheaper of
          moving there (the shortest of CUP, HPA/VPA, CUF/CUB/CUU/CUD, CR, LF, BS and CR
          LF, alone or a vertical move followed by a horizontal one) and writing the
          unchanged cells in between again (their UTF-8 length, only when the pen already
          gives each of them its look);
  end     when the frame shows the cursor, a move to where it stands, and 6 bytes
          ("ESC [ ? 25 h" or "l") when its visibility changes; 1 byte per beep (BEL).

The cursor and the pen start as the previous frame left them. Writing column 80 leaves the
cursor at column 1 of the next row (auto-margin), except on row 25.

It is a bound for cell-by-cell painting: erase sequences (EL, ECH, ED) and REP can blank or
repeat many cells in a few bytes, so a painter may go below it where many cells turn blank
or repeat; the ratio is the painter's bytes over this bound.
"""


def digits(n):
    return len(str(n))


def _blank_look(look):
    return (None, look[1], False)


def normal(cell):
    ch, look = cell
    return (ch, _blank_look(look)) if ch == " " else (ch, look)


def fits(pen, cell):
    """True when the pen paints the cell's look."""
    ch, look = cell
    return pen[1] == look[1] if ch == " " else pen == look


def sgr_cost(pen, want):
    """Bytes of the cheapest single SGR sequence from `pen` to `want` (both full looks)."""
    if pen == want:
        return 0
    fg, bg, blink = want
    changes = []
    if fg != pen[0]:
        changes.append(2)
    if bg != pen[1]:
        changes.append(2)
    if blink != pen[2]:
        changes.append(1 if blink else 2)
    incremental = 3 + sum(changes) + len(changes) - 1
    # A reset, then what differs from white on black: "ESC [ m", or "ESC [ ; 36 ; 41 m"
    # (an empty first parameter is the reset).
    sets = ([2] if fg != 7 else []) + ([2] if bg != 0 else []) + ([1] if blink else [])
    from_reset = 3 + len(sets) + sum(sets)
    return min(incremental, from_reset)


def target_look(pen, cell):
    """The pen after painting the cell: a blank keeps the pen's foreground and blink."""
    ch, look = cell
    return (pen[0], look[1], pen[2]) if ch == " " else look


def _vertical(r1, r2):
    if r1 == r2:
        return 0
    n = abs(r2 - r1)
    if r2 > r1:
        return min(n, 3 + digits(n) if n > 1 else 1, 3 + digits(r2 + 1))  # LF n times, CUD, VPA
    return min(3 + (digits(n) if n > 1 else 0), 3 + digits(r2 + 1))  # CUU, VPA


def _horizontal(c1, c2):
    if c1 == c2:
        return 0
    if c2 == 0:
        return 1  # CR
    n = abs(c2 - c1)
    hpa = 3 + digits(c2 + 1)
    if c2 > c1:
        return min(3 + (digits(n) if n > 1 else 0), hpa)  # CUF
    return min(n, 3 + digits(n), hpa)  # BS n times, CUB


def move_cost(r1, c1, r2, c2):
    """Fewest bytes to move the cursor from (r1, c1) to (r2, c2), 0-based; c1 may be 80
    (after column 80 was written, the wrap not yet taken)."""
    if (r1, c1) == (r2, c2):
        return 0
    cup = 3 if (r2, c2) == (0, 0) else 3 + digits(r2 + 1) if c2 == 0 else 4 + digits(r2 + 1) + digits(c2 + 1)
    from_col = min(c1, 79)
    if c1 == 80:  # a pending wrap: the next character lands at column 1 of the next row
        if (r2, c2) == (r1 + 1, 0):
            return 0
    if r2 == r1 + 1 and c2 == 0:
        return min(cup, 2)  # CR LF
    return min(cup, _vertical(r1, r2) + _horizontal(from_col, c2))


def bound(prev, nxt, bels=0):
    """The bound in bytes and its parts, from the terminal's state before the frame (prev)
    to its state after it (nxt), both vt_screen.FrameState."""
    rows, cols = len(nxt.cells), len(nxt.cells[0])
    parts = {"cells": 0, "text": 0, "color": 0, "cursor": 0, "end": 0}
    pen = prev.look
    cursor = (prev.row, prev.col)  # column `cols`: column 80 written, the wrap not yet taken

    def index(rc):
        return rc[0] * cols + rc[1]

    def cell_at(i):
        return nxt.cells[i // cols][i % cols]

    for i in range(rows * cols):
        r, c = divmod(i, cols)
        cell = nxt.cells[r][c]
        if normal(prev.cells[r][c]) == normal(cell):
            continue
        here = index(cursor)
        if here != i:
            moving = move_cost(cursor[0], cursor[1], r, c)
            if here < i and all(fits(pen, cell_at(j)) for j in range(here, i)):
                moving = min(moving, sum(len(cell_at(j)[0].encode()) for j in range(here, i)))
            parts["cursor"] += moving
        if not fits(pen, cell):
            want = target_look(pen, cell)
            parts["color"] += sgr_cost(pen, want)
            pen = want
        parts["cells"] += 1
        parts["text"] += len(cell[0].encode())
        cursor = (r, c + 1) if c < cols - 1 else (r, cols)
    if nxt.cursor_visible:
        parts["end"] += move_cost(cursor[0], cursor[1], nxt.row, min(nxt.col, cols - 1))
    if nxt.cursor_visible != prev.cursor_visible:
        parts["end"] += 6
    parts["end"] += bels
    total = parts["text"] + parts["color"] + parts["cursor"] + parts["end"]
    return total, parts

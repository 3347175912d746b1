"""A small xterm-like screen: enough of what ncurses sends for TERM=xterm-256color to know,
after every byte, what each cell shows, where the cursor is and which colors are set.

It is strict: a control sequence it does not know raises UnknownSequence, so a figure is
never worked out from a screen the emulator got wrong. Every byte fed is also sorted into a
kind (text, color, cursor, erase, mode), which tells where the bytes of a frame went.
"""

from dataclasses import dataclass, field

ROWS, COLS = 25, 80

# DEC special graphics, for a terminal told to use its line-drawing set (ESC ( 0).
DEC_GRAPHICS = {
    "j": "┘", "k": "┐", "l": "┌", "m": "└", "n": "┼", "q": "─", "t": "├", "u": "┤",
    "v": "┴", "w": "┬", "x": "│", "a": "▒", "`": "◆", "~": "·", "0": "█", "h": "░",
}

KINDS = ("text", "color", "cursor", "erase", "mode")


class UnknownSequence(Exception):
    pass


@dataclass(frozen=True)
class Pen:
    """The graphic rendition as set by SGR. fg/bg None are the terminal's defaults."""
    fg: int | None = None
    bg: int | None = None
    bold: bool = False
    blink: bool = False
    reverse: bool = False

    def look(self):
        """What a cell painted with this pen shows: (foreground 0-15, background 0-7, blink).
        The defaults are white on black; bold brightens a dark foreground, as xterm does."""
        fg = 7 if self.fg is None else self.fg
        bg = 0 if self.bg is None else self.bg
        if self.bold and fg < 8:
            fg += 8
        if self.reverse:
            fg, bg = bg, fg
        return (fg, bg & 7 if bg < 16 else bg, self.blink)


BLANK_PEN = Pen()


@dataclass
class Screen:
    rows: int = ROWS
    cols: int = COLS
    cells: list = field(default_factory=list)  # rows x cols of (char, look)
    row: int = 0  # 0-based cursor
    col: int = 0
    pending_wrap: bool = False
    pen: Pen = BLANK_PEN
    cursor_visible: bool = True
    autowrap: bool = True
    top: int = 0  # scrolling region, inclusive, 0-based
    bottom: int = ROWS - 1
    line_drawing: bool = False
    insert_mode: bool = False
    bels: int = 0
    counts: dict = field(default_factory=lambda: {k: 0 for k in KINDS})
    _seq: bytearray = field(default_factory=bytearray)
    _utf8: bytearray = field(default_factory=bytearray)
    _saved: tuple = (0, 0)
    _main_cells: list | None = None

    def __post_init__(self):
        if not self.cells:
            self.cells = self._blank_grid()

    # ------------------------------------------------------------------ reading
    def text(self, row, col, length):
        """The characters from 1-based row, col."""
        return "".join(self.cells[row - 1][c][0] for c in range(col - 1, col - 1 + length))

    def row_text(self, row):
        return "".join(ch for ch, _ in self.cells[row - 1])

    def snapshot(self):
        return [list(r) for r in self.cells]

    def contains(self, needle):
        return any(needle in self.row_text(r) for r in range(1, self.rows + 1))

    # ------------------------------------------------------------------ feeding
    def feed(self, data: bytes):
        for b in data:
            self._byte(b)

    def _count(self, kind, n=1):
        self.counts[kind] += n

    def _byte(self, b):
        if self._seq:
            self._seq.append(b)
            self._sequence_step()
            return
        if self._utf8:
            self._utf8.append(b)
            need = 2 if self._utf8[0] >= 0xC0 and self._utf8[0] < 0xE0 else 3 if self._utf8[0] < 0xF0 else 4
            if len(self._utf8) == need:
                ch = self._utf8.decode("utf-8")
                self._count("text", need)
                self._utf8.clear()
                self._put(ch)
            return
        if b == 0x1B:
            self._seq.append(b)
        elif b >= 0xC0:
            self._utf8.append(b)
        elif 0x20 <= b < 0x7F:
            self._count("text")
            ch = chr(b)
            if self.line_drawing:
                ch = DEC_GRAPHICS.get(ch, ch)
            self._put(ch)
        elif b == 0x0D:
            self._count("cursor")
            self.col, self.pending_wrap = 0, False
        elif b == 0x0A:
            self._count("cursor")
            self._line_feed()
        elif b == 0x08:
            self._count("cursor")
            self.pending_wrap = False
            self.col = max(0, self.col - 1)
        elif b == 0x07:
            self._count("mode")
            self.bels += 1
        elif b == 0x09:
            self._count("cursor")
            self.col = min(self.cols - 1, (self.col // 8 + 1) * 8)
        elif b in (0x0E, 0x0F):
            self._count("mode")
        else:
            raise UnknownSequence(f"control byte {b:#04x}")

    def _sequence_step(self):
        s = self._seq
        if len(s) == 2:
            c = chr(s[1])
            if c in "[]()P":
                return  # more to come
            self._escape(c)
            return
        intro = chr(s[1])
        if intro in "()":
            self._count("color" if chr(s[2]) == "B" else "mode", len(s))
            self.line_drawing = chr(s[2]) == "0"
            s.clear()
        elif intro in "]P":  # OSC / DCS: until BEL or ESC \
            if s[-1] == 0x07 or s[-2:] == b"\x1b\\":
                self._count("mode", len(s))
                s.clear()
        elif intro == "[":
            if 0x40 <= s[-1] <= 0x7E and len(s) > 2:
                self._csi(bytes(s[2:-1]).decode("ascii"), chr(s[-1]), len(s))
                s.clear()

    def _escape(self, c):
        n = len(self._seq)
        self._seq.clear()
        if c in "=>":
            self._count("mode", n)
        elif c == "7":
            self._count("cursor", n)
            self._saved = (self.row, self.col)
        elif c == "8":
            self._count("cursor", n)
            self.row, self.col = self._saved
            self.pending_wrap = False
        elif c == "M":  # reverse index
            self._count("cursor", n)
            if self.row == self.top:
                self._scroll_down(1)
            else:
                self.row = max(0, self.row - 1)
        elif c == "E":
            self._count("cursor", n)
            self.col = 0
            self._line_feed()
        else:
            raise UnknownSequence(f"ESC {c}")

    # ------------------------------------------------------------------ CSI
    def _csi(self, params, final, length):
        private = params.startswith("?") or params.startswith(">") or params.startswith("!")
        body = params.lstrip("?>!")
        args = [int(p) if p else None for p in body.split(";")] if body else []

        def arg(i, default=1):
            v = args[i] if i < len(args) else None
            return default if v is None or v == 0 else v

        if private:
            self._count("mode", length)
            if params.startswith("?") and final in "hl":
                on = final == "h"
                for m in args:
                    if m == 25:
                        self.cursor_visible = on
                    elif m == 7:
                        self.autowrap = on
                    elif m == 1049:
                        self._alternate(on)
                    elif m in (1, 12, 1034, 3, 4, 1048, 47, 1047, 2004, 69, 1000, 1001, 1002, 1003, 1005, 1006, 1015):
                        pass
                    else:
                        raise UnknownSequence(f"CSI ?{m}{final}")
            elif params == "!" and final == "p":
                pass
            else:
                raise UnknownSequence(f"CSI {params}{final}")
            return
        if final in "hl":  # ANSI modes: insert (4) matters to the cells
            self._count("mode", length)
            for m in args:
                if m == 4:
                    self.insert_mode = final == "h"
                elif m != 20:
                    raise UnknownSequence(f"CSI {m}{final}")
            return
        if final == "m":
            self._count("color", length)
            self._sgr(args or [0])
        elif final in "Hf":
            self._count("cursor", length)
            self._move(arg(0) - 1, arg(1) - 1)
        elif final == "A":
            self._count("cursor", length)
            self._move(max(self.top if self.row >= self.top else 0, self.row - arg(0)), self.col)
        elif final == "B":
            self._count("cursor", length)
            self._move(min(self.bottom if self.row <= self.bottom else self.rows - 1, self.row + arg(0)), self.col)
        elif final == "C":
            self._count("cursor", length)
            self._move(self.row, min(self.cols - 1, self.col + arg(0)))
        elif final == "D":
            self._count("cursor", length)
            self._move(self.row, max(0, self.col - arg(0)))
        elif final == "G":
            self._count("cursor", length)
            self._move(self.row, arg(0) - 1)
        elif final == "d":
            self._count("cursor", length)
            self._move(arg(0) - 1, self.col)
        elif final == "J":
            self._count("erase", length)
            mode = args[0] if args and args[0] is not None else 0
            if mode == 0:
                self._erase_row(self.row, self.col, self.cols)
                for r in range(self.row + 1, self.rows):
                    self._erase_row(r, 0, self.cols)
            elif mode == 1:
                for r in range(0, self.row):
                    self._erase_row(r, 0, self.cols)
                self._erase_row(self.row, 0, self.col + 1)
            elif mode in (2, 3):
                for r in range(self.rows):
                    self._erase_row(r, 0, self.cols)
        elif final == "K":
            self._count("erase", length)
            mode = args[0] if args and args[0] is not None else 0
            if mode == 0:
                self._erase_row(self.row, self.col, self.cols)
            elif mode == 1:
                self._erase_row(self.row, 0, self.col + 1)
            else:
                self._erase_row(self.row, 0, self.cols)
            self.pending_wrap = False
        elif final == "X":
            self._count("erase", length)
            self._erase_row(self.row, self.col, min(self.cols, self.col + arg(0)))
        elif final == "P":
            self._count("erase", length)
            line = self.cells[self.row]
            n = min(arg(0), self.cols - self.col)
            del line[self.col:self.col + n]
            line.extend([self._blank()] * n)
        elif final == "@":
            self._count("erase", length)
            line = self.cells[self.row]
            n = min(arg(0), self.cols - self.col)
            for _ in range(n):
                line.insert(self.col, self._blank())
            del line[self.cols:]
        elif final == "b":  # repeat the last character
            self._count("text", length)
            for _ in range(arg(0)):
                self._put(self._last_char)
        elif final == "r":
            self._count("cursor", length)
            self.top = arg(0) - 1
            self.bottom = arg(1, self.rows) - 1
            self._move(0, 0)
        elif final == "S":
            self._count("erase", length)
            self._scroll_up(arg(0))
        elif final == "T":
            self._count("erase", length)
            self._scroll_down(arg(0))
        elif final == "L":
            self._count("erase", length)
            if self.top <= self.row <= self.bottom:
                saved_top, self.top = self.top, self.row
                self._scroll_down(arg(0))
                self.top = saved_top
        elif final == "M":
            self._count("erase", length)
            if self.top <= self.row <= self.bottom:
                saved_top, self.top = self.top, self.row
                self._scroll_up(arg(0))
                self.top = saved_top
        elif final in ("t", "c"):  # window controls and questions to the terminal: no cell changes
            self._count("mode", length)
        else:
            raise UnknownSequence(f"CSI {params}{final}")

    def _sgr(self, args):
        p = self.pen
        i = 0
        while i < len(args):
            a = args[i] or 0
            if a == 0:
                p = BLANK_PEN
            elif a == 1:
                p = Pen(p.fg, p.bg, True, p.blink, p.reverse)
            elif a == 5:
                p = Pen(p.fg, p.bg, p.bold, True, p.reverse)
            elif a == 7:
                p = Pen(p.fg, p.bg, p.bold, p.blink, True)
            elif a == 22:
                p = Pen(p.fg, p.bg, False, p.blink, p.reverse)
            elif a == 25:
                p = Pen(p.fg, p.bg, p.bold, False, p.reverse)
            elif a == 27:
                p = Pen(p.fg, p.bg, p.bold, p.blink, False)
            elif 30 <= a <= 37:
                p = Pen(a - 30, p.bg, p.bold, p.blink, p.reverse)
            elif 90 <= a <= 97:
                p = Pen(a - 90 + 8, p.bg, p.bold, p.blink, p.reverse)
            elif a == 39:
                p = Pen(None, p.bg, p.bold, p.blink, p.reverse)
            elif 40 <= a <= 47:
                p = Pen(p.fg, a - 40, p.bold, p.blink, p.reverse)
            elif 100 <= a <= 107:
                p = Pen(p.fg, a - 100 + 8, p.bold, p.blink, p.reverse)
            elif a == 49:
                p = Pen(p.fg, None, p.bold, p.blink, p.reverse)
            elif a in (38, 48) and i + 2 < len(args) and args[i + 1] == 5:
                n = args[i + 2] or 0
                p = Pen(n, p.bg, p.bold, p.blink, p.reverse) if a == 38 else Pen(p.fg, n, p.bold, p.blink, p.reverse)
                i += 2
            elif a in (2, 3, 4, 8, 23, 24, 28):
                pass  # not used by the program's looks
            else:
                raise UnknownSequence(f"SGR {a}")
            i += 1
        self.pen = p

    # ------------------------------------------------------------------ cells
    def _blank(self):
        # An erase fills with blanks in the current background (bce), nothing else.
        return (" ", Pen(None, self.pen.bg).look())

    def _blank_grid(self):
        return [[(" ", BLANK_PEN.look()) for _ in range(self.cols)] for _ in range(self.rows)]

    def _erase_row(self, r, c0, c1):
        blank = self._blank()
        for c in range(c0, c1):
            self.cells[r][c] = blank

    _last_char = " "

    def _put(self, ch):
        if self.pending_wrap and self.autowrap:
            self.col = 0
            self._line_feed()
        self.pending_wrap = False
        if self.insert_mode:
            line = self.cells[self.row]
            line.insert(self.col, line[self.col])
            del line[self.cols:]
        self.cells[self.row][self.col] = (ch, self.pen.look())
        self._last_char = ch
        if self.col == self.cols - 1:
            self.pending_wrap = self.autowrap
        else:
            self.col += 1

    def _move(self, r, c):
        self.row = max(0, min(self.rows - 1, r))
        self.col = max(0, min(self.cols - 1, c))
        self.pending_wrap = False

    def _line_feed(self):
        self.pending_wrap = False
        if self.row == self.bottom:
            self._scroll_up(1)
        elif self.row < self.rows - 1:
            self.row += 1

    def _scroll_up(self, n):
        for _ in range(n):
            del self.cells[self.top]
            self.cells.insert(self.bottom, [self._blank()] * self.cols)

    def _scroll_down(self, n):
        for _ in range(n):
            del self.cells[self.bottom]
            self.cells.insert(self.top, [self._blank()] * self.cols)

    def _alternate(self, on):
        if on and self._main_cells is None:
            self._main_cells = self.cells
            self.cells = self._blank_grid()
        elif not on and self._main_cells is not None:
            self.cells = self._main_cells
            self._main_cells = None

    # ------------------------------------------------------------------ state for the bound
    def state(self):
        """What the bound starts from: the cells, the cursor (with a pending wrap counted as
        one past column 80), its visibility and the pen's look."""
        col = self.cols if self.pending_wrap else self.col
        return FrameState(self.snapshot(), self.row, col, self.cursor_visible, self.pen.look())


@dataclass
class FrameState:
    cells: list
    row: int
    col: int
    cursor_visible: bool
    look: tuple

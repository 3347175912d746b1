// Tests of the painter: whatever it writes must make a terminal show the frame. A small
// strict terminal (below) takes the bytes; terminals of several kinds (capabilities as their
// terminfo entries give them) are painted a long run of changing frames, and the few byte
// counts that matter (an echoed key, blanks that differ only in an unseen color) are checked.
#include "platform/terminal/terminal_painter.h"

#include "testing/case_names.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace sl::platform {
namespace {

using Frame = TerminalPainter::Frame;
// Frames are indexed r * kCols + c with these sizes, while the test terminal indexes its cells by
// its own width, so the two indexes agree only on a terminal 80 columns wide.
constexpr int kRows = TerminalPainter::kRows;
constexpr int kCols = TerminalPainter::kCols;

// ---------------------------------------------------------------- a strict little terminal

struct Shown {
  // The same struct serves as a cell and as the pen. In the pen, text and graphics mean nothing,
  // because put() sets both in the cell after copying the pen.
  std::string text = " ";
  bool graphics = false;  // written from the line-drawing set
  // The terminal's own color (-1) is kept apart from black (0), so a cell erased without a
  // background color does not pass for one painted black.
  int fg = -1;            // -1: the terminal's own color
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

// A byte-driven model of a terminal: feed() hands each position to step(), which prints, moves or
// passes on to escape(), and all of them work on one cursor, one pen and one row-major array of
// cells. Sequences it does not know fail the test instead of being skipped, so the painter cannot
// pass by writing something that merely has no visible effect here.
class Terminal {
 public:
  Terminal(int rows, int cols, bool autoMargin, bool newlineGlitch, bool backColorErase)
      : rows_(rows),
        cols_(cols),
        am_(autoMargin),
        xenl_(newlineGlitch),
        bce_(backColorErase),
        cells_(static_cast<std::size_t>(rows * cols)) {}

  // State carries over between calls, but a sequence does not: each call must end on a whole
  // escape sequence or character. step() returns the index after what it used, so the loop itself
  // adds nothing.
  void feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) i = step(bytes, i);
  }
  const Shown& at(int r, int c) const { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool cursorShown() const { return cursorShown_; }
  int scrolls() const { return scrolls_; }

 private:
  // An erased cell takes at most the pen's background, never its foreground, bold, blink or
  // reverse. Without background color erase it gets -1, so an erase cannot stand in for a blank
  // that should be black (0).
  Shown erased() const {
    Shown s;
    if (bce_) s.bg = pen_.bg;
    return s;
  }
  Shown& cell(int r, int c) { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }
  // Shifting chooses between two slots, and each slot is separately set to text or line drawing. A
  // shift shows line drawing only if the second slot was set to it before.
  bool graphics() const { return shifted_ ? g1Graphics_ : g0Graphics_; }

  // Dropping the first row and adding an erased one at the end keeps the size at rows_ * cols_,
  // which the indexing relies on. The count remains even if later writes repair the picture.
  void scroll() {
    ++scrolls_;
    cells_.erase(cells_.begin(), cells_.begin() + cols_);
    cells_.insert(cells_.end(), static_cast<std::size_t>(cols_), erased());
  }
  // Only the row changes, so a line feed works as a plain move down in the same column. On the
  // last row it scrolls, unlike the clamped CSI B.
  void lineFeed() {
    pending_ = false;
    if (row_ == rows_ - 1) {
      scroll();
    } else {
      ++row_;
    }
  }
  // With the newline glitch, a character in the last column leaves the cursor there and only marks
  // a wrap as due. At 80 columns, a character at (3, 79) keeps the cursor at (3, 79), and the next
  // printed one lands at (4, 0). A cursor move in between cancels that wrap.
  void put(const std::string& text) {
    if (pending_ && am_) {
      col_ = 0;
      lineFeed();
    }
    pending_ = false;
    // The shift has to come before the write. With a character at column 78 of 80, writing another
    // there in insert mode moves the first to column 79 and puts the new one at 78.
    if (insert_) insertBlanks(1);
    Shown& s = cell(row_, col_);
    // This copies the whole pen, so text and character set must be set after it.
    s = pen_;
    s.text = text;
    s.graphics = graphics();
    if (col_ < cols_ - 1) {
      ++col_;
    } else if (am_ && xenl_) {
      // The wrap waits for the next printed character, so even the bottom right cell can be
      // written without scrolling.
      pending_ = true;
    } else if (am_) {
      // Without the glitch the wrap happens at once, so writing the bottom right cell scrolls the
      // screen. With margins off neither branch runs: the cursor stays, and the next character
      // overwrites the last column.
      col_ = 0;
      lineFeed();
    }
  }
  // Inserting at the cursor pushes the rest of the row right; what passes the last column
  // is lost, and nothing wraps.
  void insertBlanks(int n) {
    for (int k = 0; k < n; ++k) {
      // Going from right to left copies each cell before it is overwritten; the other direction
      // would smear one cell over the rest of the row.
      for (int c = cols_ - 1; c > col_; --c) cell(row_, c) = cell(row_, c - 1);
      cell(row_, col_) = erased();
    }
  }
  void moveTo(int r, int c) {
    // Targets off the screen stop at its edge, so a move that overshoots shows up as a wrong cell
    // or cursor position and not as an access outside cells_.
    row_ = std::clamp(r, 0, rows_ - 1);
    col_ = std::clamp(c, 0, cols_ - 1);
    pending_ = false;
  }

  // Handles one unit starting at byte i and returns the index of the byte after it: 1 further for
  // a control or ASCII byte, the full length for a UTF-8 character, and whatever escape() reports
  // for a sequence.
  std::size_t step(const std::string& b, std::size_t i) {
    const auto ch = static_cast<unsigned char>(b[i]);
    if (ch == 0x1b) return escape(b, i);
    if (ch == '\r') {
      col_ = 0;
      pending_ = false;
    } else if (ch == '\n') {
      lineFeed();
    } else if (ch == '\b') {
      pending_ = false;
      // The step back counts from the last column even when a wrap was due: after a character in
      // column 79 the cursor goes to 78.
      col_ = std::max(0, col_ - 1);
    } else if (ch == '\a') {
    } else if (ch == 0x0e || ch == 0x0f) {
      shifted_ = ch == 0x0e;
    } else if (ch >= 0x20 && ch < 0x7f) {
      put(std::string(1, static_cast<char>(ch)));
    } else if (ch >= 0xc0) {
      // The lead byte gives the length: 0xe2, which starts the box characters used here, means 3
      // bytes. They go into a single cell, so each character counts as one column wide. A
      // continuation byte without its lead byte ends in the failure below.
      const std::size_t n = ch < 0xe0 ? 2 : ch < 0xf0 ? 3 : 4;
      put(b.substr(i, n));
      return i + n;
    } else {
      ADD_FAILURE() << "control byte " << int(ch);
    }
    return i + 1;
  }

  // b[i] is the escape byte itself; the result is the index after the whole sequence. The kinds
  // are told apart by the next byte: a character set choice, a reverse index or a CSI sequence.
  std::size_t escape(const std::string& b, std::size_t i) {
    if (i + 1 >= b.size()) {
      ADD_FAILURE() << "a cut escape sequence";
      return b.size();
    }
    const char kind = b[i + 1];
    if (kind == '(' || kind == ')') {
      // '0' selects line drawing; any other set counts as text. This changes a slot only, and
      // whether that slot is in use depends on the shift state.
      const bool dec = b.at(i + 2) == '0';
      (kind == '(' ? g0Graphics_ : g1Graphics_) = dec;
      return i + 3;
    }
    if (kind == 'M') {  // reverse index
      if (row_ > 0)
        --row_;
      else
        ADD_FAILURE() << "reverse index on the top row";
      return i + 2;
    }
    if (kind != '[') {
      ADD_FAILURE() << "ESC " << kind;
      return i + 2;
    }
    std::size_t j = i + 2;
    const bool priv = j < b.size() && b[j] == '?';
    if (priv) ++j;
    // Parameters are gathered digit by digit, and an empty one counts as 0: "39;49" gives {39, 49}
    // and ";5" gives {0, 5}.
    std::vector<int> args;
    std::string number;
    bool any = false;
    for (; j < b.size() && ((b[j] >= '0' && b[j] <= '9') || b[j] == ';'); ++j) {
      any = true;
      if (b[j] == ';') {
        args.push_back(number.empty() ? 0 : std::stoi(number));
        number.clear();
      } else {
        number += b[j];
      }
    }
    // The last number has no ';' after it, so it is added here. With no parameter characters the
    // list stays empty, which the 'm' case needs to tell apart.
    if (any) args.push_back(number.empty() ? 0 : std::stoi(number));
    const char final = b.at(j);
    // A missing parameter and a 0 both give the fallback, so a bare CSI H reads as 1;1 and goes to
    // the top left.
    auto arg = [&args](std::size_t k, int fallback) { return k < args.size() && args[k] != 0 ? args[k] : fallback; };
    if (priv) {
      // Mode 25 is the cursor's visibility and mode 7 the automatic margin. Mode 12 is accepted
      // without effect, because the xterm entry's cnorm sends it.
      for (int m : args) {
        if (m == 25)
          cursorShown_ = final == 'h';
        else if (m == 7)
          am_ = final == 'h';
        else if (m != 12)
          ADD_FAILURE() << "CSI ?" << m << final;
      }
      return j + 1;
    }
    switch (final) {
      case 'H':
        // Positions are 1-based on the wire and 0-based here: "4;5H" goes to row 3, column 4.
        moveTo(arg(0, 1) - 1, arg(1, 1) - 1);
        break;
      case 'G':
        moveTo(row_, arg(0, 1) - 1);
        break;
      case 'd':
        moveTo(arg(0, 1) - 1, col_);
        break;
      case 'A':
        moveTo(row_ - arg(0, 1), col_);
        break;
      case 'B':
        moveTo(row_ + arg(0, 1), col_);
        break;
      case 'C':
        moveTo(row_, col_ + arg(0, 1));
        break;
      case 'D':
        moveTo(row_, col_ - arg(0, 1));
        break;
      case 'K':
        // Erases from the cursor, its own cell included, to the end of the row, with the pen's
        // background where the terminal erases in color. The parameter is not looked at.
        for (int c = col_; c < cols_; ++c) cell(row_, c) = erased();
        pending_ = false;
        break;
      case 'X':
        // Erases in place: nothing shifts, the cursor stays, and a count that reaches past the
        // row's end stops there.
        for (int c = col_; c < std::min(cols_, col_ + arg(0, 1)); ++c) cell(row_, c) = erased();
        break;
      case 'J':
        // Neither form moves the cursor, which is why the clear strings below go home first.
        // Without the 2, only the cells from the cursor onward are erased, so home must precede it
        // to clear everything.
        if (arg(0, 0) == 2) {
          std::fill(cells_.begin(), cells_.end(), erased());
        } else {
          for (int k = row_ * cols_ + col_; k < rows_ * cols_; ++k) cells_[static_cast<std::size_t>(k)] = erased();
        }
        break;
      case 'm':
        // An empty list means a reset, so "ESC [ m" acts like "ESC [ 0 m".
        sgr(args.empty() ? std::vector<int>{0} : args);
        break;
      case 'h':
      case 'l':
        // Mode 4 is insert mode, which put() obeys for every later character until it is switched
        // off. Mode 34 is accepted without effect because the tmux entry's cnorm sends it.
        if (arg(0, 0) == 4)
          insert_ = final == 'h';
        else if (arg(0, 0) != 34)
          ADD_FAILURE() << "CSI " << arg(0, 0) << final;
        break;
      case '@':
        // The cursor stays on the first inserted blank, so the next character fills the gap.
        insertBlanks(arg(0, 1));
        pending_ = false;
        break;
      default:
        ADD_FAILURE() << "CSI final " << final;
    }
    return j + 1;
  }

  // Parameters apply from left to right onto the pen, so a 0 must come first: "0;37;40" resets,
  // then sets foreground 7 and background 0, while "37;40;0" would end with no colors.
  void sgr(const std::vector<int>& args) {
    for (std::size_t k = 0; k < args.size(); ++k) {
      const int a = args[k];
      if (a == 0) {
        // A reset goes back to the terminal's own colors (-1), not to white on black, and leaves
        // the character set alone.
        pen_ = Shown{};
      } else if (a == 1) {
        pen_.bold = true;
      } else if (a == 5) {
        pen_.blink = true;
      } else if (a == 7) {
        pen_.reverse = true;
      } else if (a >= 30 && a <= 37) {
        pen_.fg = a - 30;
      } else if (a >= 90 && a <= 97) {
        // Bright foregrounds become 8 to 15: 91 is stored as 9. There is no matching range for
        // backgrounds, so a bright background fails the test.
        pen_.fg = a - 90 + 8;
      } else if (a >= 40 && a <= 47) {
        pen_.bg = a - 40;
      } else if (a == 10) {  // the primary font
      } else if (a == 39) {
        pen_.fg = -1;
      } else if (a == 49) {
        pen_.bg = -1;
      } else {
        ADD_FAILURE() << "SGR " << a;
      }
    }
  }

  // cells_ always holds rows_ * cols_ entries, and the cursor stays inside that area.
  int rows_, cols_;
  bool am_, xenl_, bce_;
  std::vector<Shown> cells_;
  int row_ = 0, col_ = 0;
  // A wrap is due before the next printed character; set only with the cursor in the last column.
  bool pending_ = false;
  Shown pen_;
  bool g0Graphics_ = false, g1Graphics_ = false, shifted_ = false;
  bool insert_ = false;
  // The cursor starts out visible, so a frame without a cursor passes only if the painter really
  // hides it.
  bool cursorShown_ = true;
  int scrolls_ = 0;
};

// ---------------------------------------------------------------- terminals

TermCaps xterm256() {
  TermCaps c;
  c.autoMargin = c.newlineGlitch = c.backColorErase = c.moveInAttributes = true;
  c.colors = 256;
  c.pairs = 65536;
  // %i turns the 0-based row and column into the terminal's 1-based ones.
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.home = "\x1b[H";
  c.hpa = "\x1b[%i%p1%dG";
  c.vpa = "\x1b[%i%p1%dd";
  c.cuf = "\x1b[%p1%dC";
  c.cuf1 = "\x1b[C";
  c.cub = "\x1b[%p1%dD";
  c.cub1 = "\b";
  c.cuu = "\x1b[%p1%dA";
  c.cuu1 = "\x1b[A";
  c.cud = "\x1b[%p1%dB";
  c.cud1 = "\n";
  c.cr = "\r";
  c.clear = "\x1b[H\x1b[2J";
  c.ed = "\x1b[J";
  c.el = "\x1b[K";
  c.ech = "\x1b[%p1%dX";
  // This reset also selects the text character set, so line drawing ends with it and must be
  // switched on again for the next such cell.
  c.sgr0 = "\x1b(B\x1b[m";
  c.bold = "\x1b[1m";
  c.blink = "\x1b[5m";
  c.rev = "\x1b[7m";
  // Three ranges: below 8 gives 3n, below 16 gives 9(n-8), the rest 38;5;n. Color 9 becomes "91".
  // The test terminal rejects the third form, so the frames must stay within 16 colors.
  c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.op = "\x1b[39;49m";
  c.smacs = "\x1b(0";
  c.rmacs = "\x1b(B";
  c.civis = "\x1b[?25l";
  c.cnorm = "\x1b[?12l\x1b[?25h";
  c.rmam = "\x1b[?7l";
  c.smam = "\x1b[?7h";
  c.bel = "\a";
  return c;
}

// Eight colors: bright text is bold.
TermCaps xterm8() {
  TermCaps c = xterm256();
  c.colors = 8;
  c.pairs = 64;
  c.setaf = "\x1b[3%p1%dm";
  c.setab = "\x1b[4%p1%dm";
  return c;
}

// Colors only in the PC's order (setf/setb), so no sequence is put together by hand.
TermCaps pcOrderColors() {
  TermCaps c = xterm8();
  // Both must be empty for setf and setb to be the only way left to set a color.
  c.setaf.clear();
  c.setab.clear();
  // Swaps the red and blue bits of the number: 1 and 4 change places, as do 3 and 6, and the rest
  // stay as they are. Color 4 thus comes out as "31".
  c.setf = "\x1b[3%?%p1%{1}%=%t4%e%p1%{3}%=%t6%e%p1%{4}%=%t1%e%p1%{6}%=%t3%e%p1%d%;m";
  c.setb = "\x1b[4%?%p1%{1}%=%t4%e%p1%{3}%=%t6%e%p1%{4}%=%t1%e%p1%{6}%=%t3%e%p1%d%;m";
  return c;
}

// No background color erase; the line-drawing set by shifting (SO/SI) once enabled.
TermCaps tmux256() {
  TermCaps c = xterm256();
  // An erase here leaves the terminal's own background, so blanks on black have to be written as
  // spaces.
  c.backColorErase = false;
  c.clear = "\x1b[H\x1b[J";
  // Moves up by a reverse index, which the test terminal refuses on the top row.
  c.cuu1 = "\x1bM";
  c.sgr0 = "\x1b[m\x0f";
  c.smacs = "\x0e";
  c.rmacs = "\x0f";
  // Puts text in the first slot and line drawing in the second. Until this is sent, the shift in
  // smacs would show plain letters.
  c.enacs = "\x1b(B\x1b)0";
  c.cnorm = "\x1b[34h\x1b[?25h";
  c.ech.clear();
  c.rmam.clear();
  c.smam.clear();
  return c;
}

// No colors and no way to hide the cursor.
TermCaps vt100() {
  // Built from an empty entry, so whatever is not set here is lacking. Without hpa and vpa, moves
  // have to come from cup, the relative moves, home and carriage return.
  TermCaps c;
  c.autoMargin = c.newlineGlitch = c.moveInAttributes = true;
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.home = "\x1b[H";
  c.cuf = "\x1b[%p1%dC";
  c.cuf1 = "\x1b[C";
  c.cub = "\x1b[%p1%dD";
  c.cub1 = "\b";
  c.cuu = "\x1b[%p1%dA";
  c.cuu1 = "\x1b[A";
  c.cud = "\x1b[%p1%dB";
  c.cud1 = "\n";
  c.cr = "\r";
  c.clear = "\x1b[H\x1b[J";
  c.ed = "\x1b[J";
  c.el = "\x1b[K";
  c.sgr0 = "\x1b[m\x0f";
  c.bold = "\x1b[1m";
  c.blink = "\x1b[5m";
  c.rev = "\x1b[7m";
  c.smacs = "\x0e";
  c.rmacs = "\x0f";
  c.enacs = "\x1b(B\x1b)0";
  c.rmam = "\x1b[?7l";
  c.smam = "\x1b[?7h";
  c.bel = "\a";
  return c;
}

// Wraps at once after the last column and cannot turn that off: the bottom right cell
// cannot be written without scrolling. No attributes at all.
TermCaps ansiMini() {
  TermCaps c;
  c.autoMargin = true;
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.home = "\x1b[H";
  c.cuf = "\x1b[%p1%dC";
  c.cub = "\x1b[%p1%dD";
  c.cub1 = "\b";
  c.cuu = "\x1b[%p1%dA";
  c.cud = "\x1b[%p1%dB";
  c.cud1 = "\n";
  c.cr = "\r";
  c.clear = "\x1b[H\x1b[J";
  c.ed = "\x1b[J";
  c.el = "\x1b[K";
  c.bel = "\a";
  return c;
}

// TERM=ansi: it wraps at once and cannot turn that off, but it can insert a character, which
// pushes the bottom right cell into place.
TermCaps ansi() {
  TermCaps c = ansiMini();
  c.moveInAttributes = true;
  c.colors = 8;
  c.pairs = 64;
  c.cuf1 = "\x1b[C";
  c.cub1 = "\x1b[D";
  c.cuu1 = "\x1b[A";
  // Unlike the "\n" it replaces, this stops at the bottom row instead of scrolling.
  c.cud1 = "\x1b[B";
  c.hpa = "\x1b[%i%p1%dG";
  c.vpa = "\x1b[%i%p1%dd";
  c.ech = "\x1b[%p1%dX";
  c.ich = "\x1b[%p1%d@";
  // Only attributes and colors are reset here; no character set is selected.
  c.sgr0 = "\x1b[0;10m";
  c.bold = "\x1b[1m";
  c.blink = "\x1b[5m";
  c.rev = "\x1b[7m";
  c.setaf = "\x1b[3%p1%dm";
  c.setab = "\x1b[4%p1%dm";
  c.op = "\x1b[39;49m";
  return c;
}

// The same with only the insert mode to insert with.
TermCaps ansiInsertMode() {
  TermCaps c = ansi();
  // With ich gone, smir and rmir must bracket the inserted character: left on, insert mode would
  // push the row along at every later write.
  c.ich.clear();
  c.smir = "\x1b[4h";
  c.rmir = "\x1b[4l";
  return c;
}

// One row of the parameter table. The entry is built by a function, so each test gets its own copy
// of the capabilities.
struct Kind {
  const char* name;
  TermCaps (*caps)();
  ColorMode mode;
  bool lineDrawing;  // non-UTF-8: box characters from the alternate set
  int rows;
  int cols;
};

// Lets the test framework print a failing parameter by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Kind& k) { return os << k.name; }

// The two kinds larger than 25 x 80 also test the area around the screen, which must stay black,
// and a last screen column that is not the terminal's.
const Kind kKinds[] = {
    {"xterm-256color", xterm256, ColorMode::kSixteen, false, 25, 80},
    {"xterm-256color, 100 x 30", xterm256, ColorMode::kSixteen, false, 30, 100},
    {"xterm, 8 colors, line drawing", xterm8, ColorMode::kEight, true, 25, 80},
    {"colors in PC order", pcOrderColors, ColorMode::kEight, false, 25, 80},
    {"tmux-256color, line drawing", tmux256, ColorMode::kSixteen, true, 25, 80},
    {"tmux-256color, 90 x 26", tmux256, ColorMode::kSixteen, false, 26, 90},
    {"vt100, line drawing", vt100, ColorMode::kNone, true, 25, 80},
    {"ansi-mini", ansiMini, ColorMode::kNone, false, 25, 80},
    {"ansi", ansi, ColorMode::kEight, false, 25, 80},
    {"ansi, insert mode", ansiInsertMode, ColorMode::kEight, false, 25, 80},
};

// ---------------------------------------------------------------- frames

TermCell text(const std::string& bytes, TermStyle style, bool lineDrawing = false) {
  // bytes must hold 1 to 4 bytes, the size of the cell's array. Unused positions stay 0, which
  // matters because cells are compared over the whole array.
  TermCell c;
  std::copy(bytes.begin(), bytes.end(), c.bytes.begin());
  c.length = static_cast<std::uint8_t>(bytes.size());
  c.lineDrawing = lineDrawing;
  c.style = style;
  return c;
}

// Produces a run of frames by changing one frame over and over, so each paint starts from a
// picture that earlier paints built up. The painter and the kind are held by reference and must
// outlive it.
class Frames {
 public:
  Frames(const TerminalPainter& painter, const Kind& kind, unsigned seed)
      : painter_(painter), kind_(kind), random_(seed) {
    for (TermCell& c : frame_) c.style = painter_.plainStyle();
  }

  // Returns the same frame object each time, changed in place; the reference from an earlier call
  // shows the new content too.
  const Frame& next() {
    const int changes = pick(1, 6);
    for (int n = 0; n < changes; ++n) {
      // Of six equally likely draws, one blanks a rectangle, two write a run of text, one draws a
      // box's sides and two scatter single cells.
      switch (pick(0, 5)) {
        case 0:
          blankRect();
          break;
        case 1:
        case 2:
          textRun();
          break;
        case 3:
          boxLine();
          break;
        default:
          scatter();
          break;
      }
    }
    return frame_;
  }

 private:
  // Both bounds are included, and lo must not exceed hi. With a fixed seed, a given standard
  // library repeats the same frames on every run.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  // Draws from all 256 attribute bytes, then drops what the terminal cannot show. Without that
  // step difference() would demand looks the terminal lacks.
  TermStyle style() { return painter_.usable(styleFor(Attr{static_cast<std::uint8_t>(pick(0, 255))}, kind_.mode)); }
  // Six draws in ten give ASCII; the others give a box character, as a letter of the alternate set
  // or as UTF-8, depending on the kind.
  TermCell glyph(const TermStyle& s) {
    static const char* const kText[] = {"A", "z", "7", "_", ":", "%"};
    static const char* const kUtf8[] = {"\xe2\x95\x90", "\xe2\x96\x88", "\xe2\x96\xba"};  // ═ █ ►
    static const char kLetters[] = {'q', 'x', 'l', 'j', '0'};
    const int k = pick(0, 9);
    if (k < 6) return text(kText[k], s);
    if (kind_.lineDrawing) return text(std::string(1, kLetters[pick(0, 4)]), s, true);
    return text(kUtf8[pick(0, 2)], s);
  }
  TermCell& at(int r, int c) { return frame_[static_cast<std::size_t>(r * kCols + c)]; }

  void blankRect() {
    const TermStyle s = style();
    // The second corner is drawn from the first one on, so the rectangle has at least one cell.
    const int r0 = pick(0, kRows - 1), r1 = pick(r0, kRows - 1), c0 = pick(0, kCols - 1), c1 = pick(c0, kCols - 1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) at(r, c) = text(" ", s);
  }
  void textRun() {
    const TermStyle s = style();
    const int r = pick(0, kRows - 1), c0 = pick(0, kCols - 1), c1 = std::min(kCols - 1, c0 + pick(0, 30));
    // About one cell in five is blank, which leaves short gaps inside a run where the painter must
    // choose between moving and writing.
    for (int c = c0; c <= c1; ++c) at(r, c) = pick(0, 4) == 0 ? text(" ", s) : glyph(s);
  }
  void boxLine() {  // a frame's side: the last column, then the first of the next row
    const TermStyle s = style();
    const TermCell side = glyph(s);
    // A step of 1 makes the last column of one row and the first of the next change together, so
    // the wrap between them is used; steps of 2 or 3 need a real move.
    for (int r = pick(0, 5); r < kRows; r += pick(1, 3)) {
      at(r, kCols - 1) = side;
      at(r, 0) = side;
    }
  }
  void scatter() {
    for (int n = pick(1, 40); n > 0; --n) at(pick(0, kRows - 1), pick(0, kCols - 1)) = glyph(style());
  }

  const TerminalPainter& painter_;
  const Kind& kind_;
  std::mt19937 random_;
  Frame frame_{};
};

// What the terminal shows at (r, c) against the cell it should show: a blank by its
// background (in reverse video by its block) alone.
std::string difference(const Terminal& t, int r, int c, const TermCell& want) {
  // Returns an empty string when the cell is right. For a blank, the foreground and the character
  // set are not compared, and bold and blink count only in reverse video.
  const Shown& got = t.at(r, c);
  std::ostringstream why;
  const std::string wantText(want.bytes.data(), want.length);
  if (want.blank()) {
    const bool same = got.text == " " && got.bg == want.style.bg && got.reverse == want.style.reverse &&
                      (!want.style.reverse || (got.bold == want.style.bold && got.blink == want.style.blink));
    if (same) return {};
  } else if (got.text == wantText && got.graphics == want.lineDrawing && got.fg == want.style.fg &&
             got.bg == want.style.bg && got.bold == want.style.bold && got.blink == want.style.blink &&
             got.reverse == want.style.reverse) {
    return {};
  }
  why << "row " << r << " column " << c << ": want '" << wantText << "'" << (want.lineDrawing ? " (line drawing)" : "")
      << " fg " << int{want.style.fg} << " bg " << int{want.style.bg} << (want.style.bold ? " bold" : "")
      << (want.style.blink ? " blink" : "") << (want.style.reverse ? " reverse" : "") << "; shows '" << got.text << "'"
      << (got.graphics ? " (line drawing)" : "") << " fg " << got.fg << " bg " << got.bg << (got.bold ? " bold" : "")
      << (got.blink ? " blink" : "") << (got.reverse ? " reverse" : "");
  return why.str();
}

// The first cell that the terminal shows wrong, or nothing.
std::string firstDifference(const Terminal& t, const Frame& frame, bool skipCorner) {
  // Only the 25 x 80 cells at the top left are compared. The result is a description, so comparing
  // it with "" prints the wrong cell when a test fails.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      if (skipCorner && r == kRows - 1 && c == kCols - 1) continue;
      if (std::string d = difference(t, r, c, frame[static_cast<std::size_t>(r * kCols + c)]); !d.empty()) return d;
    }
  return {};
}

// ---------------------------------------------------------------- tests

class Painting : public ::testing::TestWithParam<Kind> {};

TEST_P(Painting, EveryFrameShowsAsItShould) {
  const Kind& kind = GetParam();
  const TermCaps caps = kind.caps();
  TerminalPainter painter(caps, kind.mode, kind.lineDrawing);
  painter.resize(kind.rows, kind.cols);
  // The model takes its margin and erase behavior from the same entry the painter gets, so the two
  // agree on what each sequence does.
  Terminal terminal(kind.rows, kind.cols, caps.autoMargin, caps.newlineGlitch, caps.backColorErase);
  // A terminal that wraps at once and can neither turn that off nor insert cannot have its
  // bottom right cell written (only on a terminal exactly as large as the screen is that
  // cell the screen's).
  const bool skipCorner = caps.autoMargin && !caps.newlineGlitch && caps.rmam.empty() && caps.ich.empty() &&
                          caps.ich1.empty() && caps.smir.empty() && kind.rows == kRows && kind.cols == kCols;
  Frames frames(painter, kind, 1988);
  // A generator of its own for the cursor, so drawing cursor positions does not change which
  // frames come up.
  std::mt19937 random(25);
  std::string out;
  for (int n = 0; n < 300; ++n) {
    const Frame& frame = frames.next();
    const bool cursorShown = random() % 3 == 0;
    const int row = static_cast<int>(random() % kRows);
    const int col = static_cast<int>(random() % kCols);
    // Happens at n = 49, 99 and so on up to 299. The paint that follows must restore every cell
    // the notice wiped.
    if (n % 50 == 49) {  // the terminal was too small for a moment
      out.clear();
      painter.paintNotice({"Studyledger needs a terminal of 80 x 25;", "this one is smaller."}, out);
      terminal.feed(out);
      ASSERT_EQ(terminal.at(1, 0).text, "t");
    }
    out.clear();
    painter.paint(frame, cursorShown, row, col, out);
    terminal.feed(out);
    ASSERT_EQ(firstDifference(terminal, frame, skipCorner), "") << "frame " << n;
    // The count is never reset, so a scroll is caught even when the same paint repairs its traces.
    ASSERT_EQ(terminal.scrolls(), 0) << "frame " << n;
    if (cursorShown) {
      ASSERT_EQ(terminal.row(), row) << "frame " << n;
      ASSERT_EQ(terminal.col(), col) << "frame " << n;
      ASSERT_TRUE(terminal.cursorShown()) << "frame " << n;
    } else if (!caps.civis.empty()) {
      ASSERT_FALSE(terminal.cursorShown()) << "frame " << n;
    }
    // Outside the screen the terminal stays black.
    if (kind.mode != ColorMode::kNone) {
      for (int r = 0; r < kind.rows; ++r)
        for (int c = r < kRows ? kCols : 0; c < kind.cols; ++c)
          ASSERT_EQ(terminal.at(r, c).bg, 0) << "frame " << n << ", outside at row " << r << " column " << c;
    }
    // The same frame again costs nothing.
    out.clear();
    painter.paint(frame, cursorShown, row, col, out);
    ASSERT_EQ(out, "") << "frame " << n << " painted twice";
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, Painting, ::testing::ValuesIn(kKinds), sl::testing::namedBy(&Kind::name));

// The first paint of a screen on xterm-256color, then one change; the bytes of the change.
struct Change {
  // No resize() is called, so the painter keeps its default size of 25 x 80.
  TerminalPainter painter{xterm256(), ColorMode::kSixteen, false};
  Frame frame{};
  std::string first;

  explicit Change(const TermStyle& background) {
    for (TermCell& c : frame) c.style = background;
  }
  void start(bool cursorShown, int row, int col) { painter.paint(frame, cursorShown, row, col, first); }
  // Call start() first: the bytes returned are only the difference from the last paint. Each call
  // also becomes the base for the next one.
  std::string after(bool cursorShown, int row, int col) {
    std::string out;
    painter.paint(frame, cursorShown, row, col, out);
    return out;
  }
};

const TermStyle kCyan{6, 0, false, false, false};
const TermStyle kBrightWhite{15, 0, false, false, false};

TEST(PaintingBytes, AKeyEchoedInATypedLineIsItsCharacterAlone) {
  Change screen(kCyan);
  screen.frame[5 * kCols + 9] = text("2", kBrightWhite);
  screen.start(true, 5, 10);
  screen.frame[5 * kCols + 10] = text("5", kBrightWhite);
  // The first paint left the cursor at (5, 10) with bright white in force, so neither a move nor a
  // color is needed, and printing "5" itself takes the cursor to column 11.
  EXPECT_EQ(screen.after(true, 5, 11), "5");
  // In another color the color comes first, in one short sequence.
  screen.frame[5 * kCols + 11] = text("0", kCyan);
  EXPECT_EQ(screen.after(true, 5, 12), "\x1b[36m0");
}

TEST(PaintingBytes, BlanksThatDifferOnlyInTheirTextColorAreLeftAlone) {
  Change screen(kCyan);
  screen.start(false, 0, 0);
  for (TermCell& c : screen.frame) c.style = kBrightWhite;
  EXPECT_EQ(screen.after(false, 0, 0), "");
  // A blank on another background is painted.
  screen.frame[3 * kCols + 4] = text(" ", TermStyle{15, 1, false, false, false});
  // Row 3, column 4 is sent as 4;5, and background 1 as 41. The new foreground, 15, is not sent
  // because a blank does not show it.
  EXPECT_EQ(screen.after(false, 0, 0), "\x1b[4;5H\x1b[41m ");
}

TEST(PaintingBytes, TheFirstPaintClearsToAnExplicitBlack) {
  Change screen(kCyan);
  screen.frame[0] = text("A", kCyan);
  screen.start(false, 0, 0);
  // The colors come before the clear because this terminal erases in the pen's background; that
  // makes every blank black at once. Home leaves the cursor where the A goes, so only its color is
  // still to be sent.
  EXPECT_EQ(screen.first, "\x1b[?25l\x1b[0;37;40m\x1b[H\x1b[2J\x1b[36mA");
}

TEST(PaintingBytes, ARowTurningBlankToItsEndIsErased) {
  Change screen(kCyan);
  for (int c = 10; c < 60; ++c) screen.frame[static_cast<std::size_t>(7 * kCols + c)] = text("x", kCyan);
  screen.start(false, 0, 0);
  for (int c = 10; c < 60; ++c) screen.frame[static_cast<std::size_t>(7 * kCols + c)] = text(" ", kCyan);
  // Column 10 is sent as 11. The move takes 5 bytes and the erase 3, against 50 spaces for writing
  // the blanks; the background in force is already black.
  EXPECT_EQ(screen.after(false, 0, 0), "\x1b[11G\x1b[K");  // the cursor was left on that row
}

TEST(PaintingBytes, AFramesSidesRunOnFromTheLastColumnToTheFirst) {
  Change screen(kCyan);
  const TermStyle red{9, 0, false, false, false};
  screen.start(false, 0, 0);
  for (int r = 1; r < 4; ++r) {
    screen.frame[static_cast<std::size_t>(r * kCols)] = text("\xe2\x95\x91", red);
    screen.frame[static_cast<std::size_t>(r * kCols + kCols - 1)] = text("\xe2\x95\x91", red);
  }
  // The first paint left the cursor at the top left, so "\n" reaches row 1. After each character
  // in column 80 the next one follows without a move, because the due wrap carries it to the first
  // column of the next row.
  EXPECT_EQ(
      screen.after(false, 0, 0),
      "\n\x1b[91m\xe2\x95\x91\x1b[80G\xe2\x95\x91\xe2\x95\x91\x1b[80G\xe2\x95\x91\xe2\x95\x91\x1b[80G\xe2\x95\x91");
}

// The frame's bottom right corner where writing it would scroll: pushed into place by an
// insert where the terminal has one (ich, or the insert mode), else left out.
TEST(PaintingBytes, TheBottomRightCornerIsPushedIntoPlaceByAnInsert) {
  struct Case {
    const char* name;
    TermCaps (*caps)();
    const char* insert;  // what inserts the character in front of the corner; null: none
  };
  const Case cases[] = {
      {"ansi", ansi, "\x1b[1@"},
      {"ansi, insert mode", ansiInsertMode, "\x1b[4h"},
      {"no insert", ansiMini, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TermCaps caps = c.caps();
    // An entry without setaf is painted without colors, and usable() then fits the light red look
    // to that.
    const ColorMode mode = caps.setaf.empty() ? ColorMode::kNone : ColorMode::kEight;
    TerminalPainter painter(caps, mode, false);
    Terminal terminal(kRows, kCols, caps.autoMargin, caps.newlineGlitch, caps.backColorErase);
    Frame frame{};
    for (TermCell& cell : frame) cell.style = painter.plainStyle();
    const TermStyle look = painter.usable(styleFor(Attr::make(color::kLightRed, color::kBlack), mode));
    for (int col = 1; col < kCols - 1; ++col) frame[(kRows - 1) * kCols + col] = text("\xe2\x95\x90", look);  // ═
    // Row 24 starts at index 1920, and the corner is the last index, 1999.
    frame[(kRows - 1) * kCols] = text("\xe2\x95\x9a", look);                                                  // ╚
    frame[kRows * kCols - 1] = text("\xe2\x95\x9d", look);                                                    // ╝
    std::string out;
    painter.paint(frame, false, 0, 0, out);
    terminal.feed(out);
    EXPECT_EQ(terminal.scrolls(), 0);
    // An insert at column 78 pushes what stands there into column 79, so the neighbor is checked
    // as well: it must hold its own character again afterwards.
    EXPECT_EQ(terminal.at(kRows - 1, kCols - 2).text, "\xe2\x95\x90");
    // Without an insert the corner keeps the blank left by the clear.
    EXPECT_EQ(terminal.at(kRows - 1, kCols - 1).text, c.insert ? "\xe2\x95\x9d" : " ");
    if (c.insert) {
      EXPECT_NE(out.find(c.insert), std::string::npos) << "the insert";
    }
    EXPECT_EQ(firstDifference(terminal, frame, c.insert == nullptr), "");
    // Once in place, the corner costs nothing more.
    out.clear();
    // This holds without an insert too: a corner that cannot be written is not tried again at each
    // paint.
    painter.paint(frame, false, 0, 0, out);
    EXPECT_EQ(out, "");
  }
}

}  // namespace
}  // namespace sl::platform

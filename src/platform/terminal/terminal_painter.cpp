// The painter: cell differences to terminal bytes.
#include "platform/terminal/terminal_painter.h"

#include <algorithm>
#include <utility>

namespace sl::platform {
namespace {

constexpr int kImpossible = 1 << 20;
// Single-step moves repeated at most this often before the counted form is cheaper anyway.
constexpr int kMaxRepeat = 4;

// The parameters of an SGR sequence "ESC [ params m" that holds nothing else.
bool sgrParams(const std::string& s, std::string& params) {
  if (s.size() < 3 || s.compare(0, 2, "\x1b[") != 0 || s.back() != 'm') return false;
  params = s.substr(2, s.size() - 3);
  return std::all_of(params.begin(), params.end(), [](char ch) { return (ch >= '0' && ch <= '9') || ch == ';'; });
}

// What a blank shows: its background, or in reverse video a block in the text color
// (bright where bold, blinking where blinking).
int blankKey(const TermStyle& s) {
  return (s.bg + 1) | (s.reverse ? 1 << 5 : 0) | (s.reverse && s.bold ? 1 << 6 : 0) |
         (s.reverse && s.blink ? 1 << 7 : 0);
}

bool hasAttributes(const TermStyle& s) { return s.bold || s.blink || s.reverse; }

std::string repeated(const std::string& step, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += step;
  return out;
}

void keepShorter(std::string& best, bool& found, std::string candidate) {
  if (!found || candidate.size() < best.size()) {
    best = std::move(candidate);
    found = true;
  }
}

// The color order of setf/setb is the PC's: red and blue, yellow and cyan swapped.
int pcOrder(int n) { return (n & 8) | ((n & 1) << 2) | (n & 2) | ((n & 4) >> 2); }

}  // namespace

TerminalPainter::TerminalPainter(TermCaps caps, ColorMode mode, bool lineDrawing)
    : caps_(std::move(caps)), mode_(mode), lineDrawing_(lineDrawing) {
  // Where the terminal's looks are plain SGR sequences, a change of several of them goes
  // out as one sequence ("ESC [ 97 ; 41 m") rather than one per capability.
  bool ok = caps_.sgr0.find("\x1b[m") != std::string::npos || caps_.sgr0.find("\x1b[0m") != std::string::npos;
  if (mode_ != ColorMode::kNone) {
    const int foregrounds = mode_ == ColorMode::kSixteen ? 16 : 8;
    for (int n = 0; ok && n < foregrounds; ++n)
      ok = sgrParams(expandCap(caps_.setaf, n), fgParam_[n]) && !fgParam_[n].empty();
    for (int n = 0; ok && n < 8; ++n) ok = sgrParams(expandCap(caps_.setab, n), bgParam_[n]) && !bgParam_[n].empty();
  }
  const std::pair<const std::string*, std::string*> attributes[] = {
      {&caps_.bold, &boldParam_}, {&caps_.blink, &blinkParam_}, {&caps_.rev, &revParam_}};
  for (const auto& [cap, param] : attributes)
    if (ok && !cap->empty()) ok = sgrParams(*cap, *param) && !param->empty();
  ansi_ = ok;
  std::string unused;
  resetMayEndAlt_ = sgrParams(caps_.smacs, unused) || sgrParams(caps_.rmacs, unused);
}

TermStyle TerminalPainter::usable(TermStyle style) const {
  // An attribute can only be used where it can also be turned off again.
  const bool canReset = ansi_ || !caps_.sgr0.empty();
  if (caps_.bold.empty() || !canReset) style.bold = false;
  if (caps_.blink.empty() || !canReset) style.blink = false;
  if (caps_.rev.empty() || !canReset) style.reverse = false;
  return style;
}

TermStyle TerminalPainter::plainStyle() const {
  if (mode_ == ColorMode::kNone) return TermStyle{};
  return TermStyle{7, 0, false, false, false};
}

void TerminalPainter::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  ready_ = false;
  cursor_ = Cursor{};
}

void TerminalPainter::forget() {
  ready_ = false;
  cursor_ = Cursor{};
  penKnown_ = false;
  alt_ = -1;
  altEnabled_ = false;
  cursorShown_ = -1;
}

bool TerminalPainter::sameShown(const TermCell& a, const TermCell& b) const {
  if (a.blank() && b.blank()) return blankKey(a.style) == blankKey(b.style);
  return a == b;
}

bool TerminalPainter::penFits(const TermStyle& pen, int alt, const TermCell& cell) const {
  if (cell.blank()) return blankKey(pen) == blankKey(cell.style);
  return pen == cell.style && alt == (cell.lineDrawing ? 1 : 0);
}

// The pen a cell is written with: its own look, but a blank keeps whatever it can of the
// pen in force, since only its background shows.
TermStyle TerminalPainter::lookFor(const TermCell& cell) const {
  if (!cell.blank() || !penKnown_) return cell.style;
  if (blankKey(pen_) == blankKey(cell.style)) return pen_;
  if (!pen_.reverse && !cell.style.reverse) {
    TermStyle s = pen_;
    s.bg = cell.style.bg;
    if (blankKey(s) == blankKey(cell.style)) return s;
  }
  return cell.style;
}

std::string TerminalPainter::sgr(const TermStyle& want, bool* reset) const {
  *reset = false;
  if (penKnown_ && pen_ == want) return {};
  const bool off = !penKnown_ || (pen_.bold && !want.bold) || (pen_.blink && !want.blink) ||
                   (pen_.reverse && !want.reverse) || (want.fg < 0 && pen_.fg >= 0) || (want.bg < 0 && pen_.bg >= 0);
  *reset = off;
  const bool bold = want.bold && (off || !pen_.bold);
  const bool blink = want.blink && (off || !pen_.blink);
  const bool reverse = want.reverse && (off || !pen_.reverse);
  const bool fg = want.fg >= 0 && (off || want.fg != pen_.fg);
  const bool bg = want.bg >= 0 && (off || want.bg != pen_.bg);
  if (ansi_) {
    std::string params;
    auto add = [&params](const std::string& p) {
      if (!params.empty()) params += ';';
      params += p;
    };
    if (off) add("0");
    if (bold) add(boldParam_);
    if (blink) add(blinkParam_);
    if (reverse) add(revParam_);
    if (fg) add(fgParam_[static_cast<std::size_t>(want.fg)]);
    if (bg) add(bgParam_[static_cast<std::size_t>(want.bg)]);
    return "\x1b[" + params + "m";
  }
  std::string out;
  if (off) out += caps_.sgr0;
  if (bold) out += caps_.bold;
  if (blink) out += caps_.blink;
  if (reverse) out += caps_.rev;
  if (fg) out += caps_.setaf.empty() ? expandCap(caps_.setf, pcOrder(want.fg)) : expandCap(caps_.setaf, want.fg);
  if (bg) out += caps_.setab.empty() ? expandCap(caps_.setb, pcOrder(want.bg)) : expandCap(caps_.setab, want.bg);
  return out;
}

void TerminalPainter::setPen(const TermStyle& want, std::string& out) {
  bool reset = false;
  out += sgr(want, &reset);
  // A reset may also have ended the alternate character set.
  if (reset && alt_ == 1 && (!ansi_ || resetMayEndAlt_)) alt_ = -1;
  pen_ = want;
  penKnown_ = true;
}

void TerminalPainter::setAlt(const TermCell& cell, std::string& out) {
  if (cell.blank()) return;  // a blank is a blank in either set
  const int need = cell.lineDrawing ? 1 : 0;
  if (alt_ == need) return;
  out += need == 1 ? caps_.smacs : caps_.rmacs;
  alt_ = need;
}

// True when the cursor stands at (row, col); when `printing`, also when the last column was
// just written and the next character goes to the start of the next row.
bool TerminalPainter::reaches(const Cursor& from, int row, int col, bool printing) const {
  if (from.where == Where::kKnown) return from.row == row && from.col == col;
  return printing && from.where == Where::kPastEnd && caps_.autoMargin && col == 0 && row == from.row + 1 &&
         row < rows_;
}

bool TerminalPainter::horizontal(int from, int to, std::string& best) const {
  bool found = false;
  best.clear();
  if (from == to) return true;
  if (to == 0 && !caps_.cr.empty()) keepShorter(best, found, caps_.cr);
  if (!caps_.hpa.empty()) keepShorter(best, found, expandCap(caps_.hpa, to));
  auto right = [this](int n, std::string& s) {
    bool any = false;
    if (!caps_.cuf.empty()) keepShorter(s, any, expandCap(caps_.cuf, n));
    if (!caps_.cuf1.empty() && n <= kMaxRepeat) keepShorter(s, any, repeated(caps_.cuf1, n));
    return any;
  };
  std::string step;
  if (to > from) {
    if (right(to - from, step)) keepShorter(best, found, step);
  } else {
    const int n = from - to;
    if (!caps_.cub.empty()) keepShorter(best, found, expandCap(caps_.cub, n));
    if (!caps_.cub1.empty() && n <= kMaxRepeat) keepShorter(best, found, repeated(caps_.cub1, n));
  }
  if (to > 0 && !caps_.cr.empty() && right(to, step)) keepShorter(best, found, caps_.cr + step);
  return found;
}

bool TerminalPainter::vertical(int from, int to, std::string& best) const {
  bool found = false;
  best.clear();
  if (from == to) return true;
  if (!caps_.vpa.empty()) keepShorter(best, found, expandCap(caps_.vpa, to));
  if (to > from) {
    const int n = to - from;
    if (!caps_.cud.empty()) keepShorter(best, found, expandCap(caps_.cud, n));
    const bool lineFeed = caps_.cud1 == "\n";
    if (!caps_.cud1.empty() && n <= kMaxRepeat && (!lineFeed || caps_.lineFeedKeepsColumn))
      keepShorter(best, found, repeated(caps_.cud1, n));
  } else {
    const int n = from - to;
    if (!caps_.cuu.empty()) keepShorter(best, found, expandCap(caps_.cuu, n));
    if (!caps_.cuu1.empty() && n <= kMaxRepeat) keepShorter(best, found, repeated(caps_.cuu1, n));
  }
  return found;
}

// The shortest way from `from` to (row, col). Only an absolute move is safe from an unknown
// place, and from just past the last column, where terminals differ on where they stand.
std::string TerminalPainter::move(const Cursor& from, int row, int col) const {
  std::string best = row == 0 && col == 0 && !caps_.home.empty() ? caps_.home : expandCap(caps_.cup, row, col);
  if (from.where != Where::kKnown) return best;
  if (from.row == row && from.col == col) return {};
  std::string v;
  std::string h;
  if (vertical(from.row, row, v) && horizontal(from.col, col, h) && v.size() + h.size() < best.size()) best = v + h;
  return best;
}

// The bytes of writing the cells from the cursor up to (row, col) again as they are, when
// `pen` and the character set `alt` show each of them as it stands and that costs no more than
// `limit` (the move it is weighed against); else kImpossible.
int TerminalPainter::rewriteCost(const TermStyle& pen, int alt, int row, int col, int limit) const {
  if (cursor_.where != Where::kKnown || cursor_.row != row || cursor_.col >= col) return kImpossible;
  int cost = 0;
  for (int c = cursor_.col; c < col; ++c) {
    const auto i = static_cast<std::size_t>(row * kCols + c);
    if (!known_[i] || !penFits(pen, alt, shown_[i])) return kImpossible;
    cost += shown_[i].length;
    if (cost > limit) return kImpossible;
  }
  return cost;
}

void TerminalPainter::rewrite(int col, std::string& out) {
  for (int c = cursor_.col; c < col; ++c) {
    const TermCell& cell = shown_[static_cast<std::size_t>(cursor_.row * kCols + c)];
    out.append(cell.bytes.data(), cell.length);
  }
  cursor_.col = col;
}

// Brings the cursor to (row, col) with the pen set to `look`, the cheapest way: a move, or
// the cells in between written again with the pen in force or with the new one.
void TerminalPainter::reach(int row, int col, const TermStyle& look, bool printing, std::string& out) {
  if (reaches(cursor_, row, col, printing)) {
    cursor_ = Cursor{row, col, Where::kKnown};
    setPen(look, out);
    return;
  }
  bool reset = false;
  sgr(look, &reset);  // only whether the new pen starts with a reset counts here
  const std::string moving = move(cursor_, row, col);
  const int moveCost = static_cast<int>(moving.size());
  // Writing again costlier than the move is never chosen, so its cost is not counted out.
  const int againWithOld = penKnown_ ? rewriteCost(pen_, alt_, row, col, moveCost) : kImpossible;
  const int altAfter = reset && alt_ == 1 ? -1 : alt_;
  const int againWithNew = rewriteCost(look, altAfter, row, col, moveCost);
  // The color change costs the same before or after the cells written again.
  if (againWithNew < std::min(moveCost, againWithOld)) {
    setPen(look, out);
    rewrite(col, out);
    return;
  }
  if (againWithOld <= moveCost) {
    rewrite(col, out);
    setPen(look, out);
    return;
  }
  moveCursor(row, col, moving, out);
  setPen(look, out);
}

// Sends `moving`, the way from the cursor to (row, col). Some terminals cannot move the
// cursor safely while attributes are on: those are turned off first.
void TerminalPainter::moveCursor(int row, int col, const std::string& moving, std::string& out) {
  if (!caps_.moveInAttributes && penKnown_ && hasAttributes(pen_))
    setPen(TermStyle{pen_.fg, pen_.bg, false, false, false}, out);
  out += moving;
  cursor_ = Cursor{row, col, Where::kKnown};
}

// Where the cursor stands once a run of characters in `row` has been written up to column
// `end` (exclusive): there, or just past the last column.
TerminalPainter::Cursor TerminalPainter::behind(int row, int end) const {
  if (end < cols_) return Cursor{row, end, Where::kKnown};
  return Cursor{row, cols_ - 1, caps_.autoMargin ? Where::kPastEnd : Where::kUnknown};
}

// A character written in the last column wraps at once, so in the bottom right cell it scrolls.
bool TerminalPainter::wrapsAtOnce() const { return caps_.autoMargin && !caps_.newlineGlitch; }

bool TerminalPainter::lastCell(int row, int col) const { return row == rows_ - 1 && col == cols_ - 1; }

// The automatic margins cannot be turned off for the bottom right cell.
bool TerminalPainter::marginsStay() const { return caps_.rmam.empty() || caps_.smam.empty(); }

// What inserts one character at the cursor, pushing the rest of the row right: empty when
// the terminal cannot. The insert mode (smir/rmir) goes around the character instead.
std::string TerminalPainter::insertOne() const {
  if (!caps_.ich1.empty()) return caps_.ich1;
  return expandCap(caps_.ich, 1);
}

// The bottom right cell of a terminal that wraps at once after the last column: writing it
// would scroll the screen, unless the margins can be turned off for it or the character
// can be pushed into it by an insert.
bool TerminalPainter::unpaintable(int row, int col) const {
  return lastCell(row, col) && wrapsAtOnce() && marginsStay() && insertOne().empty() &&
         (caps_.smir.empty() || caps_.rmir.empty());
}

// The bottom right cell where the margins stay: its character is written into the cell
// before it, and the character of that cell is inserted in front of it again, which pushes
// it into the last column without a wrap.
void TerminalPainter::writeCorner(int index, const TermCell& cell, std::string& out) {
  const int row = index / kCols;
  const int col = index % kCols;
  const auto before = static_cast<std::size_t>(index - 1);
  const TermCell left = known_[before] ? shown_[before] : TermCell{};
  const TermStyle look = lookFor(cell);
  reach(row, col - 1, look, true, out);
  setAlt(cell, out);
  out.append(cell.bytes.data(), cell.length);
  cursor_ = Cursor{row, col, Where::kKnown};
  const TermStyle leftLook = lookFor(left);
  reach(row, col - 1, leftLook, false, out);
  setAlt(left, out);
  const std::string insert = insertOne();
  if (!insert.empty()) out += insert;
  if (insert.empty()) out += caps_.smir;
  out.append(left.bytes.data(), left.length);
  if (insert.empty()) out += caps_.rmir;
  cursor_ = Cursor{row, col, Where::kKnown};
  TermCell shown = cell;
  shown.style = look;
  shown_[static_cast<std::size_t>(index)] = shown;
  known_[static_cast<std::size_t>(index)] = true;
  TermCell shownLeft = left;
  shownLeft.style = leftLook;
  shown_[before] = shownLeft;
  known_[before] = true;
}

void TerminalPainter::writeCell(int index, const TermCell& cell, std::string& out) {
  const int row = index / kCols;
  const int col = index % kCols;
  if (lastCell(row, col) && wrapsAtOnce() && marginsStay()) {
    writeCorner(index, cell, out);
    return;
  }
  const TermStyle look = lookFor(cell);
  reach(row, col, look, true, out);
  setAlt(cell, out);
  const bool marginsOff = lastCell(row, col) && wrapsAtOnce();
  if (marginsOff) out += caps_.rmam;
  out.append(cell.bytes.data(), cell.length);
  if (marginsOff) {
    out += caps_.smam;
    cursor_.where = Where::kUnknown;
  } else {
    cursor_ = behind(row, col + 1);
  }
  TermCell shown = cell;
  shown.style = look;
  shown_[static_cast<std::size_t>(index)] = shown;
  known_[static_cast<std::size_t>(index)] = true;
}

int TerminalPainter::nextChange(const Frame& frame, int after) const {
  for (int i = after + 1; i < kRows * kCols; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (known_[k] && sameShown(shown_[k], frame[k])) continue;
    if (unpaintable(i / kCols, i % kCols)) continue;
    return i;
  }
  return -1;
}

// A run of cells turning blank on one background: erased in one sequence where that is
// cheaper than writing the blanks (only where erasing paints the background color).
bool TerminalPainter::tryErase(const Frame& frame, int index, bool cursorShown, int cursorRow, int cursorCol,
                               std::string& out) {
  if (!caps_.backColorErase || mode_ == ColorMode::kNone) return false;
  const TermCell& want = frame[static_cast<std::size_t>(index)];
  if (want.style.reverse) return false;
  const int row = index / kCols;
  const int first = index % kCols;
  const int bg = want.style.bg;
  auto at = [&frame, row](int col) -> const TermCell& { return frame[static_cast<std::size_t>(row * kCols + col)]; };
  int end = first;
  while (end < kCols && at(end).blank() && at(end).style.bg == bg && !at(end).style.reverse) ++end;
  int last = first;
  for (int c = first; c < end; ++c) {
    const auto k = static_cast<std::size_t>(row * kCols + c);
    if (!known_[k] || !sameShown(shown_[k], frame[k])) last = c;
  }
  const int count = last - first + 1;
  // Beyond the screen's 80 columns the terminal stays black; a line erase reaches there too.
  const bool toEnd = end == kCols && (cols_ == kCols || bg == plainStyle().bg);
  std::string erase;
  int erased = 0;
  if (toEnd && !caps_.el.empty()) {
    erase = caps_.el;
    erased = kCols - first;
  }
  if (const std::string e = expandCap(caps_.ech, count); !e.empty() && (erase.empty() || e.size() < erase.size())) {
    erase = e;
    erased = count;
  }
  if (erase.empty() || static_cast<int>(erase.size()) >= count) return false;

  // Against writing the blanks: where the cursor is left for what comes next.
  const int next = nextChange(frame, row * kCols + last);
  auto onwards = [&](const Cursor& from) {
    if (next >= 0)
      return reaches(from, next / kCols, next % kCols, true)
                 ? 0
                 : static_cast<int>(move(from, next / kCols, next % kCols).size());
    if (cursorShown)
      return reaches(from, cursorRow, cursorCol, false) ? 0 : static_cast<int>(move(from, cursorRow, cursorCol).size());
    return 0;
  };
  const int writing = count + onwards(behind(row, last + 1));
  const int erasing = static_cast<int>(erase.size()) + onwards(Cursor{row, first, Where::kKnown});
  if (erasing >= writing) return false;

  // The erase takes the background; blinking or reverse video are left out of it.
  TermStyle pen = penKnown_ ? pen_ : plainStyle();
  pen.bg = bg;
  pen.blink = false;
  pen.reverse = false;
  reach(row, first, pen, false, out);
  out += erase;
  TermCell blank;
  blank.style = pen;
  for (int c = first; c < first + erased; ++c) {
    shown_[static_cast<std::size_t>(row * kCols + c)] = blank;
    known_[static_cast<std::size_t>(row * kCols + c)] = true;
  }
  return true;
}

// Writes blanks in the plain look over the terminal outside the screen (or all of it): a
// terminal without background color erase clears to its own background, not black.
void TerminalPainter::blankOutside(bool whole, std::string& out) {
  setPen(plainStyle(), out);
  for (int r = 0; r < rows_; ++r) {
    const int from = whole || r >= kRows ? 0 : kCols;
    int n = cols_ - from;
    if (r == rows_ - 1 && wrapsAtOnce()) --n;  // it would scroll
    if (n <= 0) continue;
    if (!reaches(cursor_, r, from, true)) out += move(cursor_, r, from);
    out.append(static_cast<std::size_t>(n), ' ');
    cursor_ = behind(r, from + n);
  }
}

// The terminal shows something unknown: clear it, black throughout.
void TerminalPainter::prepare(bool whole, std::string& out) {
  known_.fill(false);
  if (lineDrawing_ && !altEnabled_ && !caps_.enacs.empty()) {
    out += caps_.enacs;
    altEnabled_ = true;
  }
  if (alt_ != 0 && !caps_.rmacs.empty()) out += caps_.rmacs;
  alt_ = 0;
  setPen(plainStyle(), out);
  bool cleared = false;
  if (!caps_.clear.empty()) {
    out += caps_.clear;
    cleared = true;
  } else if (!caps_.ed.empty()) {
    out += move(Cursor{}, 0, 0);
    out += caps_.ed;
    cleared = true;
  }
  if (cleared) cursor_ = Cursor{0, 0, Where::kKnown};
  if (cleared && (caps_.backColorErase || mode_ == ColorMode::kNone)) {
    TermCell blank;
    blank.style = plainStyle();
    shown_.fill(blank);
    known_.fill(true);
  } else if (mode_ != ColorMode::kNone) {
    blankOutside(whole, out);
  }
}

void TerminalPainter::hideCursor(std::string& out) {
  if (cursorShown_ == 0 || caps_.civis.empty()) return;
  out += caps_.civis;
  cursorShown_ = 0;
}

void TerminalPainter::paint(const Frame& frame, bool cursorShown, int row, int col, std::string& out) {
  if (!cursorShown) hideCursor(out);
  if (!ready_) {
    prepare(false, out);
    ready_ = true;
  }
  for (int i = 0; i < kRows * kCols; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const TermCell& want = frame[k];
    if (known_[k] && sameShown(shown_[k], want)) continue;
    if (unpaintable(i / kCols, i % kCols)) continue;
    if (want.blank() && tryErase(frame, i, cursorShown, row, col, out)) continue;
    writeCell(i, want, out);
  }
  if (!cursorShown) return;
  if (!reaches(cursor_, row, col, false)) moveCursor(row, col, move(cursor_, row, col), out);
  if (cursorShown_ != 1) {
    out += caps_.cnorm;
    cursorShown_ = 1;
  }
}

void TerminalPainter::paintNotice(const std::vector<std::string>& lines, std::string& out) {
  hideCursor(out);
  // The notice is not the frame: the next paint starts afresh with prepare(), which also
  // leaves the plain look in force for the notice.
  prepare(true, out);
  ready_ = false;
  for (int r = 0; r < static_cast<int>(lines.size()) && r < rows_; ++r) {
    std::string text = lines[static_cast<std::size_t>(r)].substr(0, static_cast<std::size_t>(cols_));
    if (r == rows_ - 1 && wrapsAtOnce() && static_cast<int>(text.size()) == cols_) text.pop_back();
    if (text.empty()) continue;
    if (!reaches(cursor_, r, 0, true)) out += move(cursor_, r, 0);
    out += text;
    cursor_ = behind(r, static_cast<int>(text.size()));
  }
}

void TerminalPainter::leave(std::string& out) {
  out += caps_.sgr0;
  if (alt_ != 0 && (caps_.rmacs.empty() || caps_.sgr0.find(caps_.rmacs) == std::string::npos)) out += caps_.rmacs;
  out += caps_.op;
  penKnown_ = false;
  alt_ = 0;
}

}  // namespace sl::platform

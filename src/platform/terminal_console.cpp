// The real terminal: ncursesw paints the cell screen, the keyboard fills the type-ahead queue.
#include "platform/terminal_console.h"

#include "platform/terminal_colours.h"
#include "platform/terminal_glyphs.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_notice.h"
#include "platform/terminal_signals.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace sl::platform {
namespace {

// A short Esc delay: an Esc alone must not feel slow, and a key's sequence comes in one go.
constexpr int kEscDelayMs = 25;
// How long a sequence that has begun may pause before it is taken as cut short.
constexpr int kSequenceGapMs = 40;
// Beeps closer together than this sound as one: a paste into a full type-ahead queue, or
// far past the end of a typed line, beeps once rather than once per refused key.
constexpr std::int64_t kBeepGapMs = 250;

constexpr int kTty = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

std::string capability(const char* name) {
  char* s = ::tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  // Padding ("$<5>") is for ncurses' own output routine; written raw it would show.
  std::string out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

// The bytes that leave full-screen mode the way endwin does, for a signal handler to write.
std::string leaveBytes() {
  return capability("sgr0") + capability("op") + capability("cnorm") + capability("rmkx") + capability("rmcup");
}

struct CellLook {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  bool known = false;
};

class TerminalConsole final : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  CellScreen& screen() override { return screen_; }
  std::optional<KeyText> takeKey() override;
  bool waitForKeyArrival(std::int64_t timeoutMs) override;
  KeyText readLineKey() override;
  std::int64_t nowMs() override;
  void beep() override;

 private:
  enum class Woken { kInput, kTimeout, kOther };

  bool readOne(int timeoutMs, std::vector<KeyText>& out);
  void readSequenceEnd(std::vector<KeyText>& out);
  int drainPending();
  void enqueue(const std::vector<KeyText>& keys);
  Woken block(std::int64_t timeoutMs);
  void afterResize();
  void present();
  void paintNotice(int rows, int cols);
  void paintCell(int row, int col, const Cell& cell);
  const CellLook& lookFor(Attr attr);

  SCREEN* term_ = nullptr;
  std::array<int, 2> wakePipe_{-1, -1};
  CellScreen screen_;
  std::array<Cell, CellScreen::kRows * CellScreen::kCols> shadow_{};
  bool shadowValid_ = false;
  std::uint64_t paintedRevision_ = 0;
  int paintedCursor_ = -1;  // -1 unknown, 0 hidden, 1 shown
  Pos paintedCursorPos_{};
  bool showingNotice_ = false;
  int noticeRows_ = 0;
  int noticeCols_ = 0;
  bool utf8_ = false;
  // The alternate-set letters the terminal really has; for the others curses would make up
  // a stand-in of its own, and ours (a '=' for a double line) says more.
  std::array<bool, 128> lineDrawing_{};
  ColourMode colourMode_ = ColourMode::kNone;
  PairTable pairs_{0};
  std::array<CellLook, 256> looks_{};
  short plainPair_ = 0;
  KeyDecoder decoder_;
  std::deque<KeyText> queue_;
  std::int64_t lastBeepMs_ = INT64_MIN / 2;
};

TerminalConsole::TerminalConsole() {
  if (!::isatty(kTty) || !::isatty(kOut))
    throw NoTerminal("Studyledger needs a terminal: standard input and output must both be a terminal");
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;

  termios original{};
  if (::tcgetattr(kTty, &original) != 0) throw NoTerminal("Studyledger needs a terminal: cannot read its settings");
  if (::pipe2(wakePipe_.data(), O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
  // Our handlers go in first: curses leaves alone the signals that already have one.
  terminal_restore::installHandlers(wakePipe_[1]);

  term_ = ::newterm(nullptr, stdout, stdin);
  if (term_ == nullptr) {
    terminal_restore::removeHandlers();
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') throw NoTerminal("TERM is not set, so the terminal type is unknown");
    throw NoTerminal(std::string("the terminal type TERM=") + type + " is unknown here");
  }
  ::set_term(term_);
  if (capability("cup").empty()) {
    // A terminal that cannot put the cursor on a cell (TERM=dumb, a printing terminal)
    // cannot show a screen; better to say so than to draw nothing.
    const char* type = std::getenv("TERM");
    ::endwin();
    ::delscreen(term_);
    terminal_restore::removeHandlers();
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    ::tcsetattr(kTty, TCSANOW, &original);
    throw NoTerminal(std::string("the terminal TERM=") + (type ? type : "") + " cannot place the cursor");
  }
  ::set_escdelay(kEscDelayMs);
  ::raw();
  ::noecho();
  ::nonl();
  // Every update goes out whole: curses would break one off when keys are waiting, and the
  // screen is painted only once per wait, so a broken-off update could stay on show.
  ::typeahead(-1);
  ::intrflush(stdscr, FALSE);
  ::keypad(stdscr, TRUE);
  ::curs_set(0);
  paintedCursor_ = 0;
  const std::string acsc = capability("acsc");
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto key = static_cast<unsigned char>(acsc[i]);
    if (key < lineDrawing_.size()) lineDrawing_[key] = true;
  }

  if (::has_colors() && ::start_color() == OK) colourMode_ = colourModeFor(COLORS, COLOR_PAIRS);
  if (colourMode_ != ColourMode::kNone) {
    pairs_ = PairTable(COLOR_PAIRS);
    auto p = pairs_.pairFor(COLOR_WHITE, COLOR_BLACK);
    if (p.fresh) ::init_pair(static_cast<short>(p.pair), COLOR_WHITE, COLOR_BLACK);
    plainPair_ = static_cast<short>(p.pair);
  }
  // Whatever lies outside the 80 x 25 screen on a larger terminal stays black.
  ::wbkgdset(stdscr, static_cast<chtype>(' ') | static_cast<chtype>(COLOR_PAIR(plainPair_)));
  ::werase(stdscr);

  terminal_restore::arm(kTty, kOut, original, leaveBytes());
}

TerminalConsole::~TerminalConsole() {
  ::endwin();
  terminal_restore::disarm();
  terminal_restore::removeHandlers();
  ::delscreen(term_);
  ::close(wakePipe_[0]);
  ::close(wakePipe_[1]);
}

std::int64_t TerminalConsole::nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TerminalConsole::beep() {
  const std::int64_t now = nowMs();
  if (now - lastBeepMs_ < kBeepGapMs) return;
  ::beep();
  lastBeepMs_ = now;
}

// Reads one unit of input within `timeoutMs` (0: only what is there) into the decoder. A
// character code page 437 lacks is refused with a beep.
bool TerminalConsole::readOne(int timeoutMs, std::vector<KeyText>& out) {
  ::wtimeout(stdscr, timeoutMs);
  wint_t ch = 0;
  const int r = ::wget_wch(stdscr, &ch);
  if (r == ERR) return false;
  const int refusedBefore = decoder_.refusedCount();
  decoder_.feed(r == KEY_CODE_YES ? TermInput::code(ch) : TermInput::ch(ch), out);
  if (decoder_.refusedCount() != refusedBefore) beep();
  return true;
}

// A sequence has begun: its remaining bytes come at once, or it was an Esc alone.
void TerminalConsole::readSequenceEnd(std::vector<KeyText>& out) {
  while (decoder_.midSequence()) {
    if (!readOne(kSequenceGapMs, out)) decoder_.pause(out);
  }
}

// Everything the terminal has for us now, decoded into the queue; the number of keys read.
int TerminalConsole::drainPending() {
  std::vector<KeyText> keys;
  while (readOne(0, keys)) readSequenceEnd(keys);
  enqueue(keys);
  return static_cast<int>(keys.size());
}

void TerminalConsole::enqueue(const std::vector<KeyText>& keys) {
  for (const KeyText& k : keys) {
    if (queue_.size() < static_cast<std::size_t>(kTypeAheadLimit)) {
      queue_.push_back(k);
      continue;
    }
    // The queue is full: the key is lost with a beep, as the PC's keyboard buffer did.
    beep();
  }
}

TerminalConsole::Woken TerminalConsole::block(std::int64_t timeoutMs) {
  std::array<pollfd, 2> fds{pollfd{kTty, POLLIN, 0}, pollfd{wakePipe_[0], POLLIN, 0}};
  const int wait = timeoutMs < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(timeoutMs, INT_MAX));
  const int r = ::poll(fds.data(), fds.size(), wait);
  if (r < 0) {
    if (errno != EINTR) terminal_restore::endForHangUp();
    afterResize();
    return Woken::kOther;
  }
  if (fds[1].revents != 0) {
    char buf[64];
    while (::read(wakePipe_[0], buf, sizeof buf) > 0) {
    }
    afterResize();
  }
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) terminal_restore::endForHangUp();
  if ((fds[0].revents & POLLIN) != 0) return Woken::kInput;
  return r == 0 ? Woken::kTimeout : Woken::kOther;
}

void TerminalConsole::afterResize() {
  if (!terminal_restore::takeResized()) return;
  winsize ws{};
  if (::ioctl(kOut, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) ::resizeterm(ws.ws_row, ws.ws_col);
  // Everything again: a terminal that resizes may have lost or moved what it showed.
  shadowValid_ = false;
  ::clearok(curscr, TRUE);
  present();
}

std::optional<KeyText> TerminalConsole::takeKey() {
  drainPending();
  if (queue_.empty()) return std::nullopt;
  KeyText k = queue_.front();
  queue_.pop_front();
  return k;
}

bool TerminalConsole::waitForKeyArrival(std::int64_t timeoutMs) {
  present();
  drainPending();  // keys typed before the wait were already waiting: they do not end it
  const std::int64_t deadline = timeoutMs >= 0 ? nowMs() + timeoutMs : -1;
  for (;;) {
    std::int64_t remaining = -1;
    if (deadline >= 0) {
      remaining = deadline - nowMs();
      if (remaining <= 0) return false;
    }
    if (block(remaining) == Woken::kInput && drainPending() > 0) return true;
  }
}

KeyText TerminalConsole::readLineKey() {
  present();
  if (!queue_.empty()) {
    KeyText k = queue_.front();
    queue_.pop_front();
    return k;
  }
  // One unit at a time, so the rest of a pasted line stays in the terminal's buffer and
  // is not cut by the type-ahead limit.
  std::vector<KeyText> keys;
  while (keys.empty()) {
    if (readOne(0, keys)) {
      readSequenceEnd(keys);
      continue;
    }
    block(-1);
  }
  KeyText first = keys.front();
  keys.erase(keys.begin());
  enqueue(keys);
  return first;
}

const CellLook& TerminalConsole::lookFor(Attr attr) {
  CellLook& look = looks_[attr.value];
  if (look.known) return look;
  const TermStyle style = styleFor(attr, colourMode_);
  look.attrs = A_NORMAL;
  if (style.bold) look.attrs |= A_BOLD;
  if (style.blink) look.attrs |= A_BLINK;
  if (style.reverse) look.attrs |= A_REVERSE;
  if (colourMode_ != ColourMode::kNone) {
    auto p = pairs_.pairFor(style.fg, style.bg);
    if (p.fresh) ::init_pair(static_cast<short>(p.pair), static_cast<short>(style.fg), static_cast<short>(style.bg));
    look.pair = static_cast<short>(p.pair);
  }
  look.known = true;
  return look;
}

void TerminalConsole::paintCell(int row, int col, const Cell& cell) {
  const CellLook& look = lookFor(cell.attr);
  const Glyph g = glyphFor(cell.ch, utf8_);
  if (g.kind == Glyph::Kind::kUnicode && ::wcwidth(static_cast<wchar_t>(g.unicode)) == 1) {
    wchar_t text[2] = {static_cast<wchar_t>(g.unicode), L'\0'};
    cchar_t cc{};
    ::setcchar(&cc, text, look.attrs, look.pair, nullptr);
    ::mvwadd_wch(stdscr, row - 1, col - 1, &cc);
    return;
  }
  chtype ch = static_cast<unsigned char>(g.ascii);
  const auto key = static_cast<unsigned char>(g.acsKey);
  if (g.kind == Glyph::Kind::kLineDrawing && key < lineDrawing_.size() && lineDrawing_[key] && NCURSES_ACS(g.acsKey) != 0)
    ch = NCURSES_ACS(g.acsKey);
  ::mvwaddch(stdscr, row - 1, col - 1, ch | look.attrs | static_cast<chtype>(COLOR_PAIR(look.pair)));
}

void TerminalConsole::paintNotice(int rows, int cols) {
  if (showingNotice_ && noticeRows_ == rows && noticeCols_ == cols) return;
  ::werase(stdscr);
  int row = 0;
  for (const std::string& line : smallTerminalNotice(cols, rows)) {
    if (row >= rows) break;
    ::mvwaddnstr(stdscr, row++, 0, line.c_str(), cols);
  }
  ::curs_set(0);
  paintedCursor_ = 0;
  ::wnoutrefresh(stdscr);
  ::doupdate();
  showingNotice_ = true;
  noticeRows_ = rows;
  noticeCols_ = cols;
  shadowValid_ = false;
}

void TerminalConsole::present() {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  if (rows < CellScreen::kRows || cols < CellScreen::kCols) {
    paintNotice(rows, cols);
    return;
  }
  if (showingNotice_) {
    ::werase(stdscr);
    showingNotice_ = false;
  }
  const bool cursorShown = screen_.cursorVisible();
  const Pos cursorPos = screen_.position();
  if (shadowValid_ && paintedRevision_ == screen_.revision() && paintedCursor_ == (cursorShown ? 1 : 0) &&
      (!cursorShown || paintedCursorPos_ == cursorPos))
    return;
  for (int r = 1; r <= CellScreen::kRows; ++r) {
    for (int c = 1; c <= CellScreen::kCols; ++c) {
      const Cell& cell = screen_.at(r, c);
      Cell& painted = shadow_[static_cast<std::size_t>((r - 1) * CellScreen::kCols + (c - 1))];
      if (shadowValid_ && painted == cell) continue;
      paintCell(r, c, cell);
      painted = cell;
    }
  }
  shadowValid_ = true;
  paintedRevision_ = screen_.revision();
  if (cursorShown) ::wmove(stdscr, cursorPos.row - 1, cursorPos.col - 1);
  if (paintedCursor_ != (cursorShown ? 1 : 0)) {
    ::curs_set(cursorShown ? 1 : 0);
    paintedCursor_ = cursorShown ? 1 : 0;
  }
  paintedCursorPos_ = cursorPos;
  ::wnoutrefresh(stdscr);
  ::doupdate();
}

}  // namespace

std::unique_ptr<Console> openTerminalConsole() { return std::make_unique<TerminalConsole>(); }

}  // namespace sl::platform

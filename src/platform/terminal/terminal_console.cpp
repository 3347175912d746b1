// The real terminal: ncursesw reads the keyboard into the type-ahead queue and knows the
// terminal's capabilities; the painter writes the cell screen's changes to it.
#include "platform/terminal/terminal_console.h"

#include "platform/cp437.h"
#include "platform/descriptor.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_colors.h"
#include "platform/terminal/terminal_glyphs.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_notice.h"
#include "platform/terminal/terminal_painter.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/type_ahead_queue.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

namespace sl::platform {
namespace {

// A short Esc delay: an Esc alone must not feel slow, and a key's sequence comes in one go.
constexpr int kEscDelayMs = 25;
// How long a sequence that has begun may pause before it is taken as cut short.
constexpr int kSequenceGapMs = 40;
// How long a terminal smaller than the screen is given to answer after it was asked to grow.
constexpr int kGrowWaitMs = 200;
// xterm's question for the text area's size, and the primary device attributes question.
constexpr const char* kSizeQuestion = "\x1b[18t";
constexpr const char* kAttributesQuestion = "\x1b[c";
// At most two beeps sound within this time: a paste into a full type-ahead queue, or far
// past the end of a typed line, does not ring once per refused key, while the program's own
// double beep (the overflow screen) still sends both.
constexpr std::int64_t kBeepGapMs = 250;
constexpr int kBeepsPerGap = 2;

constexpr int kTty = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// The bytes that leave full-screen mode the way endwin does, for a signal handler to write.
std::string leaveBytes(const TermCaps& caps) { return caps.sgr0 + caps.op + caps.cnorm + caps.rmkx + caps.rmcup; }

// xterm's window-size control: make the text area `rows` x `cols` characters.
std::string sizeControl(int rows, int cols) {
  return "\x1b[8;" + std::to_string(rows) + ';' + std::to_string(cols) + 't';
}

// Writes all of `bytes`; a terminal that has gone away takes nothing more (the hang-up
// ends the program at the next wait).
void writeOut(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(kOut, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{kOut, POLLOUT, 0};
      if (::poll(&p, 1, 1000) <= 0) return;
    } else {
      return;
    }
  }
}

// A message naming the terminal type, which is cut short when it would not leave the line
// within NoTerminal's width.
std::string aboutType(std::string_view before, const char* type, std::string_view after) {
  std::string name = type != nullptr ? type : "";
  const std::size_t room = kNoTerminalWidth - before.size() - after.size();
  if (name.size() > room) name = name.substr(0, room - 3) + "...";
  return std::string(before) + name + std::string(after);
}

// The terminal's size as the tty knows it; false (the figures untouched) when it gives none.
bool windowSize(int& rows, int& cols) {
  winsize ws{};
  if (::ioctl(kOut, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

// Runs `undo` when the scope is left before dismiss(): by an exception, as the set-up fails.
template <class F>
class UndoOnFailure {
 public:
  explicit UndoOnFailure(F undo) : undo_(std::move(undo)) {}
  ~UndoOnFailure() {
    if (armed_) undo_();
  }
  UndoOnFailure(const UndoOnFailure&) = delete;
  UndoOnFailure& operator=(const UndoOnFailure&) = delete;
  void dismiss() { armed_ = false; }

 private:
  F undo_;
  bool armed_ = true;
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
  bool keyWaiting() override;
  KeyText readLineKey() override;
  std::int64_t nowMs() override;
  void beep() override;

 private:
  enum class Woken { kInput, kTimeout, kOther };

  bool readOne(int timeoutMs, std::vector<KeyText>& out);
  void readSequenceEnd(std::vector<KeyText>& out);
  int drainPending();
  KeyText nextKeyAsItComes();
  void deliver(const std::vector<KeyText>& keys);
  Woken block(std::int64_t timeoutMs);
  void afterSignals();
  void afterResize();
  void paintAllAgain();
  void readSize();
  void suspend();
  void enterAgain();
  void askToGrow();
  void awaitAnswers();
  std::string sizeGivenBack() const;
  void armRestore();
  bool drainWakePipe();
  void present();
  void paintNotice();
  void prepareCells();
  void release();

  SCREEN* term_ = nullptr;
  bool handlersInstalled_ = false;
  termios original_{};  // the tty modes as the program found them
  termios running_{};   // and as it runs
  // The pipe the signal handlers write a byte to, so that a wait for input wakes.
  Fd wakeRead_;
  Fd wakeWrite_;
  CellScreen screen_;
  TermCaps caps_;
  std::unique_ptr<TerminalPainter> painter_;
  TerminalPainter::Frame frame_{};
  std::string out_;
  int rows_ = CellScreen::kRows;  // the terminal's size
  int cols_ = CellScreen::kCols;
  // The size asked for at start-up, and the size the terminal had then (0: not asked).
  int askedRows_ = 0;
  int askedCols_ = 0;
  int givenRows_ = 0;
  int givenCols_ = 0;
  bool painted_ = false;  // the terminal shows the screen as of paintedRevision_
  std::uint64_t paintedRevision_ = 0;
  bool paintedCursor_ = false;
  Pos paintedCursorPos_{};
  bool showingNotice_ = false;
  int noticeRows_ = 0;
  int noticeCols_ = 0;
  bool utf8_ = false;
  ColorMode colorMode_ = ColorMode::kNone;
  // Each code page 437 character and each attribute as the terminal shows them.
  std::array<TermCell, 256> glyphs_{};
  std::array<TermStyle, 256> styles_{};
  KeyDecoder decoder_;
  TypeAheadQueue queue_{[this] { beep(); }};
  std::int64_t beepGapStartMs_ = INT64_MIN / 2;
  int beepsInGap_ = 0;
};

TerminalConsole::TerminalConsole() {
  if (!::isatty(kTty) || !::isatty(kOut)) throw NoTerminal("needs a terminal as standard input and output");
  // Only the character encoding comes from the environment: it says how the terminal's
  // characters are sent. Numbers and everything else keep the C locale's forms.
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;

  if (::tcgetattr(kTty, &original_) != 0) throw NoTerminal("needs a terminal whose settings it can read");
  // Whatever fails from here on, what was set up so far is given back, and the tty modes too.
  UndoOnFailure undo([this] {
    release();
    ::tcsetattr(kTty, TCSANOW, &original_);
  });
  std::array<int, 2> wakePipe{-1, -1};
  if (::pipe2(wakePipe.data(), O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  wakeRead_.reset(wakePipe[0]);
  wakeWrite_.reset(wakePipe[1]);
  // Our handlers go in first: curses leaves alone the signals that already have one.
  terminal_restore::installHandlers(wakeWrite_.get());
  handlersInstalled_ = true;

  term_ = ::newterm(nullptr, stdout, stdin);
  if (term_ == nullptr) {
    // Curses tells no reason. Where not even one more file can be opened, the terminal
    // database could not be read at all: that is no unknown terminal type.
    if (const Fd spare(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        spare.get() < 0 && (errno == EMFILE || errno == ENFILE))
      throw std::system_error(errno, std::generic_category(), "terminfo");
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') throw NoTerminal("needs a terminal type, and TERM is not set");
    throw NoTerminal(aboutType("needs a terminal it knows; TERM=", type, " is unknown here"));
  }
  ::set_term(term_);
  ::set_escdelay(kEscDelayMs);
  ::raw();
  ::noecho();
  ::nonl();
  caps_ = capsOfTerminal();  // with the tty modes as they stay
  if (caps_.cup.empty()) {
    // A terminal that cannot put the cursor on a cell (TERM=dumb, a printing terminal)
    // cannot show a screen; better to say so than to draw nothing.
    const char* type = std::getenv("TERM");
    throw NoTerminal(aboutType("needs a terminal that places the cursor; TERM=", type, " does not"));
  }
  ::intrflush(stdscr, FALSE);
  ::keypad(stdscr, TRUE);
  // Curses never paints: stdscr stays untouched, so reading a key never refreshes it.
  ::wnoutrefresh(stdscr);
  // Setting the cursor sends what curses has written so far (the alternate screen, the
  // keypad mode) before anything of ours; a terminal without the capability gets it sent
  // by an update of the empty screen.
  ::curs_set(0);
  if (caps_.civis.empty()) ::doupdate();

  const bool colorStrings =
      (!caps_.setaf.empty() && !caps_.setab.empty()) || (!caps_.setf.empty() && !caps_.setb.empty());
  colorMode_ = colorStrings ? colorModeFor(caps_.colors, caps_.pairs) : ColorMode::kNone;
  prepareCells();
  if (!windowSize(rows_, cols_)) getmaxyx(stdscr, rows_, cols_);
  painter_->resize(rows_, cols_);
  if (!caps_.civis.empty()) painter_->cursorHidden();

  ::tcgetattr(kTty, &running_);  // as curses has set them up
  armRestore();
  askToGrow();
  undo.dismiss();
}

// Gives back what the console holds (curses, the handlers, the pipe), each once: at the end
// and when the set-up fails part way.
void TerminalConsole::release() {
  if (term_ != nullptr) {
    ::endwin();
    ::delscreen(term_);
    term_ = nullptr;
  }
  terminal_restore::disarm();
  if (handlersInstalled_) {
    terminal_restore::removeHandlers();
    handlersInstalled_ = false;
  }
  wakeRead_.reset();
  wakeWrite_.reset();
}

// The glyph of each character and the look of each attribute, worked out once.
void TerminalConsole::prepareCells() {
  // The alternate-set letters the terminal really has, with what it shows for each; for
  // the others curses would make up a stand-in of its own, and ours (a '=' for a double
  // line) says more.
  std::array<char, 128> lineDrawing{};
  for (std::size_t i = 0; i + 1 < caps_.acsc.size(); i += 2) {
    const auto key = static_cast<unsigned char>(caps_.acsc[i]);
    if (key < lineDrawing.size()) lineDrawing[key] = caps_.acsc[i + 1];
  }
  bool usesLineDrawing = false;
  for (int code = 0; code < 256; ++code) {
    const Glyph g = glyphFor(static_cast<std::uint8_t>(code), utf8_);
    TermCell cell;
    cell.bytes[0] = g.ascii;
    const auto key = static_cast<unsigned char>(g.acsKey);
    if (g.kind == Glyph::Kind::kUnicode && ::wcwidth(static_cast<wchar_t>(g.unicode)) == 1) {
      const std::string text = utf8Encode(g.unicode);
      std::copy(text.begin(), text.end(), cell.bytes.begin());
      cell.length = static_cast<std::uint8_t>(text.size());
    } else if (g.kind == Glyph::Kind::kLineDrawing && key < lineDrawing.size() && lineDrawing[key] != 0) {
      cell.bytes[0] = lineDrawing[key];
      cell.lineDrawing = !caps_.smacs.empty();
      usesLineDrawing = usesLineDrawing || cell.lineDrawing;
    }
    glyphs_[static_cast<std::size_t>(code)] = cell;
  }
  painter_ = std::make_unique<TerminalPainter>(caps_, colorMode_, usesLineDrawing);
  for (int value = 0; value < 256; ++value)
    styles_[static_cast<std::size_t>(value)] =
        painter_->usable(styleFor(Attr{static_cast<std::uint8_t>(value)}, colorMode_));
}

TerminalConsole::~TerminalConsole() {
  out_.clear();
  painter_->leave(out_);
  writeOut(out_);
  release();
  // Leaving the alternate screen brings the shell's screen back; a terminal without one
  // would keep the program's last screen, so it is cleared, in the terminal's own colors.
  std::string after;
  if (caps_.rmcup.empty()) after = caps_.clear.empty() ? expandCap(caps_.cup, 0, 0) + caps_.ed : caps_.clear;
  writeOut(after + sizeGivenBack());
}

// Most terminal windows open at 80 x 24. One smaller than the screen is asked once to grow
// to it (xterm's window-size control, which VTE-based and other terminals honour too; only
// a terminal that takes CSI sequences is asked). One that does not shows the notice as it
// would anyway. A side that is large enough stays as it is.
void TerminalConsole::askToGrow() {
  if (rows_ >= CellScreen::kRows && cols_ >= CellScreen::kCols) return;
  if (caps_.cup.rfind("\x1b[", 0) != 0) return;
  // Terminal multiplexers and the Linux console take no such control: nobody waits for them.
  const std::string_view type = ::termname();
  for (std::string_view never : {"screen", "tmux", "linux"})
    if (type.substr(0, never.size()) == never) return;
  givenRows_ = rows_;
  givenCols_ = cols_;
  askedRows_ = std::max(rows_, CellScreen::kRows);
  askedCols_ = std::max(cols_, CellScreen::kCols);
  // The request is followed by two questions a terminal answers in turn: its size (CSI 18 t)
  // and its device attributes (CSI c, which every terminal answers). Their answers, coming
  // after the request was dealt with, say that the terminal has grown or will not, so the
  // program goes on at once. Only a terminal that answers nothing is given the whole wait.
  writeOut(sizeControl(askedRows_, askedCols_) + kSizeQuestion + kAttributesQuestion);
  awaitAnswers();
  armRestore();
}

// Reads the terminal's answers until its device attributes answer comes, at most the grow
// wait. Keys typed meanwhile join the queue for the first screen; the answers are no keys.
// The size painted at is the one the terminal has given its tty, which a terminal that grew
// sets before it answers: the size answer itself only says that it has answered (tmux, for
// one, answers with rows and columns swapped). The wait watches the terminal alone: a signal
// that comes is marked for the first wait of the program, as the wake-up pipe is left as it
// is.
void TerminalConsole::awaitAnswers() {
  const std::int64_t deadline = nowMs() + kGrowWaitMs;
  std::vector<KeyText> keys;
  bool answered = false;
  for (std::int64_t left = kGrowWaitMs; !answered && left > 0; left = deadline - nowMs()) {
    pollfd p{kTty, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    if ((p.revents & POLLIN) == 0) break;  // the terminal has gone: the first wait ends the program
    while (readOne(0, keys)) readSequenceEnd(keys);
    answered = decoder_.takeDeviceAttributes();
  }
  deliver(keys);
  (void)terminal_restore::takeResized();  // the size is read here anyway
  readSize();
  painter_->resize(rows_, cols_);
}

// xterm's control for the size the terminal had at start-up, while it still has the size it
// was asked for; nothing when it was never asked, or has been resized since.
std::string TerminalConsole::sizeGivenBack() const {
  if (askedRows_ == 0 || rows_ != askedRows_ || cols_ != askedCols_) return {};
  return sizeControl(givenRows_, givenCols_);
}

// What every way out writes: full-screen mode left, and the size given back.
void TerminalConsole::armRestore() {
  terminal_restore::arm(kTty, kOut, original_, leaveBytes(caps_) + sizeGivenBack());
}

bool TerminalConsole::drainWakePipe() {
  char buf[64];
  bool any = false;
  while (::read(wakeRead_.get(), buf, sizeof buf) > 0) any = true;
  return any;
}

std::int64_t TerminalConsole::nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TerminalConsole::beep() {
  const std::int64_t now = nowMs();
  if (now - beepGapStartMs_ >= kBeepGapMs) {
    beepGapStartMs_ = now;
    beepsInGap_ = 0;
  }
  if (beepsInGap_ >= kBeepsPerGap) return;
  writeOut(caps_.bel.empty() ? caps_.flash : caps_.bel);
  ++beepsInGap_;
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
  deliver(keys);
  return static_cast<int>(keys.size());
}

void TerminalConsole::deliver(const std::vector<KeyText>& keys) {
  for (const KeyText& k : keys) queue_.deliver(k);
}

TerminalConsole::Woken TerminalConsole::block(std::int64_t timeoutMs) {
  std::array<pollfd, 2> fds{pollfd{kTty, POLLIN, 0}, pollfd{wakeRead_.get(), POLLIN, 0}};
  const int wait = timeoutMs < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(timeoutMs, INT_MAX));
  const int r = ::poll(fds.data(), fds.size(), wait);
  if (r < 0) {
    if (errno != EINTR) terminal_restore::endForHangUp();
    afterSignals();
    return Woken::kOther;
  }
  if (fds[1].revents != 0) {
    drainWakePipe();
    afterSignals();
  }
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) terminal_restore::endForHangUp();
  if ((fds[0].revents & POLLIN) != 0) return Woken::kInput;
  return r == 0 ? Woken::kTimeout : Woken::kOther;
}

// What the signals marked while the program waited: a stop asked for, a continue, a resize.
void TerminalConsole::afterSignals() {
  if (terminal_restore::takeStopRequest()) {
    suspend();
    (void)terminal_restore::takeContinued();  // the continue of that stop
    enterAgain();
  } else if (terminal_restore::takeContinued()) {
    // Stopped by someone else (SIGSTOP): whatever ran meanwhile may have set the tty and
    // written on the screen.
    enterAgain();
  }
  afterResize();
}

// A terminal that resizes may have lost or moved what it showed: everything again.
void TerminalConsole::afterResize() {
  if (terminal_restore::takeResized()) paintAllAgain();
}

// The size read anew, and the whole screen (or the notice) painted at it. The size given back
// at the end is armed only while the size asked for at start-up holds.
void TerminalConsole::paintAllAgain() {
  readSize();
  armRestore();
  painter_->resize(rows_, cols_);
  painted_ = false;
  showingNotice_ = false;
  present();
}

void TerminalConsole::readSize() {
  if (!windowSize(rows_, cols_)) return;
  // Curses only needs the size for where it leaves the cursor at the end.
  ::resize_term(rows_, cols_);
  ::wnoutrefresh(stdscr);
}

// The terminal as the shell had it (tty modes, colors, the cursor shown, the alternate
// screen left), then the stop; returns once the program is continued. Ctrl-Z typed in the
// program is a key like any other: only a stop from outside (kill -TSTP) comes here.
void TerminalConsole::suspend() {
  out_.clear();
  // Without an alternate screen the shell's lines come below the program's screen.
  if (caps_.rmcup.empty()) out_ += expandCap(caps_.cup, rows_ - 1, 0);
  painter_->leave(out_);
  out_ += caps_.cnorm + caps_.rmkx + caps_.rmcup;
  writeOut(out_);
  ::tcsetattr(kTty, TCSADRAIN, &original_);
  terminal_restore::stopAsAsked();
}

// Back from a stop: the program's tty modes, the alternate screen and the keypad again, and
// the whole screen painted from the cells, whatever the terminal showed meanwhile. The
// screen that was running goes on where it was, with the keys that were waiting.
void TerminalConsole::enterAgain() {
  ::tcsetattr(kTty, TCSADRAIN, &running_);
  writeOut(caps_.smcup + caps_.smkx);
  (void)terminal_restore::takeResized();  // the size is read here anyway
  painter_->forget();
  paintAllAgain();
}

std::optional<KeyText> TerminalConsole::takeKey() {
  drainPending();
  return queue_.take();
}

bool TerminalConsole::waitForKeyArrival(std::int64_t timeoutMs) {
  // Keys typed before the wait were already waiting: they do not end it. They are taken in
  // before the screen is painted, so a key that comes while the paint goes out (a user who
  // answers the moment the screen appears) arrives during the wait and ends it.
  drainPending();
  present();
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

// The queue, or the terminal's own buffer, which is looked at without reading it: a paste
// left there by a typed line stays whole, not cut by the type-ahead limit.
bool TerminalConsole::keyWaiting() {
  if (!queue_.empty()) return true;
  pollfd p{kTty, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

KeyText TerminalConsole::readLineKey() {
  present();
  // What the terminal holds is not drained into the queue first: a typed line reads it as
  // it comes, so a paste is not cut by the type-ahead limit.
  return queue_.lineKey([this] { return nextKeyAsItComes(); });
}

// The next key from the terminal, one unit at a time, so the rest of a pasted line stays in
// the terminal's buffer; keys of the same unit after the first join the queue.
KeyText TerminalConsole::nextKeyAsItComes() {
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
  deliver(keys);
  return first;
}

void TerminalConsole::paintNotice() {
  if (showingNotice_ && noticeRows_ == rows_ && noticeCols_ == cols_) return;
  out_.clear();
  painter_->paintNotice(smallTerminalNotice(cols_, rows_), out_);
  writeOut(out_);
  showingNotice_ = true;
  noticeRows_ = rows_;
  noticeCols_ = cols_;
  painted_ = false;
}

void TerminalConsole::present() {
  if (rows_ < CellScreen::kRows || cols_ < CellScreen::kCols) {
    paintNotice();
    return;
  }
  showingNotice_ = false;
  const bool cursorShown = screen_.cursorVisible();
  const Pos cursorPos = screen_.position();
  if (painted_ && paintedRevision_ == screen_.revision() && paintedCursor_ == cursorShown &&
      (!cursorShown || paintedCursorPos_ == cursorPos))
    return;
  for (int r = 1; r <= CellScreen::kRows; ++r) {
    for (int c = 1; c <= CellScreen::kCols; ++c) {
      const Cell& cell = screen_.at(r, c);
      TermCell& shown = frame_[static_cast<std::size_t>((r - 1) * CellScreen::kCols + (c - 1))];
      shown = glyphs_[cell.ch];
      shown.style = styles_[cell.attr.value];
    }
  }
  out_.clear();
  painter_->paint(frame_, cursorShown, cursorPos.row - 1, cursorPos.col - 1, out_);
  writeOut(out_);
  painted_ = true;
  paintedRevision_ = screen_.revision();
  paintedCursor_ = cursorShown;
  paintedCursorPos_ = cursorPos;
}

}  // namespace

std::unique_ptr<Console> openTerminalConsole() { return std::make_unique<TerminalConsole>(); }

}  // namespace sl::platform

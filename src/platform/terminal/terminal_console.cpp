// The real terminal: ncursesw reads the keyboard into the type-ahead queue (terminal_input.cpp)
// and knows the terminal's capabilities; the painter writes the cell screen's changes to it.
// Here: the set-up and the teardown, a stop and the continue, and the painting.
#include "platform/terminal/terminal_console.h"
#include "platform/terminal/terminal_console_impl.h"

#include "platform/cp437.h"
#include "platform/descriptor.h"
#include "platform/screen/type_ahead_queue.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_colors.h"
#include "platform/terminal/terminal_glyphs.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_notice.h"
#include "platform/terminal/terminal_painter.h"
#include "platform/terminal/terminal_signals.h"

#include <term.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/mman.h>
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
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

namespace sl::platform::detail {
namespace {

// A short Esc delay: an Esc alone must not feel slow, and a key's sequence comes in one go.
constexpr int kEscDelayMs = 25;
// At most two beeps sound within this time: a paste into a full type-ahead queue, or far
// past the end of a typed line, does not ring once per refused key, while the program's own
// double beep (the overflow screen) still sends both.
constexpr std::int64_t kBeepGapMs = 250;
constexpr int kBeepsPerGap = 2;

// The bytes that leave full-screen mode the way endwin does, for a signal handler to write.
std::string leaveBytes(const TermCaps& caps) { return caps.sgr0 + caps.op + caps.cnorm + caps.rmkx + caps.rmcup; }

// A message naming the terminal type, which is cut short when it would not leave the line
// within NoTerminal's width.
std::string aboutType(std::string_view before, const char* type, std::string_view after) {
  std::string name = type != nullptr ? type : "";
  const std::size_t room = kNoTerminalWidth - before.size() - after.size();
  if (name.size() > room) name = name.substr(0, room - 3) + "...";
  return std::string(before) + name + std::string(after);
}

// Whether the terminal database has an entry for TERM: looked up alone, without a screen.
bool terminalTypeKnown() {
  int status = 0;
  if (::setupterm(nullptr, kOut, &status) != OK) return false;
  ::del_curterm(cur_term);
  return true;
}

// Whether the program could still have another MiB: curses needs far less for a screen of the
// tty's size, so a failure with that much room left was not for want of memory.
bool roomForMore() {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  void* room = ::mmap(nullptr, kMiB, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (room == MAP_FAILED) return false;
  ::munmap(room, kMiB);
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

}  // namespace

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

  // Curses sizes its windows from the tty (the system's window size), never from COLUMNS and
  // LINES: the program paints at the tty's own size, and COLUMNS=100000 LINES=100000 would
  // have curses ask for windows of ten thousand million cells.
  ::use_env(FALSE);
  ::use_tioctl(TRUE);
  errno = 0;
  term_ = ::newterm(nullptr, stdout, stdin);
  if (term_ == nullptr) {
    const int failure = errno;
    // Curses tells no reason. Where not even one more file can be opened, the terminal
    // database could not be read at all: that is no unknown terminal type.
    if (const Fd spare(::open("/dev/null", O_RDONLY | O_CLOEXEC)); !spare && (errno == EMFILE || errno == ENFILE))
      throw std::system_error(errno, std::generic_category(), "terminfo");
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') throw NoTerminal("needs a terminal type, and TERM is not set");
    // Nor is memory too short for curses (ulimit -v), which fails a type the database knows,
    // or the reading of the database itself.
    if (failure == ENOMEM || terminalTypeKnown() || !roomForMore()) throw std::bad_alloc();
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

// What every way out writes: full-screen mode left, and the size given back.
void TerminalConsole::armRestore() {
  terminal_restore::arm(kTty, kOut, original_, leaveBytes(caps_) + sizeGivenBack());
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

}  // namespace sl::platform::detail

namespace sl::platform {

std::unique_ptr<Console> openTerminalConsole() { return std::make_unique<detail::TerminalConsole>(); }

}  // namespace sl::platform

// The size negotiation: a terminal smaller than the screen asked once to grow, its answers
// awaited, the size read from the tty, and the size it had given back at the end.
#include "platform/terminal/terminal_console_impl.h"
#include "platform/terminal/terminal_signals.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <algorithm>
#include <string_view>

namespace sl::platform::detail {
namespace {

// How long a terminal smaller than the screen is given to answer after it was asked to grow.
constexpr int kGrowWaitMs = 200;
// xterm's question for the text area's size, and the primary device attributes question.
constexpr const char* kSizeQuestion = "\x1b[18t";
constexpr const char* kAttributesQuestion = "\x1b[c";

// xterm's window-size control: make the text area `rows` x `cols` characters.
std::string sizeControl(int rows, int cols) {
  return "\x1b[8;" + std::to_string(rows) + ';' + std::to_string(cols) + 't';
}

}  // namespace

bool windowSize(int& rows, int& cols) {
  winsize ws{};
  if (::ioctl(kOut, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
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

void TerminalConsole::readSize() {
  if (!windowSize(rows_, cols_)) return;
  // Curses only needs the size for where it leaves the cursor at the end.
  ::resize_term(rows_, cols_);
  ::wnoutrefresh(stdscr);
}

}  // namespace sl::platform::detail

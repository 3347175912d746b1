// The real terminal's console as its three files share it: terminal_console.cpp sets it up,
// gives the terminal back, stops and continues and paints; terminal_input.cpp reads the keys;
// terminal_size.cpp asks a small terminal to grow and reads the size. Only these files see it.
#pragma once

#include "platform/descriptor.h"
#include "platform/screen/console.h"
#include "platform/screen/type_ahead_queue.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_colors.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_painter.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <termios.h>
#include <unistd.h>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sl::platform::detail {

inline constexpr int kTty = STDIN_FILENO;
inline constexpr int kOut = STDOUT_FILENO;

// Writes all of `bytes`; a terminal that has gone away takes nothing more (the hang-up
// ends the program at the next wait).
void writeOut(const std::string& bytes);

// The terminal's size as the tty knows it; false (the figures untouched) when it gives none.
bool windowSize(int& rows, int& cols);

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

}  // namespace sl::platform::detail

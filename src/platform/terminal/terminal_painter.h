// Turns the 25 x 80 screen into terminal bytes, writing only the cells whose look on the
// terminal changes. It keeps what the terminal shows (the cells, the cursor, the colors and
// attributes in force, the character set), so each update is the cheapest it knows: the
// shortest cursor move or a few cells written again, one color sequence per change, an
// erase where a run turns blank. A blank shows only its background, so a blank whose only
// difference is an unseen foreground is left as it is.
#pragma once

#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_colors.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sl::platform {

// One cell as the terminal is to show it.
struct TermCell {
  std::array<char, 4> bytes{' ', 0, 0, 0};  // UTF-8, ASCII or a letter of the line-drawing set
  std::uint8_t length = 1;
  bool lineDrawing = false;  // shown from the terminal's alternate character set
  TermStyle style;

  bool blank() const { return length == 1 && bytes[0] == ' '; }
  friend bool operator==(const TermCell&, const TermCell&) = default;
};

class TerminalPainter {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  using Frame = std::array<TermCell, kRows * kCols>;

  // `lineDrawing`: cells will use the alternate character set (it is enabled first).
  TerminalPainter(TermCaps caps, ColorMode mode, bool lineDrawing);

  // The look a style really gets on this terminal (attributes it lacks left out).
  TermStyle usable(TermStyle style) const;
  // The look of cells outside the screen and of the notice: white on black.
  TermStyle plainStyle() const;

  // The terminal's size. What it shows is unknown afterwards: the next paint is whole.
  void resize(int rows, int cols);
  // The cursor is already hidden (curses hid it while setting up).
  void cursorHidden() { cursorShown_ = 0; }
  // The terminal was left and entered again (a stop of the program): what it shows and how
  // it is set are unknown, so the next paint sets up and paints everything.
  void forget();

  // Appends the bytes that make the terminal show `frame` at its top left, the cursor at
  // (row, col) (0-based) when `cursorShown`, else hidden.
  void paint(const Frame& frame, bool cursorShown, int row, int col, std::string& out);
  // The terminal cleared and `lines` written from its top left in the plain look, the
  // cursor hidden. The next paint is whole.
  void paintNotice(const std::vector<std::string>& lines, std::string& out);
  // Ordinary looks, colors and character set again, for leaving.
  void leave(std::string& out);

 private:
  enum class Where { kKnown, kPastEnd, kUnknown };  // kPastEnd: the last column written
  struct Cursor {
    int row = 0;
    int col = 0;
    Where where = Where::kUnknown;
  };

  bool sameShown(const TermCell& a, const TermCell& b) const;
  bool penFits(const TermStyle& pen, int alt, const TermCell& cell) const;
  TermStyle lookFor(const TermCell& cell) const;
  std::string sgr(const TermStyle& want, bool* reset) const;
  void setPen(const TermStyle& want, std::string& out);
  void setAlt(const TermCell& cell, std::string& out);

  bool reaches(const Cursor& from, int row, int col, bool printing) const;
  bool horizontal(int from, int to, std::string& best) const;
  bool vertical(int from, int to, std::string& best) const;
  std::string move(const Cursor& from, int row, int col) const;
  int rewriteCost(const TermStyle& pen, int alt, int row, int col, int limit) const;
  void rewrite(int col, std::string& out);
  void reach(int row, int col, const TermStyle& look, bool printing, std::string& out);
  void moveCursor(int row, int col, const std::string& moving, std::string& out);
  Cursor behind(int row, int end) const;

  bool wrapsAtOnce() const;
  bool lastCell(int row, int col) const;
  bool marginsStay() const;
  std::string insertOne() const;
  bool unpaintable(int row, int col) const;
  void writeCell(int index, const TermCell& cell, std::string& out);
  void writeCorner(int index, const TermCell& cell, std::string& out);
  bool tryErase(const Frame& frame, int index, bool cursorShown, int cursorRow, int cursorCol, std::string& out);
  int nextChange(const Frame& frame, int after) const;

  void hideCursor(std::string& out);
  void prepare(bool whole, std::string& out);
  void blankOutside(bool whole, std::string& out);

  TermCaps caps_;
  ColorMode mode_;
  bool lineDrawing_;
  bool altEnabled_ = false;
  int rows_ = kRows;
  int cols_ = kCols;

  // SGR sequences put together here where the terminal's own are plain "ESC [ n m".
  bool ansi_ = false;
  bool resetMayEndAlt_ = false;
  std::array<std::string, 16> fgParam_;
  std::array<std::string, 8> bgParam_;
  std::string boldParam_, blinkParam_, revParam_;

  Frame shown_{};
  std::array<bool, kRows * kCols> known_{};
  bool ready_ = false;
  Cursor cursor_;
  TermStyle pen_;
  bool penKnown_ = false;
  int alt_ = 0;  // the alternate character set: 0 off, 1 on, -1 unknown
  int cursorShown_ = -1;
};

}  // namespace sl::platform

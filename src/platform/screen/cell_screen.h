// Cell screen model: 25x80 CP437 cells with colors, and the print, line-end, scrolling,
// column-80 and tabbing rules every screen relies on. No I/O: the backends copy it.
#pragma once

#include "platform/screen/colors.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sl::platform {

// Rows and columns are 1-based everywhere: row 1 at the top, column 1 at the left.
struct Pos {
  int row = 1;
  int col = 1;
  friend constexpr bool operator==(Pos, Pos) = default;
};

struct Cell {
  std::uint8_t ch = ' ';  // code page 437
  Attr attr = Attr::make(color::kCyan, color::kBlack);
  friend constexpr bool operator==(Cell, Cell) = default;
};

class CellScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr int kScrollRows = 24;  // rows 1-24 scroll; row 25 stays

  CellScreen();

  // Current colors: fg 0-31 (16 and up blink), bg 0-15 (8-15 show as bg - 8).
  void color(int fg);
  void color(int fg, int bg);
  int foreground() const { return fg_; }  // 0-31
  int background() const { return bg_; }  // 0-7
  Attr currentAttr() const;

  // Sets the position; clears a pending column-80 wrap.
  void locate(int row, int col);
  // The position the next character goes to. After a character in column 80 it stays
  // at column 80 until the next character, which goes to column 1 of the next row.
  Pos position() const { return pos_; }
  bool wrapPending() const { return wrapPending_; }

  // An item of CP437 text at the position, in the current colors, ending just behind it.
  void print(std::string_view text);
  // A line end: column 1 of the next row; on row 24 or 25 rows 1-24 scroll up instead and
  // the position is column 1 of row 24.
  void newline();
  // Moves to `col` in this row, blanking the cells passed in the current colors; a column
  // left of the position (or a pending wrap) first moves to column 1 of the next row.
  void tab(int col);
  // All 25 rows blank in the current colors, position row 1, column 1.
  void cls();
  // `count` blanks in the current colors from (row, col), without moving the position.
  void blank(int row, int col, int count);

  // The typed-line cursor, shown by the terminal at the position while visible.
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }

  // Inspection, for the backends and tests.
  const Cell& at(int row, int col) const;
  std::string text(int row, int col, int length) const;  // CP437 bytes
  std::string rowText(int row) const;                    // all 80 characters
  std::string dump() const;                              // 25 lines of text, then 25 lines of attributes as hex bytes

  // Bumped by every change, so a backend can tell whether anything is new.
  std::uint64_t revision() const { return revision_; }

 private:
  Cell& cellAt(int row, int col);
  void putChar(std::uint8_t ch);
  void scrollUp();

  std::array<Cell, kRows * kCols> cells_{};
  Pos pos_{};
  bool wrapPending_ = false;
  int fg_ = color::kCyan;
  int bg_ = color::kBlack;
  bool cursorVisible_ = false;
  std::uint64_t revision_ = 0;
};

}  // namespace sl::platform

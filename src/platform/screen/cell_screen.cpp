// Cell screen model: the print rules behind every screen.
#include "platform/screen/cell_screen.h"

#include <cassert>
#include <cstdio>

namespace sl::platform {

// Keeps a grid of character cells, a cursor and the current colours, and applies the wrapping and
// scrolling rules as text is written. print() and tab() write through putChar(), which leaves a
// wrap pending after the last column; the next character then calls newline(), which scrolls from
// row kScrollRows on. Rows and columns count from 1. Changing the colours affects only cells
// written afterwards.
CellScreen::CellScreen() { cls(); }

void CellScreen::color(int fg) { fg_ = fg & 31; }

void CellScreen::color(int fg, int bg) {
  fg_ = fg & 31;
  bg_ = bg & 7;  // a background of 8-15 shows as that value less 8
}

// Bit 16 of fg_ goes in apart from the colour: 20 gives colour 4 and true.
Attr CellScreen::currentAttr() const { return Attr::make(fg_ & 15, bg_, (fg_ & 16) != 0); }

void CellScreen::locate(int row, int col) {
  assert(row >= 1 && row <= kRows && col >= 1 && col <= kCols);
  pos_ = Pos{row, col};
  // Otherwise the next character would go to the line after the place just set.
  wrapPending_ = false;
}

Cell& CellScreen::cellAt(int row, int col) { return cells_[static_cast<size_t>((row - 1) * kCols + (col - 1))]; }

const Cell& CellScreen::at(int row, int col) const {
  assert(row >= 1 && row <= kRows && col >= 1 && col <= kCols);
  return cells_[static_cast<size_t>((row - 1) * kCols + (col - 1))];
}

void CellScreen::scrollUp() {
  // Going downwards, each row is read before it is overwritten; rows below kScrollRows stay as
  // they are.
  for (int r = 1; r < kScrollRows; ++r)
    for (int c = 1; c <= kCols; ++c) cellAt(r, c) = cellAt(r + 1, c);
  Cell blankCell{' ', currentAttr()};
  for (int c = 1; c <= kCols; ++c) cellAt(kScrollRows, c) = blankCell;
}

void CellScreen::newline() {
  if (pos_.row >= kScrollRows) {
    scrollUp();
    pos_.row = kScrollRows;
  } else {
    ++pos_.row;
  }
  pos_.col = 1;
  wrapPending_ = false;
  ++revision_;
}

void CellScreen::putChar(std::uint8_t ch) {
  // Wrapping this late lets a full last line stand without scrolling until another character
  // comes.
  if (wrapPending_) newline();
  cellAt(pos_.row, pos_.col) = Cell{ch, currentAttr()};
  if (pos_.col == kCols)
    wrapPending_ = true;
  else
    ++pos_.col;
}

void CellScreen::print(std::string_view text) {
  for (char c : text) putChar(static_cast<std::uint8_t>(c));
  ++revision_;
}

void CellScreen::tab(int col) {
  assert(col >= 1 && col <= kCols);
  // A pending wrap leaves the column at kCols, so the comparison alone would miss that the line is
  // full.
  if (wrapPending_ || col < pos_.col) newline();
  while (pos_.col < col) putChar(' ');
  ++revision_;
}

void CellScreen::cls() {
  Cell blankCell{' ', currentAttr()};
  cells_.fill(blankCell);
  pos_ = Pos{1, 1};
  wrapPending_ = false;
  ++revision_;
}

void CellScreen::blank(int row, int col, int count) {
  Cell blankCell{' ', currentAttr()};
  // Clipped at the right edge; the cursor does not move.
  for (int c = col; c < col + count && c <= kCols; ++c) cellAt(row, c) = blankCell;
  ++revision_;
}

std::string CellScreen::text(int row, int col, int length) const {
  std::string out;
  for (int c = col; c < col + length && c <= kCols; ++c) out.push_back(static_cast<char>(at(row, c).ch));
  return out;
}

std::string CellScreen::rowText(int row) const { return text(row, 1, kCols); }

std::string CellScreen::dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string line = rowText(r);
    for (char& ch : line)
      if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) ch = '?';
    out += line + "\n";
  }
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      // Two hex digits and the closing null.
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", at(r, c).attr.value);
      out += hex;
    }
    out += "\n";
  }
  return out;
}

}  // namespace sl::platform

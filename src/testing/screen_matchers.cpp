// Readable checks of a cell screen.
#include "testing/screen_matchers.h"

#include <sstream>

namespace sl::testing {

::testing::AssertionResult textAt(const platform::CellScreen& s, int row, int col, std::string_view expected) {
  // Exactly as many cells are read as the expected text has characters, so whatever follows it on
  // the row does not matter.
  std::string got = s.text(row, col, static_cast<int>(expected.size()));
  if (got == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "at row " << row << ", column " << col << ": expected \"" << expected
                                       << "\", got \"" << got << "\"\n"
                                       << s.dump();
}

::testing::AssertionResult textAt(const platform::CellScreen& s, int row, int col, std::string_view expected, int fg,
                                  int bg, bool blink) {
  // The text is checked first, so wrong text is reported with the whole screen's dump before any
  // color is looked at.
  auto r = textAt(s, row, col, expected);
  if (!r) return r;
  for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
    const auto& cell = s.at(row, col + i);
    // Blanks inside the text are checked for color too. The first cell that differs ends the check
    // and is named by its own column: with col 10 and i 3, column 13.
    if (cell.attr.foreground() != fg || cell.attr.background() != bg || cell.attr.blink() != blink) {
      return ::testing::AssertionFailure()
             << "at row " << row << ", column " << col + i << ": expected colors fg " << fg << " bg " << bg
             << (blink ? " blinking" : "") << ", got fg " << cell.attr.foreground() << " bg " << cell.attr.background()
             << (cell.attr.blink() ? " blinking" : "");
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult blankAt(const platform::CellScreen& s, int row, int col, int length) {
  // Colors are not compared. The length must not be negative, since the cast would make it a huge
  // size.
  return textAt(s, row, col, std::string(static_cast<size_t>(length), ' '));
}

std::string trimmedRow(const platform::CellScreen& s, int row) {
  // Leading blanks stay, so columns still count from the row's start; a blank row gives an empty
  // string.
  std::string r = s.rowText(row);
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

}  // namespace sl::testing

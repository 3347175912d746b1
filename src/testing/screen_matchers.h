// Readable checks of a cell screen for scenario tests.
#pragma once

#include "platform/screen/cell_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace sl::testing {

// Text of `expected.size()` cells from (row, col) equals `expected`.
::testing::AssertionResult textAt(const platform::CellScreen& s, int row, int col, std::string_view expected);

// Text and colors: every cell of the text has foreground `fg` (0-15), background `bg` (0-7)
// and the given blink.
::testing::AssertionResult textAt(const platform::CellScreen& s, int row, int col, std::string_view expected, int fg,
                                  int bg, bool blink = false);

// Cells [col, col+length) of the row are blanks.
::testing::AssertionResult blankAt(const platform::CellScreen& s, int row, int col, int length);

// A whole row, cut at its last non-blank character.
std::string trimmedRow(const platform::CellScreen& s, int row);

}  // namespace sl::testing

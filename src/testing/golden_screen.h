// Whole screens against the screen files written by hand in tests/golden/screens/: every
// character and every color of all 25 rows, the difference shown row by row when they part.
#pragma once

#include "platform/screen/cell_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace sl::testing {

// The screen equals tests/golden/screens/<name>.screen whole: 25 rows of its characters
// (UTF-8), then 25 rows of their color keys, each row framed by '|' (the folder's README.md
// gives the keys).
::testing::AssertionResult matchesScreenFile(const platform::CellScreen& s, std::string_view name);

}  // namespace sl::testing

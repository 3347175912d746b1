// The cell screen's print rules on their own: items and their colors, the column-80 wrap that
// waits for the next character, the line end that scrolls rows 1 to 24 and leaves row 25,
// tabbing, clearing and blanking. Each case starts on a screen whose rows are marked, so a
// scroll shows as marks one row higher.
#include "platform/screen/cell_screen.h"

#include "testing/screen_matchers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace sl::platform {
namespace {

using sl::testing::blankAt;
using sl::testing::textAt;

// "r01" to "r25" at column 70 of each row, white on black.
std::string mark(int row) { return (row < 10 ? "r0" : "r") + std::to_string(row); }
// Each mark fills columns 70 to 72. The colors go back to cyan on black at the end, so a case that
// chooses none prints in those, and the position is left behind the last mark, so a case sets its
// own.
void markRows(CellScreen& s) {
  s.color(color::kWhite, color::kBlack);
  for (int r = 1; r <= CellScreen::kRows; ++r) {
    s.locate(r, 70);
    s.print(mark(r));
  }
  s.color(color::kCyan, color::kBlack);
}

// A run of cells expected from (row, col) on. With `fg` left at -1, `bg` and `blink` are ignored
// too.
struct Text {
  int row, col;
  std::string text;
  int fg = -1;  // -1: the colors are not looked at
  int bg = 0;
  bool blink = false;
};

// One line of the table: `act` runs on a freshly marked screen, and the other fields say what it
// must leave behind.
struct Case {
  const char* name;
  std::function<void(CellScreen&)> act;
  Pos position;
  bool wrapPending;
  std::vector<Text> texts;
  int scrolled = 0;       // rows the marks of rows 1 to 24 moved up
  bool marksKept = true;  // false: the case blanks the whole screen
};

void printAt(CellScreen& s, int row, int col, std::string_view text) {
  s.locate(row, col);
  s.print(text);
}

// The names also become the test names, with everything but letters and digits dropped, so they
// must still differ after that.
const Case kCases[] = {
    {"an item ends just behind itself, in the current colors",
     [](CellScreen& s) {
       s.color(color::kLightGreen, color::kBlack);
       printAt(s, 3, 5, "abc");
     },
     {3, 8},
     false,
     {{3, 5, "abc", color::kLightGreen, color::kBlack}, {3, 4, " "}, {3, 8, " "}}},
    {"a background of 8 to 15 shows as that less 8; 16 added to the foreground blinks",
     [](CellScreen& s) {
       // Light red is 12, and 12 - 8 = 4, so the cells are expected in red.
       s.color(color::kBrightWhite, color::kLightRed);
       printAt(s, 20, 26, "Try");
       s.color(color::kLightGreen + color::kBlink);  // the background stays
       s.print("!");
     },
     {20, 30},
     false,
     {{20, 26, "Try", color::kBrightWhite, color::kRed}, {20, 29, "!", color::kLightGreen, color::kRed, true}}},
    {"a character in column 80 leaves the position there",
     [](CellScreen& s) { printAt(s, 5, 79, "ab"); },
     {5, 80},
     true,
     {{5, 79, "ab"}, {6, 1, " "}}},
    {"the next character goes to column 1 of the next row",
     [](CellScreen& s) { printAt(s, 5, 79, "abc"); },
     {6, 2},
     false,
     {{5, 79, "ab"}, {6, 1, "c"}}},
    {"a new position ends the wait for the wrap",
     [](CellScreen& s) {
       // The second item's locate drops the wrap that "a" left pending; (6, 1) staying blank shows
       // that nothing was carried over.
       printAt(s, 5, 80, "a");
       printAt(s, 9, 1, "b");
     },
     {9, 2},
     false,
     {{5, 80, "a"}, {6, 1, " "}, {9, 1, "b"}}},
    {"the frame's corner at row 25, column 80 scrolls nothing",
     [](CellScreen& s) { printAt(s, 25, 79, "\xCD\xBC"); },
     {25, 80},
     true,
     {{25, 79, "\xCD\xBC"}}},
    {"a character after column 80 of row 24 scrolls rows 1 to 24",
     [](CellScreen& s) { printAt(s, 24, 80, "xy"); },
     {24, 2},
     false,
     {{23, 80, "x"}, {24, 1, "y"}, {25, 70, "r25"}},
     1},
    {"a line end moves to column 1 of the next row",
     [](CellScreen& s) {
       printAt(s, 10, 40, "a");
       s.newline();
     },
     {11, 1},
     false,
     {{10, 40, "a"}}},
    {"a line end on row 24 scrolls; the new row 24 is blank in the current colors",
     [](CellScreen& s) {
       // Colors other than the starting ones, so a new row 24 filled with cyan on black would fail
       // the case.
       s.color(color::kWhite, color::kBlue);
       printAt(s, 24, 3, "last");
       s.newline();
     },
     {24, 1},
     false,
     {{23, 3, "last", color::kWhite, color::kBlue}, {24, 1, std::string(80, ' '), color::kWhite, color::kBlue}},
     1},
    {"a line end on row 25 scrolls rows 1 to 24 and row 25 stays",
     [](CellScreen& s) {
       // The first line end scrolls and lands on row 24, the second scrolls again from there. Row
       // 1 then shows "r03", while both texts of row 25 stay.
       printAt(s, 25, 1, "hint");
       s.newline();
       s.newline();
     },
     {24, 1},
     false,
     {{25, 1, "hint"}, {25, 70, "r25"}},
     2},
    {"a line end waiting after column 80 is one line end, not two",
     [](CellScreen& s) {
       // The line end uses up the pending wrap: the position becomes row 8, not row 9.
       printAt(s, 7, 80, "z");
       s.newline();
     },
     {8, 1},
     false,
     {{7, 80, "z"}, {8, 1, " "}}},
    {"tabbing writes blanks in the current colors over the cells passed",
     [](CellScreen& s) {
       // The empty item only sets the position. Columns 10 to 74 are passed, which makes 65
       // blanks; column 75 is the target and keeps its old colors.
       printAt(s, 4, 10, "");
       s.color(color::kLightGreen, color::kBlack);
       s.tab(75);
     },
     {4, 75},
     false,
     {{4, 10, std::string(65, ' '), color::kLightGreen, color::kBlack}, {4, 75, " ", color::kCyan, color::kBlack}}},
    {"tabbing to the current column changes nothing",
     [](CellScreen& s) {
       // Column 69 lies just before the mark. Treating an equal column as one to the left would
       // end in row 5.
       printAt(s, 4, 69, "");
       s.tab(69);
     },
     {4, 69},
     false,
     {{4, 70, "r04"}}},
    {"tabbing left first moves to column 1 of the next row",
     [](CellScreen& s) {
       // The rest of row 4 is not blanked on the way, so its mark survives; only columns 1 to 4 of
       // row 5 are passed.
       printAt(s, 4, 30, "");
       s.tab(5);
     },
     {5, 5},
     false,
     {{4, 70, "r04"}, {5, 1, "    "}}},
    {"tabbing after column 80 starts from the next row",
     [](CellScreen& s) {
       // The position still reads column 80, but the pending wrap sends the tab to row 5, where it
       // blanks columns 1 to 79 and with them the mark "r05".
       printAt(s, 4, 80, "x");
       s.tab(80);
     },
     {5, 80},
     false,
     {{5, 70, "          "}}},
    {"tabbing left on row 24 scrolls",
     [](CellScreen& s) {
       printAt(s, 24, 50, "");
       s.tab(2);
     },
     {24, 2},
     false,
     {{24, 1, " "}},
     1},
    {"clearing blanks all 25 rows in the current colors and goes to row 1, column 1",
     [](CellScreen& s) {
       // The blank rows must take these colors, and the marks go with the rest, hence `marksKept`
       // false below.
       s.color(color::kCyan, color::kRed);
       printAt(s, 12, 12, "x");
       s.cls();
     },
     {1, 1},
     false,
     {{1, 1, std::string(80, ' '), color::kCyan, color::kRed},
      {12, 1, std::string(80, ' '), color::kCyan, color::kRed},
      {25, 1, std::string(80, ' '), color::kCyan, color::kRed}},
     0,
     false},
    {"blanking a run leaves the position and stops at column 80",
     [](CellScreen& s) {
       printAt(s, 3, 3, "ab");
       s.color(color::kCyan, color::kBlue);
       // 40 cells from column 60 would run past the edge; only columns 60 to 80, 21 cells, change,
       // and row 7 keeps its colors.
       s.blank(6, 60, 40);
     },
     {3, 5},
     false,
     {{6, 60, std::string(21, ' '), color::kCyan, color::kBlue}, {7, 1, " ", color::kCyan, color::kBlack}}},
};

// GoogleTest prints a failing parameter through this operator; without it the message would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

class PrintRules : public ::testing::TestWithParam<Case> {};

// The marks go on before the action, so whatever scrolls carries them along. Every case gets its
// own screen and cannot affect another.
TEST_P(PrintRules, LeaveTheCellsAndThePositionAsTheyShould) {
  const Case& c = GetParam();
  CellScreen s;
  markRows(s);
  c.act(s);
  EXPECT_EQ(s.position(), c.position) << "at " << s.position().row << ", " << s.position().col;
  EXPECT_EQ(s.wrapPending(), c.wrapPending);
  for (const Text& t : c.texts) {
    if (t.fg < 0)
      EXPECT_TRUE(textAt(s, t.row, t.col, t.text));
    else
      EXPECT_TRUE(textAt(s, t.row, t.col, t.text, t.fg, t.bg, t.blink));
  }
  // Row 1, which no case writes: its own mark, or the mark of the row that scrolled into it.
  if (c.marksKept) {
    // With `scrolled` 2, row 1 must show the mark of row 3, "r03".
    EXPECT_TRUE(textAt(s, 1, 70, mark(1 + c.scrolled)));
    EXPECT_TRUE(textAt(s, 25, 70, "r25")) << "row 25 never scrolls";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PrintRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so each dropped character starts a new capital: "a line end moves"
                           // becomes "ALineEndMoves".
                           std::string name;
                           bool upper = true;
                           for (const char* ch = param.param.name; *ch != '\0'; ++ch) {
                             // The cast matters because isalnum is undefined for a negative char.
                             if (!std::isalnum(static_cast<unsigned char>(*ch))) {
                               upper = true;
                               continue;
                             }
                             name.push_back(upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*ch)))
                                                  : *ch);
                             upper = false;
                           }
                           return name;
                         });

TEST(CellScreen, EveryChangeMovesTheRevision) {
  CellScreen s;
  const std::function<void(CellScreen&)> changes[] = {
      [](CellScreen& t) { t.print("a"); }, [](CellScreen& t) { t.newline(); },      [](CellScreen& t) { t.tab(9); },
      [](CellScreen& t) { t.cls(); },      [](CellScreen& t) { t.blank(1, 1, 3); },
  };
  // The changes share one screen and build on each other: after "a" and the line end the position
  // is row 2, column 1, so the tab to column 9 really passes 8 cells. The revision is read anew
  // before each, so every change must raise it by itself.
  for (const auto& change : changes) {
    const auto before = s.revision();
    change(s);
    EXPECT_GT(s.revision(), before);
  }
  const auto before = s.revision();
  s.locate(4, 4);
  s.color(color::kRed);
  s.dump();
  EXPECT_EQ(s.revision(), before) << "moving and choosing colors show nothing new";
}

TEST(CellScreen, DumpShowsTextThenColors) {
  CellScreen s;
  s.color(color::kBrightWhite, color::kRed);
  printAt(s, 1, 1, "A\x10");
  const std::string dump = s.dump();
  EXPECT_EQ(dump.substr(0, 3), "A? ") << "characters outside printable ASCII show as '?'";
  const std::size_t colors = 25 * 81;  // 25 rows of 80 characters and a line end
  // Bright white on red is (4 << 4) | 15 = 4f, for the two printed cells; the third still has the
  // starting cyan on black, 03.
  EXPECT_EQ(dump.substr(colors, 6), "4f4f03");
  // An attribute row is 80 times two hex digits and a line end, 161 characters, so the whole dump
  // is 2025 + 4025 = 6050.
  EXPECT_EQ(dump.size(), colors + 25 * 161);
}

}  // namespace
}  // namespace sl::platform

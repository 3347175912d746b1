// Tests of the terminal color mapping.
#include "platform/terminal/terminal_colors.h"

#include "testing/case_names.h"

#include <gtest/gtest.h>

namespace sl::platform {
namespace {

// The expected numbers are the PC's with bits 0 and 2 swapped, red and blue trading places: 3
// (011) becomes 6 (110), while 0, 2, 5 and 7 stay as they are.
TEST(TerminalColors, PcColorsMapByName) {
  // PC: black, blue, green, cyan, red, magenta, brown, white; terminal 1 is red, 4 blue.
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(terminalColor(pc), expected[pc]) << "PC color " << pc;
}

TEST(TerminalColors, ModeByWhatTheTerminalHas) {
  EXPECT_EQ(colorModeFor(256, 65536), ColorMode::kSixteen);
  EXPECT_EQ(colorModeFor(16, 256), ColorMode::kSixteen);
  EXPECT_EQ(colorModeFor(8, 64), ColorMode::kEight);
  EXPECT_EQ(colorModeFor(0, 0), ColorMode::kNone);
  // The number of colors alone does not decide: eight colors with a single pair count as none.
  EXPECT_EQ(colorModeFor(8, 1), ColorMode::kNone);
}

struct StyleCase {
  const char* what;
  // PC numbering, where 8-15 are the bright colors. One row passes 26, which is 16 + 10, with
  // blink set, and expects the plain bright green 10.
  int fg;
  int bg;
  bool blink;
  ColorMode mode;
  // Filled by position as fg, bg, bold, blink, reverse, so reordering the fields of TermStyle
  // would change what the rows mean.
  TermStyle expected;
};

class Styles : public ::testing::TestWithParam<StyleCase> {};

// Each row goes through Attr::make first, so a failure may lie in the packing of the attribute as
// well as in styleFor. The comparison covers all five style fields.
TEST_P(Styles, MapThePcAttribute) {
  const auto& c = GetParam();
  EXPECT_EQ(styleFor(Attr::make(c.fg, c.bg, c.blink), c.mode), c.expected)
      << "fg " << c.fg << " bg " << c.bg << (c.blink ? " blinking" : "");
}

// Bright red, 12, is 8 + 4: the dark 4 maps to 1, giving 9 with sixteen colors, and 1 in bold with
// eight.
INSTANTIATE_TEST_SUITE_P(
    Table, Styles,
    ::testing::Values(
        // The palette roles on a 16-color terminal: bright colors are 8-15.
        StyleCase{"cyan text", 3, 0, false, ColorMode::kSixteen, {6, 0, false, false, false}},
        StyleCase{"bright green title", 10, 0, false, ColorMode::kSixteen, {10, 0, false, false, false}},
        StyleCase{"bright red frame", 12, 0, false, ColorMode::kSixteen, {9, 0, false, false, false}},
        StyleCase{"white on red message", 15, 4, false, ColorMode::kSixteen, {15, 1, false, false, false}},
        StyleCase{"light blue on blue", 9, 1, false, ColorMode::kSixteen, {12, 4, false, false, false}},
        StyleCase{"yellow on brown", 14, 6, false, ColorMode::kSixteen, {11, 3, false, false, false}},
        StyleCase{"blinking title", 26, 0, true, ColorMode::kSixteen, {10, 0, false, true, false}},
        // 8 colors: bright is bold on the dark color.
        StyleCase{"bright red in 8 colors", 12, 0, false, ColorMode::kEight, {1, 0, true, false, false}},
        StyleCase{"cyan in 8 colors", 3, 0, false, ColorMode::kEight, {6, 0, false, false, false}},
        StyleCase{"dark grey in 8 colors", 8, 0, false, ColorMode::kEight, {0, 0, true, false, false}},
        StyleCase{"blinking white on red in 8 colors", 15, 4, true, ColorMode::kEight, {7, 1, true, true, false}},
        // No colors: bold for bright, reverse for a colored background.
        StyleCase{"cyan without colors", 3, 0, false, ColorMode::kNone, {-1, -1, false, false, false}},
        StyleCase{"bright white without colors", 15, 0, false, ColorMode::kNone, {-1, -1, true, false, false}},
        StyleCase{"white on red without colors", 15, 4, false, ColorMode::kNone, {-1, -1, true, false, true}},
        StyleCase{"black on white without colors", 0, 7, false, ColorMode::kNone, {-1, -1, false, false, true}}),
    sl::testing::namedBy(&StyleCase::what));

}  // namespace
}  // namespace sl::platform

// Tests of the terminal color mapping.
#include "platform/terminal/terminal_colors.h"

#include <gtest/gtest.h>

namespace sl::platform {
namespace {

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
  EXPECT_EQ(colorModeFor(8, 1), ColorMode::kNone);
}

struct StyleCase {
  int fg;
  int bg;
  bool blink;
  ColorMode mode;
  TermStyle expected;
};

class Styles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(Styles, MapThePcAttribute) {
  const auto& c = GetParam();
  EXPECT_EQ(styleFor(Attr::make(c.fg, c.bg, c.blink), c.mode), c.expected)
      << "fg " << c.fg << " bg " << c.bg << (c.blink ? " blinking" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Styles,
    ::testing::Values(
        // The palette roles on a 16-color terminal: bright colors are 8-15.
        StyleCase{3, 0, false, ColorMode::kSixteen, {6, 0, false, false, false}},    // cyan text
        StyleCase{10, 0, false, ColorMode::kSixteen, {10, 0, false, false, false}},  // bright green title
        StyleCase{12, 0, false, ColorMode::kSixteen, {9, 0, false, false, false}},   // bright red frame
        StyleCase{15, 4, false, ColorMode::kSixteen, {15, 1, false, false, false}},  // white on red message
        StyleCase{9, 1, false, ColorMode::kSixteen, {12, 4, false, false, false}},   // light blue on blue
        StyleCase{14, 6, false, ColorMode::kSixteen, {11, 3, false, false, false}},  // yellow on brown
        StyleCase{26, 0, true, ColorMode::kSixteen, {10, 0, false, true, false}},    // blinking title
        // 8 colors: bright is bold on the dark color.
        StyleCase{12, 0, false, ColorMode::kEight, {1, 0, true, false, false}},
        StyleCase{3, 0, false, ColorMode::kEight, {6, 0, false, false, false}},
        StyleCase{8, 0, false, ColorMode::kEight, {0, 0, true, false, false}},
        StyleCase{15, 4, true, ColorMode::kEight, {7, 1, true, true, false}},
        // No colors: bold for bright, reverse for a colored background.
        StyleCase{3, 0, false, ColorMode::kNone, {-1, -1, false, false, false}},
        StyleCase{15, 0, false, ColorMode::kNone, {-1, -1, true, false, false}},
        StyleCase{15, 4, false, ColorMode::kNone, {-1, -1, true, false, true}},
        StyleCase{0, 7, false, ColorMode::kNone, {-1, -1, false, false, true}}));

}  // namespace
}  // namespace sl::platform

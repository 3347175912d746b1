// Tests of the terminal colour mapping.
#include "platform/terminal/terminal_colours.h"

#include <gtest/gtest.h>

namespace sl::platform {
namespace {

TEST(TerminalColours, PcColoursMapByName) {
  // PC: black, blue, green, cyan, red, magenta, brown, white; terminal 1 is red, 4 blue.
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(terminalColour(pc), expected[pc]) << "PC colour " << pc;
}

TEST(TerminalColours, ModeByWhatTheTerminalHas) {
  EXPECT_EQ(colourModeFor(256, 65536), ColourMode::kSixteen);
  EXPECT_EQ(colourModeFor(16, 256), ColourMode::kSixteen);
  EXPECT_EQ(colourModeFor(8, 64), ColourMode::kEight);
  EXPECT_EQ(colourModeFor(0, 0), ColourMode::kNone);
  EXPECT_EQ(colourModeFor(8, 1), ColourMode::kNone);
}

struct StyleCase {
  int fg;
  int bg;
  bool blink;
  ColourMode mode;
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
        // The palette roles on a 16-colour terminal: bright colours are 8-15.
        StyleCase{3, 0, false, ColourMode::kSixteen, {6, 0, false, false, false}},    // cyan text
        StyleCase{10, 0, false, ColourMode::kSixteen, {10, 0, false, false, false}},  // bright green title
        StyleCase{12, 0, false, ColourMode::kSixteen, {9, 0, false, false, false}},   // bright red frame
        StyleCase{15, 4, false, ColourMode::kSixteen, {15, 1, false, false, false}},  // white on red message
        StyleCase{9, 1, false, ColourMode::kSixteen, {12, 4, false, false, false}},   // light blue on blue
        StyleCase{14, 6, false, ColourMode::kSixteen, {11, 3, false, false, false}},  // yellow on brown
        StyleCase{26, 0, true, ColourMode::kSixteen, {10, 0, false, true, false}},    // blinking title
        // 8 colours: bright is bold on the dark colour.
        StyleCase{12, 0, false, ColourMode::kEight, {1, 0, true, false, false}},
        StyleCase{3, 0, false, ColourMode::kEight, {6, 0, false, false, false}},
        StyleCase{8, 0, false, ColourMode::kEight, {0, 0, true, false, false}},
        StyleCase{15, 4, true, ColourMode::kEight, {7, 1, true, true, false}},
        // No colours: bold for bright, reverse for a coloured background.
        StyleCase{3, 0, false, ColourMode::kNone, {-1, -1, false, false, false}},
        StyleCase{15, 0, false, ColourMode::kNone, {-1, -1, true, false, false}},
        StyleCase{15, 4, false, ColourMode::kNone, {-1, -1, true, false, true}},
        StyleCase{0, 7, false, ColourMode::kNone, {-1, -1, false, false, true}}));

}  // namespace
}  // namespace sl::platform

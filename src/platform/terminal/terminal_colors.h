// The PC's 16 text colors on a terminal: color numbers by name (the terminal's 1 is red,
// the PC's blue), bright colors as 8-15 or as bold.
#pragma once

#include "platform/screen/colors.h"

#include <cstdint>

namespace sl::platform {

enum class ColorMode {
  kSixteen,  // 16 or more colors: bright foregrounds are 8-15
  kEight,    // 8 colors: bright foregrounds are the dark ones in bold
  kNone,     // no colors: bold for bright, reverse for a colored background
};

ColorMode colorModeFor(int colors, int colorPairs);

// The terminal's number of a PC color 0-7 (black, red, green, yellow, blue, magenta,
// cyan, white is the terminal's order).
int terminalColor(int pcColor);

// A byte each: the console and the painter each keep a frame of 2000 cells with one.
struct TermStyle {
  std::int8_t fg = -1;  // terminal color numbers 0-15; -1 in ColorMode::kNone
  std::int8_t bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const TermStyle&, const TermStyle&) = default;
};

TermStyle styleFor(Attr attr, ColorMode mode);

}  // namespace sl::platform

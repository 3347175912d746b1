// Color mapping for the terminal.
#include "platform/terminal/terminal_colors.h"

#include <array>

namespace sl::platform {

// Turns a PC attribute into terminal color numbers and looks, by how many colors the terminal has.
// colorModeFor() picks the mode, and styleFor() applies it, mapping numbers through
// terminalColor().
ColorMode colorModeFor(int colors, int colorPairs) {
  if (colorPairs < 2 || colors < 8) return ColorMode::kNone;
  return colors >= 16 ? ColorMode::kSixteen : ColorMode::kEight;
}

int terminalColor(int pcColor) {
  // PC: black, blue, green, cyan, red, magenta, brown, white.
  constexpr std::array<int, 8> kByName = {0, 4, 2, 6, 1, 5, 3, 7};
  // The mask drops the bright bit and keeps the index in range: 12 becomes 4, which maps to 1.
  return kByName[static_cast<unsigned>(pcColor) & 7u];
}

TermStyle styleFor(Attr attr, ColorMode mode) {
  const int fg = attr.foreground();
  const bool bright = fg >= 8;
  TermStyle s;
  s.blink = attr.blink();
  switch (mode) {
    case ColorMode::kSixteen:
      // Adding 8 restores the brightness the mapping dropped, so PC color 12 ends as 9.
      s.fg = terminalColor(fg) + (bright ? 8 : 0);
      s.bg = terminalColor(attr.background());
      break;
    case ColorMode::kEight:
      s.fg = terminalColor(fg);
      s.bg = terminalColor(attr.background());
      s.bold = bright;
      break;
    case ColorMode::kNone:
      s.bold = bright;
      // fg and bg stay -1 here, so a background other than black shows as reverse.
      s.reverse = attr.background() != color::kBlack;
      break;
  }
  return s;
}

}  // namespace sl::platform

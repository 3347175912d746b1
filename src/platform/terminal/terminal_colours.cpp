// Colour mapping for the terminal.
#include "platform/terminal/terminal_colours.h"

#include <array>

namespace sl::platform {

ColourMode colourModeFor(int colours, int colourPairs) {
  // Checked first, so 8 colours with only 1 pair still give kNone.
  if (colourPairs < 2 || colours < 8) return ColourMode::kNone;
  return colours >= 16 ? ColourMode::kSixteen : ColourMode::kEight;
}

int terminalColour(int pcColour) {
  // PC: black, blue, green, cyan, red, magenta, brown, white.
  constexpr std::array<int, 8> kByName = {0, 4, 2, 6, 1, 5, 3, 7};
  // The mask drops the brightness bit, so 12 gives the same result as 4, and keeps the index
  // within the table for any int.
  return kByName[static_cast<unsigned>(pcColour) & 7u];
}

TermStyle styleFor(Attr attr, ColourMode mode) {
  const int fg = attr.foreground();
  const bool bright = fg >= 8;
  TermStyle s;
  s.blink = attr.blink();
  switch (mode) {
    case ColourMode::kSixteen:
      // Bright red 12 becomes 1 + 8 = 9.
      s.fg = terminalColour(fg) + (bright ? 8 : 0);
      s.bg = terminalColour(attr.background());
      break;
    case ColourMode::kEight:
      s.fg = terminalColour(fg);
      s.bg = terminalColour(attr.background());
      s.bold = bright;
      break;
    case ColourMode::kNone:
      // fg and bg keep their -1 here; any non-black background looks the same.
      s.bold = bright;
      s.reverse = attr.background() != colour::kBlack;
      break;
  }
  return s;
}

}  // namespace sl::platform

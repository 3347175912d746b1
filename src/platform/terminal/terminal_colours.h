// The PC's 16 text colours on a terminal: colour numbers by name (the terminal's 1 is red,
// the PC's blue), bright colours as 8-15 or as bold.
#pragma once

#include "platform/colours.h"

namespace sl::platform {

enum class ColourMode {
  kSixteen,  // 16 or more colours: bright foregrounds are 8-15
  kEight,    // 8 colours: bright foregrounds are the dark ones in bold
  kNone,     // no colours: bold for bright, reverse for a coloured background
};

ColourMode colourModeFor(int colours, int colourPairs);

// The terminal's number of a PC colour 0-7 (black, red, green, yellow, blue, magenta,
// cyan, white is the terminal's order).
int terminalColour(int pcColour);

struct TermStyle {
  int fg = -1;  // terminal colour numbers; -1 in ColourMode::kNone
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const TermStyle&, const TermStyle&) = default;
};

TermStyle styleFor(Attr attr, ColourMode mode);

}  // namespace sl::platform

// The PC's 16 text colours on a terminal: colour numbers by name (the terminal's 1 is red,
// the PC's blue), bright colours as 8-15 or as bold, and colour pairs handed out as needed.
#pragma once

#include "platform/colours.h"

#include <vector>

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

// Colour pairs 1 .. available-1, given out in the order the colour combinations first show.
// A screen uses only a handful; should a terminal have fewer pairs than combinations, a
// pair with the same background stands in, so at least the background stays right.
class PairTable {
 public:
  explicit PairTable(int available) : available_(available) {}
  struct Lookup {
    int pair;
    bool fresh;  // the caller must define it (init_pair) before use
  };
  Lookup pairFor(int fg, int bg);

 private:
  struct Entry {
    int fg;
    int bg;
  };
  int available_;
  std::vector<Entry> pairs_;  // pair n is pairs_[n - 1]
};

}  // namespace sl::platform

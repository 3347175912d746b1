// Text put on the screen at its place and in its colour: the idiom behind every menu line,
// title, prompt and message.
#pragma once

#include "platform/cell_screen.h"
#include "ui/palette.h"

#include <string_view>

namespace sl::ui {

struct ScreenText {
  int row;
  int col;
  std::string_view text;
  int colour;
};

// Writes `text` from (row, col) in `colour` on `background`; those colours stay current.
inline void putText(platform::CellScreen& s, int row, int col, std::string_view text, int colour,
                    int background = kBlack) {
  s.color(colour, background);
  s.locate(row, col);
  s.print(text);
}

inline void putText(platform::CellScreen& s, const ScreenText& t, int background = kBlack) {
  putText(s, t.row, t.col, t.text, t.colour, background);
}

}  // namespace sl::ui

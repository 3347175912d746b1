// Text put on the screen at its place and in its color: the idiom behind every menu line,
// title, prompt and message.
#pragma once

#include "platform/screen/cell_screen.h"
#include "ui/palette.h"

#include <string_view>

namespace sl::ui {

struct ScreenText {
  int row;
  int col;
  std::string_view text;
  int color;
};

// Writes `text` from (row, col) in `color` on `background`; those colors stay current.
inline void putText(platform::CellScreen& s, int row, int col, std::string_view text, int color,
                    int background = kBlack) {
  s.color(color, background);
  s.locate(row, col);
  s.print(text);
}

inline void putText(platform::CellScreen& s, const ScreenText& t, int background = kBlack) {
  putText(s, t.row, t.col, t.text, t.color, background);
}

}  // namespace sl::ui

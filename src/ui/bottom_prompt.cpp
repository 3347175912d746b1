// The bottom prompt.
#include "ui/bottom_prompt.h"

#include "ui/palette.h"

#include <string>

namespace sl::ui {

void drawBottomPrompt(platform::CellScreen& s, int hintColumn, std::string_view hint) {
  s.color(kFrameColor, kBlack);
  s.locate(23, 1);
  s.print(std::string(80, '_'));
  s.color(kHighlightColor, kBlack);
  s.locate(25, hintColumn);
  s.print(hint);
}

}  // namespace sl::ui

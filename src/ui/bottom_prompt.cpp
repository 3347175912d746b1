// The bottom prompt.
#include "ui/bottom_prompt.h"

#include "ui/palette.h"
#include "ui/screen_text.h"

#include <string>

namespace sl::ui {

// Writes the rule and then the hint at fixed rows, leaving row 24 untouched; the caller picks the
// hint's column.
void drawBottomPrompt(platform::CellScreen& s, int hintColumn, std::string_view hint) {
  putText(s, 23, 1, std::string(80, '_'), kFrameColor);
  putText(s, 25, hintColumn, hint, kHighlightColor);
}

}  // namespace sl::ui

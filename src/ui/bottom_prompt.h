// The bottom prompt: 80 underscores on row 23 in frameColor and the screen's hint on row 25.
#pragma once

#include "platform/screen/cell_screen.h"

#include <string_view>

namespace sl::ui {

void drawBottomPrompt(platform::CellScreen& s, int hintColumn, std::string_view hint);

}  // namespace sl::ui

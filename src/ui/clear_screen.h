// Clearing the screen: every screen clears in textColor on black.
#pragma once

#include "platform/screen/cell_screen.h"
#include "ui/palette.h"

namespace sl::ui {

inline void clearScreen(platform::CellScreen& s) {
  s.color(kTextColor, kBlack);
  s.cls();
}

}  // namespace sl::ui

// The four screen frames: double line around the whole screen, full block, single line,
// and the small double-line box of the exit confirmation.
#pragma once

#include "platform/screen/cell_screen.h"

namespace sl::ui {

enum class FrameStyle {
  kDoubleWhole,  // title screen: rows 1-25, frameColor
  kFullBlock,    // main menu: rows 1-23, frameColor
  kSingle,       // Reports and Files menus: rows 1-23, frameColor
  kSmallBox,     // exit confirmation: rows 8-14, columns 32-49, titleColor, inside blanked
};

// Draws the whole frame right after a clear; leaves the frame's color current.
void drawScreenFrame(platform::CellScreen& s, FrameStyle style);

// The parts separately, for screens that draw other items between top and bottom.
void drawFrameTopAndSides(platform::CellScreen& s, FrameStyle style);
void drawFrameBottom(platform::CellScreen& s, FrameStyle style);

}  // namespace sl::ui

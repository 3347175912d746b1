// The file banner: "\x10 NAME \x11" centred in highlightColor, shown only when a worksheet is current.
#pragma once

#include "platform/screen/cell_screen.h"

#include <string_view>

namespace sl::ui {

// 38 - L/2 rounded to the nearest whole number, halves to the even neighbour.
int fileBannerColumn(int nameLength);

// Draws the banner of `worksheetName` on `row`; nothing when the name is empty.
void drawFileBanner(platform::CellScreen& s, int row, std::string_view worksheetName);

}  // namespace sl::ui

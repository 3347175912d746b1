// The numbered choices of a menu screen and the value of the key pressed at it.
#pragma once

#include "platform/cell_screen.h"
#include "platform/key.h"

#include <span>
#include <string_view>

namespace sl::ui {

// The labels as choices 1, 2, 3 ... on every other row from `firstRow`: the digit and
// `afterDigit` in highlightColor from `col`, then the label in textColor, which stays current.
void drawMenuChoices(platform::CellScreen& s, int firstRow, int col, std::string_view afterDigit,
                     std::span<const std::string_view> labels);

// The menu key's value: the key read as a number, so the digits 1 to 9 give their digit and
// every other key (0, letters, Enter, function and cursor keys) gives 0.
int menuChoice(const platform::KeyText& key);

}  // namespace sl::ui

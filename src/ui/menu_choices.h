// The numbered choices of a menu screen, the value of the key pressed at it and the wait for
// a valid choice.
#pragma once

#include "platform/screen/cell_screen.h"
#include "platform/screen/console.h"
#include "platform/screen/key.h"
#include "ui/error_flash.h"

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

// Waits for keys (`key wait`) until one gives a choice from 1 to `count`, and gives it. Every
// other key gets the menu's flash and a new wait; the menu is not drawn again, and the key that
// ends the flash is never taken as a choice.
[[nodiscard]] int readMenuChoice(platform::Console& con, int count, const FlashSpec& refused);

}  // namespace sl::ui

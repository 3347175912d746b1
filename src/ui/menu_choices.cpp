// The numbered choices of a menu screen.
#include "ui/menu_choices.h"

#include "ui/number_text.h"
#include "ui/palette.h"
#include "ui/screen_text.h"
#include "ui/waits.h"

#include <string>

namespace sl::ui {

// Draws a menu's numbered labels and turns key presses into choices. A key is read as a number,
// and one outside the menu's count brings the flash and another wait, so 0 can stand for no
// choice.
void drawMenuChoices(platform::CellScreen& s, int firstRow, int col, std::string_view afterDigit,
                     std::span<const std::string_view> labels) {
  int row = firstRow;
  // Counting in characters works for up to nine labels, also the highest choice a key can give.
  char digit = '1';
  for (std::string_view label : labels) {
    putText(s, row, col, std::string(1, digit) + std::string(afterDigit), kHighlightColor);
    s.color(kTextColor, kBlack);
    s.print(label);
    row += 2;
    ++digit;
  }
}

int menuChoice(const platform::KeyText& key) {
  const double v = readNumber(key);
  return v >= 1 && v <= 9 ? static_cast<int>(v) : 0;
}

int readMenuChoice(platform::Console& con, int count, const FlashSpec& refused) {
  for (;;) {
    const int choice = menuChoice(keyWait(con));
    if (choice >= 1 && choice <= count) return choice;
    errorFlash(con, refused);
  }
}

}  // namespace sl::ui

// The error flash.
#include "ui/error_flash.h"

#include "ui/palette.h"
#include "ui/waits.h"

namespace sl::ui {

void errorFlash(platform::Console& con, const FlashSpec& flash) {
  auto& s = con.screen();
  con.beep();
  s.color(flash.foreground, kFrameColor);
  s.locate(flash.row, flash.col);
  s.print(flash.message);
  if (flash.typeAheadGoesOn)
    noticeWait(con, flash.waitSeconds);
  else
    (void)timedWait(con, flash.waitSeconds);  // the key that ends the flash is never an answer
  s.color(kTextColor, kBlack);
  switch (flash.blank) {
    case FlashBlank::kRow:
      s.blank(flash.row, 1, 80);
      break;
    case FlashBlank::kInsideFrame:
      s.blank(flash.row, 2, 78);
      break;
    case FlashBlank::kNone:
      break;
  }
}

}  // namespace sl::ui

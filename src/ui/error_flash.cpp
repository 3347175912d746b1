// The error flash.
#include "ui/error_flash.h"

#include "ui/palette.h"
#include "ui/waits.h"

namespace sl::ui {

void errorFlash(platform::Console& con, const FlashSpec& spec) {
  auto& s = con.screen();
  con.beep();
  s.color(spec.foreground, kFrameColor);
  s.locate(spec.row, spec.col);
  s.print(spec.message);
  (void)timedWait(con, spec.waitSeconds);  // the key that ends the flash is never an answer
  s.color(kTextColor, kBlack);
  switch (spec.blank) {
    case FlashBlank::kRow: s.blank(spec.row, 1, 80); break;
    case FlashBlank::kInsideFrame: s.blank(spec.row, 2, 78); break;
    case FlashBlank::kNone: break;
  }
}

}  // namespace sl::ui

// The error flash: a beep, a short message in bright white on red, a timed wait whose key is
// discarded, then the message's cells blanked in textColor on black.
#pragma once

#include "platform/screen/console.h"
#include "ui/palette.h"

#include <string_view>

namespace sl::ui {

enum class FlashBlank {
  kRow,          // 80 blanks from column 1
  kInsideFrame,  // 78 blanks from column 2, so a frame's sides stay
  kNone,         // the screen redraws or blanks what it needs itself
};

struct FlashSpec {
  std::string_view message;  // its leading and trailing blanks show red
  int row = 0;
  int col = 0;
  int waitSeconds = 10;
  FlashBlank blank = FlashBlank::kRow;
  int foreground = kHighlightColor;  // a few flashes use frameColor letters
  // As a rule the wait's key is dropped, one typed ahead too. A flash whose keys typed ahead
  // go on skips its wait while keys wait and leaves them for the next prompt; only a key
  // pressed during the wait is dropped (ui::noticeWait).
  bool typeAheadGoesOn = false;
};

void errorFlash(platform::Console& con, const FlashSpec& flash);

}  // namespace sl::ui

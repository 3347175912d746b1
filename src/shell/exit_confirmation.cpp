// The exit confirmation.
#include "shell/exit_confirmation.h"

#include "platform/screen/key.h"
#include "ui/clear_screen.h"
#include "ui/frame.h"
#include "ui/palette.h"
#include "ui/waits.h"

namespace sl::shell {

// Draws the question in a small box and blocks for a single key; a yes clears the screen before
// kLeave, while kStay leaves the question standing for the caller to draw over.
ExitAnswer exitConfirmationScreen(platform::Console& con) {
  using namespace sl::ui;
  auto& s = con.screen();
  drawScreenFrame(s, FrameStyle::kSmallBox);
  s.color(kFrameColor, kBlack);
  s.locate(10, 35);
  s.print("Exit To DOS");
  s.color(kHighlightColor, kBlack);
  s.locate(12, 34);
  s.print("Are You SURE ?");
  s.color(kTextColor, kBlack);
  if (platform::isYes(keyWait(con))) {
    clearScreen(s);
    return ExitAnswer::kLeave;
  }
  return ExitAnswer::kStay;
}

}  // namespace sl::shell

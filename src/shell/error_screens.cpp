// The error screens of the general error trap.
#include "shell/error_screens.h"

#include "failure/error_words.h"
#include "platform/app_error.h"
#include "ui/clear_screen.h"
#include "ui/palette.h"
#include "ui/screen_text.h"
#include "ui/waits.h"

#include <string_view>

namespace sl::shell {
namespace {

using namespace sl::ui;
namespace err = platform::err;

constexpr std::string_view kPressEnter = " Press ENTER for Main Menu ";

// The general screen's request to report the error, below its two messages.
void generalScreenRequest(platform::CellScreen& s) {
  s.color(kTextColor, kBlack);
  // Each line is written behind a tab to column 2; the first tab starts at row 12,
  // column 15 and so moves to row 13 before it blanks column 1.
  s.locate(12, 15);
  for (std::string_view line :
       {"Some kind of Error occured that we didn't plan on.",
        "If you got this error message, please define your actions that created",
        "this error and the Error # above, and contact us.", "Our address and phone # is in manual."}) {
    s.tab(2);
    s.print(line);
    s.newline();
  }
  putText(s, 18, 27, "Press Any Key for Main Menu", kHighlightColor);
}

// The reason line: what happened, in textColor, centred on the first free row below the
// screen's own lines, which it leaves as they are.
void reasonLine(platform::CellScreen& s, int row, std::string_view reason) {
  if (reason.empty()) return;
  const std::string_view line = reason.substr(0, 78);
  putText(s, row, (platform::CellScreen::kCols - static_cast<int>(line.size())) / 2 + 1, line, kTextColor, kBlack);
}

constexpr int kReasonRow = 16;         // below the instruction of row 14
constexpr int kGeneralReasonRow = 20;  // below "Press Any Key for Main Menu" of row 18

}  // namespace

void errorScreen(platform::Console& con, platform::ErrorNumber errorNumber, std::string_view detail,
                 std::string_view reason) {
  auto& s = con.screen();
  clearScreen(s);
  con.beep();
  if (errorNumber == err::kOverflow) con.beep();  // overflow beeps twice
  s.color(kHighlightColor);
  const failure::ErrorWords words = failure::errorWords(errorNumber, detail);
  for (const failure::ErrorMessage& m : words.messages) putText(s, m.row, m.col, m.text, kHighlightColor, kFrameColor);
  if (words.general)
    generalScreenRequest(s);
  else
    putText(s, 14, errorNumber == err::kOverflow ? 27 : 26, kPressEnter, kHighlightColor, kFrameColor);
  reasonLine(s, words.general ? kGeneralReasonRow : kReasonRow, reason);
  s.color(kTextColor, kBlack);
  (void)keyWait(con);  // any key, whatever the wording says
}

}  // namespace sl::shell

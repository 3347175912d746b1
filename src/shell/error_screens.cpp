// The error screens of the general error trap.
#include "shell/error_screens.h"

#include "platform/app_error.h"
#include "ui/clear_screen.h"
#include "ui/number_text.h"
#include "ui/palette.h"
#include "ui/screen_text.h"
#include "ui/waits.h"

#include <array>
#include <string>
#include <string_view>

namespace sl::shell {
namespace {

using namespace sl::ui;
namespace err = platform::err;

struct DiskMessage {
  int number;
  int col;
  std::string_view text;
};

// The numbers with a message of their own; all on row 12 with the instruction on row 14.
constexpr std::array<DiskMessage, 4> kDiskMessages = {{
    {err::kDiskFull, 35, " Disk Full "},
    {err::kDiskMedia, 29, " Disk Error/Bad Disk "},
    {err::kDiskNotReady, 29, " Disk Drive Not Ready "},
    {err::kDeviceUnavailable, 30, " Device Not Available "},
}};

void overflowScreen(platform::Console& con) {
  auto& s = con.screen();
  con.beep();  // overflow beeps twice
  putText(s, 10, 30, " Overflow - Error #6 ", kHighlightColor, kFrameColor);
  putText(s, 12, 16, " Perhaps you didn't enter home & office footage ", kHighlightColor, kFrameColor);
  putText(s, 14, 27, " Press ENTER for Main Menu ", kHighlightColor, kFrameColor);
}

// The file is named as the error carries it; the line is centred on row 12.
void damagedRateTableScreen(platform::Console& con, std::string_view fileName) {
  auto& s = con.screen();
  const std::string message = fileName.empty() ? std::string(" Rate Table File Is Damaged ")
                                               : " Rate Table File " + std::string(fileName) + " Is Damaged ";
  putText(s, 12, 41 - static_cast<int>(message.size()) / 2, message, kHighlightColor, kFrameColor);
  putText(s, 14, 26, " Press ENTER for Main Menu ", kHighlightColor, kFrameColor);
}

void generalScreen(platform::Console& con, int number) {
  auto& s = con.screen();
  putText(s, 10, 34, "OOPS !", kHighlightColor, kFrameColor);
  putText(s, 10, 59, " Error #:  " + standardText(static_cast<long long>(number)) + " ", kHighlightColor, kFrameColor);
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

void errorScreen(platform::Console& con, int errorNumber, std::string_view detail, std::string_view reason) {
  auto& s = con.screen();
  clearScreen(s);
  con.beep();
  s.color(kHighlightColor);
  int reasonRow = kReasonRow;
  if (errorNumber == err::kOverflow) {
    overflowScreen(con);
  } else if (errorNumber == err::kDamagedRateTable) {
    damagedRateTableScreen(con, detail);
  } else {
    bool shown = false;
    for (const auto& m : kDiskMessages) {
      if (m.number != errorNumber) continue;
      putText(s, 12, m.col, m.text, kHighlightColor, kFrameColor);
      putText(s, 14, 26, " Press ENTER for Main Menu ", kHighlightColor, kFrameColor);
      shown = true;
    }
    if (!shown) {
      generalScreen(con, errorNumber);
      reasonRow = kGeneralReasonRow;
    }
  }
  reasonLine(s, reasonRow, reason);
  s.color(kTextColor, kBlack);
  (void)keyWait(con);  // any key, whatever the wording says
}

}  // namespace sl::shell

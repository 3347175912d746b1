// Start-up, the title screen and the main menu: the program's one main loop.
#include "shell/studyledger.h"

#include "depreciation/rate_table.h"
#include "entry/expense_entry.h"
#include "entry/office_space.h"
#include "failure/failure_trap.h"
#include "report/reports_menu.h"
#include "shell/error_screens.h"
#include "shell/exit_confirmation.h"
#include "shell/files_menu.h"
#include "shell/worksheet_selection.h"
#include "ui/banner.h"
#include "ui/clear_screen.h"
#include "ui/error_flash.h"
#include "ui/frame.h"
#include "ui/menu_choices.h"
#include "ui/palette.h"
#include "ui/screen_text.h"
#include "ui/waits.h"

#include <string>

namespace sl::shell {
namespace {

using namespace sl::ui;

void titleScreen(platform::Console& con) {
  auto& s = con.screen();
  clearScreen(s);
  drawScreenFrame(s, FrameStyle::kDoubleWhole);
  for (const ScreenText& item :
       {ScreenText{3, 32, "STUDYLEDGER ", kTitleColor}, ScreenText{3, 44, "1988", kHighlightColor},
        ScreenText{5, 3, "Studyledger is a program to help you with your taxes by simplifying the", kTextColor},
        ScreenText{6, 3, "method of figuring your home office tax deduction.  This program also", kTextColor},
        ScreenText{7, 3, "tells you where to deduct the various home office expenses.", kTextColor},
        ScreenText{24, 29, "Press Any Key to Begin", kTitleColor}})
    putText(s, item);
  s.color(kTextColor, kBlack);
  // The key that ends the wait is dropped; keys typed after it wait for the main menu.
  (void)timedWait(con, 180);
}

void drawMainMenu(platform::CellScreen& s, const std::string& worksheetName) {
  clearScreen(s);
  drawFrameTopAndSides(s, FrameStyle::kFullBlock);
  for (const ScreenText& item :
       {ScreenText{22, 2, "KVB", kHighlightColor}, ScreenText{22, 74, "VR 1.3", kHighlightColor},
        ScreenText{3, 33, "STUDYLEDGER ", kTextColor}, ScreenText{3, 45, "1988", kHighlightColor},
        ScreenText{7, 32, "M A I N    M E N U", kTitleColor}})
    putText(s, item);
  drawFrameBottom(s, FrameStyle::kFullBlock);
  putText(s, ScreenText{25, 33, "Select Function", kHighlightColor});
  drawFileBanner(s, 5, worksheetName);
  constexpr std::string_view kLabels[] = {"Reports", "Office Space", "Expenses", "Files", "Exit"};
  drawMenuChoices(s, 10, 34, "  ", kLabels);
}

enum class MenuStep { kRedraw, kLeave };

// One pass from a drawn menu to the end of the chosen screen. Failures reach the caller.
MenuStep runMenuChoice(platform::Console& con, platform::FileSystem& fs, platform::SystemPrinter& printer,
                       worksheet::Worksheet& ws, depreciation::RateTable& rateTable) {
  const int choice = readMenuChoice(con, 5,
                                    {.message = " Select 1 thru 5. Try Again ",
                                     .row = 20,
                                     .col = 26,
                                     .waitSeconds = 10,
                                     .blank = FlashBlank::kInsideFrame});
  if (choice <= 3 && ws.name.empty() && !worksheetNameEntry(con, fs, ws)) return MenuStep::kRedraw;
  clearScreen(con.screen());
  switch (choice) {
    case 1:
      report::reportsMenuScreen(con, fs, printer, ws, rateTable);
      break;
    case 2:
      entry::officeSpaceScreen(con, fs, ws);
      break;
    case 3:
      entry::expenseEntryScreen(con, fs, ws);
      break;
    case 4:
      filesMenuScreen(con, fs, ws);
      break;
    default:
      if (exitConfirmationScreen(con) == ExitAnswer::kLeave) return MenuStep::kLeave;
      break;
  }
  return MenuStep::kRedraw;
}

}  // namespace

void runStudyledger(platform::Console& con, platform::FileSystem& fs, platform::SystemPrinter& printer) {
  worksheet::Worksheet ws;            // no worksheet is current at start-up
  depreciation::RateTable rateTable;  // all 0 until a rate table file is read
  titleScreen(con);
  for (;;) {
    drawMainMenu(con.screen(), ws.name);
    MenuStep step = MenuStep::kRedraw;
    const std::optional<failure::TrappedFailure> failure =
        failure::trapFailure([&] { step = runMenuChoice(con, fs, printer, ws, rateTable); });
    if (!failure) {
      if (step == MenuStep::kLeave) return;
      continue;
    }
    // The general error trap: whatever was running is abandoned (its files closed as
    // their scopes ended); the error screen, then the main menu afresh.
    errorScreen(con, failure->number, failure->detail, failure->reason);
  }
}

}  // namespace sl::shell

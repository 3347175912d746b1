// The Reports menu and the print flow of the two-page worksheet.
#include "report/reports_menu.h"

#include "depreciation/depreciation_interview.h"
#include "platform/app_error.h"
#include "report/print_delivery.h"
#include "report/worksheet_print.h"
#include "ui/banner.h"
#include "ui/clear_screen.h"
#include "ui/error_flash.h"
#include "ui/frame.h"
#include "ui/menu_choices.h"
#include "ui/palette.h"
#include "ui/screen_text.h"
#include "ui/waits.h"

#include <string_view>

namespace sl::report {
namespace {

using namespace sl::ui;

constexpr int kBannerRow = 5;
constexpr ScreenText kTitle = {3, 34, "R E P O R T S", kTitleColor};
constexpr ScreenText kHint = {25, 33, "Select Function", kHighlightColor};

constexpr std::string_view kChoices[] = {"Print WorkSheet", "Reserved", "Main Menu"};

constexpr FlashSpec kChoiceFlash = {.message = " Choices are 1 - 3, try again ",
                                    .row = 18,
                                    .col = 25,
                                    .waitSeconds = 10,
                                    .blank = FlashBlank::kInsideFrame};
constexpr ScreenText kReserved = {12, 14, " This part not programmed yet. We're working on it ! ", kHighlightColor};
constexpr int kReservedWaitSeconds = 10;

constexpr ScreenText kPreparePrinter = {6, 33, "Prepare Printer", kTitleColor};
constexpr ScreenText kPressAnyKey = {8, 28, "Press Any Key When Ready", kHighlightColor};
constexpr int kDestinationRow = 12;
constexpr ScreenText kWorking = {10, 36, "Working...", kHighlightColor + kBlink};
constexpr ScreenText kPrinting = {10, 35, "Printing...", kHighlightColor + kBlink};

void drawReportsMenu(platform::CellScreen& s, const std::string& worksheetName) {
  clearScreen(s);
  drawFrameTopAndSides(s, FrameStyle::kSingle);
  putText(s, kTitle);
  drawFileBanner(s, kBannerRow, worksheetName);
  drawFrameBottom(s, FrameStyle::kSingle);
  putText(s, kHint);
  drawMenuChoices(s, 12, 32, " ", kChoices);
}

void showReserved(platform::Console& con) {
  auto& s = con.screen();
  clearScreen(s);
  putText(s, kReserved, kFrameColor);
  s.color(kTextColor, kBlack);
  (void)timedWait(con, kReservedWaitSeconds);  // the key that ends the wait is not a choice
}

void showStatus(platform::CellScreen& s, const ScreenText& status) {
  clearScreen(s);
  putText(s, status);
}

// Where the print goes, centred below the prompt.
void showDestination(platform::CellScreen& s, const platform::PrintDestination& destination,
                     const std::string& worksheetName) {
  const std::string text = destinationText(destination, worksheetName);
  putText(s, kDestinationRow, (platform::CellScreen::kCols - static_cast<int>(text.size())) / 2 + 1, text, kTextColor);
}

// The screen's side of a print: the interview on the console, "Printing..." while the pages are made,
// and the screen shown as it stands while the print goes to its files and its queue.
class ScreenPrintSide : public PrintSide {
 public:
  explicit ScreenPrintSide(platform::Console& con) : con_(con) {}
  std::optional<depreciation::InterviewAnswer> answerFor(depreciation::DepreciationClass cls) override {
    return depreciation::depreciationInterview(con_, cls);
  }
  void composing() override { showStatus(con_.screen(), kPrinting); }  // page 1, then page 2, under it
  void delivering() override { showScreenNow(con_); }                  // "Printing..." stands while the print goes out

 private:
  platform::Console& con_;
};

// A print system that did not answer at the prompt (or was not there for a printer the user
// named), or a print helper that failed there, is asked once more when the key comes.
bool askAgain(const platform::PrintDestination& destination) {
  using State = platform::PrintDestination::State;
  using Trouble = platform::PrintDestination::HelperTrouble;
  return destination.state == State::kNotAnswering || destination.state == State::kNoScheduler ||
         (destination.state == State::kHelperFailed &&
          (destination.trouble == Trouble::kNotStarted || destination.trouble == Trouble::kFailed));
}

// One print, from the printer prompt to the job. Both pages are composed first; only then
// does the whole print go to its files and its queue. Failures (the rate table file, the 0/0
// of line 3) travel on to the main menu, and so does a print that did not reach every place
// the prompt named, with the line that says what became of it. False when the user left the
// interview.
bool printFromPrompt(platform::Console& con, platform::FileSystem& fs, platform::SystemPrinter& printer,
                     worksheet::Worksheet& ws, depreciation::RateTable& rateTable) {
  auto& s = con.screen();
  clearScreen(s);
  putText(s, kPreparePrinter);
  putText(s, kPressAnyKey);
  showScreenNow(con);  // the prompt stands while the print system is asked where the print goes
  platform::PrintDestination destination = printer.defaultDestination();
  showDestination(s, destination, ws.name);
  (void)keyWait(con);  // any key goes on: there is no way back from this prompt
  showStatus(s, kWorking);
  if (askAgain(destination)) {
    showScreenNow(con);
    destination = printer.defaultDestination();
  }
  ScreenPrintSide side(con);
  const std::optional<PrintReport> report = printWorksheet(fs, printer, destination, ws, rateTable, side);
  if (!report) {
    clearScreen(s);  // the user left the interview
    return false;
  }
  if (report->errorNumber) throw platform::AppError(*report->errorNumber, "the print", {}, report->reason);
  return true;
}

}  // namespace

void reportsMenuScreen(platform::Console& con, platform::FileSystem& fs, platform::SystemPrinter& printer,
                       worksheet::Worksheet& ws, depreciation::RateTable& rateTable) {
  auto& s = con.screen();
  for (;;) {
    drawReportsMenu(s, ws.name);
    switch (readMenuChoice(con, 3, kChoiceFlash)) {
      case 1:
        if (!printFromPrompt(con, fs, printer, ws, rateTable)) return;
        break;
      case 2:
        showReserved(con);
        break;
      default:
        clearScreen(s);
        return;
    }
  }
}

}  // namespace sl::report

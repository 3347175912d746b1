// Choosing the current worksheet: name entry, candidate name, existence test.
#include "shell/worksheet_selection.h"

#include "failure/error_words.h"
#include "platform/app_error.h"
#include "platform/screen/key.h"
#include "shell/error_screens.h"
#include "ui/bottom_prompt.h"
#include "ui/clear_screen.h"
#include "ui/error_flash.h"
#include "ui/palette.h"
#include "ui/screen_text.h"
#include "ui/typed_line.h"
#include "ui/waits.h"
#include "worksheet/name_rules.h"
#include "worksheet/worksheet_file.h"

namespace sl::shell {
namespace {

using namespace sl::ui;

[[nodiscard]] SelectionOutcome askToCreate(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws) {
  auto& s = con.screen();
  con.beep();
  putText(s, 14, 30, failure::kFileDoesNotExist, kHighlightColor);
  putText(s, 16, 26, "Create at this Time? (Y/N)", kHighlightColor);
  s.color(kTextColor, kBlack);
  if (!platform::isYes(keyWait(con))) return SelectionOutcome::kDeclined;
  try {
    worksheet::createWorksheet(fs, ws);
  } catch (const platform::AppError& e) {
    // A creation that fails (a full or read-only disk) leaves no file and no worksheet:
    // the user sees the failure's own error screen, then the main menu.
    errorScreen(con, e.number(), e.detail());
    return SelectionOutcome::kUnreachable;
  }
  return SelectionOutcome::kCreated;
}

void unreachableScreen(platform::Console& con) {
  auto& s = con.screen();
  con.beep();
  putText(s, 14, 32, failure::kDriveNotReady, kHighlightColor, kFrameColor);
  s.newline();
  s.tab(22);  // blanks columns 1-21 in the message's colors
  s.print(failure::kNotInLoggedDrive);
  putText(s, 17, 28, "Press ENTER for Main Menu", kHighlightColor);
  s.color(kTextColor, kBlack);
  (void)keyWait(con);  // any key, whatever the wording says
}

}  // namespace

SelectionOutcome existenceTest(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws) {
  SelectionOutcome outcome = SelectionOutcome::kFound;
  // A name no worksheet may have (a blank, a wildcard, a drive or folder separator, a '-'
  // first) is refused as a file system refuses a name it cannot take: no worksheet is made
  // that the commands could not name. The empty name keeps its test of the file ".TXW".
  platform::ProbeResult probe{platform::ProbeOutcome::kUnreachable, platform::err::kBadFileName};
  if (ws.name.empty() || worksheet::worksheetNameFault(ws.name) == worksheet::NameFault::kNone)
    probe = fs.probe(worksheet::worksheetFileName(ws.name));
  switch (probe.outcome) {
    case platform::ProbeOutcome::kFound:
      outcome = SelectionOutcome::kFound;
      break;
    case platform::ProbeOutcome::kNotFound:
      outcome = askToCreate(con, fs, ws);
      break;
    case platform::ProbeOutcome::kUnreachable:
      unreachableScreen(con);
      outcome = SelectionOutcome::kUnreachable;
      break;
  }
  if (outcome == SelectionOutcome::kDeclined || outcome == SelectionOutcome::kUnreachable) ws.name.clear();
  return outcome;
}

bool worksheetNameEntry(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws) {
  auto& s = con.screen();
  clearScreen(s);
  drawBottomPrompt(s, 24, "Enter 'M' to Return to Main Menu");
  for (;;) {
    putText(s, 12, 15, "File Name:  ", kTextColor);
    s.locate(12, 27);
    s.color(kHighlightColor, kBlack);
    std::string line = readTypedLine(con);
    if (isLetterLine(line, 'M')) return false;
    std::string candidate = worksheet::candidateName(line);
    if (candidate.size() > worksheet::kMaxNameLength) {
      errorFlash(
          con,
          {.message = worksheet::kNameTooLong, .row = 14, .col = 13, .waitSeconds = 10, .blank = FlashBlank::kNone});
      s.blank(12, 1, 80);
      s.blank(14, 1, 80);
      continue;
    }
    ws.name = upperCase(candidate);
    s.color(kHighlightColor, kBlack);
    s.blank(12, 27, 20);
    putText(s, 12, 27, ws.name, kHighlightColor);
    s.color(kTextColor, kBlack);
    SelectionOutcome outcome = existenceTest(con, fs, ws);
    return outcome == SelectionOutcome::kFound || outcome == SelectionOutcome::kCreated;
  }
}

}  // namespace sl::shell

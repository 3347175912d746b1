// The expense entry screen: the field choice, quick entry and the leave step with its
// required-fields warning and save question.
#include "entry/expense_entry.h"

#include "entry/expense_editors.h"
#include "entry/expense_field_area.h"
#include "entry/expense_field_table.h"
#include "entry/store_question.h"
#include "ui/banner.h"
#include "ui/bottom_prompt.h"
#include "ui/clear_screen.h"
#include "ui/error_flash.h"
#include "ui/palette.h"
#include "ui/screen_text.h"
#include "ui/typed_line.h"
#include "ui/waits.h"
#include "worksheet/worksheet_file.h"

#include <string>

namespace sl::entry {
namespace {

using namespace sl::ui;

constexpr int kPromptRow = 6;  // the field choice prompt, quick entry's hint and the messages

void drawItems(platform::CellScreen& s, std::initializer_list<ScreenText> items) {
  for (const ScreenText& item : items) putText(s, item);
}

void clearPromptRow(platform::CellScreen& s) { s.blank(kPromptRow, 1, platform::CellScreen::kCols); }

void drawChoicePrompt(platform::CellScreen& s) {
  clearPromptRow(s);
  drawItems(s, {{kPromptRow, 16, "Select Field to Enter/Edit", kTitleColor},
                {kPromptRow, 42, " (or ", kWhite},
                {kPromptRow, 47, "Q ", kTitleColor},
                {kPromptRow, 49, "for Quick entry)", kWhite}});
  s.color(kHighlightColor, kBlack);
}

void drawQuickEntryHint(platform::CellScreen& s) {
  clearPromptRow(s);
  drawItems(s, {{kPromptRow, 24, "Enter ", kTitleColor},
                {kPromptRow, 30, "Q ", kTextColor},
                {kPromptRow, 32, "again to exit Quick entry", kTitleColor}});
  s.color(kHighlightColor, kBlack);
}

// An owner must give the purchase date, the mortgage interest, the property tax and the cost
// basis; a renter (rent not 0) needs none of them. The date's content is not looked at.
bool requiredFieldsMissing(const worksheet::WorksheetRecord& r) {
  if (r.rent != 0) return false;
  return r.purchaseDate.size() != 6 || r.mortgageInterest == 0 || r.propertyTax == 0 || r.homeBasis == 0;
}

enum class Leave { kDeclined, kDone };

// The leave step: the required-fields warning, then the save question. The file is written
// only on Y (and, when another program has stored it meanwhile, a second Y); any other key
// leaves the file as it was.
Leave leaveStep(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws) {
  auto& s = con.screen();
  if (requiredFieldsMissing(ws.record)) {
    con.beep();
    putText(s, kPromptRow, 6, " Data not entered for fields 1, 2, 3, B, or C.   Exit anyway? (Y/N) ", kHighlightColor,
            kFrameColor);
    const platform::KeyText answer = keyWait(con);
    s.color(kTextColor, kBlack);
    clearPromptRow(s);
    if (!platform::isYes(answer)) return Leave::kDeclined;
  }
  clearPromptRow(s);
  s.color(kHighlightColor, kBlack);
  // Keys typed ahead of the question are not taken as its answer.
  (void)timedWait(con, 1);
  con.beep();
  s.locate(kPromptRow, 1);
  s.print("  Save this Input? (Y/N) ");
  discardPendingKey(con);
  // Whether the worksheet is stored or kept as another program stored it, the visit ends.
  if (platform::isYes(keyWait(con))) (void)storeAskingFirst(con, fs, ws, kPromptRow);
  clearScreen(s);
  return Leave::kDone;
}

enum class Visit { kGoesOn, kOver };

// Runs one editor and, when M is typed in it, the leave step.
Visit runEditor(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws, const ExpenseField& field,
                EditorEnd& end) {
  end = editExpenseField(con, field, ws.record);
  if (end == EditorEnd::kMenu && leaveStep(con, fs, ws) == Leave::kDone) return Visit::kOver;
  return Visit::kGoesOn;
}

// Quick entry: every field in table order, each asked until it is accepted; Q or a declined
// leave in any field ends it.
Visit quickEntry(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws) {
  drawQuickEntryHint(con.screen());
  for (const ExpenseField& field : kExpenseFields) {
    EditorEnd end{};
    if (runEditor(con, fs, ws, field, end) == Visit::kOver) return Visit::kOver;
    if (end != EditorEnd::kAccepted) break;
  }
  return Visit::kGoesOn;
}

}  // namespace

void expenseEntryScreen(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws) {
  auto& s = con.screen();
  clearScreen(s);
  worksheet::loadWorksheet(fs, ws);
  putText(s, {2, 26, "I N P U T    E X P E N S E S", kTitleColor});
  drawFileBanner(s, 4, ws.name);
  drawBottomPrompt(s, 24, "Enter 'M' to return to Main Menu");
  drawFieldArea(s, ws.record);
  for (;;) {
    drawChoicePrompt(s);
    const std::string key = upperCase(keyWait(con));
    if (key == "M") {
      if (leaveStep(con, fs, ws) == Leave::kDone) return;
      continue;
    }
    if (key == "Q") {
      if (quickEntry(con, fs, ws) == Visit::kOver) return;
      drawFieldArea(s, ws.record);
      continue;
    }
    const ExpenseField* field = key.size() == 1 ? findExpenseField(key[0]) : nullptr;
    if (field != nullptr) {
      EditorEnd end{};
      if (runEditor(con, fs, ws, *field, end) == Visit::kOver) return;
      drawFieldArea(s, ws.record);
      continue;
    }
    clearPromptRow(s);
    errorFlash(con, {.message = " Choices are 1 - 9, or A thru F, try again ",
                     .row = kPromptRow,
                     .col = 19,
                     .waitSeconds = 10,
                     .blank = FlashBlank::kRow});
  }
}

}  // namespace sl::entry

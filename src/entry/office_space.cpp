// The office space screen: the two areas, the day-care question, hours and weeks, the
// confirmation, the office-larger-than-home check, the percentage and the store.
#include "entry/office_space.h"

#include "entry/entry_rules.h"
#include "entry/store_question.h"
#include "platform/checked_math.h"
#include "ui/bottom_prompt.h"
#include "ui/clear_screen.h"
#include "ui/error_flash.h"
#include "ui/keep_on_empty.h"
#include "ui/number_picture.h"
#include "ui/number_text.h"
#include "ui/palette.h"
#include "ui/screen_text.h"
#include "ui/typed_line.h"
#include "ui/waits.h"
#include "worksheet/worksheet_file.h"

#include <algorithm>
#include <optional>
#include <string>

namespace sl::entry {
namespace {

using namespace sl::ui;
using worksheet::WorksheetRecord;

constexpr int kConfirmRow = 20;

// One typed prompt: its row, label, value picture and separator, where and in which color
// the typing echoes, and where keep-on-empty writes the kept value again.
struct TypedPrompt {
  int row;
  int col;
  std::string_view label;
  std::string_view picture;
  std::string_view separator;
  int typingColumn;
  int typingColor;
  int keepColumn;
  std::string_view keepPicture;
  float WorksheetRecord::*field;
};

constexpr TypedPrompt kHomeAreaPrompt{
    5, 5, kHomeAreaLabel, kAmountPicture, " : ", 47, kHighlightColor, 46, kAmountPicture, &WorksheetRecord::homeArea};
constexpr TypedPrompt kOfficeAreaPrompt{
    7, 5, kOfficeAreaLabel, kAmountPicture, " : ", 49, kWhite, 48, kAmountPicture, &WorksheetRecord::officeArea};
constexpr TypedPrompt kHoursPrompt{13,
                                   1,
                                   kHoursPerWeekLabel,
                                   kHoursPicture,
                                   " : ",
                                   60,
                                   kHighlightColor,
                                   59,
                                   kHoursPicture,
                                   &WorksheetRecord::hoursPerWeek};
constexpr TypedPrompt kWeeksPrompt{14,
                                   1,
                                   kWeeksUsedLabel,
                                   kWeeksPicture,
                                   "   : ",
                                   60,
                                   kHighlightColor,
                                   60,
                                   kWeeksKeepPicture,
                                   &WorksheetRecord::weeksUsed};

void clearRow(platform::CellScreen& s, int row) { s.blank(row, 1, platform::CellScreen::kCols); }

// Draws the prompt with the field's current value and reads a line. Nothing when M is typed;
// otherwise the text to read the number from, with keep-on-empty applied (the kept value is
// written again at the keep column).
std::optional<std::string> readPrompt(platform::Console& con, const TypedPrompt& p, const WorksheetRecord& r) {
  auto& s = con.screen();
  const float current = r.*p.field;
  putText(s, p.row, p.col, p.label, kTextColor);
  putText(s, s.position().row, s.position().col, formatPicture(current, p.picture), kTitleColor);
  putText(s, s.position().row, s.position().col, p.separator, kTextColor);
  // The separator follows the value wherever it ends: a value too wide for its picture (an
  // area of 1,000,000 or more) pushes it right, and the typing and the kept value with it.
  const int shift = std::max(0, s.position().col - p.typingColumn);
  const int typingColumn = p.typingColumn + shift;
  // An earlier, refused answer is wiped so the new typing does not run into it.
  s.blank(p.row, typingColumn, platform::CellScreen::kCols - typingColumn + 1);
  s.color(p.typingColor, kBlack);
  s.locate(p.row, typingColumn);
  const std::string line = readTypedLine(con);
  if (isLetterLine(line, 'M')) return std::nullopt;
  if (line.empty() && current != 0) {
    s.locate(p.row, p.keepColumn + shift);
    s.print(formatPicture(current, p.keepPicture));
  }
  return keepOnEmpty(line, current);
}

// The number of a typed line as a single-precision value, or nothing when it lies beyond the
// single range (such a number is refused rather than abandoning the screen).
std::optional<float> singleValue(std::string_view text) {
  const std::optional<double> number = readNumberInRange(text);
  return number ? platform::singleInRange(*number) : std::nullopt;
}

enum class Outcome { kAccepted, kLeave };

// An area: the number becomes the field at once, before it is tested, so a refused value is
// the current value of the repeated prompt. A value below 1 beeps and clears the row.
Outcome enterArea(platform::Console& con, const TypedPrompt& p, WorksheetRecord& r) {
  for (;;) {
    std::optional<std::string> text = readPrompt(con, p, r);
    if (!text) return Outcome::kLeave;
    std::optional<float> value = singleValue(*text);
    if (value) r.*p.field = *value;
    if (value && *value >= kMinArea) return Outcome::kAccepted;
    con.beep();
    clearRow(con.screen(), p.row);
  }
}

// Hours or weeks: a refused value flashes on the row below and is not stored. The flash's
// letters are frameColor on red. The bounds apply to the number as read, before it is rounded
// to single precision, so 168.000001 hours is refused although its single is 168.
Outcome enterTime(platform::Console& con, const TypedPrompt& p, bool (*within)(double), WorksheetRecord& r) {
  for (;;) {
    std::optional<std::string> text = readPrompt(con, p, r);
    if (!text) return Outcome::kLeave;
    const std::optional<double> number = readNumberInRange(*text);
    if (number && within(*number)) {
      r.*p.field = platform::toSingle(*number);
      return Outcome::kAccepted;
    }
    errorFlash(con, {.message = " Invalid entry, try again ",
                     .row = p.row + 1,
                     .col = 4,
                     .waitSeconds = 10,
                     .blank = FlashBlank::kRow,
                     .foreground = kFrameColor});
  }
}

// Steps from the total area to the confirmation: kAccepted once the input is confirmed.
Outcome enterOfficeSpace(platform::Console& con, WorksheetRecord& r) {
  auto& s = con.screen();
  for (;;) {
    if (enterArea(con, kHomeAreaPrompt, r) == Outcome::kLeave) return Outcome::kLeave;
    if (enterArea(con, kOfficeAreaPrompt, r) == Outcome::kLeave) return Outcome::kLeave;
    putText(s, 10, 1, "Do you use your home for day care services so that your space is not used", kHighlightColor);
    putText(s, 11, 1, "exclusively for business? (Y/N) ", kHighlightColor);
    const platform::KeyText dayCare = keyWait(con);
    if (platform::isLetter(dayCare, 'M')) return Outcome::kLeave;
    if (platform::isYes(dayCare)) {
      if (enterTime(con, kHoursPrompt, withinHoursPerWeek, r) == Outcome::kLeave) return Outcome::kLeave;
      if (enterTime(con, kWeeksPrompt, withinWeeksUsed, r) == Outcome::kLeave) return Outcome::kLeave;
    } else {
      r.weeksUsed = 0;
      r.hoursPerWeek = 0;
    }
    putText(s, kConfirmRow, 36, "Input OK?", kHighlightColor);
    if (platform::isYes(keyWait(con))) return Outcome::kAccepted;
    // The values typed so far stay as the current values; the day-care question is asked again.
    for (int row = 5; row <= kConfirmRow; ++row) clearRow(s, row);
  }
}

void drawScreen(platform::CellScreen& s) {
  clearScreen(s);
  putText(s, 3, 20, "C O M P U T E    O F F I C E    S P A C E", kTitleColor);
  drawBottomPrompt(s, 29, "Enter 'M' for Main Menu");
}

}  // namespace

float businessPercent(const WorksheetRecord& r) {
  if (r.hoursPerWeek == 0 || r.weeksUsed == 0)
    return platform::toSingle(platform::checkedDivide(100.0 * r.officeArea, r.homeArea));
  const float hoursUsed = worksheet::hoursUsed(r);
  const double perHourOfHome =
      platform::checkedDivide(100.0, static_cast<double>(r.homeArea) * worksheet::kHoursInYear);
  return platform::toSingle(perHourOfHome * r.officeArea * hoursUsed);
}

void officeSpaceScreen(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws) {
  auto& s = con.screen();
  for (;;) {
    drawScreen(s);
    worksheet::loadWorksheet(fs, ws);
    if (enterOfficeSpace(con, ws.record) == Outcome::kLeave) {
      clearScreen(s);
      return;
    }
    clearRow(s, kConfirmRow);
    if (ws.record.officeArea <= ws.record.homeArea) break;
    // The visit starts over from the stored record: everything typed in it is dropped.
    errorFlash(con, {.message = " Office space can't be larger than total square footage. Try again. ",
                     .row = kConfirmRow,
                     .col = 9,
                     .waitSeconds = 10,
                     .blank = FlashBlank::kNone});
  }
  clearRow(s, kConfirmRow);
  putText(s, 18, 5, "Studyledger percentage is: ", kTextColor);
  putText(s, 18, s.position().col, formatPicture(businessPercent(ws.record), kPercentPicture), kHighlightColor);
  s.print(" %");
  if (storeAskingFirst(con, fs, ws, kConfirmRow) == StoreEnd::kKept) {
    clearScreen(s);  // the file stays as the other program stored it
    return;
  }
  clearRow(s, 25);
  putText(s, kConfirmRow, 29, "Press Any Key for Menu", kHighlightColor);
  (void)keyWait(con);  // any key goes to the menu
  clearScreen(s);
}

}  // namespace sl::entry

// The field editors: typed text at column 66, keep-on-empty, the rent rule, the owner test and
// the range test.
#include "entry/expense_editors.h"

#include "entry/entry_rules.h"
#include "entry/expense_field_area.h"
#include "platform/checked_math.h"
#include "ui/error_flash.h"
#include "ui/keep_on_empty.h"
#include "ui/number_picture.h"
#include "ui/number_text.h"
#include "ui/palette.h"
#include "ui/typed_line.h"
#include "ui/waits.h"

#include <limits>
#include <string>

namespace sl::entry {
namespace {

using namespace sl::ui;

constexpr int kMessageRow = 6;
constexpr int kInvalidColumn = 66;
constexpr int kShownValueColumn = 50;  // the shown value, the right-hand key and the typing area
constexpr int kClearFromColumn = 65;
constexpr int kRentMessageColumn = 56;
constexpr int kOwnerMessageColumn = 48;

// The typed text as a number. A number too large for any field (beyond the double range)
// counts as infinitely large, so the range test refuses it like any other value above the
// bound instead of abandoning the screen.
double typedNumber(std::string_view text) {
  return readNumberInRange(text).value_or(std::numeric_limits<double>::infinity());
}

// Blanks the typing area of the field's row (from column 65) and reads a line from column 66
// in the current color, in upper case.
std::string readFieldText(platform::Console& con, const ExpenseField& field) {
  auto& s = con.screen();
  s.blank(field.row, kClearFromColumn, platform::CellScreen::kCols - kClearFromColumn);
  s.locate(field.row, kTypingColumn);
  return upperCase(readTypedLine(con));
}

// " Data Invalid " on row 6; afterwards the field's shown value, its right-hand key and the
// typed text are gone until the field area is next drawn, and typing is in highlightColor again.
void invalidData(platform::Console& con, const ExpenseField& field) {
  errorFlash(con, {.message = " Data Invalid ",
                   .row = kMessageRow,
                   .col = kInvalidColumn,
                   .waitSeconds = 5,
                   .blank = FlashBlank::kNone});
  auto& s = con.screen();
  s.blank(kMessageRow, kInvalidColumn, platform::CellScreen::kCols - kInvalidColumn);
  s.blank(field.row, kShownValueColumn, platform::CellScreen::kCols - kShownValueColumn);
  s.color(kHighlightColor, kBlack);
}

// The rent rule's message on the field's own row; the row is drawn again afterwards.
void cannotDeductRented(platform::Console& con, const ExpenseField& field, const WorksheetRecord& record) {
  errorFlash(con, {.message = " Can't deduct, you rent ",
                   .row = field.row,
                   .col = kRentMessageColumn,
                   .waitSeconds = 5,
                   .blank = FlashBlank::kRow});
  drawFieldRow(con.screen(), field, record);
}

// The owner test's message on the rent's row. Two keys are dropped after it, and the row is
// drawn again, which leaves textColor for the typing that follows.
void cannotDeductOwned(platform::Console& con, const ExpenseField& field, const WorksheetRecord& record) {
  errorFlash(con, {.message = " You can't deduct rent, You Own ",
                   .row = field.row,
                   .col = kOwnerMessageColumn,
                   .waitSeconds = 10,
                   .blank = FlashBlank::kRow});
  discardPendingKey(con);  // the flash's wait took the first
  drawFieldRow(con.screen(), field, record);
}

[[nodiscard]] EditorEnd editDate(platform::Console& con, const ExpenseField& field, WorksheetRecord& record) {
  for (;;) {
    const std::string text = readFieldText(con, field);
    if (isLetterLine(text, 'M')) return EditorEnd::kMenu;
    if (isLetterLine(text, 'Q')) return EditorEnd::kQuit;
    // Six characters must be a real date of 1988 or before ("130188" is no date, and would
    // print as a finished life); any other text is taken as typed, and the leave step warns
    // about its length.
    if (!acceptedPurchaseDate(text)) {
      invalidData(con, field);
      continue;
    }
    if (!text.empty()) record.purchaseDate = text;
    auto& s = con.screen();
    s.locate(field.row, kTypingColumn);
    s.print(dateForm(record.purchaseDate));
    return EditorEnd::kAccepted;
  }
}

[[nodiscard]] EditorEnd editAmount(platform::Console& con, const ExpenseField& field, WorksheetRecord& record) {
  auto& s = con.screen();
  float& value = record.*field.amount;
  for (;;) {
    std::string text = readFieldText(con, field);
    // The owner test looks at the typed text itself, so Enter alone keeps a rent untested.
    if (field.rentRule == RentRule::kRent && typedNumber(text) != 0 && ownsHome(record)) {
      cannotDeductOwned(con, field, record);
      continue;
    }
    if (isLetterLine(text, 'M')) return EditorEnd::kMenu;
    if (isLetterLine(text, 'Q')) return EditorEnd::kQuit;
    text = keepOnEmpty(text, value);
    if (field.rentRule == RentRule::kOwnerField && record.rent != 0 && typedNumber(text) != 0) {
      cannotDeductRented(con, field, record);
      text = "0";  // a renter's owner fields stay at zero; the user is not asked again
    }
    // The bound applies to the number as typed, before it is rounded to single precision.
    const double number = typedNumber(text);
    if (!withinBounds(field, number)) {
      invalidData(con, field);
      continue;
    }
    value = platform::toSingle(number);
    if (field.rentRule == RentRule::kOwnerField) s.color(kHighlightColor, kBlack);
    s.locate(field.row, kTypingColumn);
    s.print(formatPicture(value, kAmountPicture));
    return EditorEnd::kAccepted;
  }
}

}  // namespace

EditorEnd editExpenseField(platform::Console& con, const ExpenseField& field, WorksheetRecord& record) {
  return field.amount == nullptr ? editDate(con, field, record) : editAmount(con, field, record);
}

}  // namespace sl::entry

// The field area drawing.
#include "entry/expense_field_area.h"

#include "ui/palette.h"
#include "ui/screen_text.h"

#include <string>

namespace sl::entry {
namespace {

using namespace sl::ui;

}  // namespace

// Paints the table's fields one row at a time, reading current values from the record without
// changing it, then clears the strip where editors echo typing.
void drawFieldRow(platform::CellScreen& s, const ExpenseField& field, const WorksheetRecord& record) {
  const std::string key(1, field.key);
  putText(s, field.row, 1, " " + key + ": ", kHighlightColor);
  putText(s, field.row, kLabelColumn, field.label, kTextColor);
  putText(s, field.row, field.valueColumn, currentValueText(field, record), kTitleColor);
  putText(s, field.row, kRightKeyColumn, "   " + key + ": ", kTextColor);
}

void drawFieldArea(platform::CellScreen& s, const WorksheetRecord& record) {
  for (const ExpenseField& field : kExpenseFields) drawFieldRow(s, field, record);
  // The width stops one short of the last screen column: with 80 columns it is 14, covering 66 to
  // 79.
  for (int row = kFirstFieldRow; row <= kLastFieldRow; ++row)
    s.blank(row, kTypingColumn, platform::CellScreen::kCols - kTypingColumn);
}

}  // namespace sl::entry

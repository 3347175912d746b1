// The field area drawing.
#include "entry/expense_field_area.h"

#include "ui/palette.h"

#include <string>

namespace sl::entry {
namespace {

using namespace sl::ui;

void put(platform::CellScreen& s, int row, int col, std::string_view text, int colour) {
  s.color(colour, kBlack);
  s.locate(row, col);
  s.print(text);
}

}  // namespace

void drawFieldRow(platform::CellScreen& s, const ExpenseField& field, const WorksheetRecord& record) {
  const std::string key(1, field.key);
  put(s, field.row, 1, " " + key + ": ", kHighlightColor);
  put(s, field.row, kLabelColumn, field.label, kTextColor);
  put(s, field.row, field.valueColumn, currentValueText(field, record), kTitleColor);
  put(s, field.row, kRightKeyColumn, "   " + key + ": ", kTextColor);
}

void drawFieldArea(platform::CellScreen& s, const WorksheetRecord& record) {
  for (const ExpenseField& field : kExpenseFields) drawFieldRow(s, field, record);
  for (int row = kFirstFieldRow; row <= kLastFieldRow; ++row)
    s.blank(row, kTypingColumn, platform::CellScreen::kCols - kTypingColumn);
}

}  // namespace sl::entry

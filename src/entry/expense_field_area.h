// The field area of the expense entry screen: rows 8 to 22, one per field.
#pragma once

#include "entry/expense_field_table.h"
#include "platform/screen/cell_screen.h"

namespace sl::entry {

// One field's row: " K: " in highlightColor, the label in textColor, the current value in
// titleColor and "   K: " in textColor at column 60. Leaves textColor current.
void drawFieldRow(platform::CellScreen& s, const ExpenseField& field, const WorksheetRecord& record);

// Every field's row, then the editors' typing area (columns 66-79 of rows 8-22) blanked.
// Leaves textColor current.
void drawFieldArea(platform::CellScreen& s, const WorksheetRecord& record);

}  // namespace sl::entry

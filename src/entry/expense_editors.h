// The field editors of the expense entry screen: the date, the amounts, the rent rule, the
// owner test and the invalid-data message.
#pragma once

#include "entry/expense_field_table.h"
#include "platform/screen/console.h"

namespace sl::entry {

enum class EditorEnd {
  kAccepted,  // the field holds the accepted value, shown at column 66
  kQuit,      // Q typed: the field keeps its value
  kMenu,      // M typed: the field keeps its value and the screen runs its leave step
};

// Reads the field's typed line at column 66 of its row, in the current color, until the
// field is accepted or Q or M is typed. An accepted value goes into the record at once.
[[nodiscard]] EditorEnd editExpenseField(platform::Console& con, const ExpenseField& field, WorksheetRecord& record);

}  // namespace sl::entry

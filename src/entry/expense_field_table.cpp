// The expense field table's lookups and value texts.
#include "entry/expense_field_table.h"

#include "ui/number_picture.h"

namespace sl::entry {

// Finds fields by exact key, so 'a' yields null, and turns record values into display text, with a
// null amount pointer marking the purchase date.
const ExpenseField* findExpenseField(char key) {
  for (const ExpenseField& field : kExpenseFields)
    if (field.key == key) return &field;
  return nullptr;
}

std::string dateForm(std::string_view date) {
  const std::string_view first = date.substr(0, 2);
  const std::string_view middle = date.size() > 2 ? date.substr(2, 2) : std::string_view{};
  // Up to two characters serve as both first and last piece: "05" gives 05//05, while "123" gives
  // 12/3/23. The size test keeps size() - 2 from wrapping below zero.
  const std::string_view last = date.size() > 2 ? date.substr(date.size() - 2) : date;
  std::string out(first);
  out += '/';
  out += middle;
  out += '/';
  out += last;
  return out;
}

std::string currentValueText(const ExpenseField& field, const WorksheetRecord& record) {
  // This must come first, since a null member pointer cannot be applied to the record.
  if (field.amount == nullptr) return dateForm(record.purchaseDate);
  return ui::formatPicture(record.*field.amount, ui::kAmountPicture);
}

bool ownsHome(const WorksheetRecord& record) {
  return record.homeBasis != 0 || record.mortgageInterest != 0 || record.propertyTax != 0;
}

}  // namespace sl::entry

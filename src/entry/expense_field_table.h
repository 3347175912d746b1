// The fifteen fields of the expense entry screen: key, row, label, record field, bound, value column.
#pragma once

#include "worksheet/worksheet_record.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sl::entry {

// How a field stands to the rent: the owner fields are kept at zero while a rent is set, and a
// rent is refused while any owner field is set.
enum class RentRule {
  kNone,
  kOwnerField,  // mortgage interest, property tax, cost basis of the home
  kRent,
};

struct ExpenseField {
  char key;  // '1'-'9', 'A'-'F'
  int row;
  std::string_view label;                     // written from column 5
  float worksheet::WorksheetRecord::*amount;  // nullptr for the purchase date
  double upperBound;                          // inclusive; the lower bound is 0
  int valueColumn;                            // where the current value is shown
  RentRule rentRule;
};

inline constexpr int kLabelColumn = 5;
inline constexpr int kRightKeyColumn = 60;  // "   K: " in columns 60-65
inline constexpr int kTypingColumn = 66;    // the editors read from here; columns 66-79 are theirs
inline constexpr int kFirstFieldRow = 8;
inline constexpr int kLastFieldRow = 22;

using worksheet::WorksheetRecord;

// In screen order, which is also the order of quick entry.
inline constexpr std::array<ExpenseField, 15> kExpenseFields{{
    {'1', 8, "Date house purchased (MMDDYY) ", nullptr, 0, 52, RentRule::kNone},
    {'2', 9, "Mortgage interest paid ", &WorksheetRecord::mortgageInterest, 500000, 50, RentRule::kOwnerField},
    {'3', 10, "Property Tax Paid ", &WorksheetRecord::propertyTax, 500000, 50, RentRule::kOwnerField},
    {'4', 11, "House Insurance paid ", &WorksheetRecord::insurance, 10000, 50, RentRule::kNone},
    {'5', 12, "Gas Utilities paid ", &WorksheetRecord::gasUtilities, 10000, 50, RentRule::kNone},
    {'6', 13, "Electric Utilities paid ", &WorksheetRecord::electricUtilities, 10000, 50, RentRule::kNone},
    {'7', 14, "Other Utilitities ", &WorksheetRecord::otherUtilities, 10000, 50, RentRule::kNone},
    {'8', 15, "Indirect Maintenance costs ", &WorksheetRecord::maintenance, 10000, 50, RentRule::kNone},
    {'9', 16, "Business Expenses ", &WorksheetRecord::businessExpenses, 999999, 50, RentRule::kNone},
    {'A', 17, "Business Gross Profit ", &WorksheetRecord::grossProfit, 999999, 50, RentRule::kNone},
    {'B', 18, "Cost/Basis of home (excluding land) ", &WorksheetRecord::homeBasis, 999999, 50, RentRule::kOwnerField},
    {'C', 19, "Rent (if you rent your home) ", &WorksheetRecord::rent, 999999, 50, RentRule::kRent},
    {'D', 20, "Casualty Losses (on home) ", &WorksheetRecord::casualtyLosses, 999999, 50, RentRule::kNone},
    {'E', 21, "Indirect Expense Carry Forward from 1987", &WorksheetRecord::expenseCarryForward, 999999, 50,
     RentRule::kNone},
    {'F', 22, "Depreciation Carry Forward from 1987", &WorksheetRecord::depreciationCarryForward, 999999, 50,
     RentRule::kNone},
}};

// The field chosen by an upper-case key, if the key names one.
const ExpenseField* findExpenseField(char key);

// The date form: the first two characters, '/', the third and fourth, '/', the last two
// ("000000" shows as 00/00/00; other lengths show whatever those pieces give).
std::string dateForm(std::string_view date);

// The field's current value as the field area shows it: the date form, or the amount picture.
std::string currentValueText(const ExpenseField& field, const WorksheetRecord& record);

// True while any of the owner fields holds a value.
bool ownsHome(const WorksheetRecord& record);

}  // namespace sl::entry

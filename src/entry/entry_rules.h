// The rules the entry screens hold a worksheet's values to, in one place: the screens test a
// typed value by them, and whatever takes a worksheet from elsewhere (an imported one) or
// looks for a damaged one checks a whole record against them. The nineteen fields of the
// record, in its file order, with the name each goes by and the label of its screen.
#pragma once

#include "entry/expense_field_table.h"
#include "worksheet/worksheet_record.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sl::entry {

// The office space screen's bounds, inclusive: an area is at least 1 (as a single-precision
// value); hours and weeks, tested on the number as read, apply only to a home also used for
// day care (otherwise both are 0).
inline constexpr float kMinArea = 1;
inline constexpr double kMaxHoursPerWeek = 168;
inline constexpr double kMaxWeeksUsed = 53;

// The labels of the office space screen's prompts.
inline constexpr std::string_view kHomeAreaLabel = "Total Square footage of home ";
inline constexpr std::string_view kOfficeAreaLabel = "Square footage of office space ";
inline constexpr std::string_view kHoursPerWeekLabel = "Average hours per week space was used for business ";
inline constexpr std::string_view kWeeksUsedLabel = "How many weeks in year was space used for business ";

// The number as read from a typed amount is within the field's bounds, 0 to its upper bound,
// before it is rounded to single precision (999999.01 is above 999999).
bool withinBounds(const ExpenseField& field, double number);
// Hours per week 1 to 168, weeks 1 to 53, on the number as read.
bool withinHoursPerWeek(double number);
bool withinWeeksUsed(double number);

enum class FieldKind { kArea, kHoursPerWeek, kWeeksUsed, kPurchaseDate, kAmount };

struct RecordField {
  std::string_view name;   // "officeArea", "purchaseDate", ...
  std::string_view label;  // as the entry screen shows it, blanks and all
  FieldKind kind;
  float worksheet::WorksheetRecord::*amount;  // nullptr for the purchase date
  const ExpenseField* expenseField;           // the expense entry screen's field, if it is one
};

// The record's fields in file order.
const std::array<RecordField, 19>& recordFields();

// A value the entry screens would not take: the field, the value and what the screens take
// instead, in words.
struct RuleBreach {
  const RecordField* field;
  double value;                                    // the number refused (0 for the purchase date)
  std::string rule;                                // after the value: "is above the screens' 10000"
  std::optional<std::string> date = std::nullopt;  // the purchase date refused, as given (CP437)
};

// The breach as one line naming the field by its record name, the value and the rule:
// "gasUtilities 500000 is above the screens' 10000", "purchaseDate \"130188\" is not a real
// date ...". A number is written in the fewest digits that give it back (as a single where it
// is one), a value that holds no number as such ("maintenance holds no number"), a control
// character of the date as \xHH (six code-0 characters of a short file are "\x00\x00...").
std::string breachNote(const RuleBreach& breach);

// The expense entry screen's rule for a typed purchase date. Six characters must be a real
// date MMDDYY of the 1900s no later than December 31, 1988: digits only, the month 1 to 12,
// the day within its month (February 29 only in a leap year, which 1900 was not). "000000"
// (not entered) and a date of any other length are taken as typed, as before; the leave step
// warns about a length other than six. Blanks at the end are not counted: the store fills a
// shorter date to six with them, so "0612  " is the date "0612" as stored and as exported.
bool acceptedPurchaseDate(std::string_view date);
// The same rule as a breach naming the date, or nothing when the date is accepted.
std::optional<RuleBreach> purchaseDateBreach(std::string_view date);

// The rule the one number breaks, taken alone, as the screen tests it: an amount 0 to its
// bound, an area 0 or at least 1, hours and weeks 0 or within theirs (0 is for a home not
// used for day care, and for areas never entered; the record's check pairs them). Nothing
// for the purchase date, which is text (purchaseDateBreach).
std::optional<RuleBreach> valueBreach(const RecordField& field, double number);

// The rules the record's pairs of values break: both areas entered or neither, the office not
// larger than the home, hours and weeks both given or neither, and no rent beside a mortgage
// interest, property tax or basis. Nothing is paired in a record where a value holds no number.
std::vector<RuleBreach> pairBreaches(const worksheet::WorksheetRecord& record);

// Every value of the record that the entry screens could not have stored: each value taken
// alone, in file order, then the pairs. The purchase date is not judged here: an older file
// may hold a date the screen took before it tested dates ("130188"), and such a worksheet
// still loads and prints as it did; purchaseDateBreach judges a date on its own.
std::vector<RuleBreach> entryRuleBreaches(const worksheet::WorksheetRecord& record);
// The first of them, or nothing.
std::optional<RuleBreach> entryRuleBreach(const worksheet::WorksheetRecord& record);

// The label without the blanks around it.
std::string_view trimmedLabel(const RecordField& field);

}  // namespace sl::entry

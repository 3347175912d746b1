// The entry screens' rules for a whole record.
#include "entry/entry_rules.h"

#include "platform/checked_math.h"
#include "ui/number_text.h"

#include <stdexcept>
#include <string>

namespace sl::entry {
namespace {

using worksheet::WorksheetRecord;

const ExpenseField& expense(char key) { return *findExpenseField(key); }

// A bound as the rule names it: 10000, 999999 (the standard text form less its sign position).
std::string boundText(double bound) { return ui::standardText(static_cast<long long>(bound)).substr(1); }

constexpr std::string_view kAreaRule = "must be at least 1 (or 0 with the other area: office space not entered)";
constexpr std::string_view kHoursRule = "must be 1 to 168 (or 0 with the weeks: no day care)";
constexpr std::string_view kWeeksRule = "must be 1 to 53 (or 0 with the hours: no day care)";
constexpr std::string_view kDateRule = "must be a real date MMDDYY from 010100 to 123188, or 000000 (not entered)";

constexpr std::size_t kDateLength = 6;
constexpr int kTaxYear = 88;

// The number of two digit characters; -1 when either is not a digit.
int twoDigits(std::string_view text) {
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : -1; };
  const int tens = digit(text[0]);
  const int ones = digit(text[1]);
  return tens < 0 || ones < 0 ? -1 : tens * 10 + ones;
}

// The days of the month in 19YY: the Gregorian calendar, so 1900 has no February 29.
int daysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && year != 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

const RecordField& fieldNamed(std::string_view name) {
  for (const RecordField& f : recordFields())
    if (f.name == name) return f;
  throw std::invalid_argument("no record field " + std::string(name));
}

RuleBreach breach(const RecordField& field, double value, std::string_view rule) {
  return {&field, value, std::string(rule)};
}

// The same for the field's value in the record.
RuleBreach breach(const WorksheetRecord& record, std::string_view name, std::string_view rule) {
  const RecordField& field = fieldNamed(name);
  return breach(field, record.*field.amount, rule);
}

}  // namespace

bool acceptedPurchaseDate(std::string_view date) {
  while (!date.empty() && date.back() == ' ') date.remove_suffix(1);
  if (date.size() != kDateLength || date == "000000") return true;
  const int month = twoDigits(date.substr(0, 2));
  const int day = twoDigits(date.substr(2, 2));
  const int year = twoDigits(date.substr(4, 2));
  if (month < 1 || month > 12 || day < 1 || year < 0 || year > kTaxYear) return false;
  return day <= daysInMonth(month, year);
}

std::optional<RuleBreach> purchaseDateBreach(std::string_view date) {
  if (acceptedPurchaseDate(date)) return std::nullopt;
  return RuleBreach{&fieldNamed("purchaseDate"), 0, std::string(kDateRule), std::string(date)};
}

bool withinBounds(const ExpenseField& field, double number) { return number >= 0 && number <= field.upperBound; }
bool withinHoursPerWeek(double number) { return number >= 1 && number <= kMaxHoursPerWeek; }
bool withinWeeksUsed(double number) { return number >= 1 && number <= kMaxWeeksUsed; }

const std::array<RecordField, 19>& recordFields() {
  static const std::array<RecordField, 19> fields = [] {
    auto amountField = [](std::string_view name, char key) {
      const ExpenseField& e = expense(key);
      return RecordField{name, e.label, FieldKind::kAmount, e.amount, &e};
    };
    return std::array<RecordField, 19>{{
        {"officeArea", kOfficeAreaLabel, FieldKind::kArea, &WorksheetRecord::officeArea, nullptr},
        {"homeArea", kHomeAreaLabel, FieldKind::kArea, &WorksheetRecord::homeArea, nullptr},
        {"purchaseDate", expense('1').label, FieldKind::kPurchaseDate, nullptr, &expense('1')},
        amountField("mortgageInterest", '2'),
        amountField("propertyTax", '3'),
        amountField("insurance", '4'),
        amountField("gasUtilities", '5'),
        amountField("electricUtilities", '6'),
        amountField("otherUtilities", '7'),
        amountField("maintenance", '8'),
        amountField("businessExpenses", '9'),
        amountField("grossProfit", 'A'),
        amountField("homeBasis", 'B'),
        {"weeksUsed", kWeeksUsedLabel, FieldKind::kWeeksUsed, &WorksheetRecord::weeksUsed, nullptr},
        {"hoursPerWeek", kHoursPerWeekLabel, FieldKind::kHoursPerWeek, &WorksheetRecord::hoursPerWeek, nullptr},
        amountField("rent", 'C'),
        amountField("casualtyLosses", 'D'),
        amountField("expenseCarryForward", 'E'),
        amountField("depreciationCarryForward", 'F'),
    }};
  }();
  return fields;
}

std::string_view trimmedLabel(const RecordField& field) {
  std::string_view label = field.label;
  while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
  while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
  return label;
}

std::optional<RuleBreach> valueBreach(const RecordField& field, double number) {
  switch (field.kind) {
    case FieldKind::kPurchaseDate:
      return std::nullopt;
    case FieldKind::kAmount:
      if (withinBounds(*field.expenseField, number)) return std::nullopt;
      return breach(field, number, "must be 0 to " + boundText(field.expenseField->upperBound));
    case FieldKind::kArea: {
      // The screen takes the single-precision value, then tests it.
      const std::optional<float> single = platform::singleInRange(number);
      if (single && (*single == 0 || *single >= kMinArea)) return std::nullopt;
      return breach(field, number, kAreaRule);
    }
    case FieldKind::kHoursPerWeek:
      if (number == 0 || withinHoursPerWeek(number)) return std::nullopt;
      return breach(field, number, kHoursRule);
    case FieldKind::kWeeksUsed:
      if (number == 0 || withinWeeksUsed(number)) return std::nullopt;
      return breach(field, number, kWeeksRule);
  }
  return std::nullopt;
}

std::optional<RuleBreach> entryRuleBreach(const WorksheetRecord& record) {
  for (const RecordField& field : recordFields()) {
    if (field.amount == nullptr) continue;
    if (std::optional<RuleBreach> b = valueBreach(field, record.*field.amount)) return b;
  }
  if ((record.officeArea == 0) != (record.homeArea == 0)) {
    return breach(record, record.officeArea == 0 ? "officeArea" : "homeArea", kAreaRule);
  }
  if (record.officeArea > record.homeArea)
    return breach(record, "officeArea", "must not be larger than the total square footage of the home");
  if ((record.hoursPerWeek == 0) != (record.weeksUsed == 0)) {
    if (record.hoursPerWeek == 0) return breach(record, "hoursPerWeek", kHoursRule);
    return breach(record, "weeksUsed", kWeeksRule);
  }
  if (record.rent != 0 && ownsHome(record))
    return breach(record, "rent",
                  "must be 0 while mortgage interest, property tax or the home's basis is entered (you own the home)");
  return std::nullopt;
}

}  // namespace sl::entry

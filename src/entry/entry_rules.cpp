// The entry screens' rules for a whole record.
#include "entry/entry_rules.h"

#include "platform/characters.h"
#include "platform/checked_math.h"
#include "platform/cp437.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace sl::entry {
namespace {

using worksheet::WorksheetRecord;

// The result of the lookup is dereferenced unchecked, so the key must be one that findExpenseField
// knows; the callers here pass fixed keys.
const ExpenseField& expense(char key) { return *findExpenseField(key); }

// A number as a note names it, in the fewest digits that give it back, in plain digits unless
// it is very small or large: as the single it is, where it is one (a value of the record),
// else as read (999999.01, which the screens refuse although it would be stored as 999999).
std::string numberText(double value) {
  char text[400];  // the longest double in plain digits
  const double size = std::fabs(value);
  const auto format =
      size == 0 || (size >= 1e-5 && size < 1e15) ? std::chars_format::fixed : std::chars_format::general;
  // A value that came from a single is printed as a single: 0.1 held as a single widens to
  // 0.10000000149..., yet prints as 0.1. For 999999.01 the nearest single is 999999, which
  // differs, so the double itself is printed.
  const float single = static_cast<float>(value);
  const auto end = static_cast<double>(single) == value ? std::to_chars(text, text + sizeof text, single, format).ptr
                                                        : std::to_chars(text, text + sizeof text, value, format).ptr;
  // to_chars writes no terminating zero, so the string is bounded by the returned end pointer.
  return std::string(text, end);
}

// The number must already be known to lie outside low to high: whatever is not below low is
// reported as above high, NaN included.
std::string aboveOrBelow(double number, double low, double high) {
  return number < low ? "is below the screens' " + numberText(low) : "is above the screens' " + numberText(high);
}

constexpr std::string_view kDateRule = "is not a real date MMDDYY from 010100 to 123188, nor 000000 (not entered)";

constexpr std::size_t kDateLength = 6;
constexpr int kTaxYear = 88;

// The number of two digit characters; -1 when either is not a digit.
int twoDigits(std::string_view text) {
  // The text must hold at least two characters, since both are read without a length check.
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : -1; };
  const int tens = digit(text[0]);
  const int ones = digit(text[1]);
  // Both digits are tested before they are combined, so a bad character gives exactly -1, which
  // callers can reject with a plain lower limit.
  return tens < 0 || ones < 0 ? -1 : tens * 10 + ones;
}

// The days of the month in 19YY: the Gregorian calendar, so 1900 has no February 29.
int daysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Within 1900 to 1988 only 1900 breaks the four-year rule, so no further century test is needed.
  // The month must be 1 to 12, as it indexes the array.
  const bool leap = year % 4 == 0 && year != 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The reference points into the static array of recordFields(), so a breach may keep its address.
const RecordField& fieldNamed(std::string_view name) {
  for (const RecordField& f : recordFields())
    if (f.name == name) return f;
  throw std::invalid_argument("no record field " + std::string(name));
}

RuleBreach breach(const RecordField& field, double value, std::string rule) { return {&field, value, std::move(rule)}; }

// The same for the field's value in the record.
RuleBreach breach(const WorksheetRecord& record, std::string_view name, std::string rule) {
  // The name must be that of a numeric field: purchaseDate has a null amount pointer, which must
  // not be applied to a record.
  const RecordField& field = fieldNamed(name);
  return breach(field, record.*field.amount, std::move(rule));
}

// "homeArea 2000", for a rule that names another value of the record.
std::string named(const WorksheetRecord& record, std::string_view name) {
  return std::string(name) + " " + numberText(record.*fieldNamed(name).amount);
}

}  // namespace

bool acceptedPurchaseDate(std::string_view date) {
  while (!date.empty() && date.back() == ' ') date.remove_suffix(1);
  // Only text of exactly six characters, trailing spaces dropped, is tested as a date; an empty or
  // shorter field passes just as 000000 does.
  if (date.size() != kDateLength || date == "000000") return true;
  const int month = twoDigits(date.substr(0, 2));
  const int day = twoDigits(date.substr(2, 2));
  const int year = twoDigits(date.substr(4, 2));
  // This test comes before daysInMonth, which needs a valid month. The -1 of a non-digit pair
  // fails here too. 022988 goes on to a limit of 29 days and passes; 022900 meets 28 and fails.
  if (month < 1 || month > 12 || day < 1 || year < 0 || year > kTaxYear) return false;
  return day <= daysInMonth(month, year);
}

std::optional<RuleBreach> purchaseDateBreach(std::string_view date) {
  if (acceptedPurchaseDate(date)) return std::nullopt;
  // The value 0 is only a filler; breachNote shows the date text instead whenever one is set.
  return RuleBreach{&fieldNamed("purchaseDate"), 0, std::string(kDateRule), std::string(date)};
}

bool withinBounds(const ExpenseField& field, double number) { return number >= 0 && number <= field.upperBound; }
// Zero is outside this range; valueBreach lets it through separately as "no day care". NaN fails
// both comparisons and is refused.
bool withinHoursPerWeek(double number) { return number >= 1 && number <= kMaxHoursPerWeek; }
bool withinWeeksUsed(double number) { return number >= 1 && number <= kMaxWeeksUsed; }

// Built once, on the first call. The order of the entries is also the order in which
// entryRuleBreaches reports single-field breaches.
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
  if (field.kind == FieldKind::kPurchaseDate) return std::nullopt;
  // Tested before the ranges, because NaN fails each comparison and would otherwise be described
  // as above the upper limit.
  if (std::isnan(number)) return breach(field, number, "holds no number");
  switch (field.kind) {
    case FieldKind::kPurchaseDate:
      return std::nullopt;
    case FieldKind::kAmount:
      if (withinBounds(*field.expenseField, number)) return std::nullopt;
      return breach(field, number, aboveOrBelow(number, 0, field.expenseField->upperBound));
    case FieldKind::kArea: {
      // The screen takes the single-precision value, then tests it.
      const std::optional<float> single = platform::singleInRange(number);
      // A number slightly under the minimum passes if it rounds up to it as a single. The optional
      // is tested first so that an empty one is not dereferenced.
      if (single && (*single == 0 || *single >= kMinArea)) return std::nullopt;
      if (!single) return breach(field, number, "is beyond the single-precision numbers a worksheet holds");
      return breach(field, number, "is below the screens' 1 (or 0: not entered)");
    }
    case FieldKind::kHoursPerWeek:
      if (number == 0 || withinHoursPerWeek(number)) return std::nullopt;
      return breach(field, number, aboveOrBelow(number, 1, kMaxHoursPerWeek) + " (or 0: no day care)");
    case FieldKind::kWeeksUsed:
      if (number == 0 || withinWeeksUsed(number)) return std::nullopt;
      return breach(field, number, aboveOrBelow(number, 1, kMaxWeeksUsed) + " (or 0: no day care)");
  }
  return std::nullopt;
}

std::vector<RuleBreach> pairBreaches(const WorksheetRecord& record) {
  std::vector<RuleBreach> found;
  // A value that holds no number has broken its own rule; it pairs with nothing.
  for (const RecordField& field : recordFields())
    if (field.amount != nullptr && std::isnan(record.*field.amount)) return found;
  // True when exactly one of the two is zero. The breach is put on the zero one and names the
  // other: officeArea 0 with homeArea 2000 gives "officeArea 0 beside homeArea 2000: ...".
  if ((record.officeArea == 0) != (record.homeArea == 0)) {
    const bool office = record.officeArea == 0;
    found.push_back(breach(
        record, office ? "officeArea" : "homeArea",
        "beside " + named(record, office ? "homeArea" : "officeArea") + ": the screens take both areas or neither"));
  }
  // A zero homeArea is left out because the rule above has already reported it; equal areas pass.
  if (record.officeArea > record.homeArea && record.homeArea != 0)
    found.push_back(
        breach(record, "officeArea", "is larger than " + named(record, "homeArea") + ", which the screens refuse"));
  if ((record.hoursPerWeek == 0) != (record.weeksUsed == 0)) {
    const bool hours = record.hoursPerWeek == 0;
    found.push_back(breach(record, hours ? "hoursPerWeek" : "weeksUsed",
                           "beside " + named(record, hours ? "weeksUsed" : "hoursPerWeek") +
                               ": the screens take both or neither (no day care)"));
  }
  if (record.rent != 0 && ownsHome(record)) {
    std::string owner;
    for (const std::string_view name : {"mortgageInterest", "propertyTax", "homeBasis"}) {
      // Only the owner's fields that hold something are named, for example "mortgageInterest 5000,
      // homeBasis 80000".
      if (record.*fieldNamed(name).amount == 0) continue;
      owner += (owner.empty() ? "" : ", ") + named(record, name);
    }
    found.push_back(breach(record, "rent",
                           "beside the owner's " + owner +
                               ": the screens take no rent from an owner (the print takes the owner's fields as 0)"));
  }
  return found;
}

// Single-field breaches come first, then those between fields. The purchase date is not judged
// here; purchaseDateBreach does that from its text.
std::vector<RuleBreach> entryRuleBreaches(const WorksheetRecord& record) {
  std::vector<RuleBreach> found;
  for (const RecordField& field : recordFields()) {
    // The date field has no numeric member to read, so its null pointer must be skipped before the
    // next line applies it.
    if (field.amount == nullptr) continue;
    if (std::optional<RuleBreach> b = valueBreach(field, record.*field.amount)) found.push_back(std::move(*b));
  }
  for (RuleBreach& b : pairBreaches(record)) found.push_back(std::move(b));
  return found;
}

std::optional<RuleBreach> entryRuleBreach(const WorksheetRecord& record) {
  std::vector<RuleBreach> found = entryRuleBreaches(record);
  if (found.empty()) return std::nullopt;
  // Moved out because the vector ends with this call; the first breach is the earliest in field
  // order, or a pair breach if each value is fine alone.
  return std::move(found.front());
}

std::string breachNote(const RuleBreach& breach) {
  std::string value;
  // The date is tested first, as its numeric value is a filler. A NaN adds no value, so the note
  // reads "rent holds no number".
  if (breach.date)
    value = " \"" + platform::escapedControls(platform::cp437ToUtf8(*breach.date)) + "\"";
  else if (!std::isnan(breach.value))
    value = " " + numberText(breach.value);
  return std::string(breach.field->name) + value + " " + breach.rule;
}

}  // namespace sl::entry

// The worksheet computation, line by line.
#include "report/worksheet_figures.h"

#include "platform/checked_math.h"

#include <cmath>
#include <utility>

namespace sl::report {

using platform::checkedDivide;
using platform::toSingle;

// Any nonzero rent marks the home as rented, so a rent of 0 means owned.
bool isRented(const worksheet::WorksheetRecord& record) { return record.rent != 0; }

// Works on a copy, so the caller's record keeps the owner-only entries that are blanked here when
// rent was entered.
worksheet::WorksheetRecord printCopy(const worksheet::WorksheetRecord& record) {
  worksheet::WorksheetRecord copy = record;
  if (isRented(copy)) {
    copy.mortgageInterest = 0;
    copy.propertyTax = 0;
    copy.purchaseDate.clear();
    copy.homeBasis = 0;
  }
  return copy;
}

WorksheetComputation::WorksheetComputation(const worksheet::WorksheetRecord& record,
                                           depreciation::DepreciationResult depreciation)
    : record_(record), depreciation_(std::move(depreciation)) {}

// The last line has no case of its own: any value other than the first two yields casualty losses,
// so a new enum value needs its own case.
float WorksheetComputation::deductibleAmount(DeductibleLine line) const {
  switch (line) {
    case kMortgageInterest:
      return record_.mortgageInterest;
    case kPropertyTax:
      return record_.propertyTax;
    default:
      return record_.casualtyLosses;
  }
}

float WorksheetComputation::indirectAmount(IndirectLine line) const {
  switch (line) {
    case kElectric:
      return record_.electricUtilities;
    case kGas:
      return record_.gasUtilities;
    case kOtherUtilities:
      return record_.otherUtilities;
    case kInsurance:
      return record_.insurance;
    case kMaintenance:
      return record_.maintenance;
    default:
      return record_.rent;
  }
}

// Office share of the home times the share of the year's hours in use. An office of 200 in a home
// of 2000, used for a quarter of the hours, gives 0.1 * 0.25 = 0.025. It reads hoursUsed from
// figures_, so line4 must have run first.
double WorksheetComputation::timeShare() const {
  return checkedDivide(record_.officeArea, double{record_.homeArea} * worksheet::kHoursInYear) * figures_.hoursUsed;
}

// The area-and-time share is worked out afresh for every amount; the rounded line 7 figure
// would give slightly different cents.
float WorksheetComputation::businessPart(float amount) const {
  if (timeBasis()) return toSingle(timeShare() * amount);
  // Area basis: office 200, home 2000 and an amount of 400 give 40. Multiplying in double leaves
  // the only rounding to single for the end.
  return toSingle(checkedDivide(double{record_.officeArea} * amount, record_.homeArea));
}

void WorksheetComputation::line3() {
  figures_.areaPercent = toSingle(checkedDivide(double{record_.officeArea} * 100, record_.homeArea));
  // On the time basis businessPercent is left for line7 to fill.
  if (!timeBasis()) figures_.businessPercent = figures_.areaPercent;
}

void WorksheetComputation::line4() {
  if (timeSectionUsed()) figures_.hoursUsed = worksheet::hoursUsed(record_);
}

void WorksheetComputation::line6() {
  if (timeSectionUsed())
    figures_.timePercent = toSingle(checkedDivide(double{figures_.hoursUsed} * 100, worksheet::kHoursInYear));
}

void WorksheetComputation::line7() {
  if (!timeSectionUsed()) return;
  // The percentage is built from the already rounded fraction, so the two printed figures agree.
  figures_.homeUsageFraction = toSingle(timeShare());
  figures_.businessPercent = toSingle(double{figures_.homeUsageFraction} * 100);
}

void WorksheetComputation::line8(DeductibleLine line) {
  const float part = businessPart(deductibleAmount(line));
  figures_.deductiblePart[line] = part;
  // The running total is rounded to single after each addition, so the order of the lines can
  // affect the last digits.
  figures_.deductibleBusinessTotal = toSingle(double{figures_.deductibleBusinessTotal} + part);
}

// Whole-home total, before any business share is applied.
void WorksheetComputation::line8d() {
  figures_.deductibleTotal =
      toSingle((double{record_.mortgageInterest} + record_.propertyTax) + record_.casualtyLosses);
}

void WorksheetComputation::line10(IndirectLine line) {
  const float part = businessPart(indirectAmount(line));
  figures_.indirectPart[line] = part;
  figures_.indirectBusinessTotal = toSingle(double{figures_.indirectBusinessTotal} + part);
}

void WorksheetComputation::line10g() {
  // The carryforward is added whole, without businessPart, and must be in the total before line15
  // compares it with the limitation.
  figures_.indirectBusinessTotal = toSingle(double{figures_.indirectBusinessTotal} + record_.expenseCarryForward);
}

void WorksheetComputation::line10h() {
  figures_.indirectTotal = toSingle(
      ((((double{record_.electricUtilities} + record_.gasUtilities) + record_.otherUtilities) + record_.insurance) +
       record_.maintenance) +
      record_.rent);
}

void WorksheetComputation::line11() {
  figures_.depreciationBusinessPart = businessPart(depreciation_.depreciationAmount);
  // Only this year's depreciation is prorated; the amount carried in is added whole.
  figures_.depreciationTotal = toSingle(double{figures_.depreciationBusinessPart} + record_.depreciationCarryForward);
}

void WorksheetComputation::line13() {
  figures_.sumOf8dAnd9 = toSingle(double{figures_.deductibleBusinessTotal} + record_.businessExpenses);
}

// The result can be zero or negative, which line15 and line16 both handle.
void WorksheetComputation::line14() {
  figures_.limitation = toSingle(double{record_.grossProfit} - figures_.sumOf8dAnd9);
}

// Indirect expenses are allowed up to the limitation; the rest goes forward to 1989.
void WorksheetComputation::line15() {
  WorksheetFigures& f = figures_;
  // With nothing left to deduct against, the whole indirect total moves forward.
  if (f.limitation <= 0) {
    f.indirectAllowed = 0;
    f.expenseCarryForwardNext = f.indirectBusinessTotal;
  } else if (f.indirectBusinessTotal > f.limitation) {
    f.indirectAllowed = f.limitation;
    // A total of 700 against a limitation of 500 allows 500 and carries 200.
    f.expenseCarryForwardNext = toSingle(double{f.indirectBusinessTotal} - f.indirectAllowed);
  } else {
    f.indirectAllowed = f.indirectBusinessTotal;
    f.expenseCarryForwardNext = 0;
  }
}

void WorksheetComputation::line16() {
  const double left = double{figures_.limitation} - figures_.indirectAllowed;
  // Clamping at zero lets line17 test for exactly 0 even when the limitation was negative.
  figures_.furtherLimit = left > 0 ? toSingle(left) : 0.0F;
}

// Depreciation comes last, up to what the indirect expenses left of the limitation.
void WorksheetComputation::line17() {
  WorksheetFigures& f = figures_;
  const double carried = record_.depreciationCarryForward;
  if (f.furtherLimit == 0) {
    f.depreciationAllowed = 0;
    f.depreciationCarryForwardNext = toSingle(double{f.depreciationBusinessPart} + carried);
  } else if (f.depreciationTotal > f.furtherLimit) {
    f.depreciationAllowed = f.furtherLimit;
    // With 250 carried in, 100 for this year and a limit of 300, the remainder is (250 - 300) +
    // 100 = 50.
    f.depreciationCarryForwardNext = toSingle((carried - f.depreciationAllowed) + f.depreciationBusinessPart);
  } else {
    f.depreciationAllowed = f.depreciationTotal;
    f.depreciationCarryForwardNext = 0;
  }
}

// If sumOf8dAnd9 exceeds gross profit, both allowances are zero and the result stays negative.
void WorksheetComputation::line18() {
  figures_.businessIncome = toSingle(((double{record_.grossProfit} - figures_.sumOf8dAnd9) - figures_.indirectAllowed) -
                                     figures_.depreciationAllowed);
}

void WorksheetComputation::line19() {
  WorksheetFigures& f = figures_;
  // Room left over means that line15 and line17 allowed everything, so both carryforwards are
  // already zero.
  if (double{f.furtherLimit} - f.depreciationAllowed <= 0) {
    f.excessCarried = toSingle(std::fabs(double{f.depreciationCarryForwardNext} + f.expenseCarryForwardNext));
  } else {
    f.excessCarried = 0;
  }
}

// The order matters, since each step reads figures stored by earlier ones. line8 and line10 add to
// running totals, so a second run on the same figures_ would count those amounts twice.
void WorksheetComputation::all() {
  line3();
  line4();
  line6();
  line7();
  for (int line = 0; line < kDeductibleLines; ++line) line8(static_cast<DeductibleLine>(line));
  line8d();
  for (int line = 0; line < kIndirectLines; ++line) line10(static_cast<IndirectLine>(line));
  line10g();
  line10h();
  line11();
  line13();
  line14();
  line15();
  line16();
  line17();
  line18();
  line19();
}

}  // namespace sl::report

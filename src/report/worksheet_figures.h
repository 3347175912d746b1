// The worksheet computation: the figures of lines 3 to 19 and the carry-forwards to 1989,
// worked out line by line from the print's copy of the record and the depreciation result.
#pragma once

#include "depreciation/classify_depreciation.h"
#include "worksheet/worksheet_record.h"

#include <array>

namespace sl::report {

// The renter's home: rent was entered.
bool isRented(const worksheet::WorksheetRecord& record);

// The record as one print uses it: for a renter the owner fields (mortgage interest, property
// tax, purchase date, basis) read as not entered, whatever the stored record holds.
worksheet::WorksheetRecord printCopy(const worksheet::WorksheetRecord& record);

// Lines 8a-8c and 10a-10f, in worksheet order.
enum DeductibleLine { kMortgageInterest, kPropertyTax, kCasualtyLosses, kDeductibleLines };
enum IndirectLine { kElectric, kGas, kOtherUtilities, kInsurance, kMaintenance, kRent, kIndirectLines };

// Every figure of one print, all single precision, all zero until their line is worked out.
struct WorksheetFigures {
  float areaPercent = 0;                                 // line 3
  float hoursUsed = 0;                                   // line 4, at most kHoursInYear
  float timePercent = 0;                                 // line 6
  float homeUsageFraction = 0;                           // line 7, a fraction
  float businessPercent = 0;                             // areaPercent, or homeUsageFraction x 100 under the time basis
  std::array<float, kDeductibleLines> deductiblePart{};  // business parts of 8a-8c
  float deductibleTotal = 0;                             // line 8d, total column
  float deductibleBusinessTotal = 0;                     // line 8d, business column
  std::array<float, kIndirectLines> indirectPart{};      // business parts of 10a-10f
  float indirectTotal = 0;                               // line 10h, total column (no carry forward in it)
  float indirectBusinessTotal = 0;                       // line 10h, business column
  float depreciationBusinessPart = 0;                    // line 11
  float depreciationTotal = 0;                           // line 11 with the 1987 carry forward
  float sumOf8dAnd9 = 0;                                 // line 13
  float limitation = 0;                                  // line 14
  float indirectAllowed = 0;                             // line 15
  float furtherLimit = 0;                                // line 16
  float depreciationAllowed = 0;                         // line 17
  float businessIncome = 0;                              // line 18
  float excessCarried = 0;                               // line 19
  float expenseCarryForwardNext = 0;
  float depreciationCarryForwardNext = 0;
};

// Works the figures out in the order of the worksheet's lines, so the page layout can print
// each line as soon as its figures exist: a failure (the 0/0 of line 3 when the areas were
// never entered) then stops the print with the lines before it already printed. Each method
// needs the ones before it to have run; the figures of a later line are zero until then.
// Formulas run left to right in double precision; each figure is rounded to single
// precision as it is stored (a value that does not fit raises overflow, error 6).
class WorksheetComputation {
 public:
  // `record` is the print's copy (printCopy); for a renter `depreciation` is empty.
  WorksheetComputation(const worksheet::WorksheetRecord& record, depreciation::DepreciationResult depreciation);

  const worksheet::WorksheetRecord& record() const { return record_; }
  const depreciation::DepreciationResult& depreciation() const { return depreciation_; }
  const WorksheetFigures& figures() const { return figures_; }

  // The time basis is chosen by the hours alone; lines 4 to 7 need the weeks too. A record with
  // hours but no weeks cannot come from the office space screen: it then has no hours used,
  // so every business part is 0.
  bool timeBasis() const { return record_.hoursPerWeek != 0; }
  bool timeSectionUsed() const { return record_.hoursPerWeek != 0 && record_.weeksUsed != 0; }

  // The total amount of line 8a-8c or 10a-10f as the record holds it.
  float deductibleAmount(DeductibleLine line) const;
  float indirectAmount(IndirectLine line) const;

  void line3();
  // Lines 4, 6 and 7 have figures only when the time section is used.
  void line4();
  void line6();
  void line7();
  void line8(DeductibleLine line);
  void line8d();
  void line10(IndirectLine line);
  void line10g();
  void line10h();
  void line11();
  void line13();
  void line14();
  void line15();
  void line16();
  void line17();
  void line18();
  void line19();

  // Every line in order, for callers that print nothing.
  void all();

 private:
  // The time-basis share, office / (home x kHoursInYear) x hours used, before any rounding.
  double timeShare() const;
  // The business part of `amount` under the basis in force.
  float businessPart(float amount) const;

  worksheet::WorksheetRecord record_;
  depreciation::DepreciationResult depreciation_;
  WorksheetFigures figures_;
};

}  // namespace sl::report

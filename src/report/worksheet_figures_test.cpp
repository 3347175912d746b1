// Worksheet computation: the usage bases, the business parts, the limitation by gross profit
// and the carry-forwards, from records built in the test.
#include "report/worksheet_figures.h"

#include "platform/app_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl::report {
namespace {

using worksheet::WorksheetRecord;

// A home owner whose amounts all have an exact tenth: 200 of 2,000 square feet.
WorksheetRecord ownerRecord() {
  WorksheetRecord r = WorksheetRecord::defaults();
  r.officeArea = 200;
  r.homeArea = 2000;
  r.purchaseDate = "061587";
  r.mortgageInterest = 5000;
  r.propertyTax = 1200;
  r.casualtyLosses = 300;
  r.electricUtilities = 900;
  r.gasUtilities = 600;
  r.otherUtilities = 240;
  r.insurance = 450;
  r.maintenance = 310;
  r.businessExpenses = 1500;
  r.grossProfit = 3000;
  r.homeBasis = 90000;
  r.expenseCarryForward = 100;
  r.depreciationCarryForward = 50;
  return r;
}

depreciation::DepreciationResult depreciationOf(float amount) {
  return {amount, "(MACRS 27.5 yr Real Prop., W/mid month convention.)"};
}

template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

WorksheetFigures computeAll(const WorksheetRecord& record, const depreciation::DepreciationResult& dep) {
  WorksheetComputation c(printCopy(record), dep);
  c.all();
  return c.figures();
}

// Every figure, field by field, so a failure names the line that is wrong.
void expectFigures(const WorksheetFigures& a, const WorksheetFigures& e) {
  EXPECT_EQ(a.areaPercent, e.areaPercent) << "line 3";
  EXPECT_EQ(a.hoursUsed, e.hoursUsed) << "line 4";
  EXPECT_EQ(a.timePercent, e.timePercent) << "line 6";
  EXPECT_EQ(a.homeUsageFraction, e.homeUsageFraction) << "line 7";
  EXPECT_EQ(a.businessPercent, e.businessPercent) << "business percentage";
  for (int i = 0; i < kDeductibleLines; ++i) EXPECT_EQ(a.deductiblePart[i], e.deductiblePart[i]) << "line 8, row " << i;
  EXPECT_EQ(a.deductibleTotal, e.deductibleTotal) << "line 8d total";
  EXPECT_EQ(a.deductibleBusinessTotal, e.deductibleBusinessTotal) << "line 8d business";
  for (int i = 0; i < kIndirectLines; ++i) EXPECT_EQ(a.indirectPart[i], e.indirectPart[i]) << "line 10, row " << i;
  EXPECT_EQ(a.indirectTotal, e.indirectTotal) << "line 10h total";
  EXPECT_EQ(a.indirectBusinessTotal, e.indirectBusinessTotal) << "line 10h business";
  EXPECT_EQ(a.depreciationBusinessPart, e.depreciationBusinessPart) << "line 11";
  EXPECT_EQ(a.depreciationTotal, e.depreciationTotal) << "line 11 total";
  EXPECT_EQ(a.sumOf8dAnd9, e.sumOf8dAnd9) << "line 13";
  EXPECT_EQ(a.limitation, e.limitation) << "line 14";
  EXPECT_EQ(a.indirectAllowed, e.indirectAllowed) << "line 15";
  EXPECT_EQ(a.furtherLimit, e.furtherLimit) << "line 16";
  EXPECT_EQ(a.depreciationAllowed, e.depreciationAllowed) << "line 17";
  EXPECT_EQ(a.businessIncome, e.businessIncome) << "line 18";
  EXPECT_EQ(a.excessCarried, e.excessCarried) << "line 19";
  EXPECT_EQ(a.expenseCarryForwardNext, e.expenseCarryForwardNext) << "indirect expenses to 1989";
  EXPECT_EQ(a.depreciationCarryForwardNext, e.depreciationCarryForwardNext) << "depreciation to 1989";
}

TEST(WorksheetComputation, AreaBasisTakesATenthOfEveryLine) {
  WorksheetFigures e;
  e.areaPercent = 10;
  e.businessPercent = 10;
  e.deductiblePart = {500, 120, 30};
  e.deductibleTotal = 6500;
  e.deductibleBusinessTotal = 650;
  e.indirectPart = {90, 60, 24, 45, 31, 0};
  e.indirectTotal = 2500;         // the 1987 carry forward is not in the total column
  e.indirectBusinessTotal = 350;  // but is in the business column
  e.depreciationBusinessPart = 240;
  e.depreciationTotal = 290;
  e.sumOf8dAnd9 = 2150;
  e.limitation = 850;
  e.indirectAllowed = 350;
  e.furtherLimit = 500;
  e.depreciationAllowed = 290;
  e.businessIncome = 210;
  expectFigures(computeAll(ownerRecord(), depreciationOf(2400)), e);
}

// 40 hours for 50 weeks: the share is worked out afresh for every line from the areas and
// the hours (the rounded line 7 figure would give other values for 1,200 or 2,400), and the
// running sums are rounded at each step (a sum held in double would end differently for a
// mortgage of 5,001 and electricity of 924).
TEST(WorksheetComputation, TimeBasisWorksEveryLineAtDoublePrecision) {
  WorksheetRecord r = ownerRecord();
  r.hoursPerWeek = 40;
  r.weeksUsed = 50;
  r.mortgageInterest = 5001;
  r.electricUtilities = 924;
  WorksheetFigures e;
  e.areaPercent = 10;
  e.hoursUsed = 2000;
  e.timePercent = 22.8937721f;
  e.homeUsageFraction = 0.0228937734f;
  e.businessPercent = 2.28937745f;
  e.deductiblePart = {114.49176f, 27.4725266f, 6.86813164f};
  e.deductibleTotal = 6501;
  e.deductibleBusinessTotal = 148.832428f;
  e.indirectPart = {21.1538467f, 13.7362633f, 5.49450541f, 10.3021975f, 7.09706974f, 0};
  e.indirectTotal = 2524;
  e.indirectBusinessTotal = 157.783875f;
  e.depreciationBusinessPart = 54.9450531f;
  e.depreciationTotal = 104.945053f;
  e.sumOf8dAnd9 = 1648.8324f;
  e.limitation = 1351.1676f;
  e.indirectAllowed = 157.783875f;
  e.furtherLimit = 1193.38379f;
  e.depreciationAllowed = 104.945053f;
  e.businessIncome = 1088.43872f;
  expectFigures(computeAll(r, depreciationOf(2400)), e);
}

struct UsageCase {
  std::string name;
  float officeArea, homeArea, hoursPerWeek, weeksUsed;
  float areaPercent, hoursUsed, timePercent, homeUsageFraction, businessPercent;
  float mortgagePart;  // the business part of 5,000
};

class UsageBasis : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageBasis, GivesThePercentagesAndTheBusinessShare) {
  const UsageCase& c = GetParam();
  WorksheetRecord r = ownerRecord();
  r.officeArea = c.officeArea;
  r.homeArea = c.homeArea;
  r.hoursPerWeek = c.hoursPerWeek;
  r.weeksUsed = c.weeksUsed;
  WorksheetFigures f = computeAll(r, depreciationOf(0));
  EXPECT_EQ(f.areaPercent, c.areaPercent);
  EXPECT_EQ(f.hoursUsed, c.hoursUsed);
  EXPECT_EQ(f.timePercent, c.timePercent);
  EXPECT_EQ(f.homeUsageFraction, c.homeUsageFraction);
  EXPECT_EQ(f.businessPercent, c.businessPercent);
  EXPECT_EQ(f.deductiblePart[kMortgageInterest], c.mortgagePart);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageBasis,
    ::testing::Values(UsageCase{"AreaTenPercent", 200, 2000, 0, 0, 10, 0, 0, 0, 10, 500},
                      UsageCase{"Time40HoursBy50Weeks", 200, 2000, 40, 50, 10, 2000, 22.8937721f, 0.0228937734f,
                                2.28937745f, 114.468864f},
                      // The 8,904 hours of 53 full weeks count as the 8,736 available: a share of the year
                      // above 100 per cent would deduct more than the office itself.
                      UsageCase{"Time168HoursBy53Weeks", 200, 2000, 168, 53, 10, 8736, 100, 0.1f, 10, 500},
                      UsageCase{"Time168HoursBy52Weeks", 200, 2000, 168, 52, 10, 8736, 100, 0.1f, 10, 500},
                      UsageCase{"OfficeIsTheWholeHome", 1500, 1500, 0, 0, 100, 0, 0, 0, 100, 5000},
                      UsageCase{"FractionalHoursAndWeeks", 300, 1000, 12.5f, 10.5f, 30, 131.25f, 1.50240386f,
                                0.00450721150f, 0.450721145f, 22.5360584f},
                      // Hours without weeks cannot come from the office space screen: the hours choose the
                      // time basis, but no hours were used, so nothing is a business part.
                      UsageCase{"HoursWithoutWeeks", 200, 2000, 40, 0, 10, 0, 0, 0, 0, 0},
                      UsageCase{"WeeksWithoutHours", 200, 2000, 0, 50, 10, 0, 0, 0, 10, 500}),
    caseName<UsageCase>);

struct LimitationCase {
  std::string name;
  float grossProfit;
  float limitation, indirectAllowed, furtherLimit, depreciationAllowed, businessIncome, excessCarried;
  float expenseCarryForwardNext, depreciationCarryForwardNext;
};

class Limitation : public ::testing::TestWithParam<LimitationCase> {};

// Line 13 is 2,150, line 10h 350, the depreciation total 290 (240 of this year, 50 from 1987).
TEST_P(Limitation, AllowsInOrderAndCarriesTheRest) {
  const LimitationCase& c = GetParam();
  WorksheetRecord r = ownerRecord();
  r.grossProfit = c.grossProfit;
  WorksheetFigures f = computeAll(r, depreciationOf(2400));
  EXPECT_EQ(f.sumOf8dAnd9, 2150);
  EXPECT_EQ(f.limitation, c.limitation);
  EXPECT_EQ(f.indirectAllowed, c.indirectAllowed);
  EXPECT_EQ(f.furtherLimit, c.furtherLimit);
  EXPECT_EQ(f.depreciationAllowed, c.depreciationAllowed);
  EXPECT_EQ(f.businessIncome, c.businessIncome);
  EXPECT_EQ(f.excessCarried, c.excessCarried);
  EXPECT_EQ(f.expenseCarryForwardNext, c.expenseCarryForwardNext);
  EXPECT_EQ(f.depreciationCarryForwardNext, c.depreciationCarryForwardNext);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Limitation,
    ::testing::Values(LimitationCase{"EverythingAllowed", 3000, 850, 350, 500, 290, 210, 0, 0, 0},
                      // Line 14 zero counts as no further deduction: everything is carried.
                      LimitationCase{"GrossProfitEqualsLine13", 2150, 0, 0, 0, 0, 0, 640, 350, 290},
                      // Line 18 is line 14's negative value; line 19 carries all of 10h and the depreciation.
                      LimitationCase{"GrossProfitBelowLine13", 1000, -1150, 0, 0, 0, -1150, 640, 350, 290},
                      LimitationCase{"Line14BelowLine10h", 2300, 150, 150, 0, 0, 0, 490, 200, 290},
                      // All of 10h is allowed; nothing is left for depreciation.
                      LimitationCase{"Line10hEqualsLine14", 2500, 350, 350, 0, 0, 0, 290, 0, 290},
                      // Part of the depreciation is allowed: this year's part keeps what 1987's did not use.
                      LimitationCase{"Line16BelowDepreciation", 2600, 450, 350, 100, 100, 0, 190, 0, 190},
                      // The limit of line 16 used up exactly: nothing carried, line 19 is 0.
                      LimitationCase{"DepreciationEqualsLine16", 2790, 640, 350, 290, 290, 0, 0, 0, 0}),
    caseName<LimitationCase>);

// The example of the deduction limit in IRS Publication 587, Business Use of Your Home: a 20%
// office, gross income of 6,000 leaving a limit of 1,000, operating expenses of 800 allowed in
// full, then depreciation: 200 allowed and 1,400 carried over. The publication gives those
// figures; how line 13's 5,000 splits into interest, taxes and other business expenses, and
// the 800 into utilities, insurance and maintenance, is this worksheet's own.
WorksheetRecord publication587Example() {
  WorksheetRecord r = WorksheetRecord::defaults();
  r.officeArea = 200;  // of 1,000 square feet: 20 per cent
  r.homeArea = 1000;
  r.purchaseDate = "071587";
  r.mortgageInterest = 10000;  // business part 2,000
  r.propertyTax = 5000;        // 1,000
  r.businessExpenses = 2000;   // not for the home: with 8a and 8b line 13 is 5,000
  r.grossProfit = 6000;
  r.electricUtilities = 1000;  // operating expenses of 4,000: 800 for the office
  r.gasUtilities = 800;
  r.otherUtilities = 200;
  r.insurance = 1200;
  r.maintenance = 800;
  r.homeBasis = 200000;
  return r;
}

// The depreciation of the whole home, 1,600 for the office.
const depreciation::DepreciationResult kPublication587Depreciation = depreciationOf(8000);

// The figures the example's year gives, line by line.
WorksheetFigures publication587Figures() {
  WorksheetFigures e;
  e.areaPercent = 20;
  e.businessPercent = 20;
  e.deductiblePart = {2000, 1000, 0};
  e.deductibleTotal = 15000;
  e.deductibleBusinessTotal = 3000;
  e.indirectPart = {200, 160, 40, 240, 160, 0};
  e.indirectTotal = 4000;
  e.indirectBusinessTotal = 800;  // the operating expenses
  e.depreciationBusinessPart = 1600;
  e.depreciationTotal = 1600;
  e.sumOf8dAnd9 = 5000;
  e.limitation = 1000;          // the deduction limit
  e.indirectAllowed = 800;      // the operating expenses, in full
  e.furtherLimit = 200;         // what they leave of the limit
  e.depreciationAllowed = 200;  // depreciation allowed
  e.businessIncome = 0;
  e.excessCarried = 1400;
  e.expenseCarryForwardNext = 0;
  e.depreciationCarryForwardNext = 1400;  // carried over to the next year
  return e;
}

TEST(WorksheetComputation, IrsPublication587ExampleOfTheDeductionLimit) {
  expectFigures(computeAll(publication587Example(), kPublication587Depreciation), publication587Figures());
}

// The next year, the 1,400 entered as the depreciation carried forward: depreciation is still
// deducted last, this year's and the carried together, up to what the operating expenses
// leave of the limit.
TEST(WorksheetComputation, IrsPublication587ExampleTheNextYear) {
  struct Case {
    const char* what;
    float grossProfit;
    float limitation, furtherLimit, depreciationAllowed, businessIncome, carried;
  };
  const Case cases[] = {
      // The same limit: 200 of the 3,000 allowed, 2,800 carried on.
      {"the same income", 6000, 1000, 200, 200, 0, 2800},
      // A limit of 4,000 leaves 3,200 after the operating expenses: all 3,000 allowed.
      {"income enough for the carry", 9000, 4000, 3200, 3000, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorksheetRecord r = publication587Example();
    r.depreciationCarryForward = 1400;
    r.grossProfit = c.grossProfit;
    WorksheetFigures e = publication587Figures();
    e.depreciationTotal = 3000;  // 1,600 of the year and the 1,400 carried
    e.limitation = c.limitation;
    e.furtherLimit = c.furtherLimit;
    e.depreciationAllowed = c.depreciationAllowed;
    e.businessIncome = c.businessIncome;
    e.excessCarried = c.carried;
    e.depreciationCarryForwardNext = c.carried;
    expectFigures(computeAll(r, kPublication587Depreciation), e);
  }
}

TEST(WorksheetComputation, RenterRuleWorksOnThePrintCopyOnly) {
  WorksheetRecord stored = ownerRecord();
  stored.rent = 800;
  const WorksheetRecord copy = printCopy(stored);
  EXPECT_TRUE(isRented(copy));
  EXPECT_EQ(copy.mortgageInterest, 0);
  EXPECT_EQ(copy.propertyTax, 0);
  EXPECT_EQ(copy.purchaseDate, "");
  EXPECT_EQ(copy.homeBasis, 0);
  EXPECT_EQ(copy.casualtyLosses, 300);
  EXPECT_EQ(copy.rent, 800);
  EXPECT_EQ(stored.mortgageInterest, 5000);  // the record itself keeps its values
  EXPECT_EQ(stored.purchaseDate, "061587");

  WorksheetFigures f = computeAll(stored, {});
  EXPECT_EQ(f.deductiblePart[kMortgageInterest], 0);
  EXPECT_EQ(f.deductiblePart[kPropertyTax], 0);
  EXPECT_EQ(f.deductibleTotal, 300);
  EXPECT_EQ(f.indirectPart[kRent], 80);
  EXPECT_EQ(f.indirectTotal, 3300);
  EXPECT_EQ(f.depreciationBusinessPart, 0);
  EXPECT_EQ(f.depreciationTotal, 50);  // the 1987 carry forward alone
}

TEST(WorksheetComputation, OwnerRecordIsNotChangedByThePrintCopy) {
  const WorksheetRecord stored = ownerRecord();
  const WorksheetRecord copy = printCopy(stored);
  EXPECT_FALSE(isRented(copy));
  EXPECT_EQ(copy.mortgageInterest, 5000);
  EXPECT_EQ(copy.propertyTax, 1200);
  EXPECT_EQ(copy.purchaseDate, "061587");
  EXPECT_EQ(copy.homeBasis, 90000);
}

// Areas never entered: line 3 is 0/0, an overflow; nothing after it is worked out.
TEST(WorksheetComputation, AreasNeverEnteredOverflowAtLine3) {
  WorksheetRecord r = ownerRecord();
  r.officeArea = 0;
  r.homeArea = 0;
  WorksheetComputation c(printCopy(r), depreciationOf(2400));
  try {
    c.line3();
    FAIL() << "line 3 gave a figure";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kOverflow);
  }
  EXPECT_EQ(c.figures().deductibleBusinessTotal, 0);
}

}  // namespace
}  // namespace sl::report

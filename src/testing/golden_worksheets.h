// The worksheets of the hand-written printer streams in tests/golden, shared by the layout
// tests, the print-flow tests (which store them as worksheet files and print them) and the
// print benchmark. An owner's depreciation is what the shipped rate tables (tables/) give;
// no case carries a table of its own.
#pragma once

#include "depreciation/classify_depreciation.h"
#include "testing/worksheet_images.h"
#include "worksheet/worksheet_record.h"

#include <ostream>
#include <string>

namespace sl::testing::golden {

using worksheet::WorksheetRecord;

struct GoldenCase {
  std::string caseName;
  std::string goldenFile;
  std::string worksheetName;
  WorksheetRecord record;
  depreciation::DepreciationResult depreciation;
};

inline void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.goldenFile; }

// Area basis, 12.5 per cent; line 14 covers part of 10h, so both amounts go forward; the
// 10h total of 1,102,400 is too wide for its picture.
inline GoldenCase areaBasisBothCarried() {
  WorksheetRecord r = withAmounts(250, 2000, 0, 0);
  r.purchaseDate = "071587";
  r.mortgageInterest = 8000;
  r.propertyTax = 1600;
  r.electricUtilities = 600000;
  r.gasUtilities = 500000;
  r.otherUtilities = 1200;
  r.insurance = 800;
  r.maintenance = 400;
  r.businessExpenses = 2500;
  r.grossProfit = 20000;
  r.homeBasis = 90000;
  r.expenseCarryForward = 400;
  r.depreciationCarryForward = 300;
  return {"AreaBasisBothCarried",
          "area_basis_both_carried.prn",
          "AREA1",
          r,
          {3272.4f, "(MACRS 27.5 yr Real Prop., W/mid month convention.)"}};
}

// 40 hours for 50 weeks; indirect expenses allowed in full, depreciation in part. Bought in
// August 1986: the depreciation is the shipped tables/ACRS4.OVL's, 8.1 per cent in its third
// recovery year, so 6,480 of the basis of 80,000.
inline GoldenCase timeBasisDepreciationCarried() {
  WorksheetRecord r = withAmounts(200, 2000, 40, 50);
  r.purchaseDate = "081586";
  r.mortgageInterest = 5001;
  r.propertyTax = 1200;
  r.casualtyLosses = 300;
  r.electricUtilities = 924;
  r.gasUtilities = 600;
  r.otherUtilities = 240;
  r.insurance = 450;
  r.maintenance = 310;
  r.businessExpenses = 1500;
  r.grossProfit = 1850;
  r.homeBasis = 80000;
  r.expenseCarryForward = 100;
  r.depreciationCarryForward = 50;
  return {"TimeBasisDepreciationCarried",
          "time_basis_depreciation_carried.prn",
          "HOMEOFC",
          r,
          {6480, "(ACRS 19 yr Real Prop. w/mid month convention)"}};
}

// A renter on 168 hours for 53 weeks (taken as the 8,736 hours of the year, so half the home
// is the office) whose gross profit is below line 13: the owner fields
// print as 0.00, lines 14 to 17 have no further deduction, line 18 is negative, and only
// indirect expenses go forward.
inline GoldenCase renterIndirectCarried() {
  WorksheetRecord r = withAmounts(500, 1000, 168, 53);
  r.purchaseDate = "061585";  // a date that would start the interview, were it asked
  r.mortgageInterest = 7000;
  r.propertyTax = 900;
  r.homeBasis = 50000;
  r.casualtyLosses = 2000;
  r.electricUtilities = 1200;
  r.gasUtilities = 800;
  r.otherUtilities = 150;
  r.insurance = 300;
  r.maintenance = 75.5f;
  r.rent = 9600;
  r.businessExpenses = 5000;
  r.grossProfit = 3000;
  r.expenseCarryForward = 250;
  return {"RenterIndirectCarried", "renter_indirect_carried.prn", "RENTER", r, {}};
}

// The whole home is the office (100 per cent does not fit its picture), an eight-letter name,
// and a gross profit large enough for everything: nothing is carried forward.
inline GoldenCase wholeHomeNothingCarried() {
  WorksheetRecord r = withAmounts(1200, 1200, 0, 0);
  r.mortgageInterest = 4321.5f;
  r.propertyTax = 987.65f;
  r.electricUtilities = 1111.11f;
  r.gasUtilities = 555.55f;
  r.insurance = 333.33f;
  r.businessExpenses = 2000;
  r.grossProfit = 50000;
  r.depreciationCarryForward = 120;
  return {"WholeHomeNothingCarried",
          "whole_home_nothing_carried.prn",
          "ABCDEFGH",
          r,
          {0, "(No depreciation deduction / fully depreciated)"}};
}

}  // namespace sl::testing::golden

// The 40-year straight line: twelve months while the life lasts, fewer in its last year.
#include "depreciation/straight_line.h"

#include <gtest/gtest.h>

namespace sl::depreciation {
namespace {

worksheet::WorksheetRecord homeBought(const char* date, float basis) {
  worksheet::WorksheetRecord r = worksheet::WorksheetRecord::defaults();
  r.purchaseDate = date;
  r.homeBasis = basis;
  return r;
}

TEST(StraightLine40, MonthsOfTheLifeThatFallIn1988) {
  struct Case {
    const char* date;
    float amount;
  };
  const Case cases[] = {
      {"010150", 1200},                                   // the life ends exactly with 1988
      {"063075", 1200}, {"123188", 1200},                 // bought in the tax year: still twelve months
      {"120149", 1100},                                   // December 1949: 11 months left
      {"061549", 500},                                    // June 1949: 5
      {"020149", 100},                                    // February 1949: 1
      {"013149", 0},                                      // January 1949: the life ended with 1988's start
      {"123148", 0},    {"010100", 0},    {"000000", 0},  // month 0 of 1900
      {"13  49", 1200},                                   // month 13 of 1949 counts as January 1950
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(straightLine40Amount(homeBought(c.date, 48000)), c.amount);
  }
}

TEST(StraightLine40, MonthlyShareIsASingleBeforeItIsMultiplied) {
  // 1000 / 480 is held as a single, and the year's share is twelve of those.
  const float monthly = static_cast<float>(1000.0 / 480.0);
  EXPECT_EQ(straightLine40Amount(homeBought("070170", 1000)), static_cast<float>(double{monthly} * 12.0));
  EXPECT_EQ(straightLine40Amount(homeBought("120149", 1000)), static_cast<float>(11.0 * double{monthly}));
  EXPECT_EQ(straightLine40Amount(homeBought("070170", 0)), 0.0f);
}

}  // namespace
}  // namespace sl::depreciation

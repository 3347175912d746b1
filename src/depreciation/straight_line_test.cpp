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

// n counts the months from the purchase month to the end of 1988, 1988's own twelve
// included, so the life's 480th month falls in 1988 for a home bought in 1949: January 1949
// still gets all twelve months, December 1948 its last eleven.
TEST(StraightLine40, MonthsOfTheLifeThatFallIn1988) {
  struct Case {
    const char* date;
    float basis;
    float amount;
  };
  const Case cases[] = {
      {"011549", 48000, 1200}, {"011549", 80000, 2000},  // January 1949: the 480th month is December 1988
      {"123149", 48000, 1200}, {"010150", 48000, 1200}, {"063075", 48000, 1200},
      {"123188", 48000, 1200},  // bought in the tax year: still twelve months
      {"120148", 48000, 1100},  // December 1948: 11 months left
      {"061548", 48000, 500},   // June 1948: 5
      {"020148", 48000, 100},   // February 1948: 1
      {"013148", 48000, 0},     // January 1948: the life ended with 1987
      {"123147", 48000, 0},    {"010100", 48000, 0},    {"000000", 48000, 0},  // month 0 of 1900
      {"13  48", 48000, 1200},  // month 13 of 1948 counts as January 1949
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(straightLine40Amount(homeBought(c.date, c.basis)), c.amount);
  }
}

TEST(StraightLine40, MonthlyShareIsASingleBeforeItIsMultiplied) {
  // 1000 / 480 is held as a single, and the year's share is twelve of those.
  const float monthly = static_cast<float>(1000.0 / 480.0);
  EXPECT_EQ(straightLine40Amount(homeBought("070170", 1000)), static_cast<float>(double{monthly} * 12.0));
  EXPECT_EQ(straightLine40Amount(homeBought("120148", 1000)), static_cast<float>(11.0 * double{monthly}));
  EXPECT_EQ(straightLine40Amount(homeBought("070170", 0)), 0.0f);
}

}  // namespace
}  // namespace sl::depreciation

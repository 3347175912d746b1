// The purchase date's parts, its day number and the class the day number falls in.
#include "depreciation/day_number.h"
#include "depreciation/depreciation_class.h"
#include "depreciation/purchase_date.h"

#include <gtest/gtest.h>

#include <string>

namespace sl::depreciation {
namespace {

// The Fliegel-Van Flandern formula in whole-number arithmetic, where / truncates towards zero.
long integerDayNumber(long month, long day, long year) {
  const long a = (month - 14) / 12;
  return day - 32075 + 1461 * (year + 4800 + a) / 4 + 367 * (month - 2 - a * 12) / 12 -
         3 * ((year + 4900 + a) / 100) / 4;
}

TEST(PurchaseDateParts, TakenApartByPositionWithoutValidation) {
  struct Case {
    std::string date;
    float month, day, year;
  };
  const Case cases[] = {
      {"061583", 6, 15, 83},
      {"000000", 0, 0, 0},
      {" 1 2 3", 1, 2, 3},      // leading blanks are skipped
      {"1a0b8x", 1, 0, 8},      // a part is the number it begins with
      {"ab-1.5", 0, -1, 0.5f},  // a sign and a point read as numbers do
      {"12", 12, 0, 0},         // a short date lacks its later parts
      {"", 0, 0, 0},
      {std::string(6, '\0'), 0, 0, 0},  // a damaged record's NUL characters
      {"0101881234", 1, 1, 88},         // anything after six characters is not looked at
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    const PurchaseDateParts p = purchaseDateParts(c.date);
    EXPECT_EQ(p.month, c.month);
    EXPECT_EQ(p.day, c.day);
    EXPECT_EQ(p.year, c.year);
  }
}

TEST(PurchaseDateParts, WholeNumbersRoundHalvesToEven) {
  EXPECT_EQ(wholeNumber(0.5f), 0);
  EXPECT_EQ(wholeNumber(1.5f), 2);
  EXPECT_EQ(wholeNumber(2.5f), 2);
  EXPECT_EQ(wholeNumber(2.6f), 3);
  EXPECT_EQ(wholeNumber(-0.5f), 0);
  EXPECT_EQ(wholeNumber(89), 89);
}

TEST(DayNumber, CutOverDatesAndTheirClasses) {
  struct Case {
    const char* date;
    float dayNumber;
    DepreciationClass cls;
  };
  const Case cases[] = {
      {"123170", 2440952, DepreciationClass::kCls},
      {"010171", 2440953, DepreciationClass::kAdr},
      {"123180", 2444605, DepreciationClass::kAdr},
      {"010181", 2444606, DepreciationClass::kAcrs15},
      {"031584", 2445775, DepreciationClass::kAcrs15},
      {"031684", 2445776, DepreciationClass::kAcrs18FullMonth},
      {"062284", 2445874, DepreciationClass::kAcrs18FullMonth},
      {"062384", 2445875, DepreciationClass::kAcrs18MidMonth},
      {"050885", 2446194, DepreciationClass::kAcrs18MidMonth},
      {"050985", 2446195, DepreciationClass::kAcrs19},
      {"123186", 2446796, DepreciationClass::kAcrs19},
      {"010187", 2446797, DepreciationClass::kMacrs},
      {"123199", 2451544, DepreciationClass::kMacrs},
      // A new worksheet's date: month 0, day 0 of 1900 is 30 November 1899.
      {"000000", 2414989, DepreciationClass::kCls},
      // Day 0 is the last day of the month before, day 32 runs into the next month.
      {"010081", 2444605, DepreciationClass::kAdr},
      {"123280", 2444606, DepreciationClass::kAcrs15},
      {"033184", 2445791, DepreciationClass::kAcrs18FullMonth},
      {"033284", 2445792, DepreciationClass::kAcrs18FullMonth},
      {"050085", 2446186, DepreciationClass::kAcrs18MidMonth},
      // Month 0 is December of the year before, month 13 January of the next.
      {"000181", 2444575, DepreciationClass::kAdr},
      {"130180", 2444606, DepreciationClass::kAcrs15},
      {"133186", 2446827, DepreciationClass::kMacrs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    const float dn = purchaseDayNumber(c.date);
    EXPECT_EQ(dn, c.dayNumber);
    EXPECT_EQ(depreciationClassFor(dn), c.cls);
  }
}

TEST(DayNumber, AgreesWithTheWholeNumberFormulaOverTheCenturyAndOutOfRangeParts) {
  for (int year = 0; year <= 99; ++year)
    for (int month = 0; month <= 13; ++month)
      for (int day = 0; day <= 32; ++day) {
        const long expected = integerDayNumber(month, day, 1900 + year);
        const float got = dayNumber(static_cast<float>(month), static_cast<float>(day), static_cast<float>(year));
        if (got != static_cast<float>(expected)) {
          ADD_FAILURE() << "month " << month << " day " << day << " year " << year << ": " << got << " instead of "
                        << expected;
          return;
        }
      }
}

TEST(DepreciationClass, FractionalDayNumbersFallInTheClassOfTheDayBefore) {
  EXPECT_EQ(depreciationClassFor(2444605.5f), DepreciationClass::kAdr);
  EXPECT_EQ(depreciationClassFor(2440952.5f), DepreciationClass::kCls);
  EXPECT_EQ(depreciationClassFor(2446195.5f), DepreciationClass::kAcrs19);
  // A day of ".5" gives such a day number.
  EXPECT_EQ(purchaseDayNumber("12.580"), 2444574.5f);
}

TEST(DepreciationClass, EveryDayNumberAboveTheLastDayOf1986IsMacrs) {
  EXPECT_EQ(depreciationClassFor(2446796.0f), DepreciationClass::kAcrs19);
  EXPECT_EQ(depreciationClassFor(2446796.5f), DepreciationClass::kMacrs);
  // Day ".5" of January 1987: half a day after 31 December 1986.
  EXPECT_EQ(purchaseDayNumber("01.587"), 2446796.5f);
  EXPECT_EQ(depreciationClassFor(purchaseDayNumber("01.587")), DepreciationClass::kMacrs);
}

}  // namespace
}  // namespace sl::depreciation

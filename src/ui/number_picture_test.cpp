// Number pictures: every picture's layout, rounding on the exact value, the overflow forms.
#include "ui/number_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sl::ui {
namespace {

// The value is a double, so a single-precision case has to be cast in its row. The expected text
// carries its leading blanks, because the width is checked along with the digits.
struct PictureCase {
  double value;
  std::string_view picture;
  std::string expected;
};

// Each row goes through formatPicture under a trace naming the value and picture, since a failure
// would otherwise only point at the shared line in here. EXPECT_EQ lets the rows after a failing
// one still run.
void expectPictures(const std::vector<PictureCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " in \"" << c.picture << "\"");
    EXPECT_EQ(formatPicture(c.value, c.picture), c.expected);
  }
}

// Every result is as long as its picture: "######,.##" and "  1,234.50" are both 10 characters. A
// minus takes one of the positions. The blank that opens kWeeksPicture is a character of its own,
// so 5 gives "  5" there and " 5" in kWeeksKeepPicture.
TEST(NumberPicture, FitsTheSixPictures) {
  expectPictures({
      {1234.5, kAmountPicture, "  1,234.50"},
      {0, kAmountPicture, "      0.00"},
      {0.5, kAmountPicture, "      0.50"},
      {-1234.5, kAmountPicture, " -1,234.50"},
      {123456.78, kAmountPicture, "123,456.78"},
      {-12345.6, kAmountPicture, "-12,345.60"},
      {1500, kCountPicture, "  1,500"},
      {8736, kCountPicture, "  8,736"},
      {0, kCountPicture, "      0"},
      {25, kPercentPicture, "25.0000"},
      {2.2894, kPercentPicture, " 2.2894"},
      {0.25, kPercentPicture, " 0.2500"},
      {40, kHoursPicture, " 40.0"},
      {52, kWeeksPicture, " 52"},
      {5, kWeeksPicture, "  5"},
      {5, kWeeksKeepPicture, " 5"},
      {0, kWeeksKeepPicture, " 0"},
  });
}

// The count picture's seven positions are meant to hold the comma too: 1234567 is too wide.
TEST(NumberPicture, CountPictureCountsItsSeparators) {
  // With its commas 1,234,567 needs 9 characters against the picture's 7, so it takes the '%'
  // form; 999,999 needs exactly 7 and fits.
  EXPECT_EQ(formatPicture(1234567, kCountPicture), "%1,234,567");
  EXPECT_EQ(formatPicture(999999, kCountPicture), "999,999");
}

// The rows with 1.005 and 2.675 fail if the rounding starts from a short printed form, which would
// round them up. The 999.95 row shows that the width is judged after rounding: 1000.0 needs 6
// characters in a picture of 5.
TEST(NumberPicture, RoundsTheExactValueHalvesAwayFromZero) {
  expectPictures({
      {0.125, kAmountPicture, "      0.13"},  // exactly a half in binary
      {-0.125, kAmountPicture, "     -0.13"},
      {0.115, kAmountPicture, "      0.12"},  // held as 0.11500000000000000499...
      {1.005, kAmountPicture, "      1.00"},  // held as 1.00499999999999989...
      {2.675, kAmountPicture, "      2.67"},  // held as 2.67499999999999982...
      {2.5, kWeeksKeepPicture, " 3"},
      {-2.5, kWeeksKeepPicture, "-3"},
      {2.5, kWeeksPicture, "  3"},
      {0.4, kWeeksKeepPicture, " 0"},
      {0.5, kCountPicture, "      1"},
      {999.95, kHoursPicture, "%1000.0"},                               // held as 999.950000000000045...
      {99.95, kHoursPicture, "100.0"},                                  // held as 99.9500000000000028...
      {static_cast<double>(123456.78f), kAmountPicture, "123,456.78"},  // the float is 123456.78125
      {static_cast<double>(0.005f), kAmountPicture, "      0.00"},      // the float is 0.004999999888...
  });
}

// The sign follows the value before rounding, so -0.001 shows a minus before zeros, and that minus
// uses up a position: "-0" fills the whole of "##". Only a value that is zero to begin with loses
// its sign.
TEST(NumberPicture, NegativeRoundingToZeroKeepsTheSign) {
  expectPictures({
      {-0.001, kAmountPicture, "     -0.00"},
      {-0.004, kPercentPicture, "-0.0040"},
      {-0.00001, kPercentPicture, "-0.0000"},
      {-0.4, kWeeksKeepPicture, "-0"},
      {-0.0, kAmountPicture, "      0.00"},  // a zero with the sign bit set is still zero
  });
}

// The excess is counted on the rounded text with its sign and commas but without the '%'. For
// example, 1,234,567.00 is 12 characters in a picture of 10, two too wide, and -99999 is 6 in a
// picture of 2, exactly four.
TEST(NumberPicture, OneToFourCharactersTooWideShowInFullAfterPercent) {
  expectPictures({
      {1234567, kAmountPicture, "%1,234,567.00"},
      {-123456, kAmountPicture, "%-123,456.00"},
      {100, kPercentPicture, "%100.0000"},
      {99.99996, kPercentPicture, "%100.0000"},  // the rounding carries into a third digit
      {-10, kPercentPicture, "%-10.0000"},
      {100, kWeeksKeepPicture, "%100"},
      {100, kWeeksPicture, " %100"},               // the fixed blank is written unchanged
      {999999.995, kAmountPicture, "999,999.99"},  // held as 999999.99499999999...
      {999999.996, kAmountPicture, "%1,000,000.00"},
      {123456, kWeeksKeepPicture, "%123456"},  // exactly four too wide
      {-99999, kWeeksKeepPicture, "%-99999"},
  });
}

// 1234567.0000 is 12 characters in the 7 of "##.####", five too wide, so the exponent form takes
// over. One position before the point goes to the sign and the others are filled with digits:
// "###.#" keeps two, giving 12.3E+06, and "######,.##" keeps six, giving 100000.00E+07.
TEST(NumberPicture, FiveOrMoreTooWideShowInExponentForm) {
  expectPictures({
      {1234567, kPercentPicture, "% 1.2346E+06"},
      {-1234567, kPercentPicture, "%-1.2346E+06"},
      {9999999, kPercentPicture, "% 1.0000E+07"},  // the rounding carries into the exponent
      {1234567, kWeeksKeepPicture, "% 1E+06"},     // no point in a picture without one
      {1e12, kAmountPicture, "% 100000.00E+07"},
      {123456789012.0, kCountPicture, "% 123457E+06"},
      {1e300, kHoursPicture, "% 10.0E+299"},
      {123456, kHoursPicture, "%123456.0"},    // 6 digits in 3 positions: still in full
      {1234567, kHoursPicture, "%1234567.0"},  // exactly four too wide
      {12345678, kHoursPicture, "% 12.3E+06"},
  });
}

// A picture with no position before the point shows no leading zero, and characters such as '$'
// and '!' are copied in place. The empty picture has room for nothing: 7 is one character too
// wide, while 0 needs none.
TEST(NumberPicture, OtherPicturesFollowTheSameRules) {
  expectPictures({
      {3.14159, "#.###", "3.142"},
      {0.75, ".##", ".75"},
      {1234567.891, "##########,.###", "  1,234,567.891"},
      {42, "$####", "$  42"},
      {42, "####!", "  42!"},
      {7, "", "%7"},
      {0, "", ""},
  });
}

// The smallest denormal has its first nonzero digit more than 300 places after the point, yet its
// sign still shows. At the other end the exponent grows to three digits and lengthens the text.
TEST(NumberPicture, ValuesAtTheEndsOfTheDoubleRange) {
  expectPictures({
      {std::numeric_limits<double>::denorm_min(), kAmountPicture, "      0.00"},
      {-std::numeric_limits<double>::denorm_min(), kAmountPicture, "     -0.00"},
      {std::numeric_limits<double>::max(), kPercentPicture, "% 1.7977E+308"},
      {-std::numeric_limits<double>::max(), kAmountPicture, "%-179769.31E+303"},
  });
}

// There are no digits to lay out, so the name follows the '%' whatever the picture's width.
// Negative infinity keeps its minus, and the fixed blank of kWeeksPicture still comes first.
TEST(NumberPicture, NonFiniteValuesShowAfterPercent) {
  expectPictures({
      {std::numeric_limits<double>::infinity(), kAmountPicture, "%INF"},
      {-std::numeric_limits<double>::infinity(), kAmountPicture, "%-INF"},
      {std::numeric_limits<double>::quiet_NaN(), kPercentPicture, "%NAN"},
      {std::numeric_limits<double>::infinity(), kWeeksPicture, " %INF"},
  });
}

TEST(ExactDigits, HoldsEveryDigitOfTheValue) {
  const ExactDigits tenth = exactDigits(0.1);
  EXPECT_FALSE(tenth.negative);
  EXPECT_EQ(tenth.integerDigits, 0);
  EXPECT_EQ(tenth.digits.substr(0, 55), "1000000000000000055511151231257827021181583404541015625");
  // The last nonzero digit is the 55th, at index 54, so whatever follows the compared prefix is
  // only zeros. The test therefore does not depend on how many zeros pad the expansion.
  EXPECT_EQ(tenth.digits.find_last_not_of('0'), 54u);

  const ExactDigits big = exactDigits(-1234.5);
  EXPECT_TRUE(big.negative);
  EXPECT_EQ(big.integerDigits, 4);
  // The digits carry neither sign nor point: with integerDigits at 4, "123450" stands for 1234.50.
  EXPECT_EQ(big.digits.substr(0, 6), "123450");
}

// With keep 0 the first digit alone decides: "5" carries into a new "1" and "4" leaves nothing. A
// carry such as "999" to "100" returns keep + 1 digits, which standardText relies on when it drops
// the last one and raises its order of magnitude.
TEST(RoundDigits, CarriesAndPads) {
  struct Case {
    std::string_view digits;
    std::size_t keep;
    std::string expected;
  };
  const Case cases[] = {
      {"12345", 3, "123"}, {"12350", 3, "124"}, {"999", 2, "100"}, {"5", 0, "1"}, {"4", 0, ""}, {"12", 4, "1200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.digits << " keep " << c.keep);
    EXPECT_EQ(roundDigits(c.digits, c.keep), c.expected);
  }
}

}  // namespace
}  // namespace sl::ui

// Number text forms: reading typed numbers, the standard text form and their round trip.
#include "ui/number_text.h"

#include "platform/app_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace sl::ui {
namespace {

using platform::AppError;

// Blanks are dropped before reading, so "1 500" is 1500 and "- 3" is -3, but a comma or a carriage
// return ends the number: "1,500" reads 1. A second point or a second exponent marker ends it too,
// and an exponent marker counts only when a digit follows it or its sign.
TEST(ReadNumber, ReadsTypedLines) {
  struct Case {
    std::string_view text;
    double expected;
  };
  const Case cases[] = {
      {"1,500", 1},  {"1 500", 1500}, {"$100", 0},    {"12abc", 12}, {".5", 0.5},    {"2.5e2", 250},
      {"   ", 0},    {"", 0},         {"-3", -3},     {"+4", 4},     {"1d3", 1000},  {"1D-2", 0.01},
      {"1E+2", 100}, {"1e", 1},       {"1E+", 1},     {"1e-x", 1},   {"2.5.3", 2.5}, {"\t1\n2 . 5", 12.5},
      {"- 3", -3},   {"1 e 2", 100},  {"-", 0},       {".", 0},      {"+.", 0},      {"e5", 0},
      {"--3", 0},    {"3-4", 3},      {"007", 7},     {"5.", 5},     {"-0", 0},      {"0e999999", 0},
      {"1e-400", 0}, {"-1e-400", 0},  {"1E2E3", 100}, {"m", 0},      {"1\r", 1},     {"12345678", 12345678},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.text << '"');
    EXPECT_EQ(readNumber(c.text), c.expected);
  }
}

// EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is checked here. The two texts reach
// zero by different routes: "-0" has no nonzero digit, while "-1e-999" is out of range with a
// negative order of magnitude.
TEST(ReadNumber, NegativeZeroReadsAsPlainZero) {
  EXPECT_FALSE(std::signbit(readNumber("-0")));
  EXPECT_FALSE(std::signbit(readNumber("-1e-999")));
}

// The value must be the correctly rounded double of the decimal text, not a sum of digits.
TEST(ReadNumber, FormsTheCorrectlyRoundedDouble) {
  // The texts sit where rounding is delicate: 9007199254740993 is 2^53 + 1, halfway between two
  // doubles, and others lie at the ends of the normal and denormal ranges.
  const char* texts[] = {"0.1",
                         "123456.78",
                         "2.2250738585072011e-308",
                         "9007199254740993",
                         "1.7976931348623157e308",
                         "4.9e-324",
                         "0.30000000000000004441"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(readNumber(text), std::strtod(text, nullptr));
  }
  // A long run of digits and blanks is still one number.
  EXPECT_EQ(readNumber("1 " + std::string(400, '0') + "e-400"), 1.0);
  // The 400 zeros after the point lower the order of magnitude by 400 and the exponent raises it
  // by 401, so the parts cancel out and the value is exactly 1.
  EXPECT_EQ(readNumber("0." + std::string(400, '0') + "1e401"), 1.0);
}

TEST(ReadNumber, BeyondTheDoubleRangeRaisesOverflow) {
  // Overflow is told from underflow by the order of magnitude, not by the exponent alone:
  // "0.001e312" has order -2 + 312 = 310 and is too large. The twenty-digit exponent checks that
  // the count is capped instead of wrapping around.
  const std::string texts[] = {"1e400",    "-1e400", "1.8e308", "1e99999999999999999999", "1" + std::string(400, '0'),
                               "0.001e312"};
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(readNumberInRange(text), std::nullopt);
    try {
      readNumber(text);
      // Reached only when readNumber returns without throwing; the failure is recorded and the
      // loop goes on to the next text.
      ADD_FAILURE() << "no overflow";
    } catch (const AppError& e) {
      EXPECT_EQ(e.number(), platform::err::kOverflow);
    }
  }
}

// The value is a float, so each literal is rounded to single precision before standardText sees
// it, and the expected text includes the sign position.
struct TextCase {
  float value;
  std::string expected;
};

// Fixed notation needs an order of magnitude below 7 and a last decimal place no further than the
// 7th. So 1e-7 ends at place 7 and stays fixed, while 1.5e-7 would need place 8 and turns to an
// exponent; 0.0001234 ends at place 7 and is fixed too.
TEST(StandardText, SevenSignificantDigits) {
  const TextCase cases[] = {
      {123456.78f, " 123456.8"},
      {1234567.89f, " 1234568"},
      {12345678.0f, " 1.234568E+07"},
      {0.5f, " .5"},
      {-1234.5f, "-1234.5"},
      {1234.5f, " 1234.5"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {1e-7f, " .0000001"},
      {1.5e-7f, " 1.5E-07"},
      {1e20f, " 1E+20"},
      {100000.0f, " 100000"},
      {53.0f, " 53"},
      {-0.25f, "-.25"},
      {0.1f, " .1"},  // held as 0.100000001490116...
      {9999999.0f, " 9999999"},
      {9999999.9f, " 1E+07"},          // held as 10000000: the carry makes an eighth digit
      {8388607.5f, " 8388608"},        // an exact half rounds up
      {12345665.0f, " 1.234567E+07"},  // an exact half: up, not to the even neighbour
      {-12345665.0f, "-1.234567E+07"},
      {0.00012345678f, " 1.234568E-04"},
      {0.0001234f, " .0001234"},
      {3.4028235e38f, " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value);
    EXPECT_EQ(standardText(c.value), c.expected);
  }
}

// The sign position comes from value < 0, which is false for NaN, so NaN shows a blank there
// whatever its sign bit.
TEST(StandardText, NonFiniteValuesDoNotCrash) {
  EXPECT_EQ(standardText(std::numeric_limits<float>::infinity()), " INF");
  EXPECT_EQ(standardText(-std::numeric_limits<float>::infinity()), "-INF");
  EXPECT_EQ(standardText(std::numeric_limits<float>::quiet_NaN()), " NAN");
}

TEST(StandardText, WholeNumbersKeepEveryDigit) {
  struct Case {
    // The field's type selects the whole-number overload. A plain int passed directly would be
    // ambiguous between the float and long long forms.
    long long value;
    std::string expected;
  };
  const Case cases[] = {
      {53, " 53"},
      {-7, "-7"},
      {0, " 0"},
      {123456789012LL, " 123456789012"},
      {std::numeric_limits<long long>::min(), "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(standardText(c.value), c.expected);
  }
}

// f rounded to 7 significant digits, halves up, from printf's exact digits: the value an
// empty answer keeps.
float roundedToSevenDigits(float f) {
  // 150 decimals are enough to write any float exactly, since none has more than 112 significant
  // digits. The digits used below are therefore cut from the true value, not already rounded by
  // printf.
  char exact[256];
  std::snprintf(exact, sizeof exact, "%.150e", static_cast<double>(std::fabs(f)));
  // exact is d.dddd...e±xx; the 8th significant digit is exact[8].
  std::string digits = std::string(1, exact[0]) + std::string(exact + 2, 6);
  const int exponent = std::atoi(std::strchr(exact, 'e') + 1);
  long long mantissa = std::stoll(digits);
  // One digit settles the rounding because the expansion is exact: 5 or more means at least half.
  // A carry from 9999999 to 10000000 needs no adjustment, as the mantissa is a whole number with
  // its own exponent.
  if (exact[8] >= '5') ++mantissa;
  // The seven digits are read as a whole number, so the exponent drops by 6: 1234.5 becomes
  // 1234500e-3.
  const std::string text = (f < 0 ? "-" : "") + std::to_string(mantissa) + "e" + std::to_string(exponent - 6);
  // The value passes through double before float, the same two roundings the tested side makes, so
  // both land on the same float.
  return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

// The fixed seed repeats the same run, so a failing value can be met again.
TEST(StandardText, ReadsBackAsTheValueRoundedToSevenDigits) {
  std::mt19937 random(1988);
  std::uniform_int_distribution<std::uint32_t> bits;
  std::uniform_real_distribution<float> amounts(-1e6f, 1e6f);
  for (int i = 0; i < 4000; ++i) {
    float f = 0;
    // Even turns take any 32-bit pattern, which reaches denormals and huge values; odd turns draw
    // amounts within a million of zero.
    if (i % 2 == 0) {
      const std::uint32_t pattern = bits(random);
      std::memcpy(&f, &pattern, sizeof f);
      // Infinities and NaN are skipped because their text holds no number and would read back as
      // 0.
      if (!std::isfinite(f)) continue;
    } else {
      f = amounts(random);
    }
    const std::string text = standardText(f);
    SCOPED_TRACE(::testing::Message() << text);
    const float back = static_cast<float>(readNumber(text));
    ASSERT_EQ(back, f == 0 ? 0.0f : roundedToSevenDigits(f));
  }
}

}  // namespace
}  // namespace sl::ui

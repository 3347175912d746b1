// The checked arithmetic: a division or a narrowing to single precision that the program's
// number type cannot hold raises the error the error screen shows, never an infinity.
#include "platform/checked_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace sl::platform {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

template <class F>
std::optional<ErrorNumber> errorOf(F f) {
  try {
    f();
  } catch (const AppError& e) {
    return e.number();
  }
  return std::nullopt;
}

TEST(CheckedMath, Division) {
  struct Case {
    double a, b;
    double quotient;  // when no error
    std::optional<ErrorNumber> error;
  };
  const Case cases[] = {
      {1, 4, 0.25, std::nullopt},          {-300, 3000, -0.1, std::nullopt}, {0, 5, 0, std::nullopt},
      {0, 0, 0, err::kOverflow},           {kNaN, 0, 0, err::kOverflow},     {5, 0, 0, err::kDivisionByZero},
      {-5, -0.0, 0, err::kDivisionByZero}, {kNaN, 2, 0, err::kOverflow},     {1e308, 1e-308, 0, err::kOverflow},
      {kInf, 2, 0, err::kOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " / " << c.b);
    EXPECT_EQ(errorOf([&] { (void)checkedDivide(c.a, c.b); }), c.error);
    if (!c.error) {
      EXPECT_DOUBLE_EQ(checkedDivide(c.a, c.b), c.quotient);
    }
  }
}

TEST(CheckedMath, NarrowingToSingle) {
  const double kMax = std::numeric_limits<float>::max();
  struct Case {
    double value;
    std::optional<ErrorNumber> error;
  };
  const Case cases[] = {
      {123456.78, std::nullopt}, {kMax, std::nullopt},    {-kMax, std::nullopt},  {1e-50, std::nullopt},
      {1e39, err::kOverflow},    {-1e39, err::kOverflow}, {kNaN, err::kOverflow}, {kInf, err::kOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(errorOf([&] { (void)toSingle(c.value); }), c.error);
    if (!c.error) {
      EXPECT_EQ(toSingle(c.value), static_cast<float>(c.value));
    }
  }
  // Just past the largest single, the value still rounds down to it.
  EXPECT_EQ(toSingle(kMax * (1 + 1e-9)), std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace sl::platform

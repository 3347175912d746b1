// Arithmetic that can fail the way the program's number type does: division and the
// narrowing of a double intermediate to a single-precision figure.
#pragma once

#include "platform/app_error.h"

#include <cmath>
#include <limits>
#include <optional>

namespace sl::platform {

// a / b; 0/0 (and any NaN) raises overflow, x/0 raises division by zero.
inline double checkedDivide(double a, double b) {
  if (b == 0.0) {
    if (a == 0.0 || std::isnan(a)) throw AppError(err::kOverflow, "0/0");
    throw AppError(err::kDivisionByZero, "x/0");
  }
  double q = a / b;
  if (std::isnan(q) || std::isinf(q)) throw AppError(err::kOverflow, "quotient");
  return q;
}

// The double rounded to single precision, or nothing for a value beyond the single range
// (or NaN), which would otherwise turn into an infinity.
[[nodiscard]] inline std::optional<float> singleInRange(double v) {
  if (std::isnan(v)) return std::nullopt;
  float f = static_cast<float>(v);
  if (std::isinf(f)) return std::nullopt;
  return f;
}

// The same rounding where a value beyond the single range (or NaN) raises overflow.
inline float toSingle(double v) {
  const std::optional<float> f = singleInRange(v);
  if (!f) throw AppError(err::kOverflow, std::isnan(v) ? "NaN" : "single overflow");
  return *f;
}

}  // namespace sl::platform

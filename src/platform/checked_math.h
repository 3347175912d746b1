// Arithmetic that can fail the way the program's number type does: division and the
// narrowing of a double intermediate to a single-precision figure.
#pragma once

#include "platform/app_error.h"

#include <cmath>
#include <limits>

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

// The double rounded to single precision; a value beyond the single range (or NaN) raises
// overflow instead of turning into an infinity.
inline float toSingle(double v) {
  if (std::isnan(v)) throw AppError(err::kOverflow, "NaN");
  float f = static_cast<float>(v);
  if (std::isinf(f)) throw AppError(err::kOverflow, "single overflow");
  return f;
}

}  // namespace sl::platform

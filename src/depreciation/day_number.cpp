// The day number.
#include "depreciation/day_number.h"

#include "platform/checked_math.h"

#include <cmath>

namespace sl::depreciation {
namespace {

// Just below 1, as a single: adding it before flooring makes the floor of a negative
// quotient truncate towards zero, as the formula's integer division does.
constexpr float kAlmostOne = 0.99999f;

float floorSingle(double v) { return platform::toSingle(std::floor(v)); }

}  // namespace

float dayNumber(float month, float day, float twoDigitYear) {
  const double m = month;
  const double y = static_cast<double>(twoDigitYear) + 1900.0;
  const double k = kAlmostOne;
  const float l = floorSingle((m - 14.0) / 12.0 + k);
  float n = floorSingle((y + 4800.0 + l) * 1461.0 / 4.0);
  float t = platform::toSingle((m - 2.0 - static_cast<double>(l) * 12.0) * 367.0 / 12.0);
  if (t < 0) t = platform::toSingle(static_cast<double>(t) + k);
  t = floorSingle(t);
  n = platform::toSingle(static_cast<double>(n) + t);
  t = floorSingle(std::floor((y + 4900.0 + l) * 3.0 / 100.0) / 4.0);
  return platform::toSingle((static_cast<double>(day) - 32075.0) - t + n);
}

float purchaseDayNumber(std::string_view purchaseDate) {
  const PurchaseDateParts parts = purchaseDateParts(purchaseDate);
  return dayNumber(parts.month, parts.day, parts.year);
}

}  // namespace sl::depreciation

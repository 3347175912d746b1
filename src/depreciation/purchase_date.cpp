// Taking the purchase date apart.
#include "depreciation/purchase_date.h"

#include "platform/checked_math.h"
#include "ui/number_text.h"

#include <cmath>
#include <limits>

namespace sl::depreciation {
namespace {

float partAt(std::string_view date, std::size_t first) {
  if (first >= date.size()) return 0;
  // Two characters can only spell a small number, so the single-precision narrowing is safe.
  return platform::toSingle(ui::readNumber(date.substr(first, 2)));
}

}  // namespace

PurchaseDateParts purchaseDateParts(std::string_view purchaseDate) {
  return {partAt(purchaseDate, 0), partAt(purchaseDate, 2), partAt(purchaseDate, 4)};
}

int wholeNumber(float part) {
  const double rounded = std::nearbyint(static_cast<double>(part));
  // Parts come from two characters, but keep any value inside int's range.
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

}  // namespace sl::depreciation

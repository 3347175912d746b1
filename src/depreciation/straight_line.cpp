// The 40-year straight line.
#include "depreciation/straight_line.h"

#include "depreciation/purchase_date.h"
#include "platform/checked_math.h"

namespace sl::depreciation {
namespace {

constexpr double kLifeMonths = 480;  // 40 years
constexpr double kTaxYear = 88;

}  // namespace

float straightLine40Amount(const worksheet::WorksheetRecord& record) {
  using platform::toSingle;
  const PurchaseDateParts date = purchaseDateParts(record.purchaseDate);
  const float monthly = toSingle(static_cast<double>(record.homeBasis) / kLifeMonths);
  // The months of the purchase year from the purchase month on.
  const float first = toSingle((12.0 - static_cast<double>(date.month)) + 1.0);
  const float years = toSingle(kTaxYear - static_cast<double>(date.year));
  // Months from the purchase month to the end of 1988.
  const float n = toSingle(static_cast<double>(years) * 12.0 + first);
  if (n >= kLifeMonths) return 0;
  if (static_cast<double>(n) + 12.0 <= kLifeMonths) return toSingle(static_cast<double>(monthly) * 12.0);
  // The life ends within 1988: only its last 480 - n months fall in the year.
  const float k = toSingle(static_cast<double>(n) - (kLifeMonths - 12.0));
  return toSingle((12.0 - static_cast<double>(k)) * monthly);
}

}  // namespace sl::depreciation

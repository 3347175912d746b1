// The 40-year straight line.
#include "depreciation/straight_line.h"

#include "depreciation/purchase_date.h"
#include "platform/checked_math.h"

#include <algorithm>

namespace sl::depreciation {
namespace {

constexpr double kLifeMonths = 480;  // 40 years
constexpr double kTaxYear = 88;
constexpr double kMonthsInYear = 12;

}  // namespace

float straightLine40Amount(const worksheet::WorksheetRecord& record) {
  using platform::toSingle;
  const PurchaseDateParts date = purchaseDateParts(record.purchaseDate);
  const float monthly = toSingle(static_cast<double>(record.homeBasis) / kLifeMonths);
  // The months of the purchase year from the purchase month on.
  const float first = toSingle((12.0 - static_cast<double>(date.month)) + 1.0);
  const float years = toSingle(kTaxYear - static_cast<double>(date.year));
  // Months from the purchase month to the end of 1988, 1988's own twelve included.
  const float n = toSingle(static_cast<double>(years) * 12.0 + first);
  // 1988's months are the last twelve of the n; those numbered 480 or less lie in the life. A
  // home bought in January 1949 has its 480th month in December 1988, so all twelve count.
  const double months = std::clamp(kLifeMonths + kMonthsInYear - static_cast<double>(n), 0.0, kMonthsInYear);
  if (months == 0) return 0;  // nothing of 1988 in the life, whatever the basis holds
  return toSingle(months * monthly);
}

}  // namespace sl::depreciation

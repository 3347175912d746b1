// The day number of a purchase date: the Julian Day Number by the Fliegel-Van Flandern
// formula, worked out step by step in single precision as the classification relies on.
#pragma once

#include "depreciation/purchase_date.h"

#include <string_view>

namespace sl::depreciation {

// Month, day and two-digit year as read from the date (1900 + year). Month 0 is December of
// the year before, month 13 January of the next; day 0 is the last day of the month before.
float dayNumber(float month, float day, float twoDigitYear);

float purchaseDayNumber(std::string_view purchaseDate);

}  // namespace sl::depreciation

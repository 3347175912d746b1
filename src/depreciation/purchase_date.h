// The purchase date taken apart by position: MMDDYY, each part the number its two characters
// begin with (0 when they do not begin with one). Nothing is validated.
#pragma once

#include <string_view>

namespace sl::depreciation {

struct PurchaseDateParts {
  float month = 0;  // characters 1-2
  float day = 0;    // characters 3-4
  float year = 0;   // characters 5-6, the two-digit year (1900 + year)
};

// A date shorter than six characters gives 0 for the parts it lacks.
PurchaseDateParts purchaseDateParts(std::string_view purchaseDate);

// A part used as a whole number: rounded to the nearest, halves to the even neighbour.
int wholeNumber(float part);

}  // namespace sl::depreciation

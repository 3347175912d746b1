// The 40-year straight line: a twelfth of basis/40 for each month of 1988 that still lies
// within the 480 months counted from the purchase month.
#pragma once

#include "worksheet/worksheet_record.h"

namespace sl::depreciation {

// The year's amount from purchaseDate and homeBasis: twelve months while the life lasts
// through 1988, the months of 1988 still inside it in its last year, 0 once the 480 months
// are used up before 1988 begins.
float straightLine40Amount(const worksheet::WorksheetRecord& record);

}  // namespace sl::depreciation

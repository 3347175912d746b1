// Depreciation of the home for 1988: the class by purchase date, the interview for homes
// bought 1981-1986, and the year's amount with the line that names the method.
#pragma once

#include "depreciation/rate_table.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "worksheet/worksheet_record.h"

#include <string>

namespace sl::depreciation {

inline constexpr const char* kAbort = "Abort";

struct DepreciationResult {
  float depreciationAmount = 0;         // the whole home's depreciation for the year
  std::string depreciationDescription;  // one line naming the method, or "Abort"
};

// Reads purchaseDate and homeBasis of the record; may hold the interview on the console; reads
// at most one rate table file from the current directory. File errors raise AppError.
DepreciationResult classifyDepreciation(platform::Console& con, platform::FileSystem& fs,
                                        const worksheet::WorksheetRecord& record, RateTable& rateTable);

}  // namespace sl::depreciation

// Depreciation of the home for 1988: the class by purchase date, the interview for homes
// bought 1981-1986, and the year's amount with the line that names the method.
#pragma once

#include "depreciation/rate_table.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "worksheet/worksheet_record.h"

#include <string>

namespace sl::depreciation {

// How the classification ended: the year's depreciation settled, or the user left the
// interview for the main menu ("M" at a question), when the print stops with nothing printed.
enum class DepreciationOutcome { kSettled, kLeftForMenu };

struct [[nodiscard]] DepreciationResult {
  float depreciationAmount = 0;         // the whole home's depreciation for the year; 0 when left
  std::string depreciationDescription;  // one line naming the method; empty when left
  DepreciationOutcome outcome = DepreciationOutcome::kSettled;
};

// Reads purchaseDate and homeBasis of the record; may hold the interview on the console; reads
// at most one rate table file from the current directory. File errors raise AppError.
DepreciationResult classifyDepreciation(platform::Console& con, platform::FileSystem& fs,
                                        const worksheet::WorksheetRecord& record, RateTable& rateTable);

}  // namespace sl::depreciation

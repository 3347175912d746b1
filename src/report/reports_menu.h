// The Reports menu and the print flow of the two-page worksheet.
#pragma once

#include "depreciation/rate_table.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "worksheet/worksheet_record.h"

namespace sl::report {

// Runs until "Main Menu", the user leaving the depreciation interview, or a failure (AppError,
// which the main menu catches). Each print appends its stream to NAME.PRN.
void reportsMenuScreen(platform::Console& con, platform::FileSystem& fs, worksheet::Worksheet& ws,
                       depreciation::RateTable& rateTable);

}  // namespace sl::report

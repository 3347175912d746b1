// The Reports menu and the print flow of the two-page worksheet.
#pragma once

#include "depreciation/rate_table.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/system_printer.h"
#include "worksheet/worksheet_record.h"

namespace sl::report {

// Runs until "Main Menu", the user leaving the depreciation interview, or a failure (AppError,
// which the main menu catches). Each complete print is appended to NAME.PRN, written anew as
// NAME.PDF and sent to the system printer's default queue when there is one.
void reportsMenuScreen(platform::Console& con, platform::FileSystem& fs, platform::SystemPrinter& printer,
                       worksheet::Worksheet& ws, depreciation::RateTable& rateTable);

}  // namespace sl::report

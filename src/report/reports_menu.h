// The Reports menu and the print flow of the two-page worksheet.
#pragma once

#include "depreciation/rate_table.h"
#include "platform/file_system.h"
#include "platform/print/system_printer.h"
#include "platform/screen/console.h"
#include "worksheet/worksheet_record.h"

namespace sl::report {

// Runs until "Main Menu", the user leaving the depreciation interview, or a failure (AppError,
// which the main menu catches). Each complete print goes its way by the rule of
// print_delivery.h; one that did not reach every place the printer prompt named ends as an
// AppError whose reason says what became of it.
void reportsMenuScreen(platform::Console& con, platform::FileSystem& fs, platform::SystemPrinter& printer,
                       worksheet::Worksheet& ws, depreciation::RateTable& rateTable);

}  // namespace sl::report

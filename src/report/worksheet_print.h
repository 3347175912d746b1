// One print of the worksheet, shared by Print WorkSheet and the command line: the record read
// fresh, the renter rule, the depreciation (the interview's answer from the screen or given up
// front), both pages composed whole, and only then the print delivered.
#pragma once

#include "depreciation/classify_depreciation.h"
#include "depreciation/rate_table.h"
#include "platform/file_system.h"
#include "platform/print/system_printer.h"
#include "report/print_delivery.h"
#include "worksheet/worksheet_file.h"
#include "worksheet/worksheet_record.h"

#include <optional>
#include <string>

namespace sl::report {

// The side of a print that faces the user: where the interview's answer comes from, and what
// is shown while the print is made. The screen shows "Printing..." and holds the interview;
// the command line shows nothing and has its answer from an option.
class PrintSide : public depreciation::InterviewAnswers {
 public:
  // Once the depreciation is settled, before both pages are composed.
  virtual void composing() {}
  // Once both pages are composed, before the print goes to its files and its queue.
  virtual void delivering() {}
};

// What a print works from: the print's copy of the record (the renter rule applied) and the
// depreciation, whose outcome is kLeftForMenu when the interview got no answer.
struct PrintInputs {
  worksheet::WorksheetRecord record;
  depreciation::DepreciationResult depreciation;
};

// Reads ws's record fresh from its file (into ws; opened as `loadFor` says), applies the renter rule to the print's
// copy and, for a home that is not rented, settles the depreciation through `answers`. Failures (the file, a rate
// table) raise AppError.
[[nodiscard]] PrintInputs settlePrintInputs(platform::FileSystem& fs, worksheet::Worksheet& ws,
                                            depreciation::RateTable& rateTable, depreciation::InterviewAnswers& answers,
                                            worksheet::LoadFor loadFor = worksheet::LoadFor::kReadWrite);

// The whole printer stream of both pages, exactly what a print appends to NAME.PRN; nothing
// when the interview got no answer. Failures (the 0/0 of line 3 when the areas were never
// entered, the file, a rate table) raise AppError, with nothing written anywhere.
[[nodiscard]] std::optional<std::string> composeWorksheetPrint(
    platform::FileSystem& fs, worksheet::Worksheet& ws, depreciation::RateTable& rateTable, PrintSide& side,
    worksheet::LoadFor loadFor = worksheet::LoadFor::kReadWrite);

// Composes the print and delivers it whole to `destination` (deliverPrint): NAME.PRN,
// NAME.PDF and the queue, and what became of each. Nothing, and nothing written, when the
// interview got no answer.
[[nodiscard]] std::optional<PrintReport> printWorksheet(platform::FileSystem& fs, platform::SystemPrinter& printer,
                                                        const platform::PrintDestination& destination,
                                                        worksheet::Worksheet& ws, depreciation::RateTable& rateTable,
                                                        PrintSide& side);

}  // namespace sl::report

// One print of the worksheet: settled, composed whole, delivered.
#include "report/worksheet_print.h"

#include "report/worksheet_figures.h"
#include "worksheet/worksheet_file.h"

namespace sl::report {

// Each function here builds on the one before it: the inputs are settled, both pages become one
// string, and that string is delivered. An interview left unanswered goes up as an empty optional,
// and an AppError passes through uncaught.
PrintInputs settlePrintInputs(platform::FileSystem& fs, worksheet::Worksheet& ws, depreciation::RateTable& rateTable,
                              depreciation::InterviewAnswers& answers, worksheet::LoadFor loadFor) {
  worksheet::loadWorksheet(fs, ws, loadFor);
  // The renter rule works on the print's copy; the shared fields keep what was loaded.
  PrintInputs inputs{printCopy(ws.record), {}};
  // A renter keeps the empty depreciation set above, so no interview question is asked.
  if (!isRented(inputs.record))
    inputs.depreciation = depreciation::classifyDepreciation(fs, inputs.record, rateTable, answers);
  return inputs;
}

std::optional<std::string> composeWorksheetPrint(platform::FileSystem& fs, worksheet::Worksheet& ws,
                                                 depreciation::RateTable& rateTable, PrintSide& side,
                                                 worksheet::LoadFor loadFor) {
  const PrintInputs inputs = settlePrintInputs(fs, ws, rateTable, side, loadFor);
  // Tested before composing(), so the side is not told of pages that will never be made.
  if (inputs.depreciation.outcome == depreciation::DepreciationOutcome::kLeftForMenu) return std::nullopt;
  side.composing();
  return worksheetStream(ws.name, inputs.record, inputs.depreciation);
}

std::optional<PrintReport> printWorksheet(platform::FileSystem& fs, platform::SystemPrinter& printer,
                                          const platform::PrintDestination& destination, worksheet::Worksheet& ws,
                                          depreciation::RateTable& rateTable, PrintSide& side) {
  const std::optional<std::string> stream = composeWorksheetPrint(fs, ws, rateTable, side);
  if (!stream) return std::nullopt;
  side.delivering();
  return deliverPrint(fs, printer, destination, ws.name, *stream);
}

}  // namespace sl::report

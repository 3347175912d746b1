// One print of the worksheet: settled, composed whole, delivered.
#include "report/worksheet_print.h"

#include "report/print_delivery.h"
#include "report/printed_layout.h"
#include "report/printer_port.h"
#include "report/worksheet_figures.h"
#include "worksheet/worksheet_file.h"

namespace sl::report {

PrintInputs settlePrintInputs(platform::FileSystem& fs, worksheet::Worksheet& ws, depreciation::RateTable& rateTable,
                              depreciation::InterviewAnswers& answers) {
  worksheet::loadWorksheet(fs, ws);
  // The renter rule works on the print's copy; the shared fields keep what was loaded.
  PrintInputs inputs{printCopy(ws.record), {}};
  if (!isRented(inputs.record))
    inputs.depreciation = depreciation::classifyDepreciation(fs, inputs.record, rateTable, answers);
  return inputs;
}

std::optional<std::string> composeWorksheetPrint(platform::FileSystem& fs, worksheet::Worksheet& ws,
                                                 depreciation::RateTable& rateTable, PrintSide& side) {
  const PrintInputs inputs = settlePrintInputs(fs, ws, rateTable, side);
  if (inputs.depreciation.outcome == depreciation::DepreciationOutcome::kLeftForMenu) return std::nullopt;
  WorksheetComputation computation(inputs.record, inputs.depreciation);
  PrinterPort port;
  int pageNumber = 1;
  side.pageStarts();
  printPageHeading(port, ws.name, pageNumber);
  printPageOne(port, computation);
  side.pageStarts();
  printPageHeading(port, ws.name, pageNumber);
  printPageTwo(port, computation.figures());
  return port.stream();
}

PrintOutcome printWorksheet(platform::FileSystem& fs, platform::SystemPrinter& printer,
                            const platform::PrintDestination& destination, worksheet::Worksheet& ws,
                            depreciation::RateTable& rateTable, PrintSide& side) {
  const std::optional<std::string> stream = composeWorksheetPrint(fs, ws, rateTable, side);
  if (!stream) return PrintOutcome::kNoAnswer;
  side.delivering();
  deliverPrint(fs, printer, destination, ws.name, *stream);
  return PrintOutcome::kPrinted;
}

}  // namespace sl::report

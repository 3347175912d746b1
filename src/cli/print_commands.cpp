// show and print.
#include "cli/print_commands.h"

#include "cli/given_answer.h"
#include "depreciation/rate_table.h"
#include "platform/app_error.h"
#include "report/print_delivery.h"
#include "report/worksheet_print.h"

namespace sl::cli {

int showCommand(const Command& command, CommandServices& services) {
  const std::optional<std::string> name = existingWorksheet(services, command.operands.front());
  if (!name) return 1;
  worksheet::Worksheet ws{*name, {}};
  depreciation::RateTable rateTable;
  GivenAnswer side(command.answer);
  const bool shown = forWorksheet(services, *name, [&] {
    const std::optional<std::string> stream =
        report::composeWorksheetPrint(services.fs, ws, rateTable, side, worksheet::LoadFor::kReadOnly);
    if (!stream) {
      services.output.complain(aboutWorksheet(*name, side.reason()));
      return false;
    }
    services.output.write(report::textOfStream(*stream));
    return true;
  });
  return shown ? 0 : 1;
}

int printCommand(const Command& command, CommandServices& services) {
  // Where the prints go is asked once, as the printer prompt asks it once for each print.
  std::optional<platform::PrintDestination> destination;
  depreciation::RateTable rateTable;  // one for the run, as the screens keep one
  bool allPrinted = true;
  for (const std::string& operand : command.operands) {
    const std::optional<std::string> name = existingWorksheet(services, operand);
    if (!name) {
      allPrinted = false;
      continue;
    }
    if (!destination) destination = services.printer.defaultDestination();
    worksheet::Worksheet ws{*name, {}};
    GivenAnswer side(command.answer);
    const bool printed = forWorksheet(services, *name, [&] {
      const std::optional<report::PrintReport> report =
          report::printWorksheet(services.fs, services.printer, *destination, ws, rateTable, side);
      if (!report) {
        services.output.complain(aboutWorksheet(*name, side.reason()));
        return false;
      }
      // What the error screen would show, with the line that says what became of the print.
      if (report->errorNumber != 0) throw platform::AppError(report->errorNumber, "the print", {}, report->reason);
      return true;
    });
    if (!printed) allPrinted = false;
  }
  return allPrinted ? 0 : 1;
}

}  // namespace sl::cli

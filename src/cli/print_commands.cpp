// show and print.
#include "cli/print_commands.h"

#include "cli/given_answer.h"
#include "depreciation/rate_table.h"
#include "platform/cp437.h"
#include "report/worksheet_print.h"

namespace sl::cli {

std::string printAsText(std::string_view stream) {
  std::string text = platform::cp437ToUtf8(stream);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

int showCommand(const Command& command, CommandServices& services) {
  const std::optional<std::string> name = existingWorksheet(services, command.operands.front());
  if (!name) return 1;
  worksheet::Worksheet ws{*name, {}};
  depreciation::RateTable rateTable;
  GivenAnswer side(command.answer);
  const bool shown = forWorksheet(services, *name, [&] {
    const std::optional<std::string> stream = report::composeWorksheetPrint(services.fs, ws, rateTable, side);
    if (!stream) {
      services.output.complain(aboutWorksheet(*name, side.reason()));
      return false;
    }
    services.output.write(printAsText(*stream));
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
      if (report::printWorksheet(services.fs, services.printer, *destination, ws, rateTable, side) ==
          report::PrintOutcome::kPrinted)
        return true;
      services.output.complain(aboutWorksheet(*name, side.reason()));
      return false;
    });
    if (!printed) allPrinted = false;
  }
  return allPrinted ? 0 : 1;
}

}  // namespace sl::cli

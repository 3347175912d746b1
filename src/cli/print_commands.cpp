// show and print.
#include "cli/print_commands.h"

#include "cli/given_answer.h"
#include "cli/worksheet_names.h"
#include "cli/worksheet_verdict.h"
#include "depreciation/rate_table.h"
#include "failure/error_words.h"
#include "platform/characters.h"
#include "platform/cp437.h"
#include "report/print_delivery.h"
#include "report/worksheet_print.h"

namespace sl::cli {
namespace {

// "sent to rawq (request id rawq-46)", and whether the queue holds the job for now.
std::string sentLine(const platform::PrintDestination& destination, const std::string& requestId) {
  std::string line = "sent to " + platform::withoutControls(destination.queue);
  if (!requestId.empty()) line += " (request id " + requestId + ")";
  if (destination.queueState == platform::PrintDestination::QueueState::kStopped)
    line += " (stopped: the print will wait)";
  return line;
}

}  // namespace

int showCommand(const Command& command, CommandServices& services) {
  const std::optional<GivenAnswers> answers = givenAnswers(command, services);
  if (!answers) return 1;
  depreciation::RateTable rateTable;  // one for the run, as the screens keep one
  bool allShown = true;
  // Each print after the one before, in the order named; one that cannot be shown gets its line.
  for (const std::string& operand : command.operands) {
    const std::optional<std::string> name = existingWorksheet(services, operand);
    if (!name) {
      allShown = false;
      continue;
    }
    worksheet::Worksheet ws{*name, {}};
    GivenAnswer side(*answers, *name);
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
    if (ws.filed) sayNotes(services.output, shownName(*name), ruleNotes(ws.record));
    if (!shown) allShown = false;
  }
  return allShown ? 0 : 1;
}

int printCommand(const Command& command, CommandServices& services) {
  // A malformed answers file is refused before anything is printed.
  const std::optional<GivenAnswers> answers = givenAnswers(command, services);
  if (!answers) return 1;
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
    if (!destination)
      destination =
          command.printer ? services.printer.namedDestination(*command.printer) : services.printer.defaultDestination();
    worksheet::Worksheet ws{*name, {}};
    GivenAnswer side(*answers, *name);
    const bool printed = forWorksheet(services, *name, [&] {
      const std::optional<report::PrintReport> report =
          report::printWorksheet(services.fs, services.printer, *destination, ws, rateTable, side);
      if (!report) {
        services.output.complain(aboutWorksheet(*name, side.reason()));
        return false;
      }
      // The printer has the print: its line, as lp gives its request id; a PDF that could not
      // be made or written is a warning.
      if (report->job == platform::JobResult::Outcome::kSent) {
        services.output.complain(aboutWorksheet(*name, sentLine(*destination, report->requestId)));
        if (report->errorNumber) services.output.complain(aboutWorksheet(*name, "warning: " + report->wholeReason));
        return true;
      }
      // What the error screen would show, with what became of the print in its fullest words
      // (a line on standard error has no width to fit).
      if (report->errorNumber) {
        services.output.complain(aboutWorksheet(
            *name, platform::cp437ToUtf8(failure::errorLine(*report->errorNumber)) + ": " + report->wholeReason));
        return false;
      }
      services.output.complain(
          aboutWorksheet(*name, "written to " + platform::cp437ToUtf8(report::printerFileName(*name)) + " and " +
                                    platform::cp437ToUtf8(report::pdfFileName(*name)) + " (no printer set up)"));
      return true;
    });
    if (ws.filed) sayNotes(services.output, shownName(*name), ruleNotes(ws.record));
    if (!printed) allPrinted = false;
  }
  return allPrinted ? 0 : 1;
}

}  // namespace sl::cli

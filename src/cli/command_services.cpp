// The steps the commands share.
#include "cli/command_services.h"

#include "cli/worksheet_names.h"
#include "cli/worksheet_verdict.h"
#include "failure/failure_trap.h"

namespace sl::cli {

std::string aboutWorksheet(const std::string& worksheetName, std::string_view message) {
  return shownName(worksheetName) + ": " + std::string(message);
}

std::optional<std::string> existingWorksheet(CommandServices& services, std::string_view operand) {
  std::variant<std::string, NameProblem> name = worksheetNameFor(operand);
  if (const auto* problem = std::get_if<NameProblem>(&name)) {
    services.output.complain(problem->message);
    return std::nullopt;
  }
  const std::string& worksheetName = std::get<std::string>(name);
  if (const std::optional<std::string> missing = missingWorksheet(services.fs, worksheetName)) {
    services.output.complain(aboutWorksheet(worksheetName, *missing));
    return std::nullopt;
  }
  return worksheetName;
}

bool forWorksheet(CommandServices& services, const std::string& worksheetName, const std::function<bool()>& work) {
  bool done = false;
  const std::optional<failure::TrappedFailure> failure = failure::trapFailure([&] { done = work(); });
  if (!failure) return done;
  services.output.complain(aboutWorksheet(worksheetName, failureWords(*failure)));
  return false;
}

}  // namespace sl::cli

// The steps the commands share.
#include "cli/command_services.h"

#include "cli/worksheet_names.h"
#include "platform/app_error.h"
#include "platform/cp437.h"
#include "shell/error_screens.h"

#include <new>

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
  int failure = 0;
  std::string detail;
  std::string reason;
  try {
    return work();
  } catch (const platform::AppError& e) {
    failure = e.number();
    detail = e.detail();
    reason = e.reason();
  } catch (const std::bad_alloc&) {
    failure = platform::err::kOutOfMemory;
  }
  // The error screen's words, and its reason line where it has one.
  std::string line = shell::errorLine(failure, detail);
  if (!reason.empty()) line += ": " + reason;
  services.output.complain(aboutWorksheet(worksheetName, platform::cp437ToUtf8(line)));
  return false;
}

}  // namespace sl::cli

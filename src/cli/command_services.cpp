// The steps the commands share.
#include "cli/command_services.h"

#include "cli/worksheet_names.h"
#include "cli/worksheet_verdict.h"
#include "failure/failure_trap.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sl::cli {

// Reads a command's input and settles, for one worksheet, whether the command can go on.
// existingWorksheet turns an operand into a name and checks that its file is there; forWorksheet
// then runs the work and turns a trapped failure into a line. Both complain through
// services.output, but work that returns false must have given its own line.
FileText readFileArgument(const std::string& path, std::size_t largest, std::string_view tooLarge) {
  FileText result;
  // Owns only a file opened here: for "-" it stays null, so fclose is not run and stdin stays
  // open.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, std::fclose);
  std::FILE* in = stdin;
  if (path != "-") {
    file.reset(std::fopen(path.c_str(), "rb"));
    if (!file) {
      result.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
      return result;
    }
    in = file.get();
  }
  char buffer[4096];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
    result.text.append(buffer, n);
    // Tested after each block, so exactly `largest` bytes still pass, and the text may exceed it
    // by up to 4096 bytes.
    if (result.text.size() > largest) {
      result.problem = std::string(tooLarge);
      return result;
    }
    if (n < sizeof buffer) break;
  }
  if (std::ferror(in)) result.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
  return result;
}

std::string aboutWorksheet(const std::string& worksheetName, std::string_view message) {
  return shownName(worksheetName) + ": " + std::string(message);
}

std::optional<std::string> existingWorksheet(CommandServices& services, std::string_view operand) {
  std::variant<std::string, NameProblem> name = worksheetNameFor(operand);
  // There is no worksheet name to put before this message, so it goes out as it is.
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
  // `done` stays false when `work` is cut short by a failure.
  const std::optional<failure::TrappedFailure> failure = failure::trapFailure([&] { done = work(); });
  if (!failure) return done;
  services.output.complain(aboutWorksheet(worksheetName, failureWords(*failure)));
  return false;
}

}  // namespace sl::cli

// The commands' dispatch, and the command line on the real streams.
#include "cli/commands.h"

#include "cli/exchange_commands.h"
#include "cli/print_commands.h"
#include "cli/worksheet_listing.h"
#include "platform/print/helper_printer.h"
#include "platform/program_location.h"

#include <cstdio>
#include <variant>

namespace sl::cli {
namespace {

// Standard output and standard error; what a command writes stands there before it ends.
class StandardStreams : public CommandOutput {
 public:
  void write(std::string_view text) override {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) failed_ = true;
  }
  void complain(std::string_view message) override {
    std::fflush(stdout);  // the lines stand in the order they were written
    std::fprintf(stderr, "studyledger: %.*s\n", static_cast<int>(message.size()), message.data());
  }
  // True when all of standard output was written.
  bool finish() { return std::fflush(stdout) == 0 && !failed_; }

 private:
  bool failed_ = false;
};

}  // namespace

int runCommand(const Command& command, CommandServices& services) {
  switch (command.name) {
    case CommandName::kShow:
      return showCommand(command, services);
    case CommandName::kPrint:
      return printCommand(command, services);
    case CommandName::kList:
      return listCommand(command, services);
    case CommandName::kExport:
      return exportCommand(command, services);
    case CommandName::kImport:
      return importCommand(command, services);
  }
  return 1;
}

std::optional<int> runCommandLine(std::span<const std::string_view> arguments, const std::string& programFolder) {
  const CommandLine parsed = parseCommandLine(arguments);
  if (std::holds_alternative<RunScreens>(parsed)) return std::nullopt;
  StandardStreams streams;
  if (const auto* refusal = std::get_if<Refusal>(&parsed)) {
    streams.complain(refusal->message);
    return 2;
  }
  int status = 0;
  if (const auto* asked = std::get_if<AskedFor>(&parsed)) {
    streams.write(asked->what == AskedFor::What::kHelp ? usageText(searchOrderText(programFolder)) : versionText());
  } else {
    // The installed tables and the print helpers are looked for only when a command needs them.
    platform::PosixFileSystem fs([&] { return platform::installedTablesFolder(programFolder); });
    platform::HelperPrinter printer = platform::HelperPrinter::ofProgramIn(programFolder);
    CommandServices services{fs, printer, streams};
    status = runCommand(std::get<Command>(parsed), services);
  }
  if (!streams.finish()) {
    std::fputs("studyledger: standard output cannot be written\n", stderr);
    return 1;
  }
  return status;
}

}  // namespace sl::cli

// Studyledger: the home-office deduction worksheet helper for the tax year 1988.
#include "cli/commands.h"
#include "platform/file_system.h"
#include "platform/print/helper_printer.h"
#include "platform/program_location.h"
#include "platform/terminal/terminal_console.h"
#include "shell/command_line.h"
#include "shell/studyledger.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  // What is installed beside the program is found from its folder: the rate tables and the
  // print helpers.
  const std::string programFolder = sl::platform::programDirectory();
  const std::string installedTables = sl::platform::installedTablesFolder(programFolder);
  // Arguments are answered before the console opens: they need no terminal and touch none.
  if (argc > 1) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    // A command (show, print, list, export, import) works without the screen.
    if (sl::cli::isCommandWord(arguments.front()))
      return sl::cli::runCommandLine(arguments, installedTables, programFolder);
    const sl::shell::ArgumentAnswer answer =
        sl::shell::answerArguments(arguments, sl::shell::searchOrderText(programFolder));
    std::fputs(answer.standardOutput.c_str(), stdout);
    std::fputs(answer.standardError.c_str(), stderr);
    if (std::fflush(stdout) != 0) {
      std::fputs("studyledger: standard output cannot be written\n", stderr);
      return 1;
    }
    return answer.exitStatus;
  }
  std::unique_ptr<sl::platform::Console> console;
  try {
    console = sl::platform::openTerminalConsole();
  } catch (const sl::platform::NoTerminal& e) {
    std::fprintf(stderr, "studyledger: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    // Anything else that keeps the terminal from being set up (no pipe, no memory).
    std::fprintf(stderr, "studyledger: cannot set up the terminal (%s)\n", e.what());
    return 1;
  }
  sl::platform::PosixFileSystem files(installedTables);
  // The print helpers run only when a print needs them; finding them costs nothing yet.
  sl::platform::HelperPrinter printer(sl::platform::HelperPrinter::findHelpers(programFolder));
  sl::shell::runStudyledger(*console, files, printer);
  return 0;
}

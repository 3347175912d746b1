// Studyledger: the home-office deduction worksheet helper for the tax year 1988.
#include "cli/commands.h"
#include "platform/file_system.h"
#include "platform/print/helper_printer.h"
#include "platform/program_location.h"
#include "platform/terminal/terminal_console.h"
#include "shell/studyledger.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  // What is installed beside the program is found from its folder: the rate tables and the
  // print helpers, each looked for (and its place checked) when it is first needed.
  const std::string programFolder = sl::platform::programDirectory();
  // Arguments are answered before the console opens: they need no terminal and touch none.
  // A command (show, print, list, export, import) works without the screen; only
  // "studyledger --" asks for the screens.
  if (argc > 1) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (const std::optional<int> status = sl::cli::runCommandLine(arguments, programFolder)) return *status;
  }
  std::unique_ptr<sl::platform::Console> console;
  try {
    console = sl::platform::openTerminalConsole();
  } catch (const sl::platform::NoTerminal& e) {
    std::fprintf(stderr, "studyledger: %s\n", e.what());
    return 1;
  } catch (const std::bad_alloc&) {
    // A memory limit (ulimit -v) too low for curses' screen.
    std::fputs("studyledger: not enough memory to set up the terminal\n", stderr);
    return 1;
  } catch (const std::exception& e) {
    // Anything else that keeps the terminal from being set up (no pipe, no memory).
    std::fprintf(stderr, "studyledger: cannot set up the terminal (%s)\n", e.what());
    return 1;
  }
  sl::platform::PosixFileSystem files([&] { return sl::platform::installedTablesFolder(programFolder); });
  // The print helpers run only when a print needs them; finding them costs nothing yet.
  sl::platform::HelperPrinter printer = sl::platform::HelperPrinter::ofProgramIn(programFolder);
  sl::shell::runStudyledger(*console, files, printer);
  return 0;
}

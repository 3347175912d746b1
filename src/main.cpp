// Studyledger: the home-office deduction worksheet helper for the tax year 1988.
#include "platform/file_system.h"
#include "platform/terminal/terminal_console.h"
#include "shell/studyledger.h"

#include <cstdio>
#include <memory>

int main() {
  std::unique_ptr<sl::platform::Console> console;
  try {
    console = sl::platform::openTerminalConsole();
  } catch (const sl::platform::NoTerminal& e) {
    std::fprintf(stderr, "studyledger: %s\n", e.what());
    return 1;
  }
  sl::platform::PosixFileSystem files;
  sl::shell::runStudyledger(*console, files);
  return 0;
}

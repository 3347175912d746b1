// The whole program on the in-memory console, with no printer set up (a print goes to its
// files only).
#pragma once

#include "platform/file_system.h"
#include "platform/print/memory_printer.h"
#include "platform/screen/memory_console.h"
#include "shell/studyledger.h"
#include "testing/script_runs.h"

namespace sl::testing {

// Runs the program until it ends (true) or waits after the script has run out (false).
[[nodiscard]] inline bool runUntilIdle(platform::MemoryConsole& con, platform::FileSystem& fs) {
  platform::MemoryPrinter printer;
  return runsToEnd([&] { shell::runStudyledger(con, fs, printer); });
}

}  // namespace sl::testing

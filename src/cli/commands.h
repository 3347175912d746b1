// The commands that work without the screen: show, print, list, export, import. The program
// runs them when its first argument names one, before any console is opened; they read no
// key and need no terminal.
#pragma once

#include "cli/command_line.h"
#include "cli/command_services.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sl::cli {

// Runs the command; its exit status: 0 when all was done, 1 when a worksheet could not be
// done (one line on standard error for each).
[[nodiscard]] int runCommand(const Command& command, CommandServices& services);

// The whole command line of the program when it has arguments, with the real file system of
// the current folder, the print helpers and the standard streams: a command, or the answer to
// --help or --version; the exit status (2 for a refused command line). Nothing when the line
// asks for the screens ("studyledger --"), which the caller then runs.
// `programFolder` is the program's own finding, where the installed tables and the print
// helpers are looked for.
[[nodiscard]] std::optional<int> runCommandLine(std::span<const std::string_view> arguments,
                                                const std::string& programFolder);

}  // namespace sl::cli

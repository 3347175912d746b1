// The command line. Started without arguments the program runs full-screen; --help (-h) and
// --version (-V) are answered on standard output, and any other argument is refused, all without
// a terminal, before the console is opened.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sl::shell {

struct [[nodiscard]] ArgumentAnswer {
  int exitStatus;  // 0 for --help and --version, 2 for a refused argument
  std::string standardOutput;
  std::string standardError;
};

// The answer to a command line that has arguments. Every argument must be --help, -h,
// --version or -V; help is answered before the version. `searchOrder` is the help text's list
// of the places of the installed tables and the print helpers (searchOrderText).
ArgumentAnswer answerArguments(std::span<const std::string_view> arguments, std::string_view searchOrder);

// The search order of the installed tables and both print helpers as --help shows it: one line
// per place, indented, with what became of it ("used", "not there", "not used: ...").
std::string searchOrderText(const std::string& programDirectory);

// The argument as it can stand in one line of a terminal: control characters (an escape
// sequence, a line end) written as \xHH, so a message that names it cannot change the terminal.
std::string shownArgument(std::string_view argument);

}  // namespace sl::shell

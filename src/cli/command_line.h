// The command line of the commands that work without the screen: the command word, its
// operands and its options, in the usual GNU forms (options anywhere after the command word,
// "--straight-line=35" or "--straight-line 35", "--" before operands that begin with '-').
#pragma once

#include "depreciation/classify_depreciation.h"
#include "shell/command_line.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sl::cli {

enum class CommandName { kShow, kPrint, kList, kExport, kImport };

struct Command {
  CommandName name;
  std::vector<std::string> operands;  // worksheet names, or the file to import (as given)
  // The interview's answer for a home bought 1981-1986; nothing when no option gave one.
  std::optional<depreciation::InterviewAnswer> answer;
  bool csv = false;                       // list --csv
  std::optional<std::string> importName;  // import --name NAME (as given)
  bool force = false;                     // import --force
};

// --help or --version among a command's arguments: answered as without the command.
struct AskedForHelp {
  std::string argument;
};

// A command line that cannot be run: the line to say on standard error (exit status 2).
struct Refusal {
  std::string message;
};

// Whether the first argument names a command.
bool isCommandWord(std::string_view argument);

// The command line whose first argument is a command word.
std::variant<Command, AskedForHelp, Refusal> parseCommand(std::span<const std::string_view> arguments);

// An argument as it can stand in one line of a terminal: control characters written as \xHH.
using shell::shownArgument;

}  // namespace sl::cli

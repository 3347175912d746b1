// The program's command line: what it is asked for when it has arguments. One table of the
// options (each with its word, its short form, whether it takes a value, the commands it
// belongs to and its line of help) drives both the reading of the arguments and the usage
// text, so that the two cannot drift apart. The usual GNU forms hold: options anywhere after
// the command word, "--straight-line=35" or "--straight-line 35", "-h" wherever "--help"
// stands, a short form's value attached or apart ("-dQUEUE", "-d QUEUE"), and "--" before
// arguments that are names although they begin with '-'.
#pragma once

#include "depreciation/classify_depreciation.h"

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
  std::optional<std::string> printer;     // print -d QUEUE (as given)
};

// No command at all ("studyledger --"): the program runs full-screen, as without arguments.
struct RunScreens {};

// --help (-h) or --version (-V), on the program's own line or among a command's arguments:
// answered as without the command. Help is answered before the version.
struct AskedFor {
  enum class What { kHelp, kVersion };
  What what;
};

// A command line that cannot be run: the line to say on standard error (exit status 2),
// without the program's name.
struct Refusal {
  std::string message;
};

using CommandLine = std::variant<RunScreens, Command, AskedFor, Refusal>;

// The arguments after the program's name (at least one).
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// The answer to --help: the usage, with `searchOrder` (searchOrderText) as the list of the
// places of the installed tables and the print helpers.
std::string usageText(std::string_view searchOrder);

// The answer to --version: the version, the copyright, the licence and the warranty.
std::string versionText();

// The search order of the installed tables and both print helpers as --help shows it: one line
// per place, indented, with what became of it ("used", "not there", "not used: ...").
std::string searchOrderText(const std::string& programDirectory);

// An argument (UTF-8) as it can stand in one line of a terminal: the bytes of each control
// character (C0, DEL and C1: an escape sequence, a line end, U+009B) and each byte that is no
// UTF-8 character (a C1 byte such as 0x9B alone) written as \xHH, so a message that names it
// cannot change the terminal.
std::string shownArgument(std::string_view argument);

}  // namespace sl::cli

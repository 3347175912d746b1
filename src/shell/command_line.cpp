// The command line's answers: the usage text, the version line and the refusal.
#include "shell/command_line.h"

#include "platform/build_info.h"

#include <algorithm>
#include <cstdio>

namespace sl::shell {
namespace {

constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";

std::string usage(std::string_view searchOrder) {
  std::string text =
      "Usage: studyledger [--help | --version]\n"
      "\n"
      "The home-office deduction worksheet for the tax year 1988: the office and home\n"
      "areas, the home and business expenses, the depreciation of the home, and the\n"
      "printed two-page worksheet. Started without arguments, it runs full-screen in\n"
      "a terminal of at least 80 x 25 and is used with the keyboard; choice 5 of the\n"
      "main menu ends it.\n"
      "\n"
      "Files, in the current folder:\n"
      "  NAME.TXW    the worksheet NAME (one 78-byte record), created by the program\n"
      "  NAME.PRN    every print of worksheet NAME, appended as the printer stream\n"
      "  NAME.PDF    the latest print of worksheet NAME, written anew at every print\n"
      "  *.OVL       the fifteen depreciation rate tables, ACRS.OVL to MACRS.OVL\n"
      "\n"
      "Rate tables: a table in the current folder is always used, so an edited copy\n"
      "there wins; a table that is not there is read from the installed tables folder.\n"
      "\n"
      "The installed tables and the print helpers are looked for in this order; the\n"
      "first one there is used when it and every folder above it belong to root or\n"
      "to you and nobody else can write to them (a folder such as /tmp, root's with\n"
      "the sticky bit, counts as safe above your own):\n";
  text += searchOrder;
  text +=
      "\n"
      "Printing: a print is appended to NAME.PRN and written anew to NAME.PDF; when\n"
      "CUPS has a default destination (LPDEST, PRINTER, lpoptions, the scheduler's\n"
      "default), it is also sent there as one job. Without one, the files are the\n"
      "print.\n"
      "\n"
      "  --help       show this text and exit\n"
      "  --version    show the version and exit\n"
      "\n"
      "More in the manual page: man studyledger\n";
  return text;
}

// The argument as it can stand in one line of a terminal: control characters (an escape
// sequence, a line end) are written as \xHH, so the refusal cannot change the terminal.
std::string shown(std::string_view argument) {
  std::string out;
  for (const char c : argument) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

ArgumentAnswer answerArguments(std::span<const std::string_view> arguments, std::string_view searchOrder) {
  for (const std::string_view argument : arguments) {
    if (argument != kHelp && argument != kVersion)
      return {2, {}, "studyledger: unknown argument '" + shown(argument) + "' (studyledger --help tells the usage)\n"};
  }
  if (std::find(arguments.begin(), arguments.end(), kHelp) != arguments.end()) return {0, usage(searchOrder), {}};
  return {0, "studyledger " + std::string(platform::kVersion) + "\n", {}};
}

}  // namespace sl::shell

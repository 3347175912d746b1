// The command line's answers: the usage text, the version line and the refusal.
#include "shell/command_line.h"

#include "platform/build_info.h"
#include "platform/print/helper_protocol.h"
#include "platform/program_location.h"

#include <algorithm>
#include <cstdio>

namespace sl::shell {
namespace {

// Turns the program's arguments into a ready answer, an exit status with the text for each stream,
// and prints nothing itself. The arguments are checked against four exact spellings before one is
// answered. The help text takes the search-order list as a finished string, so the caller builds
// it with searchOrderText and hands it to answerArguments, whose result then depends only on its
// inputs and the built-in version. searchOrderText gets the candidate places from the platform
// layer and only words their state.
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";
// The short forms, as GNU programs have them.
constexpr std::string_view kHelpShort = "-h";
constexpr std::string_view kVersionShort = "-V";

bool isHelp(std::string_view argument) { return argument == kHelp || argument == kHelpShort; }
bool isVersion(std::string_view argument) { return argument == kVersion || argument == kVersionShort; }

// The search order goes between two literals. The first ends with a colon and a line end and the
// second begins with an empty line, so `searchOrder` must bring its own final line end.
std::string usage(std::string_view searchOrder) {
  std::string text =
      "Usage: studyledger [-h | --help | -V | --version]\n"
      "       studyledger show NAME [ANSWER]\n"
      "       studyledger print NAME... [ANSWER]\n"
      "       studyledger list [--csv] [ANSWER]\n"
      "       studyledger export NAME\n"
      "       studyledger import FILE [--name NAME] [--force]\n"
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
      "  -h, --help       show this text and exit\n"
      "  -V, --version    show the version and exit\n"
      "\n"
      "Commands, without the screen (no terminal needed; NAME as at the name entry):\n"
      "  show NAME            the worksheet's print on standard output, as text\n"
      "  print NAME...        print each worksheet as Print WorkSheet does\n"
      "  list [--csv]         every worksheet of the folder with its main figures\n"
      "  export NAME          the worksheet as a JSON object on standard output\n"
      "  import FILE          NAME.TXW from such an object (FILE '-': standard input);\n"
      "                       --name NAME names it, --force replaces an existing one\n"
      "ANSWER, for a home bought 1981-1986, is the depreciation interview's answer:\n"
      "  --accelerated        no straight-line election (the tables of its class)\n"
      "  --straight-line YEARS   the life period elected (15, 18 or 19; 35; 45)\n"
      "Exit status: 0 all done, 1 a worksheet could not be done, 2 a bad command line.\n"
      "\n"
      "More in the manual page: man studyledger\n";
  return text;
}

}  // namespace

// The argument as it can stand in one line of a terminal: control characters (an escape
// sequence, a line end) are written as \xHH, so the refusal cannot change the terminal.
std::string shownArgument(std::string_view argument) {
  std::string out;
  for (const char c : argument) {
    // A plain char may be signed, and a byte such as 0xe9 would then be negative and count as
    // below 0x20. As unsigned, bytes from 0x80 up are copied unchanged, which keeps UTF-8 names
    // readable.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      // Room for a backslash, an x, two hex digits and the closing NUL: a line feed becomes \x0a.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string searchOrderText(const std::string& programDirectory) {
  // Answered before a place is worked out from the folder. The line ends with a line end, as
  // usage() needs.
  if (programDirectory.empty()) return "  (the program's own folder cannot be told: none is used)\n";
  struct Kind {
    std::string label;
    std::vector<platform::Place> places;
  };
  // The order here is the order of the printed groups. A helper's name serves both as its label
  // and as the name looked up, so the two cannot differ.
  const Kind kinds[] = {
      {"rate tables", platform::installedTablesPlaces(programDirectory)},
      {std::string(platform::helper_protocol::kPrintHelper),
       platform::helperPlaces(programDirectory, platform::helper_protocol::kPrintHelper)},
      {std::string(platform::helper_protocol::kPdfHelper),
       platform::helperPlaces(programDirectory, platform::helper_protocol::kPdfHelper)},
  };
  std::string text;
  for (const Kind& kind : kinds) {
    // Starts again for each kind: a rate tables folder in use says nothing about the helpers.
    bool used = false;
    for (std::size_t i = 0; i < kind.places.size(); ++i) {
      const platform::Place& place = kind.places[i];
      std::string state;
      // Absence is tested first, then distrust, and neither sets `used`, so a later place can
      // still be the one used. Four places that are missing, untrusted, good and good read "not
      // there", "not used: ...", "used" and "there, not needed".
      if (!place.there) {
        state = "not there";
      } else if (!place.untrusted.empty()) {
        state = "not used: " + place.untrusted;
      } else {
        state = used ? "there, not needed" : "used";
        used = true;
      }
      std::string label = i == 0 ? kind.label + ":" : "";
      // Pads the label so that the paths line up: "rate tables:" has 12 characters and gets 8
      // spaces, and an empty label becomes 20. A label longer than 20 would be cut.
      label.resize(20, ' ');
      text += "  " + label + place.path + " (" + state + ")\n";
    }
  }
  return text;
}

// Expects at least one argument; an empty list would fall through to the version line.
ArgumentAnswer answerArguments(std::span<const std::string_view> arguments, std::string_view searchOrder) {
  for (const std::string_view argument : arguments) {
    // The whole list is checked before anything is answered, so "--help x" is refused for its x.
    // The first unknown argument is the one named.
    if (!isHelp(argument) && !isVersion(argument))
      return {2,
              {},
              "studyledger: unknown argument '" + shownArgument(argument) + "' (studyledger --help tells the usage)\n"};
  }
  if (std::any_of(arguments.begin(), arguments.end(), isHelp)) return {0, usage(searchOrder), {}};
  return {0, "studyledger " + std::string(platform::kVersion) + "\n", {}};
}

}  // namespace sl::shell

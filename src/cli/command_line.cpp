// The command line: the table of the commands and of the options, the reading of the
// arguments by that table, and the usage text written from it.
#include "cli/command_line.h"

#include "platform/build_info.h"
#include "platform/characters.h"
#include "platform/cp437.h"
#include "platform/print/helper_protocol.h"
#include "platform/program_location.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace sl::cli {
namespace {

// Where an option may stand: on the program's own line (before any command word) or among
// the arguments of each command.
enum Where : unsigned {
  // Each place is one bit, so an option's `where` can join several with | and a command's single
  // bit selects its options with &. For example, kWithAnAnswer & kExport is 0, so export refuses
  // --accelerated.
  kAlone = 1u << 0,
  kShow = 1u << 1,
  kPrint = 1u << 2,
  kList = 1u << 3,
  kExport = 1u << 4,
  kImport = 1u << 5,
};
constexpr unsigned kEverywhere = kAlone | kShow | kPrint | kList | kExport | kImport;
constexpr unsigned kWithAnAnswer = kShow | kPrint | kList;

enum class OptionId { kHelp, kVersion, kCsv, kName, kForce, kPrinter, kAccelerated, kStraightLine };

// One row describes an option to both the parser and the usage text. An empty `value` is what
// marks an option as taking none: parseCommand then refuses "--csv=yes", and for the others it
// demands a value.
struct Option {
  OptionId id;
  std::string_view word;  // the long form, with its two dashes
  char shortForm;         // the letter of the short form ("-h"), or 0 for none
  // The value's name in the usage ("YEARS"); empty when the option takes no value.
  std::string_view value;
  // What the value is, for the line that says it is missing.
  std::string_view valueWords;
  unsigned where;
  bool answer;  // one of the depreciation interview's answers (ANSWER in the usage)
  std::string_view help;
};

// The order of the rows is the order in which the usage lists the options. The array size must
// match the rows: a missing row would be zero-filled, and since id 0 is kHelp, the blank entry
// would turn up among the program's own options. A new option also needs its id in OptionId and a
// case in parseCommand's switch.
constexpr std::array<Option, 8> kOptions = {{
    {OptionId::kHelp, "--help", 'h', {}, {}, kEverywhere, false, "show this text and exit"},
    {OptionId::kVersion, "--version", 'V', {}, {}, kEverywhere, false, "show the version and exit"},
    {OptionId::kCsv, "--csv", 0, {}, {}, kList, false, "as CSV, with a header row"},
    {OptionId::kName, "--name", 0, "NAME", "the worksheet's name", kImport, false,
     "the worksheet's name, else the object's own"},
    {OptionId::kForce, "--force", 0, {}, {}, kImport, false, "replace a worksheet of that name"},
    {OptionId::kPrinter, "--printer", 'd', "QUEUE", "a printer's name", kPrint, false,
     "the printer, ahead of LPDEST and PRINTER"},
    {OptionId::kAccelerated,
     "--accelerated",
     0,
     {},
     {},
     kWithAnAnswer,
     true,
     "no straight-line election (the tables of its class)"},
    {OptionId::kStraightLine, "--straight-line", 0, "YEARS", "the life period in years, such as 35", kWithAnAnswer,
     true, "the life period elected (15, 18 or 19; 35; 45)"},
}};

// `operands` is text for the usage alone; the two counts are what parseCommand enforces, so they
// must be changed together.
struct CommandWord {
  std::string_view word;
  CommandName name;
  Where where;
  std::string_view operands;  // as the usage names them
  std::size_t fewestOperands;
  std::size_t mostOperands;  // kAny: any number
  // Begins with a space because it is appended directly to the command word: "show" + " needs a
  // worksheet's name". With fewestOperands 0, as for list, it is never reached.
  std::string_view tooFew;   // what the command needs, for the line that says it is missing
  std::string_view help;
};

// The largest std::size_t, so the test count > mostOperands cannot hold and mostOperands is never
// used as an index for such a command.
constexpr std::size_t kAny = static_cast<std::size_t>(-1);

constexpr std::array<CommandWord, 5> kCommands = {{
    {"show", CommandName::kShow, kShow, "NAME", 1, 1, " needs a worksheet's name",
     "the worksheet's print on standard output, as text"},
    {"print", CommandName::kPrint, kPrint, "NAME...", 1, kAny, " needs the names of the worksheets to print",
     "print each worksheet as Print WorkSheet does"},
    {"list", CommandName::kList, kList, "", 0, 0, "", "every worksheet of the folder with its main figures"},
    {"export", CommandName::kExport, kExport, "NAME", 1, 1, " needs a worksheet's name",
     "the worksheet as a JSON object on standard output"},
    {"import", CommandName::kImport, kImport, "FILE", 1, 1, " needs the file to import ('-' for standard input)",
     "NAME.TXW from such an object ('-': standard input)"},
}};

// The match is exact, with no abbreviations and no folding of case. The pointer leads into the
// constant table, so it stays valid; nullptr means no such command.
const CommandWord* commandWord(std::string_view argument) {
  for (const CommandWord& c : kCommands)
    if (c.word == argument) return &c;
  return nullptr;
}

// An argument that stands for an option: it begins with '-' and is more than "-", which names
// standard input.
bool looksLikeOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

// The option an argument names ("--word", "--word=VALUE" or "-x"), with the value given after
// its '=', if any; nothing when the table has none of that name.
struct Named {
  const Option* option = nullptr;
  // Without a value this is nullopt; "--name=" gives a value that is present but empty. The view
  // points into the argument's own characters.
  std::optional<std::string_view> attached;
};
// The argument must have passed looksLikeOption, since the short form reads argument[1] unchecked.
// Whether the option may stand where it was found is left to the caller.
Named namedOption(std::string_view argument) {
  if (argument.starts_with("--")) {
    // Without an '=' the position is npos, and substr(0, npos) is then the whole argument. Only
    // the first '=' divides, so "--name=a=b" gives the value "a=b".
    const std::size_t equals = argument.find('=');
    const std::string_view word = argument.substr(0, equals);
    for (const Option& o : kOptions) {
      if (o.word != word) continue;
      if (equals == std::string_view::npos) return {&o, std::nullopt};
      return {&o, argument.substr(equals + 1)};
    }
    return {};
  }
  for (const Option& o : kOptions) {
    if (o.shortForm == 0 || argument[1] != o.shortForm) continue;
    // Short forms cannot be bundled: "-hV" has three characters and -h takes no value, so the loop
    // runs on and finds nothing. For an option with a value the rest is the value as it stands, so
    // "-d=lp0" names the queue "=lp0".
    if (argument.size() == 2) return {&o, std::nullopt};
    if (!o.value.empty()) return {&o, argument.substr(2)};  // "-dQUEUE"
  }
  return {};
}

Refusal refused(std::string_view what) { return {std::string(what) + " (studyledger --help tells the usage)"}; }

Refusal unknownArgument(std::string_view argument) {
  return refused("unknown argument '" + shownArgument(argument) + "'");
}

// Whatever is not kHelp counts as the version, so this may be called for those two options only.
// An option newly allowed at kAlone would be answered as --version unless this and
// parseCommandLine are changed too.
AskedFor askedFor(const Option& option) {
  return {option.id == OptionId::kHelp ? AskedFor::What::kHelp : AskedFor::What::kVersion};
}

// A life period as the interview's question takes it: a whole number of years.
std::optional<int> lifePeriodYears(std::string_view text) {
  // At most three digits keeps the sum within 999, so it cannot overflow. Leading zeros are
  // accepted: "045" runs 0, 4, 45. Signs, blanks and "35.5" are refused; whether the number is a
  // period that can be elected is not checked here.
  if (text.empty() || text.size() > 3 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int years = 0;
  for (const char c : text) years = years * 10 + (c - '0');
  return years;
}

// The arguments after the command word; `optionsEnded` when a "--" stood before it.
CommandLine parseCommand(const CommandWord& word, std::span<const std::string_view> arguments, bool optionsEnded) {
  // One pass sorts the arguments into options and operands and stops at the first refusal or
  // request for help. The operands are counted only after the loop, because options may stand
  // between and after them.
  const std::string command(word.word);
  // The values follow the order of Command's fields: name, operands, answer, csv, importName,
  // force, printer. A field added or moved there must be matched here.
  Command result{word.name, {}, std::nullopt, false, std::nullopt, false, std::nullopt};
  bool answered = false;
  // Records an answer, or refuses one that contradicts an earlier one. Repeating the same answer
  // is accepted, and "35" and "035" count as the same because the numbers are compared.
  // --accelerated is the answer with no years, so it differs from every --straight-line.
  auto giveAnswer = [&](const depreciation::InterviewAnswer& answer) -> std::optional<Refusal> {
    // `answered` is tested first, since result.answer holds nothing until the first answer is
    // stored.
    if (answered && result.answer->straightLineYears != answer.straightLineYears)
      return refused(command + ": --accelerated and --straight-line are two answers; give one");
    answered = true;
    result.answer = answer;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view arg = arguments[i];
    // A "--" met after the options have ended lands here as well and becomes an operand, as does a
    // lone "-" at any time.
    if (optionsEnded || !looksLikeOption(arg)) {
      result.operands.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const Named named = namedOption(arg);
    if (named.option == nullptr) return refused(command + ": unknown option '" + shownArgument(arg) + "'");
    const Option& option = *named.option;
    // The option exists but belongs to other commands. An answer option gets its own message; the
    // others are reported as if unknown.
    if ((option.where & word.where) == 0) {
      if (option.answer) return refused(command + " takes no depreciation answer");
      return refused(command + ": unknown option '" + shownArgument(arg) + "'");
    }
    std::optional<std::string_view> value = named.attached;
    if (option.value.empty()) {
      // This test comes before the one for help, so "--help=x" is refused, not answered. Help and
      // version return at once: the arguments after them are not read and the operands are not
      // counted, but a wrong option before them has already been refused.
      if (value) return refused(command + ": " + std::string(option.word) + " takes no value");
      if (option.id == OptionId::kHelp || option.id == OptionId::kVersion) return askedFor(option);
    } else if (!value) {
      if (i + 1 >= arguments.size())
        return refused(command + ": " + std::string(option.word) + " needs " + std::string(option.valueWords));
      // The next argument is taken as the value whatever it looks like, so "--name --force" gives
      // the name "--force". The increment keeps it from being read again as an option or operand.
      value = arguments[++i];
    }
    // Where an option takes a value, `value` is certain to be set by now, so the cases below read
    // it without a test. A repeated --name or --printer replaces the earlier one.
    switch (option.id) {
      case OptionId::kCsv:
        result.csv = true;
        break;
      case OptionId::kName:
        result.importName = std::string(*value);
        break;
      case OptionId::kForce:
        result.force = true;
        break;
      case OptionId::kPrinter:
        result.printer = std::string(*value);
        break;
      case OptionId::kAccelerated:
        // An empty InterviewAnswer carries no straight-line years, which stands for the
        // accelerated tables.
        if (auto r = giveAnswer({})) return *r;
        break;
      case OptionId::kStraightLine: {
        const std::optional<int> years = lifePeriodYears(*value);
        if (!years)
          return refused(command + ": --straight-line takes the life period in whole years, such as 35, not '" +
                         shownArgument(*value) + "'");
        if (auto r = giveAnswer({years})) return *r;
        break;
      }
      case OptionId::kHelp:
      case OptionId::kVersion:
        break;
    }
  }
  const std::size_t count = result.operands.size();
  if (count < word.fewestOperands) return refused(command + std::string(word.tooFew));
  // The index picks the first operand beyond the limit: "show a b" has count 2 and limit 1, so
  // operands[1], 'b', is named.
  if (count > word.mostOperands)
    return refused(command + ": one argument too many: '" + shownArgument(result.operands[word.mostOperands]) + "'");
  return result;
}

// --- The usage text, from the tables ------------------------------------------------------

// The column where the help lines of the option and command lists begin.
constexpr std::size_t kHelpColumn = 25;

// "  LEFT" padded to the help column, then the help line.
std::string listLine(std::string_view left, std::string_view help) {
  std::string line = "  " + std::string(left);
  // Pads to the help column but leaves at least two spaces after a long left part. "
  // --straight-line YEARS" is 23 characters, so it just reaches column 25; anything longer pushes
  // its help text to the right.
  line.resize(std::max(kHelpColumn, line.size() + 2), ' ');
  return line + std::string(help) + "\n";
}

// "-h, --help", "--straight-line YEARS": an option as its list line names it.
std::string optionForms(const Option& o) {
  std::string text;
  if (o.shortForm != 0) text = std::string("-") + o.shortForm + ", ";
  text += o.word;
  if (!o.value.empty()) text += " " + std::string(o.value);
  return text;
}

bool isProgramOption(const Option& o) { return o.id == OptionId::kHelp || o.id == OptionId::kVersion; }

// Builds the first line from the program's own options, then one line for each command. Those two
// options are left out of the command lines although they are accepted there too.
std::string synopsis() {
  std::string text = "Usage: studyledger [";
  bool first = true;
  for (const Option& o : kOptions) {
    if (!isProgramOption(o)) continue;
    if (!first) text += " | ";
    first = false;
    if (o.shortForm != 0) text += std::string("-") + o.shortForm + " | ";
    text += o.word;
  }
  text += "]\n";
  for (const CommandWord& c : kCommands) {
    // Seven spaces, the width of "Usage: ", put the program's name under the one in the first
    // line.
    text += "       studyledger " + std::string(c.word);
    if (!c.operands.empty()) text += " " + std::string(c.operands);
    bool answer = false;
    for (const Option& o : kOptions) {
      if ((o.where & c.where) == 0 || isProgramOption(o)) continue;
      // The answer options are gathered into one [ANSWER] after the rest, so print reads "print
      // NAME... [--printer QUEUE] [ANSWER]". answerList spells them out further down the usage.
      if (o.answer) {
        answer = true;
        continue;
      }
      text += " [" + std::string(o.word) + (o.value.empty() ? "" : " " + std::string(o.value)) + "]";
    }
    if (answer) text += " [ANSWER]";
    text += "\n";
  }
  return text;
}

std::string programOptions() {
  std::string text;
  for (const Option& o : kOptions)
    if (isProgramOption(o)) text += listLine(optionForms(o), o.help);
  // "--" is no row of kOptions, since both parsers treat it before looking an option up, so its
  // line is written here by hand.
  return text + listLine("--", "the end of the options (studyledger --: the screens)");
}

std::string commandList() {
  std::string text;
  for (const CommandWord& c : kCommands) {
    text += listLine(c.operands.empty() ? std::string(c.word) : std::string(c.word) + " " + std::string(c.operands),
                     c.help);
    // Two more spaces set a command's options under the command. The answer options are skipped,
    // as they would otherwise be repeated under show, print and list.
    for (const Option& o : kOptions)
      if ((o.where & c.where) != 0 && !isProgramOption(o) && !o.answer) text += listLine("  " + optionForms(o), o.help);
  }
  return text;
}

std::string answerList() {
  std::string text;
  for (const Option& o : kOptions)
    if (o.answer) text += listLine(optionForms(o), o.help);
  return text;
}

}  // namespace

// Reads the program's own options up to the command word and hands the rest to parseCommand. A
// request for help is remembered, not returned at once, so that a later argument that is wrong
// still gets refused: "--help x" is a refusal, "--help show smith" is help.
CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  // The program's own options come before the command word; "--" ends them, and the
  // argument after it, if any, is the command word ("studyledger --" is the screens).
  std::optional<AskedFor> asked;
  bool optionsEnded = false;
  std::size_t i = 0;
  for (; i < arguments.size(); ++i) {
    const std::string_view arg = arguments[i];
    if (optionsEnded || !looksLikeOption(arg)) break;
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const Named named = namedOption(arg);
    // The program's own options take no value, so an attached one makes the whole argument
    // unknown, as in "--help=x".
    if (named.option == nullptr || (named.option->where & kAlone) == 0 || named.attached) return unknownArgument(arg);
    // Help is answered before the version, wherever each stands.
    if (!asked || named.option->id == OptionId::kHelp) asked = askedFor(*named.option);
  }
  if (i == arguments.size()) {
    if (asked) return *asked;
    return RunScreens{};
  }
  const CommandWord* word = commandWord(arguments[i]);
  if (word == nullptr) return unknownArgument(arguments[i]);
  // This stands after the check of the command word but before its arguments are parsed, so
  // "--help show --csv" is answered with help although show does not take --csv.
  if (asked) return *asked;
  // When the command word is the last argument, i + 1 equals the size and the subspan is empty,
  // which is valid. Passing optionsEnded on makes "-X" in "-- show -X" an operand.
  return parseCommand(*word, arguments.subspan(i + 1), optionsEnded);
}

std::string usageText(std::string_view searchOrder) {
  std::string text = synopsis();
  text +=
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
  // The text must end with a line end, as searchOrderText's does: the next piece starts with "\n",
  // which then makes the blank line before "Printing:".
  text += searchOrder;
  text +=
      "\n"
      "Printing: a print is appended to NAME.PRN and written anew to NAME.PDF; when\n"
      "CUPS has a default destination (LPDEST, PRINTER, lpoptions, the scheduler's\n"
      "default), it is also sent there as one job. Without one, the files are the\n"
      "print.\n"
      "\n";
  text += programOptions();
  text +=
      "\n"
      "Commands, without the screen (no terminal needed; NAME as at the name entry):\n";
  text += commandList();
  text += "ANSWER, for a home bought 1981-1986, is the depreciation interview's answer:\n";
  text += answerList();
  text +=
      "Options may stand anywhere after the command word; after \"--\" every argument\n"
      "is a name or a file, even one that begins with '-'.\n"
      "Exit status: 0 all done, 1 a worksheet could not be done, 2 a bad command line.\n"
      "\n"
      "More in the manual page: man studyledger\n";
  return text;
}

// The GNU form: the version, the copyright, the licence and the warranty.
std::string versionText() {
  return "studyledger " + std::string(platform::kVersion) + "\n" + std::string(platform::kCopyright) +
         "\n"
         "License MIT: the MIT (Expat) licence <https://opensource.org/licenses/MIT>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string searchOrderText(const std::string& programDirectory) {
  if (programDirectory.empty()) return "  (the program's own folder cannot be told: none is used)\n";
  namespace hp = platform::helper_protocol;
  struct Kind {
    std::string label;
    std::vector<platform::Place> places;
  };
  const Kind kinds[] = {
      {"rate tables", platform::installedTablesPlaces(programDirectory)},
      {std::string(hp::kPrintHelper), platform::helperPlaces(programDirectory, hp::kPrintHelper)},
      {std::string(hp::kPdfHelper), platform::helperPlaces(programDirectory, hp::kPdfHelper)},
  };
  std::string text;
  // `used` starts afresh for each kind, so the tables and the two helpers are each given their own
  // first usable place. A place that is absent or has an `untrusted` reason does not set it, and a
  // later one can still be shown as used.
  for (const Kind& kind : kinds) {
    bool used = false;
    for (std::size_t i = 0; i < kind.places.size(); ++i) {
      const platform::Place& place = kind.places[i];
      std::string state;
      if (!place.there) {
        state = "not there";
      } else if (!place.untrusted.empty()) {
        state = "not used: " + place.untrusted;
      } else {
        state = used ? "there, not needed" : "used";
        used = true;
      }
      // Only the first place of a kind carries the label; the others get blanks, so that the paths
      // line up. The width of 20 must exceed the longest label, "studyledger-print:" with 18
      // characters, because resize would cut a longer one.
      std::string label = i == 0 ? kind.label + ":" : "";
      label.resize(20, ' ');
      text += "  " + label + place.path + " (" + state + ")\n";
    }
  }
  return text;
}

std::string shownArgument(std::string_view argument) {
  std::string out;
  for (std::size_t at = 0; at < argument.size();) {
    // `ch` is empty when the bytes at this position form no character. The loop moves on by
    // byteCount alone, so it relies on that being at least 1 even then.
    const platform::Utf8Char c = platform::utf8Decode(argument, at);
    const std::string_view bytes = argument.substr(at, c.byteCount);
    at += c.byteCount;
    if (c.ch && !platform::isControlCharacter(*c.ch)) {
      out += bytes;
      continue;
    }
    // A control character, or bytes that are no UTF-8 character (a C1 byte alone among them).
    for (const char byte : bytes) {
      // Room for the backslash, the x, two hex digits and the closing null. The cast to unsigned
      // char matters where char is signed: without it, byte 0x9b would be widened to ffffff9b and
      // the output cut short.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(byte));
      out += escaped;
    }
  }
  return out;
}

}  // namespace sl::cli

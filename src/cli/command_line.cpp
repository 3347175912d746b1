// Reading a command's arguments.
#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace sl::cli {
namespace {

// Turns a command's arguments into a Command, a request for help or version, or a one-line
// refusal. The first argument is looked up in a constant table, and its row rules how many
// operands may follow and whether a depreciation answer is taken. One pass from left to right
// sorts the other arguments into operands and options, and the first one at fault ends it.
// Operands are counted after that pass, so a help request wins over a missing or surplus operand.
// No state outlives a call.
struct CommandWord {
  std::string_view word;
  CommandName name;
  std::size_t fewestOperands;
  std::size_t mostOperands;  // SIZE_MAX: any number
  bool takesAnswer;
};

// The conversion of -1 wraps to the largest std::size_t, so the test for one operand too many
// cannot be true for print.
constexpr std::size_t kAny = static_cast<std::size_t>(-1);

constexpr std::array<CommandWord, 5> kCommands = {{
    {"show", CommandName::kShow, 1, 1, true},
    {"print", CommandName::kPrint, 1, kAny, true},
    {"list", CommandName::kList, 0, 0, true},
    {"export", CommandName::kExport, 1, 1, false},
    {"import", CommandName::kImport, 1, 1, false},
}};

// The pointer leads into the constant table, so it stays valid for as long as the program runs.
// The match is exact, letter case included.
const CommandWord* commandWord(std::string_view argument) {
  for (const CommandWord& c : kCommands)
    if (c.word == argument) return &c;
  return nullptr;
}

Refusal refused(std::string_view what) { return {"" + std::string(what) + " (studyledger --help tells the usage)"}; }

// A life period as the interview's question takes it: a whole number of years.
std::optional<int> lifePeriodYears(std::string_view text) {
  // Three digits at most keep the value within 999, so the sum below cannot overflow. A sign, a
  // blank or a decimal point fails the digit test: "35.5" is refused, while "045" gives 0, 4, 45.
  if (text.empty() || text.size() > 3 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int years = 0;
  for (const char c : text) years = years * 10 + (c - '0');
  return years;
}

}  // namespace

bool isCommandWord(std::string_view argument) { return commandWord(argument) != nullptr; }

std::variant<Command, AskedForHelp, Refusal> parseCommand(std::span<const std::string_view> arguments) {
  const CommandWord* word = arguments.empty() ? nullptr : commandWord(arguments.front());
  if (word == nullptr) return refused("no command");
  const std::string command(word->word);
  Command result{word->name, {}, std::nullopt, false, std::nullopt, false};
  bool answered = false;
  bool operandsOnly = false;
  auto giveAnswer = [&](const depreciation::InterviewAnswer& answer) -> std::optional<Refusal> {
    if (!word->takesAnswer) return refused(command + " takes no depreciation answer");
    // An empty straightLineYears stands for --accelerated, so comparing the two optionals finds a
    // mix of the options as well as 35 followed by 45. The same answer given twice passes.
    if (answered && result.answer->straightLineYears != answer.straightLineYears)
      return refused(command + ": --accelerated and --straight-line are two answers; give one");
    answered = true;
    result.answer = answer;
    return std::nullopt;
  };
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view arg = arguments[i];
    // A lone "-" counts as an operand because import reads standard input for it.
    if (operandsOnly || arg == "-" || !arg.starts_with("-")) {
      result.operands.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      operandsOnly = true;
      continue;
    }
    if (arg == "--help" || arg == "--version") return AskedForHelp{std::string(arg)};
    // --option=VALUE or --option VALUE for the options that take one.
    const std::size_t equals = arg.find('=');
    const std::string_view option = arg.substr(0, equals);
    // Moves the loop's own index when it takes the following argument, which would otherwise be
    // read again as an operand. Call it once per option. "--name=" yields an empty value, not a
    // missing one.
    auto value = [&]() -> std::optional<std::string_view> {
      if (equals != std::string_view::npos) return arg.substr(equals + 1);
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };
    if (option == "--straight-line") {
      const std::optional<std::string_view> text = value();
      if (!text) return refused(command + ": --straight-line needs the life period in years, such as 35");
      const std::optional<int> years = lifePeriodYears(*text);
      if (!years)
        return refused(command + ": --straight-line takes the life period in whole years, such as 35, not '" +
                       shownArgument(*text) + "'");
      if (auto r = giveAnswer({years})) return *r;
    } else if (option == "--name" && word->name == CommandName::kImport) {
      const std::optional<std::string_view> text = value();
      if (!text) return refused("import: --name needs the worksheet's name");
      result.importName = std::string(*text);
    } else if (equals != std::string_view::npos) {
      // Options that take a value are tested before this branch, so an '=' here belongs to one
      // that takes none: "--csv=yes" is refused whole and not read as --csv.
      return refused(command + ": unknown option '" + shownArgument(arg) + "'");
    } else if (arg == "--accelerated") {
      if (auto r = giveAnswer({})) return *r;
    } else if (arg == "--csv" && word->name == CommandName::kList) {
      result.csv = true;
    } else if (arg == "--force" && word->name == CommandName::kImport) {
      result.force = true;
    } else {
      return refused(command + ": unknown option '" + shownArgument(arg) + "'");
    }
  }
  const std::size_t count = result.operands.size();
  if (count < word->fewestOperands) {
    const char* what = word->name == CommandName::kImport  ? " needs the file to import ('-' for standard input)"
                       : word->name == CommandName::kPrint ? " needs the names of the worksheets to print"
                                                           : " needs a worksheet's name";
    return refused(command + what);
  }
  // The allowed count is also the index of the first surplus operand: for "show a b" it is 1, and
  // operands[1] is "b".
  if (count > word->mostOperands)
    return refused(command + ": one argument too many: '" + shownArgument(result.operands[word->mostOperands]) + "'");
  return result;
}

}  // namespace sl::cli

// The commands' command line: the GNU forms of the options, and what is refused.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl::cli {
namespace {

// Runs argument lists through parseCommand and checks what comes back: the filled Command, the
// help or version request, or the exact refusal line. The longer lists of cases stand in tables,
// one for command lines that are accepted and one for those refused, and the loops name the case
// in a trace. Returning from this helper is sound although its vector ends here, because the
// parsed results hold strings of their own and no views into the arguments.
std::variant<Command, AskedForHelp, Refusal> parse(std::initializer_list<std::string_view> arguments) {
  const std::vector<std::string_view> args(arguments);
  return parseCommand(args);
}

TEST(CommandLine, OptionsTakeTheirValueBothWaysAndStandAnywhere) {
  struct Case {
    std::vector<std::string_view> arguments;
    CommandName name;
    std::vector<std::string> operands;
    // Three states are told apart: std::nullopt for no answer, an engaged but empty inner optional
    // for --accelerated, and a number for --straight-line.
    std::optional<std::optional<int>> answer;  // outer: an answer given; inner: its years
  };
  // The case with "--" shows that a later "--accelerated" is then an operand and sets no answer.
  // The one with "045" shows that leading zeros do not change the number: it is 45.
  const Case cases[] = {
      {{"show", "smith"}, CommandName::kShow, {"smith"}, std::nullopt},
      {{"show", "smith", "--straight-line=35"}, CommandName::kShow, {"smith"}, std::optional<int>(35)},
      {{"show", "--straight-line", "35", "smith"}, CommandName::kShow, {"smith"}, std::optional<int>(35)},
      {{"print", "--accelerated", "a", "b", "c"}, CommandName::kPrint, {"a", "b", "c"}, std::optional<int>()},
      {{"print", "a", "--accelerated", "--accelerated"}, CommandName::kPrint, {"a"}, std::optional<int>()},
      {{"print", "--", "-odd", "--accelerated"}, CommandName::kPrint, {"-odd", "--accelerated"}, std::nullopt},
      {{"list", "--straight-line=045"}, CommandName::kList, {}, std::optional<int>(45)},
      {{"export", "smith"}, CommandName::kExport, {"smith"}, std::nullopt},
      {{"import", "-"}, CommandName::kImport, {"-"}, std::nullopt},
  };
  for (const Case& c : cases) {
    // The trace reads the second argument, so a case in this table needs at least two.
    SCOPED_TRACE(std::string(c.arguments[1]));
    const auto parsed = parseCommand(c.arguments);
    // The message is built only when the assertion fails. It expects a Refusal there; a help
    // request would make std::get throw instead.
    ASSERT_TRUE(std::holds_alternative<Command>(parsed)) << std::get<Refusal>(parsed).message;
    const Command& command = std::get<Command>(parsed);
    EXPECT_EQ(command.name, c.name);
    EXPECT_EQ(command.operands, c.operands);
    // An assertion and not an expectation, because the lines below dereference both optionals and
    // need them to be filled alike.
    ASSERT_EQ(command.answer.has_value(), c.answer.has_value());
    if (c.answer) {
      EXPECT_EQ(command.answer->straightLineYears, *c.answer);
    }
  }
}

// import's options are tried on both sides of the file operand, and --name with its value joined
// by '=' and standing apart.
TEST(CommandLine, ListAndImportTakeTheirOwnOptions) {
  const Command list = std::get<Command>(parse({"list", "--csv"}));
  EXPECT_TRUE(list.csv);
  const Command import = std::get<Command>(parse({"import", "--force", "w.json", "--name=jones"}));
  EXPECT_TRUE(import.force);
  EXPECT_EQ(import.importName, "jones");
  EXPECT_EQ(import.operands, std::vector<std::string>{"w.json"});
  EXPECT_EQ(std::get<Command>(parse({"import", "w.json", "--name", "jones"})).importName, "jones");
}

// import has no operand here, yet the version request comes back: it returns from within the pass
// over the arguments, before the operands are counted.
TEST(CommandLine, HelpAndVersionAreAnsweredAsWithoutTheCommand) {
  EXPECT_EQ(std::get<AskedForHelp>(parse({"show", "smith", "--help"})).argument, "--help");
  EXPECT_EQ(std::get<AskedForHelp>(parse({"import", "--version"})).argument, "--version");
}

// An option of another command is as unknown as a made-up one, which is why --csv is refused for
// show and --force for list. Two different life periods get the same words as a mix of the two
// options.
TEST(CommandLine, ACommandLineThatCannotBeRunIsRefusedInOneLine) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string message;
  };
  // In the case with the escape character the argument holds the single byte 0x1B, while the
  // expected message holds the four characters \x1b, so no control character reaches the terminal.
  const Case cases[] = {
      {{"show"}, "show needs a worksheet's name"},
      {{"show", "a", "b"}, "show: one argument too many: 'b'"},
      {{"print"}, "print needs the names of the worksheets to print"},
      {{"import"}, "import needs the file to import ('-' for standard input)"},
      {{"list", "smith"}, "list: one argument too many: 'smith'"},
      {{"show", "a", "--accelerated", "--straight-line=35"},
       "show: --accelerated and --straight-line are two answers; give one"},
      {{"show", "a", "--straight-line=35", "--straight-line=45"},
       "show: --accelerated and --straight-line are two answers; give one"},
      {{"show", "a", "--straight-line"}, "show: --straight-line needs the life period in years, such as 35"},
      {{"show", "a", "--straight-line", "35.5"},
       "show: --straight-line takes the life period in whole years, such as 35, not '35.5'"},
      {{"show", "a", "--straight-line=x\x1b"},
       "show: --straight-line takes the life period in whole years, such as 35, not 'x\\x1b'"},
      {{"export", "a", "--accelerated"}, "export takes no depreciation answer"},
      {{"show", "a", "--csv"}, "show: unknown option '--csv'"},
      {{"list", "--force"}, "list: unknown option '--force'"},
      {{"list", "--csv=yes"}, "list: unknown option '--csv=yes'"},
      {{"print", "a", "-x"}, "print: unknown option '-x'"},
      {{"import", "f", "--name"}, "import: --name needs the worksheet's name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const auto parsed = parseCommand(c.arguments);
    ASSERT_TRUE(std::holds_alternative<Refusal>(parsed));
    // The table leaves out the usage hint, which the parser appends to each refusal; it is added
    // here once for all cases.
    EXPECT_EQ(std::get<Refusal>(parsed).message, c.message + " (studyledger --help tells the usage)");
  }
}

}  // namespace
}  // namespace sl::cli

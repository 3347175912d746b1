// The command line: the GNU forms of the options, help and version, the usage text the same
// table writes, and what is refused.
#include "cli/command_line.h"

#include "platform/build_info.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sl::cli {
namespace {

CommandLine parse(std::initializer_list<std::string_view> arguments) {
  const std::vector<std::string_view> args(arguments);
  return parseCommandLine(args);
}

constexpr std::string_view kSearchOrder =
    "  rate tables:        /usr/share/studyledger/tables (used)\n"
    "  studyledger-print:  /usr/bin/studyledger-print (not there)\n";

TEST(CommandLine, OptionsTakeTheirValueBothWaysAndStandAnywhere) {
  struct Case {
    std::vector<std::string_view> arguments;
    CommandName name;
    std::vector<std::string> operands;
    std::optional<std::optional<int>> answer;  // outer: an answer given; inner: its years
  };
  const Case cases[] = {
      {{"show", "smith"}, CommandName::kShow, {"smith"}, std::nullopt},
      {{"show", "smith", "--straight-line=35"}, CommandName::kShow, {"smith"}, std::optional<int>(35)},
      {{"show", "--straight-line", "35", "smith"}, CommandName::kShow, {"smith"}, std::optional<int>(35)},
      {{"print", "--accelerated", "a", "b", "c"}, CommandName::kPrint, {"a", "b", "c"}, std::optional<int>()},
      {{"print", "a", "--accelerated", "--accelerated"}, CommandName::kPrint, {"a"}, std::optional<int>()},
      {{"print", "--", "-odd", "--accelerated"}, CommandName::kPrint, {"-odd", "--accelerated"}, std::nullopt},
      // "--" ends the options, also before the command word.
      {{"--", "show", "-X"}, CommandName::kShow, {"-X"}, std::nullopt},
      {{"show", "--", "-X"}, CommandName::kShow, {"-X"}, std::nullopt},
      {{"show", "--straight-line", "35", "--", "--"}, CommandName::kShow, {"--"}, std::optional<int>(35)},
      {{"list", "--straight-line=045"}, CommandName::kList, {}, std::optional<int>(45)},
      {{"export", "smith"}, CommandName::kExport, {"smith"}, std::nullopt},
      {{"import", "-"}, CommandName::kImport, {"-"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arguments[1]));
    const auto parsed = parseCommandLine(c.arguments);
    ASSERT_TRUE(std::holds_alternative<Command>(parsed));
    const Command& command = std::get<Command>(parsed);
    EXPECT_EQ(command.name, c.name);
    EXPECT_EQ(command.operands, c.operands);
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

// print's printer, as lp's -d: the short form with its value apart or attached, the long one
// with '=' or apart; the other commands do not take it.
TEST(CommandLine, PrintTakesThePrinterAsLpDoes) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string printer;
  };
  const Case cases[] = {
      {{"print", "-d", "lp0", "a"}, "lp0"},
      {{"print", "a", "-dlp0/draft"}, "lp0/draft"},
      {{"print", "a", "--printer=Office_Laser"}, "Office_Laser"},
      {{"print", "--printer", "lp0", "a", "-d", "lp1"}, "lp1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    const auto parsed = parseCommandLine(c.arguments);
    ASSERT_TRUE(std::holds_alternative<Command>(parsed)) << std::get<Refusal>(parsed).message;
    EXPECT_EQ(std::get<Command>(parsed).printer, c.printer);
    EXPECT_EQ(std::get<Command>(parsed).operands, std::vector<std::string>{"a"});
  }
  EXPECT_FALSE(std::get<Command>(parse({"print", "a"})).printer);
  EXPECT_EQ(std::get<Refusal>(parse({"print", "a", "-d"})).message,
            "print: --printer needs a printer's name (studyledger --help tells the usage)");
  EXPECT_EQ(std::get<Refusal>(parse({"show", "a", "-d", "lp0"})).message,
            "show: unknown option '-d' (studyledger --help tells the usage)");
  EXPECT_NE(usageText(kSearchOrder).find("  -d, --printer QUEUE"), std::string::npos);
}

// Help and the version, on the program's own line or among a command's arguments, in the
// long and the short form alike; help before the version.
TEST(CommandLine, HelpAndVersionAreAnsweredWhereverTheyStand) {
  using What = AskedFor::What;
  struct Case {
    std::vector<std::string_view> arguments;
    What what;
  };
  const Case cases[] = {
      {{"--help"}, What::kHelp},
      {{"-h"}, What::kHelp},
      {{"--version"}, What::kVersion},
      {{"-V"}, What::kVersion},
      {{"--version", "--help"}, What::kHelp},
      {{"-V", "-h"}, What::kHelp},
      {{"--help", "--help"}, What::kHelp},
      {{"-V", "--version"}, What::kVersion},
      {{"--help", "--"}, What::kHelp},
      {{"--help", "show", "smith"}, What::kHelp},
      {{"show", "smith", "--help"}, What::kHelp},
      {{"show", "-h"}, What::kHelp},
      {{"show", "smith", "-V"}, What::kVersion},
      {{"import", "--version"}, What::kVersion},
      {{"list", "-h", "--frobnicate"}, What::kHelp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const auto parsed = parseCommandLine(c.arguments);
    ASSERT_TRUE(std::holds_alternative<AskedFor>(parsed));
    EXPECT_EQ(std::get<AskedFor>(parsed).what, c.what);
  }
}

TEST(CommandLine, ACommandLineThatCannotBeRunIsRefusedInOneLine) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string message;
  };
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
      {{"list", "--csv=yes"}, "list: --csv takes no value"},
      {{"show", "a", "--help=x"}, "show: --help takes no value"},
      {{"show", "-hV"}, "show: unknown option '-hV'"},
      {{"show", "--", "a", "b"}, "show: one argument too many: 'b'"},
      {{"print", "a", "-x"}, "print: unknown option '-x'"},
      {{"import", "f", "--name"}, "import: --name needs the worksheet's name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const auto parsed = parseCommandLine(c.arguments);
    ASSERT_TRUE(std::holds_alternative<Refusal>(parsed));
    EXPECT_EQ(std::get<Refusal>(parsed).message, c.message + " (studyledger --help tells the usage)");
  }
}

// Before any command word only the program's own options stand; anything else is refused.
TEST(CommandLine, AnyOtherArgumentOfTheProgramIsRefusedInOneLine) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string shown;
  };
  const Case cases[] = {
      {{"-H"}, "'-H'"},
      {{"-v"}, "'-v'"},
      {{"-hV"}, "'-hV'"},
      {{"help"}, "'help'"},
      {{""}, "''"},
      {{"--help", "x"}, "'x'"},
      {{"--versions"}, "'--versions'"},
      {{"--help=x"}, "'--help=x'"},
      {{"--csv", "list"}, "'--csv'"},
      {{"--", "--help"}, "'--help'"},
      {{"--", "--"}, "'--'"},
      // Control characters cannot reach the terminal or break the line.
      {{"\x1b[2J\nrm"}, "'\\x1b[2J\\x0arm'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const auto parsed = parseCommandLine(c.arguments);
    ASSERT_TRUE(std::holds_alternative<Refusal>(parsed));
    EXPECT_EQ(std::get<Refusal>(parsed).message,
              "unknown argument " + c.shown + " (studyledger --help tells the usage)");
  }
}

// Two dashes alone end the options before any command: the program runs its screens.
TEST(CommandLine, TwoDashesAloneAreTheScreens) { EXPECT_TRUE(std::holds_alternative<RunScreens>(parse({"--"}))); }

// The GNU form: the version on the first line, then the copyright as LICENSE says it, the
// licence and the warranty.
TEST(CommandLine, TheVersionSaysTheCopyrightTheLicenceAndTheWarranty) {
  std::ifstream license(sl::testing::sourceDir() + "/LICENSE");
  std::string licenseName;
  std::string line;
  std::string copyright;
  std::getline(license, licenseName);
  while (copyright.empty() && std::getline(license, line))
    if (line.starts_with("Copyright ")) copyright = line;
  ASSERT_EQ(licenseName, "MIT License");
  EXPECT_EQ(versionText(), "studyledger " + std::string(platform::kVersion) + "\n" + copyright +
                               "\n"
                               "License MIT: the MIT (Expat) licence <https://opensource.org/licenses/MIT>\n"
                               "This is free software: you are free to change and redistribute it.\n"
                               "There is NO WARRANTY, to the extent permitted by law.\n");
}

TEST(CommandLine, TheUsageNamesFilesTablesAndPrintsInLinesThatFitATerminal) {
  const std::string text = usageText(kSearchOrder);
  EXPECT_TRUE(text.starts_with("Usage: studyledger [-h | --help | -V | --version]\n")) << text;
  for (const char* needle : {"NAME.TXW", "NAME.PRN", "NAME.PDF", "*.OVL", "current folder is always used",
                             "belong to root or\nto you and nobody else can write to them", "CUPS", "  -h, --help",
                             "  -V, --version", "  --straight-line YEARS", "\"--\""})
    EXPECT_NE(text.find(needle), std::string::npos) << needle;
  EXPECT_NE(text.find(std::string(":\n") + std::string(kSearchOrder) + "\n"), std::string::npos);
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    EXPECT_LT(end - start, 80u) << text.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_EQ(start, text.size());  // ends with a line end
}

// The usage and the parser come from one table: each synopsis line of a command, with every
// option it shows given (a value where it names one, ANSWER as --accelerated), is a command
// line the parser takes; and an option the usage does not show for a command is refused.
TEST(CommandLine, TheUsageAndTheParserAgree) {
  std::istringstream lines(usageText(kSearchOrder));
  std::string line;
  int commands = 0;
  while (std::getline(lines, line) && !line.empty()) {
    const std::string_view prefix = line.starts_with("Usage: ") ? "Usage: studyledger " : "       studyledger ";
    ASSERT_TRUE(line.starts_with(prefix)) << line;
    if (line.starts_with("Usage: ")) continue;
    std::istringstream words(line.substr(prefix.size()));
    std::vector<std::string> args;
    std::string word;
    while (words >> word) {
      std::string bare = word;
      std::erase(bare, '[');
      std::erase(bare, ']');
      if (bare == "ANSWER") bare = "--accelerated";
      if (bare.ends_with("...")) bare.resize(bare.size() - 3);
      if (bare == "NAME" || bare == "FILE") bare = "smith";
      args.push_back(bare);
    }
    SCOPED_TRACE(line);
    const std::vector<std::string_view> views(args.begin(), args.end());
    const auto parsed = parseCommandLine(views);
    ASSERT_TRUE(std::holds_alternative<Command>(parsed)) << std::get<Refusal>(parsed).message;
    for (const std::string_view option : {"--csv", "--force", "--printer"}) {
      if (line.find(option) != std::string::npos) continue;
      std::vector<std::string_view> more = views;
      more.push_back(option);
      EXPECT_TRUE(std::holds_alternative<Refusal>(parseCommandLine(more))) << option;
    }
    ++commands;
  }
  EXPECT_EQ(commands, 5);
}

// An argument named in a line shows each control character (C0, DEL, C1) and each byte that is
// no UTF-8 character as \xHH, and every other character as it is.
TEST(CommandLine, ShownArgumentsCannotChangeTheTerminal) {
  struct Case {
    std::string argument;
    std::string shown;
  };
  const Case cases[] = {
      {"smith", "smith"},
      {"\x1b[2J\nrm\x7f", "\\x1b[2J\\x0arm\\x7f"},
      {"\x9b"
       "31mRED",
       "\\x9b31mRED"},  // a C1 byte alone: CSI to an 8-bit terminal
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},                                     // U+009B: CSI to a UTF-8 terminal
      {"M\xc3\xbcller \xc3\x9f", "M\xc3\xbcller \xc3\x9f"},  // the bytes of ü and ß are no controls
      {"SM\xc0", "SM\\xc0"},                                 // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(shownArgument(c.argument), c.shown);
  }
}

// Each place of the search order on a line of its own, with what became of it: for an
// installed program the places of the install alone, for the program of a build tree the
// places beside it first.
TEST(CommandLine, TheSearchOrderSaysWhatBecameOfEachPlace) {
  sl::testing::TempDir dir;
  const std::string here = std::filesystem::current_path().string();
  const auto normal = [&](const std::string& below) {
    return (std::filesystem::path(here) / below).lexically_normal().string();
  };
  const std::string tables = normal("usr/bin/" + std::string(platform::kInstalledTablesFromProgram));
  const std::string helpers = normal("usr/bin/" + std::string(platform::kHelpersFromProgram));
  std::filesystem::create_directories(tables);
  std::filesystem::create_directories("build");
  sl::testing::TempDir::writeFile("build/" + std::string(platform::kBuildTreeMarker), "");
  EXPECT_EQ(searchOrderText(here + "/usr/bin"), "  rate tables:        " + tables +
                                                    " (used)\n"
                                                    "  studyledger-print:  " +
                                                    helpers +
                                                    "/studyledger-print (not there)\n"
                                                    "  studyledger-pdf:    " +
                                                    helpers + "/studyledger-pdf (not there)\n");
  const std::string order = searchOrderText(here + "/build");
  EXPECT_NE(order.find("                      " +
                       normal("build/" + std::string(platform::kBuildTreeTablesFromProgram)) + " (not there)\n"),
            std::string::npos)
      << order;
  EXPECT_NE(order.find("  studyledger-print:  " + here + "/build/studyledger-print (not there)\n"), std::string::npos)
      << order;
  // A file beside the program of a build tree that cannot be run is no helper; the runnable
  // one in the helpers' folder after it is.
  const std::string buildHelpers = normal("build/" + std::string(platform::kHelpersFromProgram));
  std::filesystem::create_directories(buildHelpers);
  sl::testing::TempDir::writeFile("build/studyledger-pdf", "#!/bin/sh\n");
  sl::testing::TempDir::writeFile(buildHelpers + "/studyledger-pdf", "#!/bin/sh\n");
  ::chmod("build/studyledger-pdf", 0644);
  ::chmod((buildHelpers + "/studyledger-pdf").c_str(), 0755);
  const std::string withPdf = searchOrderText(here + "/build");
  EXPECT_NE(withPdf.find("  studyledger-pdf:    " + here + "/build/studyledger-pdf (not there)\n" +
                         "                      " + buildHelpers + "/studyledger-pdf (used)\n"),
            std::string::npos)
      << withPdf;
  EXPECT_EQ(searchOrderText(""), "  (the program's own folder cannot be told: none is used)\n");
}

}  // namespace
}  // namespace sl::cli

// The answers to a command line with arguments.
#include "shell/command_line.h"

#include "platform/build_info.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sl::shell {
namespace {

// Calls answerArguments and searchOrderText directly and compares the returned strings, with no
// program started. The argument tests go through answer(), which passes the fixed search order
// below, so their texts do not depend on the folders of the machine. The search-order test instead
// creates a real folder and expects its path in the result.
constexpr std::string_view kSearchOrder =
    "  rate tables:        /usr/share/studyledger/tables (used)\n"
    "  studyledger-print:  /usr/bin/studyledger-print (not there)\n";

ArgumentAnswer answer(const std::vector<std::string_view>& arguments) {
  return answerArguments(arguments, kSearchOrder);
}

TEST(CommandLine, HelpAndVersionAreAnsweredOnStandardOutput) {
  const std::string version = "studyledger " + std::string(platform::kVersion) + "\n";
  struct Case {
    std::vector<std::string_view> arguments;
    bool help;  // else the version line
  };
  // In the mixed cases the version comes first, so an answer that simply followed the first
  // argument would fail.
  const Case cases[] = {
      {{"--help"}, true},
      {{"--version"}, false},
      {{"--version", "--help"}, true},
      {{"--help", "--help"}, true},
      // The short forms.
      {{"-h"}, true},
      {{"-V"}, false},
      {{"-V", "-h"}, true},
      {{"-V", "--version"}, false},
  };
  for (const auto& c : cases) {
    // front() needs each case to hold at least one argument.
    SCOPED_TRACE(std::string(c.arguments.front()) + " and " + std::to_string(c.arguments.size() - 1) + " more");
    const ArgumentAnswer a = answer(c.arguments);
    EXPECT_EQ(a.exitStatus, 0);
    EXPECT_EQ(a.standardError, "");
    if (c.help) {
      EXPECT_TRUE(a.standardOutput.starts_with("Usage: studyledger [-h | --help | -V | --version]\n"));
    } else {
      EXPECT_EQ(a.standardOutput, version);
    }
  }
}

TEST(CommandLine, TheUsageNamesFilesTablesAndPrintsInLinesThatFitATerminal) {
  const std::string text = answer({"--help"}).standardOutput;
  // One needle spans a line end, so wrapping that paragraph of the usage differently fails here
  // even if its words stay.
  for (const char* needle : {"NAME.TXW", "NAME.PRN", "NAME.PDF", "*.OVL", "current folder is always used",
                             "belong to root or\nto you and nobody else can write to them", "CUPS", "--version"})
    EXPECT_NE(text.find(needle), std::string::npos) << needle;
  // The list must stand whole between the line that ends in a colon and an empty line.
  EXPECT_NE(text.find(std::string(":\n") + std::string(kSearchOrder) + "\n"), std::string::npos);
  std::size_t start = 0;
  // end - start leaves out the line end, so a line may have at most 79 bytes. The next search
  // begins at the `start` set in the body.
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    EXPECT_LT(end - start, 80u) << text.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_EQ(start, text.size());  // ends with a line end
}

// Each place of the search order on a line of its own, with what became of it.
TEST(CommandLine, TheSearchOrderSaysWhatBecameOfEachPlace) {
  sl::testing::TempDir dir;
  const std::string here = std::filesystem::current_path().string();
  // lexically_normal works on the text alone, so usr/bin need not exist yet; the result has to
  // match the printed path character for character.
  const std::string tables =
      (std::filesystem::path(here) / "usr/bin" / platform::kInstalledTablesFromProgram).lexically_normal().string();
  std::filesystem::create_directories(tables);
  // Only the tables folder has been created, so the first tables place is used while the print
  // helper is missing.
  const std::string order = searchOrderText(here + "/usr/bin");
  EXPECT_TRUE(order.starts_with("  rate tables:        " + tables + " (used)\n")) << order;
  EXPECT_NE(order.find("  studyledger-print:  " + here + "/usr/bin/studyledger-print (not there)\n"), std::string::npos)
      << order;
  EXPECT_EQ(searchOrderText(""), "  (the program's own folder cannot be told: none is used)\n");
}

TEST(CommandLine, AnyOtherArgumentIsRefusedInOneLine) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string shown;
  };
  // These pin exact matching: case counts, short forms do not combine, a longer word is no match,
  // and an empty argument is refused too. "--help" does not rescue the x after it.
  const Case cases[] = {
      {{"-H"}, "'-H'"},
      {{"-v"}, "'-v'"},
      {{"-hV"}, "'-hV'"},
      {{"help"}, "'help'"},
      {{""}, "''"},
      {{"--help", "x"}, "'x'"},
      {{"--versions"}, "'--versions'"},
      // Control characters cannot reach the terminal or break the line.
      {{"\x1b[2J\nrm"}, "'\\x1b[2J\\x0arm'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const ArgumentAnswer a = answer(c.arguments);
    EXPECT_EQ(a.exitStatus, 2);
    EXPECT_EQ(a.standardOutput, "");
    EXPECT_EQ(a.standardError, "studyledger: unknown argument " + c.shown + " (studyledger --help tells the usage)\n");
  }
}

}  // namespace
}  // namespace sl::shell

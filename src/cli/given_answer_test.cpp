// The interview's answers given up front: each worksheet's own from an answers file, the
// option's for the others; a malformed file refused as a whole, naming its line.
#include "cli/given_answer.h"

#include "report/worksheet_print.h"
#include "testing/command_runs.h"
#include "testing/golden_worksheets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl::cli {
namespace {

using sl::testing::CommandRun;
using sl::testing::TempDir;
using worksheet::WorksheetRecord;

TEST(AnswersFile, EachRowGivesAWorksheetItsAnswer) {
  // A spreadsheet's export: its mark first, CR LF line ends, quotes, blanks, any case.
  const std::string text =
      "\xEF\xBB\xBFName,Answer\r\n"
      "smith,accelerated\r\n"
      "\"JONES\",\"Straight-Line 35\"\r\n"
      "\r\n"
      "  lee.txw ,  straight-line   19  \r\n";
  const auto parsed = parseAnswers(text);
  ASSERT_TRUE((std::holds_alternative<std::map<std::string, GivenAnswers::Entry>>(parsed)))
      << std::get<AnswersProblem>(parsed).reason;
  const auto& byName = std::get<std::map<std::string, GivenAnswers::Entry>>(parsed);
  ASSERT_EQ(byName.size(), 3U);
  EXPECT_EQ(byName.at("SMITH").answer.straightLineYears, std::nullopt);
  EXPECT_EQ(byName.at("SMITH").line, 2);
  EXPECT_EQ(byName.at("JONES").answer.straightLineYears, 35);
  EXPECT_EQ(byName.at("LEE").answer.straightLineYears, 19);
  EXPECT_EQ(byName.at("LEE").line, 5);
}

TEST(AnswersFile, AMalformedFileIsRefusedWithItsLineAndWhy) {
  const std::string kHeader = "name,answer\n";
  const struct {
    const char* what;
    std::string text;
    int line;
    std::string reason;
  } cases[] = {
      {"empty", "", 1, "the file is empty: it needs the header name,answer"},
      {"no header", "smith,accelerated\n", 1, "the first line must be the header name,answer, not 'smith,accelerated'"},
      {"a blank first line", "\nname,answer\n", 1, "the first line must be the header name,answer"},
      {"three fields", kHeader + "smith,accelerated,x\n", 2, "3 fields where a row has two, name,answer"},
      {"one field", kHeader + "smith,accelerated\njones\n", 3, "1 fields where a row has two, name,answer"},
      {"a name with a point", kHeader + "j.smith,accelerated\n", 2,
       "'j.smith': File Name cannot have a '.' (other than a last \".TXW\")"},
      {"a name too long", kHeader + "smithsonian,accelerated\n", 2, "'smithsonian': Name must be 8 characters or less"},
      {"no period", kHeader + "smith,straight-line\n", 2,
       "'straight-line' is not an answer: accelerated, or straight-line and the life period in years, such as "
       "straight-line 35"},
      {"a period not a number", kHeader + "smith,straight-line x\n", 2,
       "'straight-line x' is not an answer: accelerated, or straight-line and the life period in years, such as "
       "straight-line 35"},
      {"no blank before the period", kHeader + "smith,straight-line35\n", 2,
       "'straight-line35' is not an answer: accelerated, or straight-line and the life period in years, such as "
       "straight-line 35"},
      {"another word", kHeader + "smith,yes\n", 2,
       "'yes' is not an answer: accelerated, or straight-line and the life period in years, such as straight-line 35"},
      {"a worksheet twice", kHeader + "smith,accelerated\nSMITH.TXW,straight-line 19\n", 3,
       "SMITH has an answer already, on line 2"},
      {"a quote not closed", kHeader + "\"smith,accelerated\n", 2, "a quote is not closed"},
      {"a control character", "name,answer\x1b[2J\n", 1,
       "the first line must be the header name,answer, not 'name,answer\\x1b[2J'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto parsed = parseAnswers(c.text);
    ASSERT_TRUE(std::holds_alternative<AnswersProblem>(parsed));
    EXPECT_EQ(std::get<AnswersProblem>(parsed).line, c.line);
    EXPECT_EQ(std::get<AnswersProblem>(parsed).reason, c.reason);
  }
}

// A folder of homes of the 15-, 18- and 19-year classes, each elected a straight line of its
// own, printed in one run: each print is the one its own option gives.
TEST(AnswersFile, AFolderOfEveryClassPrintsInOneRun) {
  CommandRun r;
  r.copyTables();
  WorksheetRecord home = testing::golden::timeBasisDepreciationCarried().record;
  const struct {
    const char* name;
    const char* date;
    const char* option;  // the same answer as an option
  } homes[] = {
      {"A15", "061583", "--straight-line=15"},
      {"A18", "040184", "--straight-line=18"},
      {"A18MID", "010185", "--straight-line=45"},
      {"A19", "081586", "--straight-line=19"},
      {"ACC", "081586", "--accelerated"},
      {"MACRS", "071587", "--accelerated"},  // not in the file: its class takes no answer
  };
  std::vector<std::string> expected;
  for (const auto& h : homes) {
    home.purchaseDate = h.date;
    r.storeWorksheet(h.name, home);
    ASSERT_EQ(r.run({"show", h.name, h.option}), 0) << r.output.err;
    expected.push_back(r.output.out);
  }
  TempDir::writeFile("answers.csv",
                     "name,answer\na15,straight-line 15\nA18,straight-line 18\nA18MID,straight-line 45\n"
                     "A19,straight-line 19\nACC,accelerated\nNOTHERE,accelerated\n");
  EXPECT_EQ(r.run({"print", "a15", "a18", "a18mid", "a19", "acc", "macrs", "--answers", "answers.csv"}), 0)
      << r.output.err;
  for (std::size_t i = 0; i < std::size(homes); ++i) {
    SCOPED_TRACE(homes[i].name);
    EXPECT_EQ(report::textOfStream(TempDir::readFile(std::string(homes[i].name) + ".PRN")), expected[i]);
    EXPECT_EQ(r.run({"show", homes[i].name, "--answers=answers.csv"}), 0) << r.output.err;
    EXPECT_EQ(r.output.out, expected[i]);
  }
  // list gives each its method.
  EXPECT_EQ(r.run({"list", "--csv", "--answers", "answers.csv"}), 0) << r.output.err;
  for (const char* method :
       {",ACRS 15 S/L 15,", ",ACRS 18 S/L 18,", ",ACRS 18 S/L 45,", ",ACRS 19 S/L 19,", ",ACRS 19,", ",MACRS 27.5,"})
    EXPECT_NE(r.output.out.find(method), std::string::npos) << method << "\n" << r.output.out;
}

// A worksheet the file does not name takes the option, when one is given; otherwise it is
// refused, saying what it needs. A period its class does not offer names the file's line.
TEST(AnswersFile, AWorksheetNotInTheFileTakesTheOptionOrIsRefused) {
  CommandRun r;
  r.copyTables();
  WorksheetRecord home = testing::golden::timeBasisDepreciationCarried().record;  // 19-year class
  r.storeWorksheet("SMITH", home);
  r.storeWorksheet("JONES", home);
  TempDir::writeFile("answers.csv", "name,answer\nsmith,straight-line 35\njones,straight-line 18\n");
  r.storeWorksheet("LEE", home);

  EXPECT_EQ(r.run({"show", "lee", "--answers", "answers.csv"}), 1);
  EXPECT_EQ(r.output.err,
            "studyledger: LEE: the depreciation interview needs an answer: a row for LEE in answers.csv (accelerated, "
            "or straight-line 19, 35 or 45), or --accelerated or --straight-line for the worksheets not in it\n");
  EXPECT_EQ(r.output.out, "");
  EXPECT_EQ(r.run({"show", "lee", "--answers", "answers.csv", "--accelerated"}), 0) << r.output.err;
  const std::string accelerated = r.output.out;
  EXPECT_EQ(r.run({"show", "lee", "--accelerated"}), 0);
  EXPECT_EQ(r.output.out, accelerated);
  // The file's answer comes before the option's.
  EXPECT_EQ(r.run({"show", "smith", "--answers", "answers.csv", "--accelerated"}), 0);
  EXPECT_NE(r.output.out.find("S/L 35 yrs"), std::string::npos) << r.output.out;

  EXPECT_EQ(r.run({"print", "jones", "smith", "--answers", "answers.csv"}), 1);
  EXPECT_EQ(r.output.err,
            "studyledger: JONES: answers.csv line 3: straight-line 18 is not a life period of its class; it offers 19, "
            "35 or 45\n"
            "studyledger: SMITH: written to SMITH.PRN and SMITH.PDF (no printer set up)\n");
  EXPECT_FALSE(TempDir::exists("JONES.PRN"));
  EXPECT_TRUE(TempDir::exists("SMITH.PRN"));
}

// A file that cannot be read or is malformed stops the command before anything is done: one
// line naming the file, its line and why; nothing printed, shown or listed.
TEST(AnswersFile, AMalformedFileStopsTheCommandBeforeAnything) {
  CommandRun r;
  r.copyTables();
  r.storeWorksheet("SMITH", testing::golden::timeBasisDepreciationCarried().record);
  TempDir::writeFile("answers.csv", "name,answer\nsmith,accelerated\nsmith,straight-line 19\n");
  const std::string line = "studyledger: answers.csv: line 3: SMITH has an answer already, on line 2\n";
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"print", "smith", "--answers", "answers.csv"},
        std::vector<std::string_view>{"show", "smith", "--answers", "answers.csv"},
        std::vector<std::string_view>{"list", "--answers", "answers.csv", "--accelerated"}}) {
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(r.run(args), 1);
    EXPECT_EQ(r.output.err, line);
    EXPECT_EQ(r.output.out, "");
  }
  EXPECT_FALSE(TempDir::exists("SMITH.PRN"));
  EXPECT_FALSE(TempDir::exists("SMITH.PDF"));
  EXPECT_EQ(r.run({"show", "smith", "--answers", "nosuch.csv"}), 1);
  EXPECT_EQ(r.output.err, "studyledger: nosuch.csv: cannot be read (No such file or directory)\n");
  // Named where an answer is taken only, and once.
  EXPECT_EQ(r.run({"export", "smith", "--answers", "answers.csv"}), 2);
  EXPECT_EQ(r.run({"show", "smith", "--answers", "a.csv", "--answers", "b.csv"}), 2);
  EXPECT_EQ(r.output.err,
            "studyledger: show: --answers names one file; give it once (studyledger --help tells the usage)\n");
}

}  // namespace
}  // namespace sl::cli

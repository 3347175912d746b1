// Classification and interview scenarios on the in-memory console: which table and which line
// each purchase date and each answer lead to, and what the interview shows where.
#include "depreciation/classify_depreciation.h"

#include "depreciation/depreciation_interview.h"

#include "platform/app_error.h"
#include "platform/screen/memory_console.h"
#include "testing/screen_matchers.h"
#include "testing/temp_dir.h"
#include "ui/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sl::depreciation {
namespace {

using platform::MemoryConsole;
using platform::ScriptExhausted;
using sl::testing::blankAt;
using sl::testing::TempDir;
using sl::testing::textAt;
using ui::kBlack;

// The screen tests compare these texts at fixed rows and columns. The trailing blank of a question
// counts, because the cursor must stand right after it: kDeducted has 62 characters and leaves the
// cursor in column 63, kElected has 54 and leaves it in column 55.
constexpr const char* kNeedMore = "I need more information...";
constexpr const char* kDeducted = "Have you deducted depreciation on previous tax returns? (Y/N) ";
constexpr const char* kElected = "Did you elect striaghtline depreciation before? (Y/N) ";
constexpr const char* kWorking = "Working...";

// Dates inside each interview class.
constexpr const char* kAcrs15Date = "061583";
// Between 16 March 1984 and 22 June 1984, the first and last day of the full-month class.
constexpr const char* kAcrs18FullDate = "040184";
// Between 23 June 1984 and 8 May 1985, the first and last day of the mid-month class.
constexpr const char* kAcrs18MidDate = "010185";
// Between 9 May 1985 and 31 December 1986, the days of the 19-year class.
constexpr const char* kAcrs19Date = "060186";

// The percentage every cell of a marker table holds: the file's place in the list, plus 1, so
// an amount tells which file it came from.
float markerPercent(const RateTableFile& file) {
  // The match is by name, so a copy of a file entry held in a test case finds its place just as
  // the list's own entry does.
  for (std::size_t i = 0; i < kRateTableFiles.size(); ++i)
    if (kRateTableFiles[i].name == file.name) return static_cast<float>(i + 1);
  // A file outside the list gets 0, a percentage no marker table holds, since the markers start at
  // 1.
  return 0;
}

// Writes a table for each file of the list, not just the one a test expects. A wrong choice of
// file then shows up as a wrong amount instead of a missing file. Call it after the Scenario is
// built, so that the files land in that scenario's folder.
void writeMarkerTables() {
  for (const RateTableFile& file : kRateTableFiles) {
    // Converted to int first, because to_string of a float would write "3.000000" instead of "3".
    const std::string p = std::to_string(static_cast<int>(markerPercent(file)));
    std::string line;
    // One row holds twelve equal months: for the third file of the list it is
    // "3,3,3,3,3,3,3,3,3,3,3,3" and a line end.
    for (int m = 1; m <= 12; ++m) line += p + (m < 12 ? "," : "\r\n");
    std::string text;
    // The row is repeated for as many years as the file is declared to have. With equal cells the
    // amount depends on the file alone, not on the month or the recovery year looked up.
    for (int y = 1; y <= file.years; ++y) text += line;
    TempDir::writeFile(std::string(file.name), text);
  }
}

// One print's surroundings: an empty folder, a scripted console, a rate table and a record.
// Members are initialized in the order they are declared, so `shipped` has to stay above `dir`, or
// the source folder would be worked out from inside the temporary one.
struct Scenario {
  std::string shipped = sl::testing::sourceDir() + "/tables/";  // taken before the folder changes
  TempDir dir;
  MemoryConsole con;
  platform::PosixFileSystem fs;
  RateTable table;
  worksheet::WorksheetRecord record = worksheet::WorksheetRecord::defaults();

  // Only the two fields the classification reads are set; the rest of the record keeps its
  // defaults.
  Scenario(const char* date, float basis) {
    record.purchaseDate = date;
    record.homeBasis = basis;
  }
  // The target is a bare file name, so the copy goes to the current folder, where the
  // classification looks for its tables. copy_file throws if the source is missing or the target
  // already exists.
  void copyShipped(std::string_view name) const {
    std::filesystem::copy_file(shipped + std::string(name), std::string(name));
  }
  // The three seconds of "I need more information..." pass, then each answer is typed.
  Scenario& answers(const std::vector<std::string>& lines) {
    // Each call scripts one whole interview, pause included. A test that prints twice therefore
    // calls answers() twice before the first run.
    con.passSeconds(3);
    for (const auto& l : lines) con.type(l).enter();
    return *this;
  }
  // May be called again on the same scenario: the second run goes on with the rest of the script,
  // the same screen and the same RateTable object.
  DepreciationResult run() { return classifyDepreciation(con, fs, record, table); }
  const platform::CellScreen& screen() const { return con.screen(); }
};

// Gives the number of the AppError a run raises, or nothing when the run ends normally. An
// exception of another type passes through and fails the test.
std::optional<platform::ErrorNumber> errorNumberOf(Scenario& s) {
  try {
    (void)s.run();  // the error it raises is what counts
  } catch (const platform::AppError& e) {
    return e.number();
  }
  return std::nullopt;
}

// The scenario's folder holds no tables and its console no script, so reading a file or waiting
// for a key would raise an error. The unchanged screen revision shows that nothing was drawn
// either.
TEST(Classification, StraightLineClassesAskNothingAndReadNoFile) {
  struct Case {
    const char* date;
    float amount;
    const char* description;
  };
  // A basis of 48000 over 40 years is 1200 a year or 100 a month. For December 1948 the 480 months
  // end with November 1988, which leaves eleven months, or 1100.
  const Case cases[] = {
      {"000000", 0, "(No depreciation deduction / fully depreciated)"},  // a new worksheet's date
      {"061940", 0, "(No depreciation deduction / fully depreciated)"},
      {"011548", 0, "(No depreciation deduction / fully depreciated)"},  // the life ended with 1987
      {"121548", 1100, "(CLS 40 yr Real Prop. S/L)"},                    // its last eleven months in 1988
      {"011549", 1200, "(CLS 40 yr Real Prop. S/L)"},
      {"061960", 1200, "(CLS 40 yr Real Prop. S/L)"},
      {"123170", 1200, "(CLS 40 yr Real Prop. S/L)"},
      {"010171", 1200, "(ADR 40 yr Real Prop. S/L)"},
      {"123180", 1200, "(ADR 40 yr Real Prop. S/L)"},
      {"010081", 1200, "(ADR 40 yr Real Prop. S/L)"},  // day 0 of January 1981 is 31 December 1980
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    Scenario s(c.date, 48000);
    const auto revision = s.screen().revision();
    const DepreciationResult r = s.run();
    EXPECT_EQ(r.outcome, DepreciationOutcome::kSettled);
    EXPECT_EQ(r.depreciationAmount, c.amount);
    EXPECT_EQ(r.depreciationDescription, c.description);
    EXPECT_EQ(s.screen().revision(), revision);
    EXPECT_EQ(s.con.beepCount(), 0);
  }
}

// Uses the shipped table rather than markers, because marker cells are all equal and could not
// show which month and recovery year were looked up. With a basis of 100000, an amount of 3636
// stands for a cell of 3.636 percent.
TEST(Classification, MacrsUsesItsTableWithoutAScreen) {
  struct Case {
    const char* date;
    float amount;
    const char* description;
  };
  // The two lines are compared character for character, including the full stop before the closing
  // bracket.
  const char* kMacrsLine = "(MACRS 27.5 yr Real Prop., W/mid month convention.)";
  const char* kMacrsNone = "(No depreciation available / fully depreciated.)";
  const Case cases[] = {
      {"010187", 3636, kMacrsLine},                             // January 1987: recovery year 2
      {"01.587", 3636, kMacrsLine},                             // half a day after 31 December 1986
      {"031088", 2879, kMacrsLine},                             // March 1988: year 1
      {"121588", 152, kMacrsLine},  {"010190", 0, kMacrsNone},  // a purchase after 1988 finds no year in the table
      {"130187", 0, kMacrsNone},                                // month 13 of 1987 is MACRS by date but has no row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    Scenario s(c.date, 100000);
    s.copyShipped("MACRS.OVL");
    const auto revision = s.screen().revision();
    const DepreciationResult r = s.run();
    // Compared with a tolerance, since percentages such as 3.636 have no exact binary form; the
    // 40-year amounts above are whole numbers and can be compared exactly.
    EXPECT_FLOAT_EQ(r.depreciationAmount, c.amount);
    EXPECT_EQ(r.depreciationDescription, c.description);
    EXPECT_EQ(s.screen().revision(), revision);
  }
}

// An AppError from reading the table must come out of classifyDepreciation with its number intact,
// whether or not an interview was held first.
TEST(Classification, RateTableFailuresReachTheCaller) {
  Scenario missing("010187", 1000);
  EXPECT_EQ(errorNumberOf(missing), platform::err::kFileNotFound);

  Scenario missingInInterview(kAcrs15Date, 1000);
  // "N" to the first question settles on the accelerated table, so the missing file is noticed
  // only after the answer.
  missingInInterview.answers({"N"});
  EXPECT_EQ(errorNumberOf(missingInInterview), platform::err::kFileNotFound);

  Scenario shortFile("010187", 1000);
  // The file exists but holds two numbers on a single line, so reading the table runs out of
  // input.
  TempDir::writeFile("MACRS.OVL", "3.485,3.182\r\n");
  EXPECT_EQ(errorNumberOf(shortFile), platform::err::kInputPastEnd);
}

TEST(Classification, TheInterviewYearsStartAndEndWithTheCutOvers) {
  // The first and last day of the interview years, then day 32 of December 1980, which has the
  // same day number as 1 January 1981 (2444606) and so also leads to an interview.
  for (const char* date : {"010181", "123186", "123280"}) {
    SCOPED_TRACE(date);
    Scenario s(date, 1000);
    // No script was given, so the first wait for time or a key throws. Reaching that wait is the
    // proof that an interview began.
    EXPECT_THROW((void)s.run(), ScriptExhausted);  // waiting in the first pause of the interview
    EXPECT_TRUE(textAt(s.screen(), 3, 29, kNeedMore));
  }
}

// Two scenarios stop the interview on either side of the end of its pause: 2999 milliseconds leave
// it waiting with the message blinking, 3000 take it on to the first question.
TEST(Interview, FirstScreenBlinksThenAsksTheFirstQuestion) {
  Scenario blinking(kAcrs15Date, 1000);
  blinking.con.pass(2999);
  EXPECT_THROW((void)blinking.run(), ScriptExhausted);
  EXPECT_EQ(blinking.con.beepCount(), 1);
  EXPECT_TRUE(textAt(blinking.screen(), 3, 29, kNeedMore, ui::kTitleColor, kBlack, true));
  EXPECT_TRUE(blankAt(blinking.screen(), 23, 1, 80));  // the prompt comes after the pause
  EXPECT_TRUE(blankAt(blinking.screen(), 5, 1, 80));

  Scenario asking(kAcrs15Date, 1000);
  asking.con.pass(3000);
  EXPECT_THROW((void)asking.run(), ScriptExhausted);
  const auto& s = asking.screen();
  // The same message in the same place, now steady: the last argument of textAt is the blink
  // attribute.
  EXPECT_TRUE(textAt(s, 3, 29, kNeedMore, ui::kTitleColor, kBlack, false));
  EXPECT_TRUE(textAt(s, 23, 1, std::string(80, '_'), ui::kFrameColor, kBlack));
  EXPECT_TRUE(textAt(s, 25, 31, "Enter 'M' for Menu", ui::kHighlightColor, kBlack));
  EXPECT_TRUE(textAt(s, 5, 1, kDeducted, ui::kHighlightColor, kBlack));
  EXPECT_EQ(s.position(), (platform::Pos{5, 63}));  // the answer is typed right after the question
  EXPECT_EQ(asking.con.beepCount(), 1);
}

// Had "x" been kept, the answer would read "xM", which is not "M" alone. The interview would then
// go on to a table file that is not in the folder and raise an error instead of leaving for the
// menu.
TEST(Interview, AKeyThatEndsThePauseIsNotAnAnswer) {
  Scenario s(kAcrs15Date, 1000);
  s.con.type("x").type("M").enter();  // "x" ends the pause; the answer is "M" alone
  EXPECT_EQ(s.run().outcome, DepreciationOutcome::kLeftForMenu);
}

// A lower-case "y" counts as yes. The script ends there, so the run stops at the second question
// and the screen can be examined as the user would see it.
TEST(Interview, SecondQuestionFollowsAnEmptyRow) {
  Scenario s(kAcrs15Date, 1000);
  s.answers({"y"});
  EXPECT_THROW((void)s.run(), ScriptExhausted);
  EXPECT_TRUE(textAt(s.screen(), 5, 63, "y", ui::kHighlightColor, kBlack));
  EXPECT_TRUE(blankAt(s.screen(), 6, 1, 80));
  EXPECT_TRUE(textAt(s.screen(), 7, 1, kElected, ui::kHighlightColor, kBlack));
  EXPECT_EQ(s.screen().position(), (platform::Pos{7, 55}));
}

// Runs each path through the interview twice, with a basis of 10000 and of 0. The amount
// identifies the table file and the description identifies the method, with a separate line
// expected when the amount is 0.
TEST(Interview, MethodAndLineForEveryAnswerAndClass) {
  struct Case {
    const char* date;
    std::vector<std::string> answers;
    RateTableFile file;
    const char* withAmount;
    const char* withoutAmount;
  };
  // These two differ only in the full stop before the bracket, and which one applies depends on
  // class and period: the 18-year full-month class shows kNone for 18 years but kNoneStop for 35
  // and 45. Changing either text breaks the exact comparison.
  const char* kNone = "(No depreciation available / fully depreciated)";
  const char* kNoneStop = "(No depreciation available / fully depreciated.)";
  const char* kAcrs15 = "(ACRS 15 yr Real Prop. w/o mid month convention)";
  const char* kAcrs18Full = "(ACRS 18 yr Real Prop. w/o mid month convention)";
  const char* kAcrs18Mid = "(ACRS 18 yr Real Prop. w/mid month convention)";
  const char* kAcrs19 = "(ACRS 19 yr Real Prop. w/mid month convention)";
  const Case cases[] = {
      // No deduction before, or no election: the accelerated table of the class.
      {kAcrs15Date, {"N"}, kAcrsOvl, kAcrs15, kNone},
      {kAcrs15Date, {""}, kAcrsOvl, kAcrs15, kNone},
      {kAcrs15Date, {" m"}, kAcrsOvl, kAcrs15, kNone},  // not "M" alone
      {kAcrs15Date, {"Y "}, kAcrsOvl, kAcrs15, kNone},  // not "Y" alone
      {kAcrs15Date, {"Y", "N"}, kAcrsOvl, kAcrs15, kNone},
      {kAcrs18FullDate, {"n"}, kAcrs2Ovl, kAcrs18Full, kNone},
      {kAcrs18FullDate, {"y", "no"}, kAcrs2Ovl, kAcrs18Full, kNone},
      {kAcrs18MidDate, {"yes"}, kAcrs3Ovl, kAcrs18Mid, kNone},
      {kAcrs18MidDate, {"Y", ""}, kAcrs3Ovl, kAcrs18Mid, kNone},
      {kAcrs19Date, {"x"}, kAcrs4Ovl, kAcrs19, kNone},
      {kAcrs19Date, {"Y", "N"}, kAcrs4Ovl, kAcrs19, kNone},
      // Straight line elected: the table of the class and the period.
      {kAcrs15Date,
       {"y", "y", "15"},
       kAcrsSlOvl,
       "(ACRS 15 yr Real Prop, S/L 15 yrs w/o mid month conv.)",
       "(ACRS 15 yr Real Prop, S/L 15 yrs w/o mid month conv.)"},
      {kAcrs15Date,
       {"Y", "Y", "35"},
       kAcrsSl5Ovl,
       "(ACRS 15 yr Real Prop, S/L 35 yrs w/o mid month conv.)",
       "(ACRS 15 yr Real Prop, S/L 35 yrs w/o mid month conv.)"},
      {kAcrs15Date,
       {"Y", "Y", "45"},
       kAcrsSl8Ovl,
       "(ACRS 15 yr Real Prop, S/L 45 yrs w/o mid month conv.)",
       "(ACRS 15 yr Real Prop, S/L 45 yrs w/o mid month conv.)"},
      {kAcrs18FullDate,
       {"Y", "Y", "18"},
       kAcrsSl2Ovl,
       "(ACRS 18 year Real Prop., S/L 18 yrs, W/O mid month convention.)",
       kNone},
      {kAcrs18FullDate,
       {"Y", "Y", "35"},
       kAcrsSl5Ovl,
       "(ACRS 18 yr Real Prop., S/L 35 yrs, W/O mid month convention.)",
       kNoneStop},
      {kAcrs18FullDate,
       {"Y", "Y", "45"},
       kAcrsSl8Ovl,
       "(ACRS 18 yr Real Prop., S/L 45 yrs, W/O mid month convention.)",
       kNoneStop},
      {kAcrs18MidDate,
       {"Y", "Y", "18"},
       kAcrsSl3Ovl,
       "(ACRS 18 yr Real Prop., S/L 18 yrs, W/mid month convention.)",
       kNoneStop},
      {kAcrs18MidDate,
       {"Y", "Y", "35"},
       kAcrsSl6Ovl,
       "(ACRS 18 yr Real Prop., S/L 35 yrs, W/mid month convention.)",
       kNoneStop},
      {kAcrs18MidDate,
       {"Y", "Y", "45"},
       kAcrsSl9Ovl,
       "(ACRS 18 yr Real Prop., S/L 45 yrs, W/mid month convention.)",
       kNoneStop},
      {kAcrs19Date,
       {"Y", "Y", "19"},
       kAcrsSl4Ovl,
       "(ACRS 19 year Real Prop., S/L 19 yrs, W/mid month convention.)",
       kNone},
      {kAcrs19Date,
       {"Y", "Y", "35"},
       kAcrsSl7Ovl,
       "(ACRS 19 yr Real Prop., S/L 35 yrs, W/mid month convention.)",
       kNoneStop},
      {kAcrs19Date,
       {"Y", "Y", "45"},
       kAcrsSl10Ovl,
       "(ACRS 19 yr Real Prop., S/L 45 yrs, W/mid month convention.)",
       kNoneStop},
  };
  for (const auto& c : cases) {
    // A basis of 0 makes the amount 0 whatever the table holds, which brings out the line for no
    // depreciation. The 15-year class with straight line keeps its usual line even then.
    for (const float basis : {10000.0f, 0.0f}) {
      SCOPED_TRACE(std::string(c.date) + " answers " + ::testing::PrintToString(c.answers) + " basis " +
                   std::to_string(basis));
      Scenario s(c.date, basis);
      writeMarkerTables();
      s.answers(c.answers);
      const DepreciationResult r = s.run();
      EXPECT_EQ(r.outcome, DepreciationOutcome::kSettled);
      // The third file of the list, for example, gives 3 * 10000 / 100 = 300.
      EXPECT_EQ(r.depreciationAmount, markerPercent(c.file) * basis / 100);
      // The amount alone is not enough: the 15-year class and the 18-year full-month class share
      // kAcrsSl5Ovl for 35 years and kAcrsSl8Ovl for 45, so only the line tells them apart.
      EXPECT_EQ(r.depreciationDescription, basis != 0 ? c.withAmount : c.withoutAmount);
      // An interview that stopped asking too early would leave typed answers in the script; one
      // that asked too much would have thrown ScriptExhausted.
      EXPECT_EQ(s.con.scriptStepsLeft(), 0u);
    }
  }
}

// The accelerated path clears the questions before it shows the working message in row 10. The
// straight-line path keeps them and writes the message further down, in row 13.
TEST(Interview, AcceleratedTablesClearTheScreenAndShowWorking) {
  Scenario s(kAcrs19Date, 100000);
  s.copyShipped("ACRS4.OVL");
  s.answers({"N"});
  const DepreciationResult r = s.run();
  EXPECT_FLOAT_EQ(r.depreciationAmount, 7900);  // June 1986, recovery year 3: 7.9 %
  EXPECT_TRUE(textAt(s.screen(), 10, 36, kWorking, ui::kHighlightColor, kBlack, true));
  // The rows the interview had filled: the opening message, the first question, the rule and the
  // menu prompt.
  for (int row : {3, 5, 23, 25}) EXPECT_TRUE(blankAt(s.screen(), row, 1, 80)) << row;
  // A cleared cell must also carry the normal text color, not the highlight the questions were
  // written in.
  EXPECT_EQ(s.screen().at(1, 1).attr, platform::Attr::make(ui::kTextColor, kBlack));
}

// Two answers of "Y" lead to the third question, where the script runs out. The question is 55
// characters long in each class, so the cursor waits in column 56.
TEST(Interview, LifePeriodQuestionOfEachClass) {
  struct Case {
    const char* date;
    const char* classLine;
    const char* question;
  };
  // Only the 15-year line ends in a semicolon and a blank; the texts are compared as they stand.
  const Case cases[] = {
      {kAcrs15Date, "Your property is classified as 15 yr real property; ",
       "Which life period did you choose: 15, 35, or 45 years? "},
      {kAcrs18FullDate, "Your property is classified as 18 yr real property",
       "Which life period did you choose: 18, 35, or 45 years? "},
      {kAcrs18MidDate, "Your property is classified as 18 yr real property",
       "Which life period did you choose: 18, 35, or 45 years? "},
      {kAcrs19Date, "Your property is classified as 19 yr real property",
       "Which life period did you choose: 19, 35, or 45 years? "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    Scenario s(c.date, 1000);
    s.answers({"Y", "Y"});
    EXPECT_THROW((void)s.run(), ScriptExhausted);
    EXPECT_TRUE(textAt(s.screen(), 10, 1, c.classLine, ui::kHighlightColor, kBlack));
    EXPECT_TRUE(textAt(s.screen(), 11, 1, c.question, ui::kHighlightColor, kBlack));
    EXPECT_EQ(s.screen().position(), (platform::Pos{11, 56}));
    // The earlier questions stay on the screen.
    EXPECT_TRUE(textAt(s.screen(), 5, 1, kDeducted));
    EXPECT_TRUE(textAt(s.screen(), 7, 1, kElected));
  }
}

TEST(Interview, AnOfferedPeriodShowsWorkingBelowAnEmptyRow) {
  Scenario s(kAcrs15Date, 10000);
  writeMarkerTables();
  // The period is compared by value, not by its characters, so "35.0" selects the same table as
  // "35", while the screen keeps what was typed.
  s.answers({"Y", "Y", "35.0"});  // read as a number: 35
  const DepreciationResult r = s.run();
  EXPECT_EQ(r.depreciationAmount, markerPercent(kAcrsSl5Ovl) * 100);
  EXPECT_TRUE(textAt(s.screen(), 11, 56, "35.0", ui::kHighlightColor, kBlack));
  EXPECT_TRUE(blankAt(s.screen(), 12, 1, 80));
  EXPECT_TRUE(textAt(s.screen(), 13, 36, kWorking, ui::kHighlightColor, kBlack, true));
}

// A wrong period is not an error: the class line and the question are written again in the same
// rows, now blinking, and the cursor goes back to the start of the answer.
TEST(Interview, AWrongPeriodIsAskedAgainInTheBlinkingColor) {
  Scenario s(kAcrs15Date, 10000);
  writeMarkerTables();
  s.answers({"Y", "Y", "36"});
  EXPECT_THROW((void)s.run(), ScriptExhausted);  // asking again, with no message
  const auto& screen = s.screen();
  // Row 13 would hold the working message if the period had been accepted.
  EXPECT_TRUE(blankAt(screen, 13, 1, 80));
  EXPECT_TRUE(
      textAt(screen, 10, 1, "Your property is classified as 15 yr real property; ", ui::kHighlightColor, kBlack, true));
  EXPECT_TRUE(textAt(screen, 11, 1, "Which life period did you choose: 15, 35, or 45 years? ", ui::kHighlightColor,
                     kBlack, true));
  EXPECT_TRUE(textAt(screen, 11, 56, "36", ui::kHighlightColor, kBlack, false));  // the old answer stays
  EXPECT_EQ(screen.position(), (platform::Pos{11, 56}));

  // Non-numbers and numbers too large to read are wrong periods too; then an offered one.
  Scenario again(kAcrs15Date, 10000);
  writeMarkerTables();
  // Four wrong answers, the empty one among them, and then an offered period. The number of tries
  // has to stay unlimited at least this far for the run to settle.
  again.answers({"Y", "Y", "36", "abc", "1e400", "", "45"});
  const DepreciationResult r = again.run();
  EXPECT_EQ(r.depreciationAmount, markerPercent(kAcrsSl8Ovl) * 100);
  EXPECT_EQ(r.depreciationDescription, "(ACRS 15 yr Real Prop, S/L 45 yrs w/o mid month conv.)");
  // The new answer overwrote the old one only as far as it reached.
  EXPECT_TRUE(textAt(again.screen(), 11, 56, "45", ui::kHighlightColor, kBlack, true));
  // "1e400" filled columns 56 to 60 and "45" covers only 56 and 57, so "400" remains from column
  // 58. The empty answer typed between them erased nothing.
  EXPECT_TRUE(textAt(again.screen(), 11, 58, "400"));  // left over from "1e400"
}

// The cases leave at each of the three questions, and also when the period is asked again after a
// wrong one. With no tables in the folder, an attempt to read one would raise an AppError and fail
// the test.
TEST(Interview, MAtAnyQuestionLeavesWithoutReadingATable) {
  const std::vector<std::string> cases[] = {
      {"m"}, {"M"}, {"Y", "m"}, {"y", "M"}, {"Y", "Y", "m"}, {"Y", "Y", "36", "m"},
  };
  for (const auto& answers : cases) {
    SCOPED_TRACE(::testing::PrintToString(answers));
    Scenario s(kAcrs18MidDate, 10000);  // no table files in the folder at all
    s.answers(answers);
    const DepreciationResult r = s.run();
    EXPECT_EQ(r.outcome, DepreciationOutcome::kLeftForMenu);
    EXPECT_EQ(r.depreciationAmount, 0.0f);
    EXPECT_EQ(s.con.scriptStepsLeft(), 0u);
  }
}

// Answers are not remembered between prints: the same record is asked again and the second answer
// leads to another table. The RateTable object is shared by both runs, so percentages left from
// the first would give the wrong second amount. One beep belongs to each interview.
TEST(Interview, AskedAgainAtEveryPrint) {
  Scenario s(kAcrs19Date, 10000);
  writeMarkerTables();
  s.answers({"N"}).answers({"Y", "Y", "19"});
  EXPECT_EQ(s.run().depreciationAmount, markerPercent(kAcrs4Ovl) * 100);
  EXPECT_EQ(s.run().depreciationAmount, markerPercent(kAcrsSl4Ovl) * 100);
  EXPECT_EQ(s.con.beepCount(), 2);
}

// The interview's answer given up front: asked for only where the interview would be held,
// once, and settling the same table as the answer typed on the screen; no screen is touched.
TEST(GivenAnswer, TakesThePlaceOfTheInterview) {
  // Gives the same prepared answer whenever it is asked and records the class each time, so the
  // test can check both that it was asked and how often.
  struct Fixed : InterviewAnswers {
    std::optional<InterviewAnswer> answer;
    std::vector<DepreciationClass> asked;
    std::optional<InterviewAnswer> answerFor(DepreciationClass cls) override {
      asked.push_back(cls);
      return answer;
    }
  };
  struct Case {
    const char* date;
    std::optional<int> years;   // nothing: accelerated
    const RateTableFile* file;  // nullptr: the interview is not held
  };
  // The first case supplies a period for a 1960 home, where it has to be ignored without a
  // question.
  const Case cases[] = {
      {"061960", 35, nullptr},
      {"071587", std::nullopt, nullptr},  // CLS, MACRS: not asked
      {kAcrs15Date, std::nullopt, &kAcrsOvl},
      {kAcrs15Date, 45, &kAcrsSl8Ovl},
      {kAcrs18FullDate, 35, &kAcrsSl5Ovl},
      {kAcrs18MidDate, 18, &kAcrsSl3Ovl},
      {kAcrs19Date, std::nullopt, &kAcrs4Ovl},
      {kAcrs19Date, 19, &kAcrsSl4Ovl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + (c.years ? std::to_string(*c.years) : "accelerated"));
    Scenario s(c.date, 10000);
    writeMarkerTables();
    Fixed answers;
    // Two levels of "nothing" meet here. An InterviewAnswer without years is a real answer and
    // means the accelerated tables; only an empty `answer` means that no answer was given.
    answers.answer = InterviewAnswer{c.years};
    const auto revision = s.screen().revision();
    const DepreciationResult r = classifyDepreciation(s.fs, s.record, s.table, answers);
    EXPECT_EQ(s.screen().revision(), revision);
    // Without an interview there is no table file to compare with, so only the absence of a
    // question is checked.
    if (c.file == nullptr) {
      EXPECT_TRUE(answers.asked.empty());
      continue;
    }
    // Comparing the whole list checks two things at once: a single question, and the class that
    // belongs to the purchase date.
    EXPECT_EQ(answers.asked, std::vector<DepreciationClass>{depreciationClassOf(s.record)});
    EXPECT_EQ(r.depreciationAmount, markerPercent(*c.file) * 100);
    EXPECT_EQ(r.outcome, DepreciationOutcome::kSettled);
    // The tables are still in the folder, so the outcome can only come from the empty answer and
    // not from a missing file.
    answers.answer.reset();  // no answer: the print stops, nothing read
    EXPECT_EQ(classifyDepreciation(s.fs, s.record, s.table, answers).outcome, DepreciationOutcome::kLeftForMenu);
  }
}

TEST(GivenAnswer, EachClassOffersItsLifePeriods) {
  EXPECT_EQ(lifePeriods(DepreciationClass::kAcrs15), (std::array<int, 3>{15, 35, 45}));
  EXPECT_EQ(lifePeriods(DepreciationClass::kAcrs18FullMonth), (std::array<int, 3>{18, 35, 45}));
  EXPECT_EQ(lifePeriods(DepreciationClass::kAcrs18MidMonth), (std::array<int, 3>{18, 35, 45}));
  EXPECT_EQ(lifePeriods(DepreciationClass::kAcrs19), (std::array<int, 3>{19, 35, 45}));
  // Purchase dates of this class go straight to their table, so there are no periods to offer.
  EXPECT_FALSE(holdsInterview(DepreciationClass::kMacrs));
  // Asking for the periods of a class without an interview is a caller's mistake and throws, so
  // callers check holdsInterview first or already know the class.
  EXPECT_THROW(lifePeriods(DepreciationClass::kAdr), std::invalid_argument);
  Scenario s(kAcrs19Date, 10000);
  // 15 is an offered period, but of the 15-year class. A given answer cannot be asked again as on
  // the screen, so a period the class does not offer throws.
  EXPECT_THROW(answeredInterview(s.fs, s.record, s.table, DepreciationClass::kAcrs19, {15}), std::invalid_argument);
}

}  // namespace
}  // namespace sl::depreciation

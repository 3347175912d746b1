// Scenario tests of the office space screen: its layout, the refusals of the areas, hours and
// weeks, the confirmation loop, the office-larger-than-home restart, the percentage and the store.
#include "entry/office_space.h"

#include "platform/app_error.h"
#include "platform/screen/memory_console.h"
#include "testing/entry_screens.h"
#include "testing/faulty_file_system.h"
#include "testing/golden_screen.h"
#include "testing/other_copy.h"
#include "testing/screen_matchers.h"
#include "testing/script_runs.h"
#include "testing/temp_dir.h"
#include "testing/worksheet_images.h"
#include "ui/number_picture.h"
#include "ui/palette.h"
#include "worksheet/worksheet_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace sl::entry {
namespace {

using platform::CellScreen;
using platform::MemoryConsole;
using sl::testing::blankAt;
using sl::testing::FileImage;
using sl::testing::hexBytes;
using sl::testing::matchesScreenFile;
using sl::testing::TempDir;
using sl::testing::textAt;
using sl::testing::trimmedRow;
using namespace sl::ui;
namespace at = sl::testing::at;

// Feeds scripted keystrokes to the office space screen on an in-memory console, then compares the
// drawn cells, the beeps, the record in memory and the bytes of the worksheet file. Most scenarios
// put a worksheet file in place, run a script, and look at where the screen stands when the keys
// run out. A run gives false while the screen still waits for a key and true once it has returned
// to its caller. Longer scenarios replay a growing script from its start, which works because
// nothing is written before the confirmation, so the earlier steps find the same file again. The
// last group lets a second copy touch the file while the screen waits, or makes the store itself
// fail.
constexpr std::string_view kFile = sl::testing::kWorksheetFile;
constexpr std::string_view kDayCareRow10 = "Do you use your home for day care services so that your space is not used";
constexpr std::string_view kDayCareRow11 = "exclusively for business? (Y/N) ";
constexpr std::string_view kHoursLabel = "Average hours per week space was used for business ";
constexpr std::string_view kWeeksLabel = "How many weeks in year was space used for business ";
constexpr std::string_view kInvalidEntry = " Invalid entry, try again ";

// The fixture is bound to officeSpaceScreen, so run() and runKeys() play their script against that
// one screen. The tests share its console, file system and worksheet.
class OfficeSpaceTest : public sl::testing::EntryScreenTest<officeSpaceScreen> {
 protected:
  // The text must hold the picture's padding as well as the digits: a value below ten starts with
  // a blank (" 5.0000"), and one too wide for the picture starts with a percent sign
  // ("%100.0000").
  bool showsPercentage(std::string_view text) const {
    return textAt(screen(), 18, 5, "Studyledger percentage is: " + std::string(text) + " %");
  }
};

// --- Layout ---------------------------------------------------------------------------------

TEST_F(OfficeSpaceTest, FirstPromptLayout) {
  // Only the home area is set, so the first prompt has a stored value to show while nothing has
  // been typed.
  givenFile(FileImage().real(at::kHomeArea, 1234.5f));
  EXPECT_FALSE(run());
  const CellScreen& s = screen();
  EXPECT_TRUE(matchesScreenFile(s, "office_space"));
  // The cursor waits at column 47 of row 5, the same cell where the next test finds the first
  // typed digit.
  EXPECT_EQ(s.position(), (platform::Pos{5, 47}));
  EXPECT_EQ(s.foreground(), kHighlightColor);
  EXPECT_TRUE(s.cursorVisible());
}

// An area too wide for its picture (1,000,000 or more) pushes the prompt's " : " right to
// follow it, and the typing and the kept value with it.
TEST_F(OfficeSpaceTest, AWideAreaPushesTheSeparatorAndTheTypingRight) {
  givenFile(FileImage().real(at::kHomeArea, 1234567.89f).real(at::kOfficeArea, 1000000));
  EXPECT_FALSE(run());
  EXPECT_TRUE(matchesScreenFile(screen(), "office_space_large_area"));
  EXPECT_EQ(screen().position(), (platform::Pos{5, 50}));

  EXPECT_FALSE(runKeys("\r"));  // the kept value is written again one column left of the typing
  const CellScreen& s = screen();
  EXPECT_TRUE(textAt(s, 5, 49, "%1,234,567.88", kHighlightColor, kBlack));
  EXPECT_TRUE(textAt(s, 7, 5, "Square footage of office space ", kTextColor, kBlack));
  EXPECT_TRUE(textAt(s, 7, 36, "%1,000,000.00", kTitleColor, kBlack));
  EXPECT_TRUE(textAt(s, 7, 49, " : ", kTextColor, kBlack));
  EXPECT_TRUE(blankAt(s, 7, 52, 29));
  EXPECT_EQ(s.position(), (platform::Pos{7, 52}));

  EXPECT_FALSE(runKeys("\r\r"));
  EXPECT_TRUE(textAt(s, 7, 49, " :", kTextColor, kBlack));
  EXPECT_TRUE(textAt(s, 7, 51, "%1,000,000.00", kWhite, kBlack));
  EXPECT_EQ(trimmedRow(s, 7), "    Square footage of office space %1,000,000.00 :%1,000,000.00");

  // A value typed at the wide prompt echoes from the typing column.
  EXPECT_FALSE(runKeys("2000000\r9"));
  EXPECT_TRUE(textAt(s, 5, 50, "2000000", kHighlightColor, kBlack));
  EXPECT_TRUE(textAt(s, 7, 52, "9", kWhite, kBlack));
}

TEST_F(OfficeSpaceTest, TypingColorsAndTheLaterPrompts) {
  // The areas are left at zero and only the times are stored, so the later prompts can be told
  // apart by their old values: 0.00 for the office, 40.0 and 50 for the times.
  givenFile(FileImage().real(at::kHoursPerWeek, 40).real(at::kWeeksUsed, 50));
  EXPECT_FALSE(runKeys("2000\r12"));
  // The reference stays good for the whole test: later runs renew the console in place, so it
  // shows the screen of the latest run.
  const CellScreen& s = screen();
  EXPECT_TRUE(textAt(s, 5, 47, "2000", kHighlightColor, kBlack));
  EXPECT_EQ(trimmedRow(s, 7), "    Square footage of office space       0.00 : 12");
  EXPECT_TRUE(textAt(s, 7, 36, "      0.00", kTitleColor, kBlack));
  EXPECT_TRUE(textAt(s, 7, 49, "12", kWhite, kBlack));  // the office area echoes in plain white

  // The day-care question takes a single key without Enter, so the 8 right after Y is already the
  // first character of the hours.
  EXPECT_FALSE(runKeys("2000\r12\rY8"));
  EXPECT_TRUE(textAt(s, 10, 1, kDayCareRow10, kHighlightColor, kBlack));
  EXPECT_TRUE(textAt(s, 11, 1, kDayCareRow11, kHighlightColor, kBlack));
  EXPECT_EQ(trimmedRow(s, 13), std::string(kHoursLabel) + " 40.0 : 8");
  EXPECT_TRUE(textAt(s, 13, 52, " 40.0", kTitleColor, kBlack));
  EXPECT_TRUE(textAt(s, 13, 60, "8", kHighlightColor, kBlack));

  EXPECT_FALSE(runKeys("2000\r12\rY\r5"));  // Enter keeps the stored 40 hours
  // The weeks picture has no decimals and is two columns narrower than the hours picture. The
  // three blanks before the colon make up for it, so both answers are typed at column 60.
  EXPECT_EQ(trimmedRow(s, 14), std::string(kWeeksLabel) + " 50   : 5");
  EXPECT_TRUE(textAt(s, 14, 52, " 50", kTitleColor, kBlack));
  EXPECT_TRUE(textAt(s, 14, 55, "   : ", kTextColor, kBlack));
  EXPECT_TRUE(textAt(s, 14, 60, "5", kHighlightColor, kBlack));

  // Two bare Enters keep both stored times and lead straight to the confirmation on row 20.
  EXPECT_FALSE(runKeys("2000\r12\rY\r\r"));
  EXPECT_TRUE(textAt(s, 20, 36, "Input OK?", kHighlightColor, kBlack));
}

// --- The percentage and the store -----------------------------------------------------------

TEST_F(OfficeSpaceTest, DayCareExampleStoresTheFourValuesAndShowsTheTimeBasis) {
  worksheet::createWorksheet(fs, ws);
  // The last Y answers "Input OK?" and lets the screen store. The script then runs out at the wait
  // for any key, so the run has not ended although the file is already written.
  EXPECT_FALSE(runKeys("2000\r200\rY40\r50\rY"));
  EXPECT_TRUE(matchesScreenFile(screen(), "office_space_done"));  // the hint gone, the bar stays
  EXPECT_EQ(hexBytes(fileBytes()), hexBytes(FileImage()
                                                .real(at::kOfficeArea, 200)
                                                .real(at::kHomeArea, 2000)
                                                .real(at::kHoursPerWeek, 40)
                                                .real(at::kWeeksUsed, 50)
                                                .bytes()));
}

// 168 hours in 53 weeks are 8,904 hours, more than the 8,736 of the year: the share is the
// whole year's, as for 52 weeks, and the record keeps the hours and weeks as typed.
TEST_F(OfficeSpaceTest, HoursOfMoreThanTheYearShowTheYearsShare) {
  for (const char* weeks : {"53", "52"}) {
    SCOPED_TRACE(weeks);
    givenFile(FileImage());
    EXPECT_FALSE(runKeys("2000\r500\rY168\r" + std::string(weeks) + "\rY"));
    EXPECT_TRUE(showsPercentage("25.0000"));
    EXPECT_EQ(hexBytes(fileBytes()), hexBytes(FileImage()
                                                  .real(at::kOfficeArea, 500)
                                                  .real(at::kHomeArea, 2000)
                                                  .real(at::kHoursPerWeek, 168)
                                                  .real(at::kWeeksUsed, std::stof(weeks))
                                                  .bytes()));
  }
}

TEST_F(OfficeSpaceTest, AnyKeyAfterThePercentageReturnsToAClearedScreen) {
  worksheet::createWorksheet(fs, ws);
  // The N answers the day-care question and the Y the confirmation. A function key follows because
  // it produces no character, yet it must count as any key.
  con.type("2000\r500\rNY").key(platform::specialKey(platform::scan::kF1));
  EXPECT_TRUE(run());
  EXPECT_EQ(con.screen().dump(), CellScreen().dump());
  // No step left over shows that the special key was really consumed by the final wait.
  EXPECT_EQ(con.scriptStepsLeft(), 0u);
}

TEST_F(OfficeSpaceTest, OfficeEqualToHomeShowsTheOverflowFormAndClearsTheTimes) {
  // The times start out set, so the zeros below can only come from the N to day care. The rent is
  // there to show that a field of no concern to this screen survives the store.
  givenFile(FileImage().real(at::kHoursPerWeek, 40).real(at::kWeeksUsed, 50).real(at::kRent, 800));
  EXPECT_FALSE(runKeys("1500\r1500\rnY"));
  // 1500 of 1500 is 100 percent, one digit more than the picture has room for, hence the leading
  // percent sign.
  EXPECT_TRUE(showsPercentage("%100.0000"));
  EXPECT_EQ(ws.record.hoursPerWeek, 0.0f);
  EXPECT_EQ(ws.record.weeksUsed, 0.0f);
  // The fields this screen does not touch are written back as they were read.
  EXPECT_EQ(hexBytes(fileBytes()),
            hexBytes(FileImage().real(at::kOfficeArea, 1500).real(at::kHomeArea, 1500).real(at::kRent, 800).bytes()));
}

TEST_F(OfficeSpaceTest, EveryVisitThatShowsThePercentageStores) {
  // A short file (office 100, home 2000 and four date characters) is written out whole even
  // when every value is kept.
  std::string shortFile = FileImage().real(at::kOfficeArea, 100).real(at::kHomeArea, 2000).bytes().substr(0, 12);
  // Twelve bytes are two areas of four bytes each and the first four of the six purchase date
  // characters, so the file ends inside a field.
  TempDir::writeFile(std::string(kFile), shortFile);
  EXPECT_FALSE(runKeys("\r\rNY"));
  EXPECT_TRUE(showsPercentage(" 5.0000"));
  std::string expected = FileImage().real(at::kOfficeArea, 100).real(at::kHomeArea, 2000).bytes();
  // The two date characters the short file lacked are written as zero bytes. The explicit length 6
  // is needed because the literal holds zero bytes, at which a plain string would end.
  expected.replace(at::kPurchaseDate, 6, std::string("0000\0\0", 6));
  EXPECT_EQ(hexBytes(fileBytes()), hexBytes(expected));
}

TEST_F(OfficeSpaceTest, KeptAreaIsRoundedToSevenDigits) {
  givenFile(FileImage().real(at::kHomeArea, 1234567.89f).real(at::kOfficeArea, 300));
  EXPECT_FALSE(runKeys("\r"));
  // The kept value is written again one column left of the typing, which follows the " : ".
  EXPECT_TRUE(textAt(screen(), 5, 49, "%1,234,567.88", kHighlightColor, kBlack));
  EXPECT_FALSE(runKeys("\r\rNY"));
  EXPECT_EQ(ws.record.homeArea, 1234568.0f);
  EXPECT_EQ(hexBytes(fileBytes()),
            hexBytes(FileImage().real(at::kOfficeArea, 300).real(at::kHomeArea, 1234568.0f).bytes()));
}

// One row of the percentage table: the four inputs, the exact result and its text in the
// percentage picture. The result is held as double and narrowed only at the comparison, so the
// table adds no rounding of its own.
struct PercentCase {
  float home, office, hours, weeks;
  double expected;  // worked out by hand
  std::string_view shown;
};

TEST(BusinessPercent, AreaAndTimeBases) {
  for (const PercentCase& c : {
           PercentCase{2000, 500, 0, 0, 25.0, "25.0000"},
           PercentCase{2000, 200, 40, 50, 10.0 * 2000 / 8736, " 2.2894"},
           PercentCase{2000, 200, 40, 0, 10.0, "10.0000"},  // one time value missing: by area
           PercentCase{2000, 200, 0, 50, 10.0, "10.0000"},
           // 8,904 hours count as the 8,736 of the year, as 168 hours in 52 weeks: the whole office.
           PercentCase{1000, 1000, 168, 53, 100.0, "%100.0000"},
           PercentCase{1000, 1000, 168, 52, 100.0, "%100.0000"},
           PercentCase{2000, 500, 168, 53, 25.0, "25.0000"},
           PercentCase{3, 1, 0, 0, 100.0 / 3, "33.3333"},
       }) {
    worksheet::WorksheetRecord r;
    r.homeArea = c.home;
    r.officeArea = c.office;
    r.hoursPerWeek = c.hours;
    r.weeksUsed = c.weeks;
    const float percent = businessPercent(r);
    EXPECT_FLOAT_EQ(percent, static_cast<float>(c.expected)) << c.home << " " << c.office;
    EXPECT_EQ(formatPicture(percent, kPercentPicture), c.shown);
  }
}

// --- Refusals -------------------------------------------------------------------------------

TEST_F(OfficeSpaceTest, AreasBelowOneBeepAndAskAgainShowingTheRefusedValue) {
  // A new worksheet has a home area of 0, which makes a bare Enter at the first prompt a refusal.
  worksheet::createWorksheet(fs, ws);
  const CellScreen& s = screen();
  std::string keys = "\r";  // 0 kept by Enter is no value
  EXPECT_FALSE(runKeys(keys));
  EXPECT_EQ(con.beepCount(), 1);
  EXPECT_EQ(trimmedRow(s, 5), "    Total Square footage of home       0.00 :");

  // The script grows and is replayed whole, so each beep count below covers all refusals so far
  // and not just the newest.
  keys += "0.5\r";
  EXPECT_FALSE(runKeys(keys));
  EXPECT_EQ(con.beepCount(), 2);
  EXPECT_EQ(trimmedRow(s, 5), "    Total Square footage of home       0.50 :");  // the typing is wiped

  keys += "\r";  // Enter keeps 0.5, which is refused again
  EXPECT_FALSE(runKeys(keys));
  EXPECT_EQ(con.beepCount(), 3);
  // A refused area still lands in the record and becomes the value offered next. Refused hours and
  // weeks behave differently: they leave the old value alone.
  EXPECT_EQ(ws.record.homeArea, 0.5f);

  // Text, blanks, a negative number and 1e39, which is beyond the single range, are all refused
  // like 0. None of them raises an error or moves on to the office prompt.
  for (std::string_view refused : {"0", "abc", "   ", "-5", "1e39"}) {
    keys += std::string(refused) + "\r";
    EXPECT_FALSE(runKeys(keys));
    EXPECT_EQ(trimmedRow(s, 7), "") << refused;  // still at the total area
  }
  // Three refusals before the loop and five in it.
  EXPECT_EQ(con.beepCount(), 8);

  keys += "1\r";  // 1 is the lowest area accepted
  EXPECT_FALSE(runKeys(keys));
  EXPECT_TRUE(textAt(s, 7, 5, "Square footage of office space "));
  keys += "0.99\r";
  EXPECT_FALSE(runKeys(keys));
  EXPECT_EQ(con.beepCount(), 9);
  EXPECT_EQ(trimmedRow(s, 7), "    Square footage of office space       0.99 :");
  // An office of 1 in a home of 1 passes both lower bounds and gives 100 percent, which shows the
  // value 1 itself is allowed.
  keys += "1\rNY";
  EXPECT_FALSE(runKeys(keys));
  EXPECT_TRUE(showsPercentage("%100.0000"));
}

TEST_F(OfficeSpaceTest, RefusedHoursFlashInFrameColorAndKeepTheOldValue) {
  givenFile(FileImage().real(at::kHomeArea, 2000).real(at::kOfficeArea, 200).real(at::kHoursPerWeek, 40));
  // 200 is above the limit of 168 hours. The script ends during the flash, so the message is still
  // standing when the screen is checked.
  EXPECT_FALSE(runKeys("\r\rY200\r"));  // stopped in the flash's wait
  const CellScreen& s = screen();
  EXPECT_EQ(con.beepCount(), 1);
  EXPECT_TRUE(textAt(s, 14, 4, kInvalidEntry, kFrameColor, kRed));
  EXPECT_EQ(ws.record.hoursPerWeek, 40.0f);

  // The same keys again on a new console, this time with ten seconds passing so that the flash
  // ends by itself and the prompt returns.
  con = MemoryConsole();
  con.type("\r\rY200\r").passSeconds(10);
  EXPECT_FALSE(run());
  EXPECT_EQ(trimmedRow(s, 14), "");
  EXPECT_EQ(trimmedRow(s, 13), std::string(kHoursLabel) + " 40.0 :");  // the old value, the typing wiped
  EXPECT_EQ(s.position(), (platform::Pos{13, 60}));
}

TEST_F(OfficeSpaceTest, TheKeyThatEndsTheFlashIsNotTyped) {
  givenFile(FileImage().real(at::kHomeArea, 2000).real(at::kOfficeArea, 200));
  // The 9 ends the flash and is swallowed. Were it typed as well, the hours would read 945 and be
  // refused, so the stored 45 proves it was dropped.
  EXPECT_FALSE(
      runKeys("\r\rY0\r9"
              "45\r"));
  EXPECT_EQ(ws.record.hoursPerWeek, 45.0f);
  EXPECT_EQ(trimmedRow(screen(), 14), std::string(kWeeksLabel) + "  0   :");
}

TEST_F(OfficeSpaceTest, TimeBounds) {
  // Hours and weeks as typed, and whether each should be accepted. A refused value is followed by
  // a good one, so every case ends at the confirmation.
  struct Case {
    std::string_view hours, weeks;
    bool hoursAccepted, weeksAccepted;
  };
  // The bounds are 1 to 168 hours and 1 to 53 weeks, both ends included, and fractions are
  // allowed. The last two cases need the check to come before narrowing: 168.000001 turns into
  // exactly 168 in single precision and would then pass.
  for (const Case& c :
       {Case{"1", "1", true, true}, Case{"168", "53", true, true}, Case{"168.01", "53", false, true},
        Case{"0.99", "53.01", false, false}, Case{"abc", "0", false, false}, Case{"12.5", "26.5", true, true},
        // Just outside a bound, yet a bound itself once rounded to single precision.
        Case{"168.000001", "53.000001", false, false}, Case{"0.99999999", "0.99999999", false, false}}) {
    SCOPED_TRACE(std::string(c.hours) + " / " + std::string(c.weeks));
    MemoryConsole fresh;
    // The file is put back for each case and the times in it are zero, so no value can carry over
    // from the case before.
    givenFile(FileImage().real(at::kHomeArea, 2000).real(at::kOfficeArea, 200));
    fresh.type("\r\rY").type(c.hours).enter();
    // The ten seconds let the flash run out first. Without them the 1 of the replacement "10"
    // would end the flash and be lost, leaving 0 as the hours.
    if (!c.hoursAccepted) fresh.passSeconds(10).type("10\r");
    fresh.type(c.weeks).enter();
    if (!c.weeksAccepted) fresh.passSeconds(10).type("20\r");
    EXPECT_FALSE(sl::testing::runsToEnd([&] { officeSpaceScreen(fresh, fs, ws); }));
    EXPECT_TRUE(textAt(fresh.screen(), 20, 36, "Input OK?"));
    EXPECT_EQ(fresh.beepCount(), (c.hoursAccepted ? 0 : 1) + (c.weeksAccepted ? 0 : 1));
    if (!c.weeksAccepted) {
      EXPECT_TRUE(blankAt(fresh.screen(), 15, 1, 80));
    }
    // The record holds the typed value in single precision, or the replacement 10 or 20 when the
    // first attempt was refused.
    EXPECT_EQ(ws.record.hoursPerWeek, c.hoursAccepted ? std::stof(std::string(c.hours)) : 10.0f);
    EXPECT_EQ(ws.record.weeksUsed, c.weeksAccepted ? std::stof(std::string(c.weeks)) : 20.0f);
  }
}

TEST_F(OfficeSpaceTest, RefusedWeeksFlashOnRowFifteen) {
  givenFile(FileImage().real(at::kHomeArea, 2000).real(at::kOfficeArea, 200));
  // The flash stands one row below its prompt: row 14 for the hours, row 15 for the weeks. 54 is
  // one above the highest week count.
  EXPECT_FALSE(runKeys("\r\rY40\r54\r"));
  EXPECT_TRUE(textAt(screen(), 15, 4, kInvalidEntry, kFrameColor, kRed));
  EXPECT_FALSE(runKeys("\r\rY40\r54\rx"));  // x ends the flash at once
  EXPECT_EQ(trimmedRow(screen(), 15), "");
  EXPECT_EQ(trimmedRow(screen(), 14), std::string(kWeeksLabel) + "  0   :");
  // No time has passed on the console's clock, so it was the key and not the ten-second limit that
  // ended the flash.
  EXPECT_EQ(con.nowMs(), 0);
}

// --- Leaving, confirming, restarting --------------------------------------------------------

TEST_F(OfficeSpaceTest, MLeavesFromEveryPromptWithoutWriting) {
  const FileImage stored = FileImage().real(at::kHomeArea, 2000).real(at::kOfficeArea, 200);
  // M at the confirmation is not among them: there it repeats the input like any other key.
  for (std::string_view script : {"m\r", "M\r", "3000\rm\r", "3000\r300\rm", "3000\r300\rM", "3000\r300\rYm\r",
                                  "3000\r300\rY40\rm\r", "3000\r300\rY40\rM\r"}) {
    SCOPED_TRACE(script);
    givenFile(stored);
    MemoryConsole fresh;
    fresh.type(script);
    // True means the screen returned by itself, and it must leave a blank console behind, as after
    // a finished visit.
    EXPECT_TRUE(sl::testing::runsToEnd([&] { officeSpaceScreen(fresh, fs, ws); }));
    EXPECT_EQ(fresh.screen().dump(), CellScreen().dump());
    EXPECT_EQ(fileBytes(), stored.bytes());
  }
}

TEST_F(OfficeSpaceTest, MWithOtherTextIsANumber) {
  givenFile(FileImage().real(at::kHomeArea, 2000).real(at::kOfficeArea, 200));
  // Only a lone M leaves. Longer text is read as a number, and the single beep shows the screen
  // stayed to refuse it.
  EXPECT_FALSE(runKeys("mm\r"));
  EXPECT_EQ(con.beepCount(), 1);  // read as 0 and refused
}

TEST_F(OfficeSpaceTest, AnswerOtherThanYesRepeatsTheInputWithTheTypedValues) {
  worksheet::createWorksheet(fs, ws);
  // The values differ from the zeros of the new file, so seeing them again after the M shows that
  // the repeat starts from the record in memory and not from the file.
  std::string keys = "2000\r200\rY40\r50\rM";  // M at the confirmation repeats, it does not leave
  EXPECT_FALSE(runKeys(keys));
  const CellScreen& s = screen();
  EXPECT_EQ(trimmedRow(s, 5), "    Total Square footage of home   2,000.00 :");
  // The repeat wipes everything below the first prompt, down to the confirmation on row 20, so no
  // answer of the earlier round stays in view.
  for (int row = 6; row <= 20; ++row) EXPECT_EQ(trimmedRow(s, row), "") << "row " << row;

  keys += "\r\r";  // both kept; the day-care question is asked again
  EXPECT_FALSE(runKeys(keys));
  EXPECT_TRUE(textAt(s, 10, 1, kDayCareRow10));
  keys += "Y\r\r";  // the typed hours and weeks are the current values
  EXPECT_FALSE(runKeys(keys));
  EXPECT_TRUE(textAt(s, 13, 52, " 40.0"));
  EXPECT_TRUE(textAt(s, 14, 52, " 50"));
  // A small y confirms as well, and the percentage equals that of the same four values typed once.
  keys += "y";
  EXPECT_FALSE(runKeys(keys));
  EXPECT_TRUE(showsPercentage(" 2.2894"));
  EXPECT_EQ(ws.record.hoursPerWeek, 40.0f);
}

TEST_F(OfficeSpaceTest, OfficeLargerThanHomeDropsTheVisit) {
  const FileImage stored = FileImage().real(at::kHomeArea, 2000).real(at::kOfficeArea, 100);
  givenFile(stored);
  // The sizes are compared only after the confirmation: 1500 in 1000 is accepted at the prompts,
  // and the message appears once Y is pressed.
  std::string keys = "1000\r1500\rY40\r50\rY";
  EXPECT_FALSE(runKeys(keys));
  const CellScreen& s = screen();
  EXPECT_TRUE(
      textAt(s, 20, 9, " Office space can't be larger than total square footage. Try again. ", kHighlightColor, kRed));
  EXPECT_EQ(con.beepCount(), 1);

  // One key ends the message and is not taken as input. The visit then starts over by reading the
  // file, unlike the repeat after a refused confirmation, which keeps the typed values.
  keys += "k";
  EXPECT_FALSE(runKeys(keys));
  // Drawn afresh from the file: the typed values are gone.
  EXPECT_TRUE(textAt(s, 3, 20, "C O M P U T E    O F F I C E    S P A C E"));
  EXPECT_EQ(trimmedRow(s, 5), "    Total Square footage of home   2,000.00 :");
  EXPECT_EQ(trimmedRow(s, 20), "");
  EXPECT_EQ(ws.record.officeArea, 100.0f);
  // The typed 40 hours are gone from the record too, because the reread file holds none.
  EXPECT_EQ(ws.record.hoursPerWeek, 0.0f);
  EXPECT_EQ(fileBytes(), stored.bytes());

  // The restarted visit is a full one: keeping both stored areas gives 100 of 2000, or 5 percent.
  keys += "\r\rNY";
  EXPECT_FALSE(runKeys(keys));
  EXPECT_TRUE(showsPercentage(" 5.0000"));
}

TEST_F(OfficeSpaceTest, OfficeLargerThanHomeWaitsTenSecondsWithoutAKey) {
  givenFile(FileImage().real(at::kHomeArea, 2000).real(at::kOfficeArea, 100));
  con.type("1000\r1500\rNY").passSeconds(10);
  EXPECT_FALSE(run());
  // The clock stands at exactly 10000 ms, so the message waited its full time and the restart
  // added no delay.
  EXPECT_EQ(con.nowMs(), 10000);
  EXPECT_EQ(trimmedRow(screen(), 5), "    Total Square footage of home   2,000.00 :");
}

// --- A second copy of the program on the same worksheet -------------------------------------

constexpr std::string_view kChangedQuestion =
    " Another program has changed this worksheet.  Overwrite its changes? (Y/N) ";

// While this copy waits at "Input OK?", another copy (another window) stores, deletes or
// creates the worksheet file. Only a file holding another record than the one this visit read
// brings the question before the store: Y stores this visit's values, any other key keeps the
// other's and returns to the main menu. Keys typed ahead never answer it.
TEST_F(OfficeSpaceTest, AnotherCopysStoreIsNeverOverwrittenUnasked) {
  // Three distinct records, so the file's bytes at the end tell whose values won: those read at
  // the start, those typed here or those of the other copy.
  const FileImage read = FileImage().real(at::kHomeArea, 2000).real(at::kOfficeArea, 200);
  const FileImage typed = FileImage().real(at::kHomeArea, 2500).real(at::kOfficeArea, 250);
  const FileImage others = FileImage().real(at::kHomeArea, 3000).real(at::kOfficeArea, 300);
  // What the other copy does while this one waits, and whether that must bring the question. The
  // test is on the file's contents: a store of identical values or a missing file does not ask,
  // while a file created anew with other contents does.
  struct Case {
    const char* meanwhile;
    std::function<void(sl::testing::OtherCopy&)> other;
    bool asked;
  };
  const Case cases[] = {
      {"nothing", [](auto&) {}, false},
      {"the other copy stores its values", [&](auto& o) { o.stores(std::string(kFile), others.bytes()); }, true},
      {"the other copy stores the same values", [&](auto& o) { o.stores(std::string(kFile), read.bytes()); }, false},
      {"the other copy deletes the file", [](auto& o) { o.deletes(std::string(kFile)); }, false},
      {"the other copy deletes and creates it again",
       [](auto& o) { o.deletes(std::string(kFile)), o.creates(std::string(kFile), FileImage().bytes()); }, true},
  };
  for (const Case& c : cases) {
    for (std::string_view answer : {"Y", "n", "\r"}) {
      // Without a question there is no answer to vary, so one pass is enough for those cases.
      if (!c.asked && answer != "Y") continue;
      SCOPED_TRACE(std::string(c.meanwhile) + ", answer " + std::string(answer));
      givenFile(read);
      sl::testing::OtherCopy other;
      std::string othersFile;
      con = MemoryConsole();
      // The check is a step of the script and runs when the screen asks for its next key, here at
      // "Input OK?". The file therefore changes after this visit read it and before it stores.
      con.type("2500\r250\rN").check([&] {
        c.other(other);
        // The deleting case leaves no file to read, so an empty text stands for it.
        othersFile = TempDir::exists(std::string(kFile)) ? fileBytes() : "";
      });
      con.type("Y");
      if (c.asked) {
        // With the answer n, a Y that got through would overwrite the other copy's values, and the
        // file comparison below would catch it.
        con.typeAhead("Y");  // a key typed ahead of the question is no answer
        con.check([&] {
          EXPECT_TRUE(textAt(screen(), 20, 3, kChangedQuestion, kHighlightColor, kRed));
          // The percentage of the typed values, 250 of 2500, is already on the screen while the
          // question stands.
          EXPECT_TRUE(showsPercentage("10.0000"));
          EXPECT_EQ(con.beepCount(), 1);
          EXPECT_EQ(fileBytes(), othersFile);  // nothing written yet
        });
        con.type(answer);
      }
      // An Enter counts as a refusal just like n: Y alone replaces the file. Where the other copy
      // deleted it, the store creates it again.
      const bool replaced = !c.asked || answer == "Y";
      EXPECT_EQ(run(), !replaced);  // "Press Any Key for Menu" waits, or back at the main menu
      EXPECT_EQ(hexBytes(fileBytes()), hexBytes(replaced ? typed.bytes() : othersFile));
      if (replaced) {
        EXPECT_TRUE(textAt(screen(), 20, 29, "Press Any Key for Menu"));
        // The question began at column 3, so blank cells up to column 28 show that it was wiped
        // before the shorter hint was drawn.
        EXPECT_TRUE(blankAt(screen(), 20, 1, 28));
        EXPECT_EQ(con.beepCount(), c.asked ? 1 : 0);
      } else {
        EXPECT_EQ(screen().dump(), CellScreen().dump());
      }
    }
  }
}

// One copy alone never sees the question: not on its second visit, nor after a failed store.
TEST_F(OfficeSpaceTest, ASingleCopyIsNeverAsked) {
  givenFile(FileImage().real(at::kHomeArea, 2000).real(at::kOfficeArea, 200));
  // The second visit must recognise the file stored by the first as its own last known state,
  // although it differs from the one set up above.
  EXPECT_FALSE(runKeys("2500\r250\rNY"));
  EXPECT_FALSE(runKeys("3000\r300\rNY"));
  sl::testing::FaultyFileSystem failing;
  // The first call of this kind fails with a full disk, so the store throws before it can finish.
  failing.failAfter(sl::testing::FsCall::kReplaceHead, 0, platform::err::kDiskFull);
  con = MemoryConsole();
  con.type("3500\r350\rNY");
  EXPECT_THROW(officeSpaceScreen(con, failing, ws), platform::AppError);
  // Same worksheet object, working file system: what the failed visit left in it must not make the
  // next one take the file for another program's.
  EXPECT_FALSE(runKeys("4000\r400\rNY"));
  EXPECT_TRUE(textAt(screen(), 20, 29, "Press Any Key for Menu"));
  // The question beeps when it appears, so no beep is a second sign that it was not asked.
  EXPECT_EQ(con.beepCount(), 0);
  EXPECT_EQ(hexBytes(fileBytes()), hexBytes(FileImage().real(at::kHomeArea, 4000).real(at::kOfficeArea, 400).bytes()));
}

TEST_F(OfficeSpaceTest, FileFailuresReachTheCaller) {
  sl::testing::FaultyFileSystem faulty;
  givenFile(FileImage().real(at::kHomeArea, 2000).real(at::kOfficeArea, 100));
  faulty.failAfter(sl::testing::FsCall::kReplaceHead, 0, platform::err::kDiskFull);
  // The script reaches the store with acceptable values, so the disk error is the only thing that
  // can stop the visit.
  con.type("\r\rNY");
  try {
    officeSpaceScreen(con, faulty, ws);
    FAIL() << "the store did not fail";
  } catch (const platform::AppError& e) {
    // The screen neither handles the failure nor changes its number, which the main menu needs to
    // choose its error screen.
    EXPECT_EQ(e.number(), platform::err::kDiskFull);
  }
}

}  // namespace
}  // namespace sl::entry

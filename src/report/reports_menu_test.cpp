// Reports menu scenarios on the in-memory console, in a fresh folder: the menu, its refusals
// and placeholder, and whole prints from the printer prompt to NAME.PRN.
#include "report/reports_menu.h"

#include "platform/app_error.h"
#include "platform/memory_console.h"
#include "report/golden_cases.h"
#include "testing/faulty_file_system.h"
#include "testing/golden_screen.h"
#include "testing/screen_matchers.h"
#include "testing/temp_dir.h"
#include "ui/palette.h"
#include "worksheet/worksheet_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sl::report {
namespace {

using platform::MemoryConsole;
using sl::testing::blankAt;
using sl::testing::matchesScreenFile;
using sl::testing::TempDir;
using sl::testing::textAt;
using worksheet::WorksheetRecord;
using namespace ui;

// Notes what row 10 of the screen shows whenever the worksheet file is read or the printer
// is written, so a test can see the status texts of the print flow.
class StatusWatchingFileSystem : public sl::testing::FaultyFileSystem {
 public:
  explicit StatusWatchingFileSystem(const platform::CellScreen& screen) : screen_(screen) {}

  platform::Bytes openReadWrite(const std::string& name) override {
    whileReading.insert(statusRow());
    return FaultyFileSystem::openReadWrite(name);
  }
  void append(const std::string& name, std::string_view bytes) override {
    whilePrinting.insert(statusRow());
    FaultyFileSystem::append(name, bytes);
  }

  std::set<std::string> whileReading;
  std::set<std::string> whilePrinting;

 private:
  std::string statusRow() const {
    const auto& cell = screen_.at(10, 36);
    return sl::testing::trimmedRow(screen_, 10) + (cell.attr.blink() ? " [blinking " : " [steady ") +
           std::to_string(cell.attr.foreground()) + "]";
  }
  const platform::CellScreen& screen_;
};

// One visit of the Reports menu with a stored worksheet.
struct ReportsVisit {
  TempDir dir;
  MemoryConsole con;
  StatusWatchingFileSystem fs{con.screen()};
  worksheet::Worksheet ws;
  depreciation::RateTable rateTable;

  explicit ReportsVisit(const std::string& name, const WorksheetRecord& record = WorksheetRecord::defaults()) {
    ws.name = name;
    ws.record = record;
    worksheet::storeWorksheet(fs, ws);
    fs.whileReading.clear();
    ws.record = {};  // the print must read the record from the file
  }

  static void copyTable(const std::string& file) {
    TempDir::writeFile(file, TempDir::readFile(sl::testing::sourceDir() + "/tables/" + file));
  }

  // True when the menu returned; false when it waited for a key after the script ran out.
  bool run() {
    try {
      reportsMenuScreen(con, fs, ws, rateTable);
      return true;
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
  }

  const platform::CellScreen& screen() const { return con.screen(); }
  std::string printed() const { return TempDir::readFile(ws.name + ".PRN"); }
};

std::string golden(const std::string& file) {
  return TempDir::readFile(sl::testing::sourceDir() + "/tests/golden/" + file);
}

bool screenIsBlank(const platform::CellScreen& s) {
  for (int row = 1; row <= platform::CellScreen::kRows; ++row)
    if (!sl::testing::trimmedRow(s, row).empty()) return false;
  return true;
}

TEST(ReportsMenu, DrawsItsFrameBannerAndChoices) {
  ReportsVisit v("TAXES");
  EXPECT_FALSE(v.run());
  EXPECT_TRUE(matchesScreenFile(v.screen(), "reports_menu"));
  EXPECT_EQ(v.con.beepCount(), 0);
}

TEST(ReportsMenu, MainMenuChoiceClearsAndReturns) {
  ReportsVisit v("TAXES");
  v.con.type("3");
  EXPECT_TRUE(v.run());
  EXPECT_TRUE(screenIsBlank(v.screen()));
  EXPECT_FALSE(TempDir::exists("TAXES.PRN"));
}

class RefusedChoice : public ::testing::TestWithParam<platform::KeyText> {};

TEST_P(RefusedChoice, FlashesAndKeepsTheMenu) {
  ReportsVisit v("TAXES");
  v.con.key(GetParam());
  EXPECT_FALSE(v.run());  // waiting inside the flash
  EXPECT_TRUE(textAt(v.screen(), 18, 25, " Choices are 1 - 3, try again ", kHighlightColor, kRed));
  EXPECT_EQ(v.con.beepCount(), 1);

  ReportsVisit again("TAXES");
  again.con.key(GetParam()).passSeconds(10);
  EXPECT_FALSE(again.run());  // waiting for the next choice, the menu not drawn again
  EXPECT_TRUE(blankAt(again.screen(), 18, 2, 78));
  EXPECT_TRUE(textAt(again.screen(), 18, 1, "\xB3", kFrameColor, kBlack));
  EXPECT_TRUE(textAt(again.screen(), 18, 80, "\xB3", kFrameColor, kBlack));
  EXPECT_TRUE(matchesScreenFile(again.screen(), "reports_menu"));
}

INSTANTIATE_TEST_SUITE_P(Keys, RefusedChoice,
                         ::testing::Values("0", "4", "9", "p", "\r", platform::specialKey(platform::scan::kF1)));

TEST(ReportsMenu, KeyThatEndsTheFlashIsNotAChoice) {
  ReportsVisit v("TAXES");
  v.con.type("x3").type("3");  // the first 3 ends the flash and is dropped
  EXPECT_TRUE(v.run());
  EXPECT_EQ(v.con.beepCount(), 1);
  EXPECT_EQ(v.con.nowMs(), 0);
}

TEST(ReportsMenu, ReservedChoiceShowsItsMessageEachTime) {
  ReportsVisit v("TAXES");
  v.con.type("2");
  EXPECT_FALSE(v.run());
  EXPECT_TRUE(matchesScreenFile(v.screen(), "reports_reserved"));  // on a cleared screen: no frame
  EXPECT_EQ(v.con.beepCount(), 0);

  // After 10 seconds the menu comes back; a second 2 shows the message again, and a key
  // ends it early without counting as a choice.
  ReportsVisit twice("TAXES");
  twice.con.type("2").passSeconds(10).type("2").type("q").type("3");
  EXPECT_TRUE(twice.run());
  EXPECT_EQ(twice.con.nowMs(), 10000);
  EXPECT_EQ(twice.con.beepCount(), 0);

  ReportsVisit back("TAXES");
  back.con.type("2").passSeconds(10);
  EXPECT_FALSE(back.run());
  EXPECT_TRUE(matchesScreenFile(back.screen(), "reports_menu"));
}

TEST(PrintFlow, AsksForThePrinterFirst) {
  ReportsVisit v("TAXES");
  v.con.type("1");
  EXPECT_FALSE(v.run());
  EXPECT_TRUE(matchesScreenFile(v.screen(), "prepare_printer"));
  EXPECT_FALSE(TempDir::exists("TAXES.PRN"));
}

// A purchase date of 000000 needs no rate table and no questions: the whole print runs on
// the keys 1 and the printer key, and two prints give two complete numbered worksheets.
TEST(PrintFlow, TwoPrintsInARowGiveTwoCompleteWorksheets) {
  const golden::GoldenCase c = golden::wholeHomeNothingCarried();
  ReportsVisit v(c.worksheetName, c.record);
  v.con.type("1").type("M");
  v.con.type("1").key("\x1B");
  EXPECT_FALSE(v.run());
  EXPECT_TRUE(matchesScreenFile(v.screen(), "reports_menu_abcdefgh"));
  const std::string one = golden(c.goldenFile);
  EXPECT_EQ(v.printed(), one + one);
  EXPECT_EQ(v.fs.whileReading, (std::set<std::string>{"                                   Working... [blinking 15]"}));
  EXPECT_EQ(v.fs.whilePrinting, (std::set<std::string>{"                                  Printing... [blinking 15]"}));
}

// The rate table is read from the current folder; the figures match the hand-written stream.
TEST(PrintFlow, OwnerPrintTakesTheDepreciationFromTheRateTable) {
  const golden::GoldenCase c = golden::areaBasisBothCarried();
  ReportsVisit v(c.worksheetName, c.record);
  ReportsVisit::copyTable("MACRS.OVL");
  v.con.type("1").type(" ").type("3");
  EXPECT_TRUE(v.run());
  EXPECT_EQ(v.printed(), golden(c.goldenFile));
}

// A renter gets no depreciation interview (the stored date would start one) and the owner
// fields print as 0.00, while the stored record keeps them.
TEST(PrintFlow, RenterPrintsWithoutInterviewAndKeepsTheStoredRecord) {
  const golden::GoldenCase c = golden::renterIndirectCarried();
  ReportsVisit v(c.worksheetName, c.record);
  v.con.type("1").type("y").type("3");
  EXPECT_TRUE(v.run());
  EXPECT_EQ(v.printed(), golden(c.goldenFile));
  EXPECT_EQ(v.ws.record.mortgageInterest, 7000);  // the shared fields as loaded
  worksheet::Worksheet stored{c.worksheetName, {}};
  worksheet::loadWorksheet(v.fs, stored);
  EXPECT_EQ(stored.record.mortgageInterest, 7000);
  EXPECT_EQ(stored.record.purchaseDate, "061585");
}

TEST(PrintFlow, LeavingTheInterviewEndsAtTheMainMenuWithNothingPrinted) {
  WorksheetRecord r = golden::areaBasisBothCarried().record;
  r.purchaseDate = "061585";  // an ACRS home: the interview asks first
  ReportsVisit v("ACRS", r);
  v.con.type("1").type("x").passSeconds(3).type("m").enter();
  EXPECT_TRUE(v.run());
  EXPECT_TRUE(screenIsBlank(v.screen()));
  EXPECT_FALSE(TempDir::exists("ACRS.PRN"));
}

TEST(PrintFlow, MissingRateTableFailsBeforeAnythingIsPrinted) {
  const golden::GoldenCase c = golden::areaBasisBothCarried();  // bought 1987: MACRS.OVL
  ReportsVisit v(c.worksheetName, c.record);
  v.con.type("1").type("x");
  try {
    v.run();
    FAIL() << "the print went through";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kFileNotFound);
  }
  EXPECT_FALSE(TempDir::exists(c.worksheetName + ".PRN"));
}

TEST(PrintFlow, AreasNeverEnteredOverflowAfterTheFirstLines) {
  ReportsVisit v("NEW");  // a created worksheet: every amount 0, the date 000000
  v.con.type("1").type("x");
  try {
    v.run();
    FAIL() << "the print went through";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kOverflow);
  }
  EXPECT_EQ(v.printed(),
            "\r\n              Studyledger Deduction Worksheet for NEW                Page  1 \r\n"
            "\r\n"
            "         ---- USAGE BASIS ---\r\n"
            "       AREA BASIS\r\n"
            "    1. Area used for business                                  0\r\n"
            "    2. Total area of home                                      0\r\n"
            "    3. Percentage of home area used for business");
}

TEST(PrintFlow, FullDiskIsThePrinterOutOfPaper) {
  const golden::GoldenCase c = golden::wholeHomeNothingCarried();
  ReportsVisit v(c.worksheetName, c.record);
  v.fs.failAfter(sl::testing::FsCall::kAppend, 10, platform::err::kDiskFull);
  v.con.type("1").type("x");
  try {
    v.run();
    FAIL() << "the print went through";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kOutOfPaper);
  }
  EXPECT_EQ(v.printed(), golden(c.goldenFile).substr(0, v.printed().size()));
  EXPECT_GT(v.printed().size(), 0U);
}

}  // namespace
}  // namespace sl::report

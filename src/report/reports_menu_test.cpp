// Reports menu scenarios on the in-memory console, in a fresh folder: the menu, its refusals
// and placeholder, and whole prints from the printer prompt to NAME.PRN.
#include "report/reports_menu.h"

#include "platform/app_error.h"
#include "platform/memory_console.h"
#include "platform/memory_printer.h"
#include "testing/faulty_file_system.h"
#include "testing/golden_screen.h"
#include "testing/golden_worksheets.h"
#include "testing/screen_matchers.h"
#include "testing/script_runs.h"
#include "testing/temp_dir.h"
#include "ui/palette.h"
#include "worksheet/worksheet_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace sl::report {
namespace {

using platform::MemoryConsole;
using sl::testing::blankAt;
using sl::testing::matchesScreenFile;
using sl::testing::TempDir;
using sl::testing::textAt;
using worksheet::WorksheetRecord;
using namespace sl::testing::golden;
using namespace ui;

// Notes what row 10 of the screen shows whenever the worksheet file is read or the printer
// is written, so a test can see the status texts of the print flow.
class StatusWatchingFileSystem : public sl::testing::FaultyFileSystem {
 public:
  explicit StatusWatchingFileSystem(const platform::CellScreen& screen) : screen_(screen) {}

  platform::Bytes openReadWrite(const std::string& name, std::size_t length) override {
    whileReading.insert(statusRow());
    return FaultyFileSystem::openReadWrite(name, length);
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
  platform::MemoryPrinter printer;  // no printer set up unless a test says so
  worksheet::Worksheet ws;
  depreciation::RateTable rateTable;

  explicit ReportsVisit(const std::string& name, const WorksheetRecord& record = WorksheetRecord::defaults()) {
    ws.name = name;
    ws.record = record;
    EXPECT_EQ(worksheet::storeWorksheet(fs, ws), worksheet::StoreResult::kStored);
    fs.whileReading.clear();
    ws.record = {};  // the print must read the record from the file
  }

  static void copyTable(const std::string& file) {
    TempDir::writeFile(file, TempDir::readFile(sl::testing::sourceDir() + "/tables/" + file));
  }

  // True when the menu returned; false when it waited for a key after the script ran out.
  bool run() {
    return sl::testing::runsToEnd([&] { reportsMenuScreen(con, fs, printer, ws, rateTable); });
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
  EXPECT_EQ(v.printer.destinationQueries(), 1);
  EXPECT_FALSE(TempDir::exists("TAXES.PRN"));
}

platform::PrintDestination queue(const std::string& name,
                                 platform::DocumentFormat format = platform::DocumentFormat::kPdf) {
  return {platform::PrintDestination::State::kQueue, name, format};
}

platform::PrintDestination notAnswering() { return {platform::PrintDestination::State::kNotAnswering, "", {}}; }

// Below the prompt, centred in textColor: the queue's name, or the files the print goes to.
TEST(PrintFlow, ThePromptSaysWhereThePrintGoes) {
  struct Case {
    const char* what;
    platform::PrintDestination destination;
    int col;
    std::string line;
  };
  const Case cases[] = {
      {"no printer", {}, 9, "No printer set up: the worksheet goes to TAXES.PRN and TAXES.PDF"},
      {"a queue", queue("Office_Laser"), 30, "Printer: Office_Laser"},
      {"a print system that does not answer", notAnswering(), 4,
       "The printer does not answer: the worksheet goes to TAXES.PRN and TAXES.PDF"},
      {"a name in UTF-8", queue("B\xC3\xBCro"), 34, "Printer: B\x81ro"},
      {"a name too long for the row", queue(std::string(100, 'Q')), 2, "Printer: " + std::string(69, 'Q')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportsVisit v("TAXES");
    v.printer.destination(c.destination);
    v.con.type("1");
    EXPECT_FALSE(v.run());
    const auto& s = v.screen();
    EXPECT_TRUE(textAt(s, 6, 33, "Prepare Printer", kTitleColor, kBlack));
    EXPECT_TRUE(textAt(s, 8, 28, "Press Any Key When Ready", kHighlightColor, kBlack));
    EXPECT_TRUE(textAt(s, 12, c.col, c.line, kTextColor, kBlack));
    EXPECT_EQ(sl::testing::trimmedRow(s, 12).size(), c.line.size() + static_cast<std::size_t>(c.col) - 1);
    for (int row : {1, 7, 9, 10, 11, 13, 25}) EXPECT_TRUE(blankAt(s, row, 1, 80)) << "row " << row;
  }
}

// A purchase date of 000000 needs no rate table and no questions: the whole print runs on
// the keys 1 and the printer key, and two prints give two complete numbered worksheets in
// NAME.PRN, NAME.PDF written anew for the second.
TEST(PrintFlow, TwoPrintsInARowGiveTwoCompleteWorksheets) {
  const GoldenCase c = wholeHomeNothingCarried();
  ReportsVisit v(c.worksheetName, c.record);
  v.con.type("1").type("M");
  v.con.type("1").key("\x1B");
  EXPECT_FALSE(v.run());
  EXPECT_TRUE(matchesScreenFile(v.screen(), "reports_menu_abcdefgh"));
  const std::string one = golden(c.goldenFile);
  EXPECT_EQ(v.printed(), one + one);
  EXPECT_EQ(TempDir::readFile(c.worksheetName + ".PDF"),
            platform::MemoryPrinter::standInPdf(one, "Studyledger Deduction Worksheet for " + c.worksheetName));
  EXPECT_EQ(v.fs.whileReading, (std::set<std::string>{"                                   Working... [blinking 15]"}));
  EXPECT_EQ(v.fs.whilePrinting, (std::set<std::string>{"                                  Printing... [blinking 15]"}));
  EXPECT_EQ(v.printer.destinationQueries(), 2);
}

// The whole print goes to NAME.PRN and NAME.PDF, then as one job to the default queue: the
// PDF to a queue that renders documents, the exact stream to a raw one.
TEST(PrintFlow, ACompletePrintGoesToTheFilesThenToTheQueue) {
  struct Case {
    const char* what;
    platform::PrintDestination destination;
    bool job;
  };
  const Case cases[] = {
      {"no printer: the files only", {}, false},
      {"a queue that renders documents", queue("Office_Laser"), true},
      {"a raw queue", queue("lp0", platform::DocumentFormat::kPrinterStream), true},
  };
  const GoldenCase g = wholeHomeNothingCarried();
  const std::string stream = golden(g.goldenFile);
  const std::string pdf =
      platform::MemoryPrinter::standInPdf(stream, "Studyledger Deduction Worksheet for " + g.worksheetName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportsVisit v(g.worksheetName, g.record);
    v.printer.destination(c.destination);
    v.con.type("1").type(" ").type("3");
    EXPECT_TRUE(v.run());
    EXPECT_EQ(v.printed(), stream);
    EXPECT_EQ(TempDir::readFile(g.worksheetName + ".PDF"), pdf);
    ASSERT_EQ(v.printer.jobs().size(), c.job ? 1U : 0U);
    if (c.job) {
      const auto& job = v.printer.jobs()[0];
      EXPECT_EQ(job.queue, c.destination.queue);
      EXPECT_EQ(job.jobName, "Studyledger worksheet " + g.worksheetName);
      EXPECT_EQ(job.document, c.destination.format == platform::DocumentFormat::kPdf ? pdf : stream);
    }
  }
}

// The rate table is read from the current folder; the figures match the hand-written stream.
TEST(PrintFlow, OwnerPrintTakesTheDepreciationFromTheRateTable) {
  const GoldenCase c = areaBasisBothCarried();
  ReportsVisit v(c.worksheetName, c.record);
  ReportsVisit::copyTable("MACRS.OVL");
  v.con.type("1").type(" ").type("3");
  EXPECT_TRUE(v.run());
  EXPECT_EQ(v.printed(), golden(c.goldenFile));
}

// A renter gets no depreciation interview (the stored date would start one) and the owner
// fields print as 0.00, while the stored record keeps them.
TEST(PrintFlow, RenterPrintsWithoutInterviewAndKeepsTheStoredRecord) {
  const GoldenCase c = renterIndirectCarried();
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

constexpr const char* kEarlierPrint = "an earlier print\f\r\n";
constexpr const char* kEarlierPdf = "an earlier PDF";

// Whole prints only: a print that ends before its last line leaves the files of an earlier
// print byte for byte and sends no job, whether it fails (the areas' 0/0 at line 3 after a
// few lines of page 1, a missing rate table) or the user leaves the interview for the menu.
TEST(PrintFlow, APrintEndingEarlyLeavesTheFilesAsTheyWereAndSendsNoJob) {
  struct Case {
    const char* what;
    WorksheetRecord record;
    std::string keysAfterThePrompt;
    int error;  // 0: the user left, back to the main menu
  };
  WorksheetRecord acrs = areaBasisBothCarried().record;
  acrs.purchaseDate = "061585";  // an ACRS home: the interview asks first
  const Case cases[] = {
      {"areas never entered", WorksheetRecord::defaults(), "x", platform::err::kOverflow},
      {"no rate table", areaBasisBothCarried().record, "x", platform::err::kFileNotFound},
      {"the interview left", acrs, "xxm\r", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportsVisit v("EARLY", c.record);
    v.printer.destination(queue("Office_Laser"));
    TempDir::writeFile("EARLY.PRN", kEarlierPrint);
    TempDir::writeFile("EARLY.PDF", kEarlierPdf);
    v.con.type("1").type(c.keysAfterThePrompt);
    int error = 0;
    try {
      EXPECT_TRUE(v.run());
      EXPECT_TRUE(screenIsBlank(v.screen()));
    } catch (const platform::AppError& e) {
      error = e.number();
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(v.printed(), kEarlierPrint);
    EXPECT_EQ(TempDir::readFile("EARLY.PDF"), kEarlierPdf);
    EXPECT_TRUE(v.printer.jobs().empty());
  }
}

// Where the way out fails, the steps before it stay done and none after it happens; the
// error number is the failure's own (a file's, not a printer's).
TEST(PrintFlow, AFailureOnTheWayOutStopsThereWithItsOwnNumber) {
  enum class Fault { kPdf, kPrinterFile, kPdfFile, kQueueRefuses, kNoAnswer };
  struct Case {
    const char* what;
    Fault fault;
    int error;
    bool printerFileWritten;
    bool pdfWritten;
  };
  const Case cases[] = {
      {"the PDF cannot be made", Fault::kPdf, platform::err::kFileNotFound, false, false},
      {"NAME.PRN on a full disk", Fault::kPrinterFile, platform::err::kDiskFull, false, false},
      {"NAME.PDF on a full disk", Fault::kPdfFile, platform::err::kDiskFull, true, false},
      {"a queue that takes no jobs", Fault::kQueueRefuses, platform::err::kDeviceUnavailable, true, true},
      {"a print system that does not answer", Fault::kNoAnswer, platform::err::kDeviceUnavailable, true, true},
  };
  const GoldenCase g = wholeHomeNothingCarried();
  const std::string stream = golden(g.goldenFile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportsVisit v(g.worksheetName, g.record);
    v.printer.destination(c.fault == Fault::kNoAnswer ? notAnswering() : queue("Office_Laser"));
    TempDir::writeFile(g.worksheetName + ".PRN", kEarlierPrint);
    TempDir::writeFile(g.worksheetName + ".PDF", kEarlierPdf);
    switch (c.fault) {
      case Fault::kPdf:
        v.printer.failPdf(platform::err::kFileNotFound);
        break;
      case Fault::kPrinterFile:
        v.fs.failAfter(sl::testing::FsCall::kAppend, 0, platform::err::kDiskFull);
        break;
      case Fault::kPdfFile:
        v.fs.failAfter(sl::testing::FsCall::kReplaceContent, 0, platform::err::kDiskFull);
        break;
      case Fault::kQueueRefuses:
        v.printer.refuseJobs();
        break;
      case Fault::kNoAnswer:
        break;
    }
    v.con.type("1").type("x");
    try {
      v.run();
      ADD_FAILURE() << "the print went through";
    } catch (const platform::AppError& e) {
      EXPECT_EQ(e.number(), c.error);
    }
    EXPECT_EQ(v.printed(), kEarlierPrint + (c.printerFileWritten ? stream : ""));
    EXPECT_EQ(TempDir::readFile(g.worksheetName + ".PDF"),
              c.pdfWritten ? platform::MemoryPrinter::standInPdf(
                                 stream, "Studyledger Deduction Worksheet for " + g.worksheetName)
                           : kEarlierPdf);
    EXPECT_TRUE(v.printer.jobs().empty());
    EXPECT_EQ(TempDir::fileNames(),
              (std::vector<std::string>{g.worksheetName + ".PDF", g.worksheetName + ".PRN", g.worksheetName + ".TXW"}));
  }
}

}  // namespace
}  // namespace sl::report

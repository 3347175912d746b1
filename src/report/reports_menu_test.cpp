// Reports menu scenarios on the in-memory console, in a fresh folder: the menu, its refusals
// and placeholder, and whole prints from the printer prompt to NAME.PRN.
#include "report/reports_menu.h"

#include "platform/app_error.h"
#include "platform/print/memory_printer.h"
#include "platform/screen/memory_console.h"
#include "report/print_delivery.h"
#include "testing/case_names.h"
#include "testing/faulty_file_system.h"
#include "testing/golden_screen.h"
#include "testing/golden_worksheets.h"
#include "testing/screen_matchers.h"
#include "testing/script_runs.h"
#include "testing/temp_dir.h"
#include "ui/palette.h"
#include "worksheet/worksheet_file.h"

#include <gtest/gtest.h>

#include <optional>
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

struct RefusedKey {
  const char* what;
  platform::KeyText key;
};

class RefusedChoice : public ::testing::TestWithParam<RefusedKey> {};

TEST_P(RefusedChoice, FlashesAndKeepsTheMenu) {
  ReportsVisit v("TAXES");
  v.con.key(GetParam().key);
  EXPECT_FALSE(v.run());  // waiting inside the flash
  EXPECT_TRUE(textAt(v.screen(), 18, 25, " Choices are 1 - 3, try again ", kHighlightColor, kRed));
  EXPECT_EQ(v.con.beepCount(), 1);

  ReportsVisit again("TAXES");
  again.con.key(GetParam().key).passSeconds(10);
  EXPECT_FALSE(again.run());  // waiting for the next choice, the menu not drawn again
  EXPECT_TRUE(blankAt(again.screen(), 18, 2, 78));
  EXPECT_TRUE(textAt(again.screen(), 18, 1, "\xB3", kFrameColor, kBlack));
  EXPECT_TRUE(textAt(again.screen(), 18, 80, "\xB3", kFrameColor, kBlack));
  EXPECT_TRUE(matchesScreenFile(again.screen(), "reports_menu"));
}

INSTANTIATE_TEST_SUITE_P(Keys, RefusedChoice,
                         ::testing::Values(RefusedKey{"digit 0", "0"}, RefusedKey{"digit 4", "4"},
                                           RefusedKey{"digit 9", "9"}, RefusedKey{"letter p", "p"},
                                           RefusedKey{"Enter", "\r"},
                                           RefusedKey{"F1", platform::specialKey(platform::scan::kF1)}),
                         sl::testing::namedBy(&RefusedKey::what));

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

using State = platform::PrintDestination::State;
using QueueState = platform::PrintDestination::QueueState;
using Trouble = platform::PrintDestination::HelperTrouble;

platform::PrintDestination queue(const std::string& name,
                                 platform::DocumentFormat format = platform::DocumentFormat::kPdf,
                                 QueueState queueState = QueueState::kReady) {
  platform::PrintDestination d;
  d.state = State::kQueue;
  d.queue = name;
  d.format = format;
  d.queueState = queueState;
  return d;
}

platform::PrintDestination ofState(State state, const std::string& name = {}) {
  platform::PrintDestination d;
  d.state = state;
  d.queue = name;
  return d;
}

platform::PrintDestination notAnswering() { return ofState(State::kNotAnswering); }

// A printer the user named, where it was named.
platform::PrintDestination named(State state, const std::string& name, const std::string& from,
                                 const std::string& why = {}) {
  platform::PrintDestination d = ofState(state, name);
  d.from = from;
  d.why = why;
  if (state == State::kHelperFailed) d.trouble = platform::PrintDestination::HelperTrouble::kNotThere;
  return d;
}

platform::PrintDestination helperFailed(Trouble trouble, const std::string& why) {
  platform::PrintDestination d = ofState(State::kHelperFailed);
  d.trouble = trouble;
  d.why = why;
  return d;
}

// Below the prompt, centred in textColor: the queue's name and state, or the files the print
// goes to and why.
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
      {"a stopped queue that takes jobs", queue("lp0", platform::DocumentFormat::kPrinterStream, QueueState::kStopped),
       19, "Printer: lp0 (stopped: the print will wait)"},
      {"a queue that takes no jobs", queue("lp0", platform::DocumentFormat::kPrinterStream, QueueState::kRejecting), 24,
       "Printer: lp0 (not accepting jobs)"},
      {"a named destination that is not there", ofState(State::kMissing, "nosuch"), 5,
       "Printer nosuch not found: the worksheet goes to TAXES.PRN and TAXES.PDF"},
      {"a print system that does not answer", notAnswering(), 6,
       "The printer does not answer: the print goes to TAXES.PRN and TAXES.PDF"},
      {"a print helper that could not be started",
       helperFailed(Trouble::kNotStarted, "the print helper could not be started"), 5,
       "Print helper not started: the worksheet goes to TAXES.PRN and TAXES.PDF"},
      {"a print helper that failed", helperFailed(Trouble::kFailed, "the print helper failed"), 8,
       "Print helper failed: the worksheet goes to TAXES.PRN and TAXES.PDF"},
      {"a print helper that is not safe", helperFailed(Trouble::kNotSafe, "studyledger-print not used: ..."), 7,
       "Print helper not safe: the worksheet goes to TAXES.PRN and TAXES.PDF"},
      {"a name in UTF-8", queue("B\xC3\xBCro"), 34, "Printer: B\x81ro"},
      {"a name too long to show whole", queue(std::string(100, 'Q')), 24, "Printer: " + std::string(21, 'Q') + "..."},
      {"a name with control characters", ofState(State::kMissing, "a\x1b[2J"), 6,
       "Printer a?[2J not found: the worksheet goes to TAXES.PRN and TAXES.PDF"},
      // A printer the user named, with where it was named while there is room.
      {"a named printer that is not there", named(State::kMissing, "lp0", "PRINTER"), 8,
       "Printer lp0 (from PRINTER) not found: TAXES.PRN and TAXES.PDF only"},
      {"a variable set but empty", named(State::kMissing, "", "LPDEST"), 2,
       "LPDEST is set but empty, so it names no printer: TAXES.PRN and TAXES.PDF only"},
      {"a named printer and no scheduler", named(State::kNoScheduler, "lp0", "PRINTER"), 4,
       "Printer lp0 (from PRINTER) cannot be reached: TAXES.PRN and TAXES.PDF only"},
      {"a named printer and no print helper",
       named(State::kHelperFailed, "lp0", "-d", "studyledger-print is not there"), 6,
       "Printer lp0 (from -d) cannot be reached: TAXES.PRN and TAXES.PDF only"},
      {"a named printer that does not answer", named(State::kNotAnswering, "lp0", "LPDEST"), 5,
       "Printer lp0 (from LPDEST) does not answer: TAXES.PRN and TAXES.PDF only"},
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

// Every line of the prompt fits 78 columns with a name of 8 characters; a queue's name longer
// than the screens show is shortened with "...".
TEST(PrintFlow, EveryPromptLineFitsWithTheLongestName) {
  const platform::PrintDestination destinations[] = {
      {},
      queue("Office_Laser_on_the_second_floor_by_the_stairs_next_to_the_kitchen_door"),
      queue(std::string(80, 'Q'), platform::DocumentFormat::kPdf, QueueState::kStopped),
      queue(std::string(80, 'Q'), platform::DocumentFormat::kPdf, QueueState::kRejecting),
      ofState(State::kMissing, std::string(40, 'n')),
      notAnswering(),
      helperFailed(Trouble::kNotStarted, "x"),
      helperFailed(Trouble::kFailed, "x"),
      helperFailed(Trouble::kNotSafe, "x"),
      named(State::kMissing, std::string(40, 'n'), "/etc/cups/lpoptions"),
      named(State::kMissing, "", "PRINTER"),
      named(State::kNoScheduler, std::string(40, 'n'), "~/.cups/lpoptions"),
      named(State::kNotAnswering, std::string(40, 'n'), "LPDEST"),
      named(State::kHelperFailed, std::string(40, 'n'), "PRINTER",
            "studyledger-print not used: /home/someone/x can be written by others"),
  };
  for (const auto& d : destinations) {
    const std::string line = destinationText(d, "ABCDEFGH");
    SCOPED_TRACE(line);
    EXPECT_LE(line.size(), kLineWidth);
    if (d.queue.size() > kLongestShownName) {
      EXPECT_NE(line.find(d.queue.substr(0, kLongestShownName - 3) + "..."), std::string::npos);
    }
    if (d.state != State::kQueue) {
      EXPECT_NE(line.find("ABCDEFGH.PRN and ABCDEFGH.PDF"), std::string::npos);
    }
  }
}

// A print system that did not answer at the prompt is asked once more at the key: when it
// answers then, the print goes to its queue.
TEST(PrintFlow, APrintSystemThatDidNotAnswerIsAskedAgainAtTheKey) {
  const GoldenCase g = wholeHomeNothingCarried();
  for (const auto& first :
       {notAnswering(), helperFailed(Trouble::kNotStarted, "the print helper could not be started")}) {
    ReportsVisit v(g.worksheetName, g.record);
    v.printer.thenDestination(first).destination(queue("lp0", platform::DocumentFormat::kPrinterStream));
    v.con.type("1").type(" ").type("3");
    EXPECT_TRUE(v.run());
    EXPECT_EQ(v.printer.destinationQueries(), 2);
    ASSERT_EQ(v.printer.jobs().size(), 1U);
    EXPECT_EQ(v.printer.jobs()[0].queue, "lp0");
  }
  // Once only: still no answer is the end of the print, with the files written.
  ReportsVisit v(g.worksheetName, g.record);
  v.printer.destination(notAnswering());
  v.con.type("1").type(" ").type("3");
  EXPECT_THROW(v.run(), platform::AppError);
  EXPECT_EQ(v.printer.destinationQueries(), 2);
  EXPECT_EQ(v.printed(), golden(g.goldenFile));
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
// PDF to a queue that renders documents, the exact stream to a raw one, the text to a class of
// both.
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
      {"a class of both kinds", queue("mixed", platform::DocumentFormat::kText), true},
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
      EXPECT_EQ(job.format, c.destination.format);
      EXPECT_EQ(job.document, c.destination.format == platform::DocumentFormat::kPdf    ? pdf
                              : c.destination.format == platform::DocumentFormat::kText ? textJobOf(stream)
                                                                                        : stream);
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
    std::optional<platform::ErrorNumber> error;  // none: the user left, back to the main menu
  };
  WorksheetRecord acrs = areaBasisBothCarried().record;
  acrs.purchaseDate = "061585";  // an ACRS home: the interview asks first
  const Case cases[] = {
      {"areas never entered", WorksheetRecord::defaults(), "x", platform::err::kOverflow},
      {"no rate table", areaBasisBothCarried().record, "x", platform::err::kFileNotFound},
      {"the interview left", acrs, "xxm\r", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportsVisit v("EARLY", c.record);
    v.printer.destination(queue("Office_Laser"));
    TempDir::writeFile("EARLY.PRN", kEarlierPrint);
    TempDir::writeFile("EARLY.PDF", kEarlierPdf);
    v.con.type("1").type(c.keysAfterThePrompt);
    std::optional<platform::ErrorNumber> error;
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

// One rule: a whole print always reaches NAME.PRN and, for a raw queue, the printer; a PDF that
// cannot be made or written takes away only the PDF (a rendering queue then gets the PDF made
// in memory, or the print as text). The screen's number is the printer's 68 when the printer
// did not get the print, else the failing file's own; its reason line says what happened and
// what was written. Only a failure of NAME.PRN stops the print.
TEST(PrintFlow, APrintReachesWhatItCanAndSaysWhatItDidNot) {
  enum class Fault { kNone, kPdf, kPrinterFile, kPdfFile, kQueueRefuses, kAnswerLost };
  struct Case {
    const char* what;
    platform::PrintDestination destination;
    Fault fault;
    platform::ErrorNumber error;
    std::string reason;
    bool pdfWritten;
    std::optional<platform::DocumentFormat> job;  // what the queue got, if anything
  };
  using F = platform::DocumentFormat;
  const platform::PrintDestination laser = queue("Office_Laser");
  const platform::PrintDestination lp0 = queue("lp0", F::kPrinterStream);
  const Case cases[] = {
      {"no PDF, a raw queue", lp0, Fault::kPdf, platform::err::kDeviceUnavailable,
       "no PDF: the PDF helper failed; sent to lp0, ABCDEFGH.PDF not updated", false, F::kPrinterStream},
      {"no PDF, a rendering queue: it gets the print as text", laser, Fault::kPdf, platform::err::kDeviceUnavailable,
       "no PDF: the PDF helper failed; sent to Office_Laser, ABCDEFGH.PDF not updated", false, F::kText},
      {"no PDF, no printer",
       {},
       Fault::kPdf,
       platform::err::kDeviceUnavailable,
       "no PDF: the PDF helper failed; ABCDEFGH.PRN written, ABCDEFGH.PDF not updated",
       false,
       {}},
      {"NAME.PRN on a full disk",
       laser,
       Fault::kPrinterFile,
       platform::err::kDiskFull,
       "ABCDEFGH.PRN could not be written: nothing was printed",
       false,
       {}},
      {"NAME.PDF on a full disk: the queue gets the PDF made all the same", laser, Fault::kPdfFile,
       platform::err::kDiskFull, "ABCDEFGH.PDF could not be written; sent to Office_Laser and ABCDEFGH.PRN", false,
       F::kPdf},
      {"NAME.PDF on a full disk, a raw queue", lp0, Fault::kPdfFile, platform::err::kDiskFull,
       "ABCDEFGH.PDF could not be written; the print went to lp0 and ABCDEFGH.PRN", false, F::kPrinterStream},
      {"a queue that takes no jobs",
       laser,
       Fault::kQueueRefuses,
       platform::err::kDeviceUnavailable,
       "Office_Laser is not accepting jobs; ABCDEFGH.PRN and ABCDEFGH.PDF written",
       true,
       {}},
      {"a job whose answer did not come",
       laser,
       Fault::kAnswerLost,
       platform::err::kDeviceUnavailable,
       "the print may have reached Office_Laser: check with lpstat",
       true,
       {}},
      {"a print system that does not answer",
       notAnswering(),
       Fault::kNone,
       platform::err::kDeviceUnavailable,
       "no answer from the printer; the worksheet is in ABCDEFGH.PRN and ABCDEFGH.PDF",
       true,
       {}},
      {"a named destination that is not there",
       ofState(State::kMissing, "nosuch"),
       Fault::kNone,
       platform::err::kDeviceUnavailable,
       "Printer nosuch not found; the worksheet is in ABCDEFGH.PRN and ABCDEFGH.PDF",
       true,
       {}},
      {"a print helper that could not be started",
       helperFailed(Trouble::kNotStarted, "the print helper could not be started"),
       Fault::kNone,
       platform::err::kDeviceUnavailable,
       "the print helper could not be started; ABCDEFGH.PRN and ABCDEFGH.PDF written",
       true,
       {}},
      {"a named printer and no scheduler",
       named(State::kNoScheduler, "lp0", "PRINTER"),
       Fault::kNone,
       platform::err::kDeviceUnavailable,
       "Printer lp0 (from PRINTER) cannot be reached; ABCDEFGH.PRN, .PDF written",
       true,
       {}},
      {"a named printer that does not answer",
       named(State::kNotAnswering, "lp0", "LPDEST"),
       Fault::kNone,
       platform::err::kDeviceUnavailable,
       "Printer lp0 (from LPDEST) does not answer; ABCDEFGH.PRN, .PDF written",
       true,
       {}},
      {"both ways closed: the printer's trouble first",
       laser,
       Fault::kQueueRefuses,
       platform::err::kDeviceUnavailable,
       "Office_Laser is not accepting jobs; only ABCDEFGH.PRN written",
       false,
       {}},
  };
  const GoldenCase g = wholeHomeNothingCarried();
  const std::string stream = golden(g.goldenFile);
  const std::string pdf =
      platform::MemoryPrinter::standInPdf(stream, "Studyledger Deduction Worksheet for " + g.worksheetName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportsVisit v(g.worksheetName, g.record);
    v.printer.destination(c.destination);
    TempDir::writeFile(g.worksheetName + ".PRN", kEarlierPrint);
    TempDir::writeFile(g.worksheetName + ".PDF", kEarlierPdf);
    switch (c.fault) {
      case Fault::kPdf:
        v.printer.failPdf();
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
      case Fault::kAnswerLost:
        v.printer.loseJobAnswers();
        break;
      case Fault::kNone:
        break;
    }
    if (std::string(c.what).starts_with("both")) v.printer.failPdf();
    v.con.type("1").type("x");
    try {
      v.run();
      ADD_FAILURE() << "the print said nothing";
    } catch (const platform::AppError& e) {
      EXPECT_EQ(e.number(), c.error);
      EXPECT_EQ(e.reason(), c.reason);
      EXPECT_LE(e.reason().size(), kLineWidth);
    }
    const bool printed = c.fault != Fault::kPrinterFile;
    EXPECT_EQ(v.printed(), kEarlierPrint + (printed ? stream : ""));
    EXPECT_EQ(TempDir::readFile(g.worksheetName + ".PDF"), c.pdfWritten ? pdf : kEarlierPdf);
    ASSERT_EQ(v.printer.jobs().size(), c.job ? 1U : 0U);
    if (c.job) {
      const auto& job = v.printer.jobs()[0];
      EXPECT_EQ(job.format, *c.job);
      EXPECT_EQ(job.document, *c.job == F::kPrinterStream ? stream : *c.job == F::kPdf ? pdf : textJobOf(stream));
    }
    EXPECT_EQ(TempDir::fileNames(),
              (std::vector<std::string>{g.worksheetName + ".PDF", g.worksheetName + ".PRN", g.worksheetName + ".TXW"}));
  }
}

// The text a rendering queue gets when no PDF could be made: the stream in UTF-8, line feeds.
// As a queue is given it, the line end after the last form feed goes: it would start a sheet.
TEST(PrintFlow, ThePrintAsTextIsTheStreamInUtf8) {
  EXPECT_EQ(textOfStream("\r\n  M\x81ller \xC4\xC4\r\n\f\r\n"), "\n  M\xC3\xBCller \xE2\x94\x80\xE2\x94\x80\n\f\n");
  EXPECT_EQ(textJobOf("one\f\r\n\r\ntwo\f\r\n"), "one\f\n\ntwo\f");
  EXPECT_EQ(textJobOf("no form feed\r\n"), "no form feed\n");
}

// Whatever the words, the reason line fits 78 columns with a name of 8 characters: a long
// queue's name is cut as on the printer prompt, and a shorter form of the words is taken.
TEST(PrintFlow, EveryReasonLineFitsWithTheLongestName) {
  const std::string longQueue = "Office_Laser_on_the_second_floor_by_the_stairs";
  const GoldenCase g = wholeHomeNothingCarried();
  ASSERT_EQ(g.worksheetName, "ABCDEFGH");
  for (const bool pdfFails : {false, true}) {
    for (const bool refuse : {false, true}) {
      for (const auto& d : {queue(longQueue), ofState(State::kMissing, longQueue), notAnswering()}) {
        ReportsVisit v(g.worksheetName, g.record);
        v.printer.destination(d);
        if (pdfFails) v.printer.failPdf("its font DejaVuSansMono.ttf is missing");
        if (refuse) v.printer.refuseJobs(longQueue + " is not accepting jobs");
        v.con.type("1").type("x");
        try {
          v.run();
        } catch (const platform::AppError& e) {
          SCOPED_TRACE(e.reason());
          EXPECT_LE(e.reason().size(), kLineWidth);
          EXPECT_FALSE(e.reason().empty());
          if (e.reason().find(longQueue.substr(0, 8)) != std::string::npos) {
            EXPECT_NE(e.reason().find(longQueue.substr(0, kLongestShownName - 3) + "..."), std::string::npos);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace sl::report

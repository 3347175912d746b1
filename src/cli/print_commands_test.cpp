// show and print: the worksheet's print as text against the hand-written prints, the print
// of the command line against Print WorkSheet's for every depreciation class and answer, the
// refusals of a home that needs the interview's answer, and one line for each worksheet that
// could not be printed.
#include "cli/print_commands.h"

#include "platform/screen/memory_console.h"
#include "report/print_delivery.h"
#include "report/reports_menu.h"
#include "testing/command_runs.h"
#include "testing/golden_worksheets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl::cli {
namespace {

using sl::testing::CommandRun;
using sl::testing::goldenFile;
using sl::testing::TempDir;
using worksheet::WorksheetRecord;

// The line of a worksheet printed with no printer set up: the files are the print.
constexpr const char* kNoPrinterLine =
    "studyledger: ABCDEFGH: written to ABCDEFGH.PRN and ABCDEFGH.PDF (no printer set up)\n";

// A hand-written print as a pager shows it: the line ends without their carriage returns.
std::string asText(std::string stream) {
  std::erase(stream, '\r');
  return stream;
}

TEST(Show, EveryHandWrittenPrintIsWhatShowWrites) {
  struct Case {
    testing::golden::GoldenCase golden;
    bool asksTheInterview;
  };
  const Case cases[] = {
      {testing::golden::areaBasisBothCarried(), false},
      {testing::golden::timeBasisDepreciationCarried(), true},
      {testing::golden::renterIndirectCarried(), false},
      {testing::golden::wholeHomeNothingCarried(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden.goldenFile);
    CommandRun r;
    r.copyTables();  // the shipped tables, which the hand-written prints use
    r.storeWorksheet(c.golden.worksheetName, c.golden.record);
    const std::string expected = asText(goldenFile(c.golden.goldenFile));
    // The 19-year home's print is the one with the accelerated tables; the other homes ignore
    // the answer.
    const std::vector<std::vector<std::string_view>> commandLines =
        c.asksTheInterview ? std::vector<std::vector<std::string_view>>{{"--accelerated"}}
                           : std::vector<std::vector<std::string_view>>{{}, {"--straight-line=35"}};
    for (const auto& options : commandLines) {
      const std::string lower = c.golden.worksheetName;  // typed as it stands; any case does
      EXPECT_EQ(options.empty() ? r.run({"show", lower}) : r.run({"show", lower, options[0]}), 0) << r.output.err;
      EXPECT_EQ(r.output.out, expected);
      // The two worksheets outside the entry screens' rules print all the same; their notes
      // stand on standard error (the notes' own test says them).
      EXPECT_EQ(r.output.err.find(": note: ") != std::string::npos,
                c.golden.caseName == "AreaBasisBothCarried" || c.golden.caseName == "RenterIndirectCarried")
          << r.output.err;
    }
    EXPECT_FALSE(TempDir::exists(c.golden.worksheetName + ".PRN"));
    EXPECT_FALSE(TempDir::exists(c.golden.worksheetName + ".PDF"));
    EXPECT_TRUE(r.printer.jobs().empty());
  }
}

// Several names: each print after the one before, in the order named, and a line for each
// that cannot be shown.
TEST(Show, ManyWorksheetsOneAfterAnother) {
  CommandRun r;
  r.copyTables();
  const testing::golden::GoldenCase time = testing::golden::timeBasisDepreciationCarried();
  const testing::golden::GoldenCase whole = testing::golden::wholeHomeNothingCarried();
  r.storeWorksheet(time.worksheetName, time.record);
  r.storeWorksheet(whole.worksheetName, whole.record);
  EXPECT_EQ(r.run({"show", "abcdefgh", "nosuch", "homeofc", "--accelerated"}), 1);
  EXPECT_EQ(r.output.out, asText(goldenFile(whole.goldenFile)) + asText(goldenFile(time.goldenFile)));
  EXPECT_EQ(r.output.err, "studyledger: NOSUCH: File Does Not Exist\n");
  EXPECT_EQ(r.run({"show", "homeofc", "abcdefgh", "--accelerated"}), 0);
  EXPECT_EQ(r.output.out, asText(goldenFile(time.goldenFile)) + asText(goldenFile(whole.goldenFile)));
}

// A name given in broken UTF-8 is refused as it was given: an overlong '/' is no '/', so
// no worksheet SM/ITH is looked for, even where a worksheet SMITH exists.
TEST(Show, ANameInBrokenUtf8IsRefused) {
  CommandRun r;
  r.storeWorksheet("SMITH", testing::golden::wholeHomeNothingCarried().record);
  for (const std::string_view given : {"SM\xC0\xAFITH", "SMIT\xE2H", "SMITH\xED\xA0\x80"}) {
    SCOPED_TRACE(std::string(given));
    EXPECT_EQ(r.run({"show", given}), 1);
    EXPECT_EQ(r.output.out, "");
    EXPECT_TRUE(
        r.output.err.ends_with("': not a worksheet name: a name holds only letters, digits and ! # $ % & ' ( ) - "
                               "@ ^ _ ` { } ~\n"))
        << r.output.err;
    EXPECT_EQ(r.output.err.find("SM/ITH"), std::string::npos);
  }
}

TEST(Show, ThePrintStreamAsText) {
  struct Case {
    std::string stream;
    std::string text;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"page\f\r\n\r\n", "page\f\n\n"},                                    // form feeds stay: a pager shows the pages
      {"CAF\x90 \xB3\xC4\r\n", "CAF\xC3\x89 \xE2\x94\x82\xE2\x94\x80\n"},  // code page 437 as UTF-8
      {"no end", "no end"},
  };
  for (const Case& c : cases) EXPECT_EQ(report::textOfStream(c.stream), c.text);
}

// The interactive print on the in-memory console: Print WorkSheet, any key at the printer
// prompt, the interview's answers typed, Main Menu.
struct InteractivePrint {
  std::string prn;
  std::string pdf;
  std::vector<platform::MemoryPrinter::Job> jobs;
};

platform::PrintDestination pdfQueue() {
  platform::PrintDestination d;
  d.state = platform::PrintDestination::State::kQueue;
  d.queue = "Office_Laser";
  return d;
}

InteractivePrint printOnTheScreen(const std::string& name, const WorksheetRecord& record,
                                  const std::vector<std::string>& answers) {
  CommandRun r;
  r.copyTables();
  r.storeWorksheet(name, record);
  r.printer.destination(pdfQueue());
  platform::MemoryConsole con;
  con.type("1").type(" ");
  if (!answers.empty()) con.passSeconds(3);  // "I need more information..."
  for (const std::string& line : answers) con.type(line).enter();
  con.type("3");
  worksheet::Worksheet ws{name, {}};
  depreciation::RateTable rateTable;
  report::reportsMenuScreen(con, r.fs, r.printer, ws, rateTable);
  return {TempDir::readFile(name + ".PRN"), TempDir::readFile(name + ".PDF"), r.printer.jobs()};
}

TEST(Print, EachClassAndAnswerPrintsAsPrintWorkSheetDoes) {
  struct Case {
    const char* what;
    const char* date;
    std::vector<std::string> answers;  // typed at the interview
    std::vector<std::string_view> options;
  };
  const std::vector<Case> cases = {
      {"CLS", "061960", {}, {}},
      {"CLS, the answer ignored", "061960", {}, {"--straight-line=35"}},
      {"ADR", "071575", {}, {"--accelerated"}},
      {"MACRS", "071587", {}, {}},
      // A date the expense screen refuses now, stored by an older copy, prints as it did.
      {"an older file's impossible date", "130187", {}, {}},
      {"ACRS 15-year, accelerated", "061583", {"N"}, {"--accelerated"}},
      {"ACRS 15-year, straight line 15", "061583", {"Y", "Y", "15"}, {"--straight-line=15"}},
      {"ACRS 15-year, straight line 35", "061583", {"Y", "Y", "35"}, {"--straight-line", "35"}},
      {"ACRS 15-year, straight line 45", "061583", {"Y", "Y", "45"}, {"--straight-line=45"}},
      {"ACRS 18-year, accelerated", "040184", {"Y", "N"}, {"--accelerated"}},
      {"ACRS 18-year, straight line 18", "040184", {"Y", "Y", "18"}, {"--straight-line=18"}},
      {"ACRS 18-year, straight line 35", "040184", {"Y", "Y", "35"}, {"--straight-line=35"}},
      {"ACRS 18-year, straight line 45", "040184", {"Y", "Y", "45"}, {"--straight-line=45"}},
      {"ACRS 18-year mid-month, accelerated", "010185", {"N"}, {"--accelerated"}},
      {"ACRS 18-year mid-month, straight line 18", "010185", {"Y", "Y", "18"}, {"--straight-line=18"}},
      {"ACRS 18-year mid-month, straight line 35", "010185", {"Y", "Y", "35"}, {"--straight-line=35"}},
      {"ACRS 18-year mid-month, straight line 45", "010185", {"Y", "Y", "45"}, {"--straight-line=45"}},
      {"ACRS 19-year, accelerated", "081586", {"N"}, {"--accelerated"}},
      {"ACRS 19-year, straight line 19", "081586", {"Y", "Y", "19"}, {"--straight-line=19"}},
      {"ACRS 19-year, straight line 35", "081586", {"Y", "Y", "35"}, {"--straight-line=35"}},
      {"ACRS 19-year, straight line 45", "081586", {"Y", "Y", "45"}, {"--straight-line=45"}},
  };
  WorksheetRecord record = testing::golden::timeBasisDepreciationCarried().record;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record.purchaseDate = c.date;
    const InteractivePrint screen = printOnTheScreen("HOME", record, c.answers);

    CommandRun r;
    r.copyTables();
    r.storeWorksheet("HOME", record);
    r.printer.destination(pdfQueue());
    std::vector<std::string_view> args = {"print", "home"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(r.run(args), 0) << r.output.err;
    // The impossible date is noted, and prints all the same.
    const bool noted = c.date == std::string_view("130187");
    EXPECT_EQ(r.output.err, "studyledger: HOME: sent to Office_Laser (request id Office_Laser-1)\n" +
                                std::string(noted ? "studyledger: HOME: note: purchaseDate \"130187\" is not a real "
                                                    "date MMDDYY from 010100 to 123188, nor 000000 (not entered)\n"
                                                  : ""));
    EXPECT_EQ(r.output.out, "");
    EXPECT_EQ(TempDir::readFile("HOME.PRN"), screen.prn);
    EXPECT_EQ(TempDir::readFile("HOME.PDF"), screen.pdf);
    ASSERT_EQ(r.printer.jobs().size(), 1U);
    ASSERT_EQ(screen.jobs.size(), 1U);
    EXPECT_EQ(r.printer.jobs()[0].jobName, screen.jobs[0].jobName);
    EXPECT_EQ(r.printer.jobs()[0].document, screen.jobs[0].document);
    // What show writes is that print, as text.
    args[0] = "show";
    EXPECT_EQ(r.run(args), 0) << r.output.err;
    EXPECT_EQ(r.output.out, report::textOfStream(screen.prn));
  }
}

TEST(Print, AHomeWithoutTheAnswerItNeedsIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    std::vector<std::string_view> options;
    std::string line;
  };
  const Case cases[] = {
      {"no answer",
       {},
       "studyledger: HOMEOFC: the depreciation interview needs an answer: --accelerated, or --straight-line 19, 35 "
       "or 45 (the life period chosen)\n"},
      {"a period the class does not offer",
       {"--straight-line=15"},
       "studyledger: HOMEOFC: --straight-line 15 is not a life period of its class; it offers 19, 35 or 45\n"},
  };
  const testing::golden::GoldenCase asks = testing::golden::timeBasisDepreciationCarried();
  const testing::golden::GoldenCase whole = testing::golden::wholeHomeNothingCarried();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* command : {"show", "print"}) {
      CommandRun r;
      r.copyTables();
      r.storeWorksheet(asks.worksheetName, asks.record);
      r.printer.destination(pdfQueue());
      const int status = c.options.empty() ? r.run({command, "homeofc"}) : r.run({command, "homeofc", c.options[0]});
      EXPECT_EQ(status, 1);
      EXPECT_EQ(r.output.err, c.line);
      EXPECT_EQ(r.output.out, "");
      EXPECT_FALSE(TempDir::exists("HOMEOFC.PRN"));
      EXPECT_FALSE(TempDir::exists("HOMEOFC.PDF"));
      EXPECT_TRUE(r.printer.jobs().empty());
    }
    // The other worksheets of the same print are printed.
    CommandRun r;
    r.copyTables();
    r.storeWorksheet(asks.worksheetName, asks.record);
    r.storeWorksheet(whole.worksheetName, whole.record);
    const int status = c.options.empty() ? r.run({"print", "homeofc", "abcdefgh"})
                                         : r.run({"print", "homeofc", c.options[0], "abcdefgh"});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(r.output.err, c.line + kNoPrinterLine);
    EXPECT_EQ(TempDir::readFile("ABCDEFGH.PRN"), goldenFile(whole.goldenFile));
  }
}

// Each worksheet that cannot be printed gets one line naming it and the error screen's words;
// the others are printed, and the print system is asked once where the prints go.
TEST(Print, EachWorksheetThatCannotBePrintedGetsOneLine) {
  CommandRun r;
  testing::golden::GoldenCase macrs = testing::golden::areaBasisBothCarried();
  const testing::golden::GoldenCase whole = testing::golden::wholeHomeNothingCarried();
  macrs.record.gasUtilities = macrs.record.electricUtilities = 5000;  // within the screens' rules: no notes
  r.storeWorksheet(macrs.worksheetName, macrs.record);
  r.storeWorksheet(whole.worksheetName, whole.record);
  r.storeWorksheet("NEW", WorksheetRecord::defaults());
  TempDir::writeFile("MACRS.OVL", "3.485,x\r\n");
  EXPECT_EQ(r.run({"print", "area1", "nosuch", "abcdefgh", "new", "toolongname", "abcdefgh"}), 1);
  EXPECT_EQ(r.output.err, std::string("studyledger: AREA1: Rate Table File MACRS.OVL Is Damaged\n"
                                      "studyledger: NOSUCH: File Does Not Exist\n") +
                              kNoPrinterLine +
                              "studyledger: NEW: Overflow - Error #6 - Perhaps you didn't enter home & office footage\n"
                              "studyledger: 'toolongname': Name must be 8 characters or less\n" +
                              kNoPrinterLine);
  EXPECT_EQ(TempDir::readFile("ABCDEFGH.PRN"), goldenFile(whole.goldenFile) + goldenFile(whole.goldenFile));
  EXPECT_FALSE(TempDir::exists("AREA1.PRN"));
  EXPECT_FALSE(TempDir::exists("NEW.PRN"));
  EXPECT_FALSE(TempDir::exists("NOSUCH.TXW"));  // looking for it made no file
  EXPECT_EQ(r.printer.destinationQueries(), 1);

  // A print system that does not answer: the files are written, and the 68 screen's words
  // with its reason line.
  platform::PrintDestination silent;
  silent.state = platform::PrintDestination::State::kNotAnswering;
  r.printer.destination(silent);
  EXPECT_EQ(r.run({"print", "abcdefgh"}), 1);
  EXPECT_EQ(r.output.err,
            "studyledger: ABCDEFGH: Device Not Available: no answer from the printer; the worksheet is in "
            "ABCDEFGH.PRN and ABCDEFGH.PDF\n");
  EXPECT_EQ(TempDir::readFile("ABCDEFGH.PRN"),
            goldenFile(whole.goldenFile) + goldenFile(whole.goldenFile) + goldenFile(whole.goldenFile));
}

// A line for every worksheet printed, as lp gives its request id: the queue as it is named
// (an instance too), the request id when the print system gave one, and a stopped queue said.
TEST(Print, EachWorksheetPrintedGetsALineNamingTheJob) {
  struct Case {
    const char* what;
    platform::PrintDestination destination;
    std::string line;
  };
  platform::PrintDestination stopped = pdfQueue();
  stopped.queue = "lp0/draft";
  stopped.queueState = platform::PrintDestination::QueueState::kStopped;
  const Case cases[] = {
      {"a queue", pdfQueue(), "studyledger: ABCDEFGH: sent to Office_Laser (request id Office_Laser-1)\n"},
      {"a stopped queue's instance", stopped,
       "studyledger: ABCDEFGH: sent to lp0/draft (request id lp0-1) (stopped: the print will wait)\n"},
      {"no printer", {}, kNoPrinterLine},
  };
  const testing::golden::GoldenCase whole = testing::golden::wholeHomeNothingCarried();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandRun r;
    r.storeWorksheet(whole.worksheetName, whole.record);
    r.printer.destination(c.destination);
    EXPECT_EQ(r.run({"print", "abcdefgh"}), 0);
    EXPECT_EQ(r.output.err, c.line);
    EXPECT_EQ(r.output.out, "");
  }
}

// -d names the printer for the whole print, ahead of what the print system would choose.
TEST(Print, ThePrinterNamedWithDIsAskedFor) {
  const testing::golden::GoldenCase whole = testing::golden::wholeHomeNothingCarried();
  CommandRun r;
  r.storeWorksheet(whole.worksheetName, whole.record);
  r.storeWorksheet("OTHER", whole.record);
  r.printer.destination(pdfQueue());
  EXPECT_EQ(r.run({"print", "abcdefgh", "-d", "lp0/draft", "other"}), 0) << r.output.err;
  EXPECT_EQ(r.printer.namedQueries(), std::vector<std::string>{"lp0/draft"});
  EXPECT_EQ(r.printer.destinationQueries(), 1);
  ASSERT_EQ(r.printer.jobs().size(), 2U);
  EXPECT_EQ(r.printer.jobs()[0].queue, "lp0/draft");
  EXPECT_EQ(r.output.err,
            "studyledger: ABCDEFGH: sent to lp0/draft (request id lp0-1)\n"
            "studyledger: OTHER: sent to lp0/draft (request id lp0-2)\n");
}

// A PDF that cannot be made is a warning once the printer has the job (exit status 0); with no
// printer the files are the print, and one missing is a failure.
TEST(Print, APdfFailureIsAWarningWhenThePrinterHasTheJob) {
  struct Case {
    const char* what;
    platform::PrintDestination destination;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"the printer has the job", pdfQueue(), 0,
       "studyledger: ABCDEFGH: sent to Office_Laser (request id Office_Laser-1)\n"
       "studyledger: ABCDEFGH: warning: no PDF: the PDF helper failed; the print went to Office_Laser and "
       "ABCDEFGH.PRN; ABCDEFGH.PDF was not updated\n"},
      {"no printer: the files are the print",
       {},
       1,
       "studyledger: ABCDEFGH: Device Not Available: no PDF: the PDF helper failed; the worksheet is in ABCDEFGH.PRN "
       "only, ABCDEFGH.PDF was not updated\n"},
  };
  const testing::golden::GoldenCase whole = testing::golden::wholeHomeNothingCarried();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandRun r;
    r.storeWorksheet(whole.worksheetName, whole.record);
    r.printer.destination(c.destination).failPdf();
    EXPECT_EQ(r.run({"print", "abcdefgh"}), c.status);
    EXPECT_EQ(r.output.err, c.err);
    EXPECT_EQ(TempDir::readFile("ABCDEFGH.PRN"), goldenFile(whole.goldenFile));
  }
}

}  // namespace
}  // namespace sl::cli

// Whole prints through a real CUPS scheduler of the test's own: from the printer prompt of the
// Reports menu, through the real print helpers, to raw queues and a class whose bytes a
// listener of the test captures, to queues that render PDF (their preserved job documents),
// and to queues and destinations that cannot take the job. Runs as root only; each case skips
// with the reason otherwise.
#include "report/print_delivery.h"
#include "report/real_scheduler_fixture.h"
#include "testing/pdf_checks.h"

#include <signal.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace sl::report::cups_tests {
namespace {

using sl::testing::TempDir;

// The raw queue's line printer gets the exact printer stream, the files stay as always.
TEST_F(RealScheduler, ARawQueueGetsTheExactStream) {
  makeDefault("rawq");
  const Print p = printWorksheet();
  EXPECT_EQ(p.error, std::nullopt) << p.reason;
  EXPECT_EQ(p.promptLine, centred("Printer: rawq"));
  EXPECT_EQ(p.prn, stream());
  EXPECT_EQ(lineprinter_->nextPrint(10), stream());
  const std::vector<Job> jobs = jobsOf("rawq");
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].title, kJobName);
  EXPECT_EQ(jobs[0].format, "application/vnd.cups-raw");
  EXPECT_EQ(scheduler_->jobDocument(jobs[0].id), stream());
}

// The scheduler writes its logs into its own folder and never opens the machine's (a test
// leaves the system's log folder as it found it), not even for a job.
TEST_F(RealScheduler, TheSchedulerLogsInItsOwnFolderOnly) {
  makeDefault("rawq");
  const Print p = printWorksheet();
  EXPECT_EQ(p.error, std::nullopt) << p.reason;
  EXPECT_EQ(lineprinter_->nextPrint(10), stream());
  for (const std::string& file : scheduler_->openFiles()) EXPECT_FALSE(file.starts_with("/var/log/")) << file;
  EXPECT_FALSE(TempDir::readFile(scheduler_->dir() + "/log/access_log").empty());
}

// A class is told by its members: a class of raw line printers gets the exact stream too.
TEST_F(RealScheduler, AClassOfRawPrintersGetsTheExactStream) {
  makeDefault("lineprinters");
  const Print p = printWorksheet();
  EXPECT_EQ(p.error, std::nullopt) << p.reason;
  EXPECT_EQ(p.promptLine, centred("Printer: lineprinters"));
  EXPECT_EQ(lineprinter_->nextPrint(10), stream());
  const std::vector<Job> jobs = jobsOf("lineprinters");
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].format, "application/vnd.cups-raw");
}

// A queue that renders documents gets the PDF, byte for byte the one in NAME.PDF, on the
// queue's paper: Letter, or A4 for a queue whose default is A4.
TEST_F(RealScheduler, ARenderingQueueGetsThePdfOnItsPaper) {
  struct Case {
    const char* queue;
    const char* pageSize;
  };
  for (const Case& c : {Case{"pdfq", "612 x 792 pts (letter)"}, Case{"a4q", "595.276 x 841.89 pts (A4)"}}) {
    SCOPED_TRACE(c.queue);
    makeDefault(c.queue);
    const Print p = printWorksheet();
    EXPECT_EQ(p.error, std::nullopt) << p.reason;
    EXPECT_EQ(p.promptLine, centred(std::string("Printer: ") + c.queue));
    EXPECT_EQ(p.prn, stream());
    const std::vector<Job> jobs = jobsOf(c.queue);
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(jobs[0].title, kJobName);
    EXPECT_EQ(jobs[0].format, "application/pdf");
    ASSERT_FALSE(p.pdf.empty());
    EXPECT_EQ(scheduler_->jobDocument(jobs[0].id), p.pdf);
    TempDir dir;
    TempDir::writeFile("job.pdf", p.pdf);
    EXPECT_EQ(sl::testing::pdfInfo("job.pdf", "Pages"), "2");
    EXPECT_EQ(sl::testing::pdfInfo("job.pdf", "Page size"), c.pageSize);
    EXPECT_EQ(sl::testing::pdfInfo("job.pdf", "Title"), "Studyledger Deduction Worksheet for ABCDEFGH");
  }
}

// The options lpoptions keeps for the destination, and those of an instance, go with the job
// as lp sends them.
TEST_F(RealScheduler, TheDestinationsOwnOptionsGoWithTheJob) {
  makeDefault("rawq");
  scheduler_->admin({"/usr/bin/lpoptions", "-p", "rawq", "-o", "copies=2", "-o", "sides=two-sided-long-edge"});
  scheduler_->admin({"/usr/bin/lpoptions", "-p", "rawq/draft", "-o", "copies=3"});
  struct Case {
    const char* printer;
    std::string prompt;
    std::string copies;
  };
  for (const Case& c : {Case{nullptr, "Printer: rawq", "2"}, Case{"rawq/draft", "Printer: rawq/draft", "3"}}) {
    SCOPED_TRACE(c.prompt);
    c.printer ? ::setenv("PRINTER", c.printer, 1) : ::unsetenv("PRINTER");
    const std::size_t before = jobsOf("rawq").size();
    const Print p = printWorksheet();
    EXPECT_EQ(p.error, std::nullopt) << p.reason;
    EXPECT_EQ(p.promptLine, centred(c.prompt));
    // A raw queue sends the copies one after the other.
    std::string copies;
    for (int i = 0; i < std::stoi(c.copies); ++i) copies += stream();
    EXPECT_EQ(lineprinter_->nextPrint(10), copies);
    const std::vector<Job> jobs = jobsOf("rawq");
    ASSERT_EQ(jobs.size(), before + 1);
    const int id = jobs.back().id;
    EXPECT_EQ(jobAttribute(id, "copies"), c.copies);
    EXPECT_EQ(jobAttribute(id, "sides"), "two-sided-long-edge");
  }
  ::unsetenv("PRINTER");
}

// A destination the user named that does not exist is named on the prompt, with where it was
// named; no job goes to any other queue, and the print ends on the 68 screen with the files
// written.
TEST_F(RealScheduler, AMissingDestinationIsNamed) {
  makeDefault("rawq");
  struct Case {
    const char* what;
    const char* variable;
    const char* value;
    std::string prompt;
    std::string reason;
  };
  const std::string only = ": ABCDEFGH.PRN and ABCDEFGH.PDF only";
  const std::string written = "; ABCDEFGH.PRN and ABCDEFGH.PDF written";
  const Case cases[] = {
      {"PRINTER", "PRINTER", "nosuch", "Printer nosuch (from PRINTER) not found" + only,
       "Printer nosuch (from PRINTER) not found" + written},
      {"LPDEST", "LPDEST", "nosuch", "Printer nosuch (from LPDEST) not found" + only,
       "Printer nosuch (from LPDEST) not found" + written},
      {"the lpoptions default", nullptr, "gone",
       "Printer gone not found: the worksheet goes to ABCDEFGH.PRN and ABCDEFGH.PDF",
       "Printer gone (from ~/.cups/lpoptions) not found; ABCDEFGH.PRN, .PDF written"},
      // Shown without its control characters; the shorter words where the line is short of room.
      {"a name with control characters", "PRINTER", "bad\nname\x1b[2J",
       "Printer bad?name?[2J not found: ABCDEFGH.PRN and ABCDEFGH.PDF only",
       "Printer bad?name?[2J (from PRINTER) not found; ABCDEFGH.PRN, .PDF written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.variable != nullptr) {
      ::setenv(c.variable, c.value, 1);
    } else {
      std::filesystem::create_directories(scheduler_->dir() + "/.cups");
      TempDir::writeFile(scheduler_->dir() + "/.cups/lpoptions", std::string("Default ") + c.value + "\n");
    }
    const Print p = printWorksheet();
    ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");
    std::filesystem::remove(scheduler_->dir() + "/.cups/lpoptions");
    EXPECT_EQ(p.promptLine, centred(c.prompt));
    EXPECT_EQ(p.error, platform::err::kDeviceUnavailable);
    EXPECT_EQ(p.reason, c.reason);
    EXPECT_EQ(p.prn, stream());
    for (const char* q : {"rawq", "pdfq", "lineprinters"}) EXPECT_TRUE(jobsOf(q).empty()) << q;
  }
}

// A stopped queue that accepts jobs takes the job, as lp does: it waits there until the queue
// is started again.
TEST_F(RealScheduler, AStoppedQueueHoldsTheJobUntilItIsStarted) {
  makeDefault("stopped");
  const Print p = printWorksheet();
  EXPECT_EQ(p.error, std::nullopt) << p.reason;
  EXPECT_EQ(p.promptLine, centred("Printer: stopped (stopped: the print will wait)"));
  const std::vector<Job> jobs = jobsOf("stopped");
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_PENDING);
  EXPECT_EQ(lineprinter_->nextPrint(0), "");
  scheduler_->admin({"/usr/sbin/cupsenable", "stopped"});
  EXPECT_EQ(lineprinter_->nextPrint(10), stream());
}

// A queue that rejects jobs: said at the prompt, then the 68 screen with the reason line, the
// files written and no job.
TEST_F(RealScheduler, ARejectingQueueEndsOnTheReasonLine) {
  makeDefault("refusing");
  const Print p = printWorksheet();
  EXPECT_EQ(p.promptLine, centred("Printer: refusing (not accepting jobs)"));
  EXPECT_EQ(p.error, platform::err::kDeviceUnavailable);
  EXPECT_EQ(p.reason, "refusing is not accepting jobs; ABCDEFGH.PRN and ABCDEFGH.PDF written");
  EXPECT_EQ(p.prn, stream());
  EXPECT_EQ(p.pdf.rfind("%PDF-", 0), 0U);
  EXPECT_TRUE(jobsOf("refusing").empty());
}

// A queue that asks for a password (the helper has no way to ask for one): the reason line
// says so.
TEST_F(RealScheduler, AQueueThatAsksForAPasswordSaysSo) {
  makeDefault("authq");
  const Print p = printWorksheet();
  EXPECT_EQ(p.promptLine, centred("Printer: authq"));
  EXPECT_EQ(p.error, platform::err::kDeviceUnavailable);
  EXPECT_EQ(p.reason, "authq asks for a password; the worksheet is in ABCDEFGH.PRN and ABCDEFGH.PDF");
  EXPECT_TRUE(jobsOf("authq").empty());
}

// SIGCHLD ignored by whoever started the program (inherited across exec) fails no print.
TEST_F(RealScheduler, APrintWithChildSignalsIgnored) {
  makeDefault("rawq");
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &before), 0);
  const Print p = printWorksheet();
  ::sigaction(SIGCHLD, &before, nullptr);
  EXPECT_EQ(p.error, std::nullopt) << p.reason;
  EXPECT_EQ(p.promptLine, centred("Printer: rawq"));
  EXPECT_EQ(lineprinter_->nextPrint(10), stream());
  EXPECT_EQ(p.pdf.rfind("%PDF-", 0), 0U);
}

// A copy of the program with its print helper but without its PDF helper: the print still
// reaches NAME.PRN and the printer (a rendering queue gets it as UTF-8 text), and the screen
// says that there is no PDF and why.
TEST_F(RealScheduler, ACopiedProgramWithoutItsPdfHelperStillPrints) {
  TempDir copy;
  const std::string folder = copy.path();
  std::filesystem::copy_file(std::string(SL_HELPER_DIR) + "/studyledger-print", folder + "/studyledger-print");
  copyBuildTreeMarker(folder);
  struct Case {
    const char* queue;
    std::string format;
  };
  for (const Case& c : {Case{"rawq", "application/vnd.cups-raw"}, Case{"pdfq", "text/plain"}}) {
    SCOPED_TRACE(c.queue);
    makeDefault(c.queue);
    const Print p = printWorksheet(folder);
    EXPECT_EQ(p.error, platform::err::kDeviceUnavailable);
    EXPECT_EQ(p.reason,
              std::string("no PDF: studyledger-pdf is not there; sent to ") + c.queue + ", ABCDEFGH.PDF not updated");
    EXPECT_EQ(p.prn, stream());
    EXPECT_FALSE(p.pdfWritten);
    const std::vector<Job> jobs = jobsOf(c.queue);
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(jobs[0].format, c.format);
    EXPECT_EQ(scheduler_->jobDocument(jobs[0].id), c.format == "text/plain" ? textJobOf(stream()) : stream());
    if (c.format != "text/plain") {
      EXPECT_EQ(lineprinter_->nextPrint(10), stream());
    }
  }
}

// libcups's own rules choose the destination: LPDEST, then PRINTER, then the scheduler's
// default; with none of them, the files only.
TEST_F(RealScheduler, TheDefaultDestinationFollowsLibcupsRules) {
  struct Case {
    const char* what;
    const char* lpdest;
    const char* printer;
    platform::PrintDestination::State state;
    std::string queue;
    platform::DocumentFormat format;
  };
  using State = platform::PrintDestination::State;
  const Case cases[] = {
      {"the scheduler's default", nullptr, nullptr, State::kQueue, "rawq", platform::DocumentFormat::kPrinterStream},
      {"PRINTER", nullptr, "pdfq", State::kQueue, "pdfq", platform::DocumentFormat::kPdf},
      {"LPDEST before PRINTER", "rawq", "pdfq", State::kQueue, "rawq", platform::DocumentFormat::kPrinterStream},
  };
  makeDefault("rawq");
  platform::HelperPrinter printer(platform::HelperPrinter::findHelpers(SL_HELPER_DIR));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.lpdest ? ::setenv("LPDEST", c.lpdest, 1) : ::unsetenv("LPDEST");
    c.printer ? ::setenv("PRINTER", c.printer, 1) : ::unsetenv("PRINTER");
    const platform::PrintDestination d = printer.defaultDestination();
    EXPECT_EQ(d.state, c.state);
    EXPECT_EQ(d.queue, c.queue);
    EXPECT_EQ(d.format, c.format);
  }
  ::unsetenv("LPDEST");
  ::unsetenv("PRINTER");

  // A scheduler without a default: its default queue deleted.
  scheduler_->admin({kLpadmin, "-p", "gone", "-v", "file:///dev/null", "-m", "raw", "-E"});
  makeDefault("gone");
  scheduler_->admin({kLpadmin, "-x", "gone"});
  EXPECT_EQ(printer.defaultDestination().state, State::kNone);
  const Print p = printWorksheet();
  EXPECT_EQ(p.error, std::nullopt) << p.reason;
  EXPECT_EQ(p.promptLine, centred("No printer set up: the worksheet goes to ABCDEFGH.PRN and ABCDEFGH.PDF"));
  EXPECT_EQ(p.prn, stream());
}

}  // namespace
}  // namespace sl::report::cups_tests

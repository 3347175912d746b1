// Whole prints through a real CUPS scheduler of the test's own: from the printer prompt of the
// Reports menu, through the real print helpers, to raw queues and a class whose bytes a
// listener of the test captures, to queues that render PDF (their preserved job documents),
// and to queues and destinations that cannot take the job. Runs as root only; each case skips
// with the reason otherwise.
#include "platform/app_error.h"
#include "platform/build_info.h"
#include "platform/file_system.h"
#include "platform/print/helper_printer.h"
#include "platform/screen/memory_console.h"
#include "report/print_delivery.h"
#include "report/reports_menu.h"
#include "testing/golden_worksheets.h"
#include "testing/pdf_checks.h"
#include "testing/private_scheduler.h"
#include "testing/screen_matchers.h"
#include "testing/temp_dir.h"
#include "worksheet/worksheet_file.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sl::report {
namespace {

using sl::testing::PrivateScheduler;
using sl::testing::SocketPrinter;
using sl::testing::TempDir;

constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
constexpr const char* kGenericPdf = "lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd";

struct Job {
  int id;
  std::string title;
  std::string format;
  ipp_jstate_t state;
};

std::vector<Job> jobsOf(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<Job> out;
  for (int i = 0; i < count; ++i) out.push_back({jobs[i].id, jobs[i].title, jobs[i].format, jobs[i].state});
  cupsFreeJobs(count, jobs);
  return out;
}

// One attribute of a job as the scheduler keeps it ("2", "two-sided-long-edge").
std::string jobAttribute(int jobId, const char* name) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobId);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
  std::string value;
  if (ipp_attribute_t* a = response != nullptr ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr) {
    char buffer[256];
    ippAttributeString(a, buffer, sizeof buffer);
    value = buffer;
  }
  ippDelete(response);
  return value;
}

// A line of the screen centred as the prompt centres it.
std::string centred(const std::string& text) { return std::string((80 - text.size()) / 2, ' ') + text; }

// What one print through the Reports menu came to.
struct Print {
  std::string promptLine;  // row 12 of the printer prompt
  int error = 0;           // the failure's number; 0 for a print back at the Reports menu
  std::string reason;      // the reason line of its error screen
  std::string prn;
  std::string pdf;
  bool pdfWritten = false;
};

class RealScheduler : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scheduler_ = new PrivateScheduler;
    lineprinter_ = new SocketPrinter;
    if (!scheduler_->running()) return;
    cupsSetServer(scheduler_->socket().c_str());
    const std::string out = scheduler_->dir() + "/out/";
    const std::string socket = "socket://127.0.0.1:" + std::to_string(lineprinter_->port());
    // Line printers on a socket, alone and as a class, queues that render PDF into a file on
    // Letter and on A4, and two that hold or refuse a job.
    scheduler_->admin({kLpadmin, "-p", "rawq", "-v", socket, "-m", "raw", "-E"});
    scheduler_->admin({kLpadmin, "-p", "lp1", "-v", socket, "-m", "raw", "-E"});
    scheduler_->admin({kLpadmin, "-p", "lp1", "-c", "lineprinters"});
    scheduler_->admin({"/usr/sbin/cupsenable", "lineprinters"});
    scheduler_->admin({"/usr/sbin/cupsaccept", "lineprinters"});
    scheduler_->admin({kLpadmin, "-p", "pdfq", "-v", "file://" + out + "pdfq.out", "-m", kGenericPdf, "-E"});
    scheduler_->admin(
        {kLpadmin, "-p", "a4q", "-v", "file://" + out + "a4q.out", "-m", kGenericPdf, "-o", "PageSize=A4", "-E"});
    scheduler_->admin({kLpadmin, "-p", "refusing", "-v", "file://" + out + "refusing.out", "-m", "raw", "-E"});
    scheduler_->admin({"/usr/sbin/cupsreject", "refusing"});
    scheduler_->admin({kLpadmin, "-p", "authq", "-v", "file://" + out + "authq.out", "-m", "raw", "-E"});
    scheduler_->admin({kLpadmin, "-p", "stopped", "-v", socket, "-m", "raw", "-E"});
    scheduler_->admin({"/usr/sbin/cupsdisable", "stopped"});
  }
  static void TearDownTestSuite() {
    delete lineprinter_;
    delete scheduler_;
  }
  void SetUp() override {
    if (!scheduler_->running()) GTEST_SKIP() << scheduler_->why();
  }

  static void makeDefault(const std::string& queue) { scheduler_->admin({kLpadmin, "-d", queue}); }

  // A worksheet needing no rate table, printed through the Reports menu in a fresh folder by
  // the helpers found in `helperFolder`.
  static Print printWorksheet(const std::string& helperFolder = SL_HELPER_DIR) {
    const sl::testing::golden::GoldenCase g = sl::testing::golden::wholeHomeNothingCarried();
    TempDir dir;
    platform::PosixFileSystem fs;
    platform::HelperPrinter printer(platform::HelperPrinter::findHelpers(helperFolder));
    worksheet::Worksheet ws{g.worksheetName, g.record};
    EXPECT_EQ(worksheet::storeWorksheet(fs, ws), worksheet::StoreResult::kStored);
    depreciation::RateTable rateTable;
    platform::MemoryConsole con;
    Print p;
    con.type("1").check([&] { p.promptLine = sl::testing::trimmedRow(con.screen(), 12); });
    con.type(" ").type("3");
    try {
      reportsMenuScreen(con, fs, printer, ws, rateTable);
    } catch (const platform::AppError& e) {
      p.error = e.number();
      p.reason = e.reason();
    }
    if (TempDir::exists(g.worksheetName + ".PRN")) p.prn = TempDir::readFile(g.worksheetName + ".PRN");
    p.pdfWritten = TempDir::exists(g.worksheetName + ".PDF");
    if (p.pdfWritten) p.pdf = TempDir::readFile(g.worksheetName + ".PDF");
    return p;
  }

  static std::string stream() {
    return TempDir::readFile(sl::testing::sourceDir() + "/tests/golden/" +
                             sl::testing::golden::wholeHomeNothingCarried().goldenFile);
  }

  static PrivateScheduler* scheduler_;
  static SocketPrinter* lineprinter_;
};

PrivateScheduler* RealScheduler::scheduler_ = nullptr;
SocketPrinter* RealScheduler::lineprinter_ = nullptr;

constexpr const char* kJobName = "Studyledger worksheet ABCDEFGH";

// The raw queue's line printer gets the exact printer stream, the files stay as always.
TEST_F(RealScheduler, ARawQueueGetsTheExactStream) {
  makeDefault("rawq");
  const Print p = printWorksheet();
  EXPECT_EQ(p.error, 0) << p.reason;
  EXPECT_EQ(p.promptLine, centred("Printer: rawq"));
  EXPECT_EQ(p.prn, stream());
  EXPECT_EQ(lineprinter_->nextPrint(10), stream());
  const std::vector<Job> jobs = jobsOf("rawq");
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].title, kJobName);
  EXPECT_EQ(jobs[0].format, "application/vnd.cups-raw");
  EXPECT_EQ(scheduler_->jobDocument(jobs[0].id), stream());
}

// A class is told by its members: a class of raw line printers gets the exact stream too.
TEST_F(RealScheduler, AClassOfRawPrintersGetsTheExactStream) {
  makeDefault("lineprinters");
  const Print p = printWorksheet();
  EXPECT_EQ(p.error, 0) << p.reason;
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
    EXPECT_EQ(p.error, 0) << p.reason;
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
    EXPECT_EQ(p.error, 0) << p.reason;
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

// A destination the user named that does not exist is named on the prompt; no job goes to
// any other queue, and the print ends on the 68 screen with the files written.
TEST_F(RealScheduler, AMissingDestinationIsNamed) {
  makeDefault("rawq");
  struct Case {
    const char* what;
    const char* variable;
    const char* value;
    std::string prompt;
    std::string reason;
  };
  const std::string files = " the worksheet goes to ABCDEFGH.PRN and ABCDEFGH.PDF";
  const std::string written = " the worksheet is in ABCDEFGH.PRN and ABCDEFGH.PDF";
  const Case cases[] = {
      {"PRINTER", "PRINTER", "nosuch", "Printer nosuch not found:" + files, "Printer nosuch not found;" + written},
      {"LPDEST", "LPDEST", "nosuch", "Printer nosuch not found:" + files, "Printer nosuch not found;" + written},
      {"the lpoptions default", nullptr, "gone", "Printer gone not found:" + files,
       "Printer gone not found;" + written},
      // Shown without its control characters, and shortened to fit.
      {"a name with control characters", "PRINTER", "bad\nname\x1b[2J", "Printer bad?... not found:" + files,
       "Printer bad?name?[2J not found; ABCDEFGH.PRN and ABCDEFGH.PDF written"},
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
  EXPECT_EQ(p.error, 0) << p.reason;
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
  EXPECT_EQ(p.error, 0) << p.reason;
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
  // A copy of the build tree's program, which looks beside itself for the helpers.
  std::filesystem::copy_file(std::string(SL_HELPER_DIR) + "/" + std::string(platform::kBuildTreeMarker),
                             folder + "/" + std::string(platform::kBuildTreeMarker));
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
              std::string("no PDF: studyledger-pdf is not there; the print went to ") + c.queue + " and ABCDEFGH.PRN");
    EXPECT_EQ(p.prn, stream());
    EXPECT_FALSE(p.pdfWritten);
    const std::vector<Job> jobs = jobsOf(c.queue);
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(jobs[0].format, c.format);
    EXPECT_EQ(scheduler_->jobDocument(jobs[0].id), c.format == "text/plain" ? textOfStream(stream()) : stream());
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
  EXPECT_EQ(p.error, 0) << p.reason;
  EXPECT_EQ(p.promptLine, centred("No printer set up: the worksheet goes to ABCDEFGH.PRN and ABCDEFGH.PDF"));
  EXPECT_EQ(p.prn, stream());
}

}  // namespace
}  // namespace sl::report

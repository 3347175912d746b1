// Whole prints through a real CUPS scheduler of the test's own: from the printer prompt of the
// Reports menu, through the print helpers, to a raw queue whose bytes a listener of the test
// captures, to a queue that renders PDF (its preserved job document), and to queues that
// cannot take the job. Runs as root only; skipped with the reason otherwise.
#include "platform/app_error.h"
#include "platform/file_system.h"
#include "platform/helper_printer.h"
#include "platform/memory_console.h"
#include "report/reports_menu.h"
#include "testing/golden_worksheets.h"
#include "testing/pdf_checks.h"
#include "testing/private_scheduler.h"
#include "testing/screen_matchers.h"
#include "testing/temp_dir.h"
#include "worksheet/worksheet_file.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace sl::printing {
namespace {

using sl::testing::PrivateScheduler;
using sl::testing::SocketPrinter;
using sl::testing::TempDir;

constexpr const char* kLpadmin = "/usr/sbin/lpadmin";

struct Job {
  int id;
  std::string title;
  std::string format;
};

std::vector<Job> jobsOf(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<Job> out;
  for (int i = 0; i < count; ++i) out.push_back({jobs[i].id, jobs[i].title, jobs[i].format});
  cupsFreeJobs(count, jobs);
  return out;
}

// A line of the screen centred as the prompt centres it.
std::string centred(const std::string& text) { return std::string((80 - text.size()) / 2, ' ') + text; }

// What one print through the Reports menu came to.
struct Print {
  std::string promptLine;  // row 12 of the printer prompt
  int error = 0;           // the failure's number; 0 for a print back at the Reports menu
  std::string why;         // the failure's words
  std::string prn;
  std::string pdf;
};

class RealScheduler : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scheduler_ = new PrivateScheduler;
    lineprinter_ = new SocketPrinter;
    if (!scheduler_->running()) return;
    cupsSetServer(scheduler_->socket().c_str());
    const std::string out = scheduler_->dir() + "/out/";
    // A line printer on a socket, a queue that renders PDF into a file, and two that cannot
    // take a job: one refusing jobs, one stopped.
    scheduler_->admin({kLpadmin, "-p", "rawq", "-v", "socket://127.0.0.1:" + std::to_string(lineprinter_->port()), "-m",
                       "raw", "-E"});
    scheduler_->admin({kLpadmin, "-p", "pdfq", "-v", "file://" + out + "pdfq.out", "-m",
                       "lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd", "-E"});
    for (const char* q : {"refusing", "stopped"})
      scheduler_->admin({kLpadmin, "-p", q, "-v", "file://" + out + q + ".out", "-m", "raw", "-E"});
    scheduler_->admin({"/usr/sbin/cupsreject", "refusing"});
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

  // A worksheet needing no rate table, printed through the Reports menu in a fresh folder.
  static Print printWorksheet() {
    const sl::testing::golden::GoldenCase g = sl::testing::golden::wholeHomeNothingCarried();
    TempDir dir;
    platform::PosixFileSystem fs;
    platform::HelperPrinter printer(platform::HelperPrinter::findHelpers(SL_HELPER_DIR));
    worksheet::Worksheet ws{g.worksheetName, g.record};
    EXPECT_EQ(worksheet::storeWorksheet(fs, ws), worksheet::StoreResult::kStored);
    depreciation::RateTable rateTable;
    platform::MemoryConsole con;
    Print p;
    con.type("1").check([&] { p.promptLine = sl::testing::trimmedRow(con.screen(), 12); });
    con.type(" ").type("3");
    try {
      report::reportsMenuScreen(con, fs, printer, ws, rateTable);
    } catch (const platform::AppError& e) {
      p.error = e.number();
      p.why = e.what();
    }
    if (TempDir::exists(g.worksheetName + ".PRN")) p.prn = TempDir::readFile(g.worksheetName + ".PRN");
    if (TempDir::exists(g.worksheetName + ".PDF")) p.pdf = TempDir::readFile(g.worksheetName + ".PDF");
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
  EXPECT_EQ(p.error, 0) << p.why;
  EXPECT_EQ(p.promptLine, centred("Printer: rawq"));
  EXPECT_EQ(p.prn, stream());
  EXPECT_EQ(lineprinter_->nextPrint(10), stream());
  const std::vector<Job> jobs = jobsOf("rawq");
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].title, kJobName);
  EXPECT_EQ(jobs[0].format, "application/vnd.cups-raw");
  EXPECT_EQ(scheduler_->jobDocument(jobs[0].id), stream());
}

// A queue that renders documents gets the PDF, byte for byte the one in NAME.PDF.
TEST_F(RealScheduler, ARenderingQueueGetsThePdf) {
  makeDefault("pdfq");
  const Print p = printWorksheet();
  EXPECT_EQ(p.error, 0) << p.why;
  EXPECT_EQ(p.promptLine, centred("Printer: pdfq"));
  EXPECT_EQ(p.prn, stream());
  const std::vector<Job> jobs = jobsOf("pdfq");
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].title, kJobName);
  EXPECT_EQ(jobs[0].format, "application/pdf");
  ASSERT_FALSE(p.pdf.empty());
  EXPECT_EQ(scheduler_->jobDocument(jobs[0].id), p.pdf);
  TempDir dir;
  TempDir::writeFile("job.pdf", p.pdf);
  EXPECT_EQ(sl::testing::pdfInfo("job.pdf", "Pages"), "2");
  EXPECT_EQ(sl::testing::pdfInfo("job.pdf", "Title"), "Studyledger Deduction Worksheet for ABCDEFGH");
}

// A queue that refuses jobs or is stopped: the 68 screen's number, the files written, no job.
TEST_F(RealScheduler, AQueueThatCannotTakeTheJobIsADeviceNotAvailable) {
  for (const char* queue : {"refusing", "stopped"}) {
    SCOPED_TRACE(queue);
    makeDefault(queue);
    const Print p = printWorksheet();
    EXPECT_EQ(p.error, platform::err::kDeviceUnavailable);
    EXPECT_EQ(p.prn, stream());
    EXPECT_EQ(p.pdf.rfind("%PDF-", 0), 0U);
    EXPECT_TRUE(jobsOf(queue).empty());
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
  EXPECT_EQ(p.error, 0) << p.why;
  EXPECT_EQ(p.promptLine, centred("No printer set up: the worksheet goes to ABCDEFGH.PRN and ABCDEFGH.PDF"));
  EXPECT_EQ(p.prn, stream());
}

}  // namespace
}  // namespace sl::printing

// The fixture of the prints through a real CUPS scheduler of the test's own (root only; each
// case skips with the reason otherwise): the scheduler with its queues, the line printer on a
// socket behind the raw ones, a whole print through the Reports menu and the real print
// helpers, and what the scheduler keeps of the jobs.
#pragma once

#include "platform/app_error.h"
#include "platform/build_info.h"
#include "platform/child_process.h"
#include "platform/file_system.h"
#include "platform/print/helper_printer.h"
#include "platform/screen/memory_console.h"
#include "report/reports_menu.h"
#include "testing/golden_worksheets.h"
#include "testing/private_scheduler.h"
#include "testing/screen_matchers.h"
#include "testing/temp_dir.h"
#include "worksheet/worksheet_file.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sl::report::cups_tests {

using sl::testing::PrivateScheduler;
using sl::testing::SocketPrinter;
using sl::testing::TempDir;

inline constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
inline constexpr const char* kGenericPdf = "lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd";

struct Job {
  int id;
  std::string title;
  std::string format;
  ipp_jstate_t state;
};

inline std::vector<Job> jobsOf(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<Job> out;
  for (int i = 0; i < count; ++i) out.push_back({jobs[i].id, jobs[i].title, jobs[i].format, jobs[i].state});
  cupsFreeJobs(count, jobs);
  return out;
}

// Waits (at most 20 s) until the scheduler is done with a job: it is completed, cancelled or
// aborted, so what its queue produced is all there.
inline bool waitUntilDone(int jobId) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    bool done = false;
    for (int i = 0; i < count; ++i)
      if (jobs[i].id == jobId) done = jobs[i].state >= IPP_JSTATE_CANCELED;
    cupsFreeJobs(count, jobs);
    if (done) return true;
    ::poll(nullptr, 0, 20);
  }
  return false;
}

// One attribute of a job as the scheduler keeps it ("2", "two-sided-long-edge").
inline std::string jobAttribute(int jobId, const char* name) {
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
inline std::string centred(const std::string& text) { return std::string((80 - text.size()) / 2, ' ') + text; }

// What one print through the Reports menu came to.
struct Print {
  std::string promptLine;  // row 12 of the printer prompt
  // The failure's number; none for a print back at the Reports menu.
  std::optional<platform::ErrorNumber> error;
  std::string reason;  // the reason line of its error screen
  std::string prn;
  std::string pdf;
  bool pdfWritten = false;
};

// What one print by the program's command line came to.
struct CommandPrint : Print {
  int status = -1;  // its exit status
  std::string out;
  std::string err;
  double seconds = 0;  // how long it took
};

// Makes `folder` a copy of the build tree's program folder, which looks beside itself for the
// print helpers.
inline void copyBuildTreeMarker(const std::string& folder) {
  const std::string marker(platform::kBuildTreeMarker);
  std::filesystem::copy_file(std::string(SL_HELPER_DIR) + "/" + marker, folder + "/" + marker);
}

// What the print left in the folder.
inline void readFiles(const std::string& worksheetName, Print& p) {
  if (TempDir::exists(worksheetName + ".PRN")) p.prn = TempDir::readFile(worksheetName + ".PRN");
  p.pdfWritten = TempDir::exists(worksheetName + ".PDF");
  if (p.pdfWritten) p.pdf = TempDir::readFile(worksheetName + ".PDF");
}

// A worksheet needing no rate table (`g`), printed through the Reports menu in a fresh folder
// by the helpers found in `helperFolder`; `before` runs in the folder first.
inline Print printWorksheet(const std::string& helperFolder = SL_HELPER_DIR,
                            const sl::testing::golden::GoldenCase& g = sl::testing::golden::wholeHomeNothingCarried(),
                            const std::function<void()>& before = {}) {
  TempDir dir;
  platform::PosixFileSystem fs;
  platform::HelperPrinter printer(platform::HelperPrinter::findHelpers(helperFolder));
  worksheet::Worksheet ws{g.worksheetName, g.record};
  EXPECT_EQ(worksheet::storeWorksheet(fs, ws), worksheet::StoreResult::kStored);
  if (before) before();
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
  readFiles(g.worksheetName, p);
  return p;
}

// The same worksheet printed by the real program's command line (`print ABCDEFGH` and
// `arguments`) in a fresh folder: its exit status and standard error.
inline CommandPrint printCommand(const std::vector<std::string>& arguments = {},
                                 const std::string& program = SL_PROGRAM, const std::function<void()>& before = {}) {
  const sl::testing::golden::GoldenCase g = sl::testing::golden::wholeHomeNothingCarried();
  TempDir dir;
  platform::PosixFileSystem fs;
  worksheet::Worksheet ws{g.worksheetName, g.record};
  EXPECT_EQ(worksheet::storeWorksheet(fs, ws), worksheet::StoreResult::kStored);
  if (before) before();
  std::vector<std::string> argv = {program, "print", "abcdefgh"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const auto start = std::chrono::steady_clock::now();
  const platform::ChildRun run = platform::runChild(argv, "", std::chrono::seconds(30));
  CommandPrint c;
  c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(run.end, platform::ChildRun::End::kExited) << run.err;
  c.status = run.code;
  c.out = run.out;
  c.err = run.err;
  readFiles(g.worksheetName, c);
  return c;
}

// The hand-written print of that worksheet.
inline std::string stream() {
  return TempDir::readFile(sl::testing::sourceDir() + "/tests/golden/" +
                           sl::testing::golden::wholeHomeNothingCarried().goldenFile);
}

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

  static inline PrivateScheduler* scheduler_ = nullptr;
  static inline SocketPrinter* lineprinter_ = nullptr;
};

inline constexpr const char* kJobName = "Studyledger worksheet ABCDEFGH";

}  // namespace sl::report::cups_tests

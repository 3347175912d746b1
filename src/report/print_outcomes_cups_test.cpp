// What a print through a real CUPS scheduler of the test's own says became of it, on the
// printer prompt, on the reason line of the error screen and in the exit status and the lines
// of the command line's print: never a success that did not happen, a named printer never
// dropped, a line for every job. Runs as root only; each case skips with the reason otherwise.
#include "report/print_delivery.h"
#include "report/real_scheduler_fixture.h"

#include <sched.h>
#include <sys/mount.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sl::report::cups_tests {
namespace {

constexpr const char* kWritten = "; the worksheet is in ABCDEFGH.PRN and ABCDEFGH.PDF";
constexpr const char* kEarlierPdf = "an earlier print's PDF";

// The PDF's font taken away for this test and what it starts (the helpers, the program): an
// empty folder over the font's folder in a mount namespace of the test's own thread; the
// scheduler, started before, keeps the machine's view.
class FontTakenAway {
 public:
  FontTakenAway() {
    const std::string folder = std::filesystem::path(SL_PDF_FONT_FILE).parent_path().string();
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(empty_.path().c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      why_ = "no mount namespace of its own: " + std::string(std::strerror(errno));
      return;
    }
    folder_ = folder;
  }
  ~FontTakenAway() {
    if (!folder_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  FontTakenAway(const FontTakenAway&) = delete;
  FontTakenAway& operator=(const FontTakenAway&) = delete;
  const std::string& why() const { return why_; }

 private:
  TempDir empty_;
  std::string folder_;
  std::string why_;
};

// A queue's name of 73 characters: the prompt and the reason line show the same first part of
// it, and the command's line on standard error, which has no width to fit, shows it whole.
TEST_F(RealScheduler, ALongQueueNameIsCutTheSameWayEverywhere) {
  const std::string name = "Office_Laser_on_the_second_floor_by_the_stairs_next_to_the_kitchen_door_2";
  ASSERT_EQ(name.size(), 73U);
  scheduler_->admin({kLpadmin, "-p", name, "-v", "file:///dev/null", "-m", "raw", "-E"});
  scheduler_->admin({"/usr/sbin/cupsreject", name});
  makeDefault(name);
  const std::string shown = name.substr(0, 21) + "...";
  const Print p = printWorksheet();
  EXPECT_EQ(p.promptLine, centred("Printer: " + shown + " (not accepting jobs)"));
  EXPECT_EQ(p.error, platform::err::kDeviceUnavailable);
  EXPECT_EQ(p.reason, shown + " is not accepting jobs; ABCDEFGH.PRN, .PDF written");
  const CommandPrint c = printCommand();
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(c.err, "studyledger: ABCDEFGH: Device Not Available: " + name + " is not accepting jobs" + kWritten + "\n");
}

// A PDF that cannot be made (its font is gone) keeps the facts: the job goes to the queue (the
// exact stream to a raw one, the text to one that renders), NAME.PRN is written, and the
// reason line says so and that NAME.PDF, an earlier print's, was not updated; the command
// exits 0 with a warning line, since the printer has the print.
TEST_F(RealScheduler, APdfThatCannotBeMadeKeepsTheFacts) {
  const std::string font = std::filesystem::path(SL_PDF_FONT_FILE).filename().string();
  struct Case {
    const char* queue;
    std::string format;
  };
  for (const Case& c : {Case{"rawq", "application/vnd.cups-raw"}, Case{"pdfq", "text/plain"}}) {
    SCOPED_TRACE(c.queue);
    makeDefault(c.queue);
    const std::string queue = c.queue;
    const auto earlierPdf = [] { TempDir::writeFile("ABCDEFGH.PDF", kEarlierPdf); };
    Print p;
    CommandPrint command;
    {
      const FontTakenAway gone;
      if (!gone.why().empty()) GTEST_SKIP() << gone.why();
      p = printWorksheet(SL_HELPER_DIR, sl::testing::golden::wholeHomeNothingCarried(), earlierPdf);
      command = printCommand({}, SL_PROGRAM, earlierPdf);
    }
    EXPECT_EQ(p.error, platform::err::kDeviceUnavailable);
    EXPECT_EQ(p.reason, "no PDF; the print went to " + queue + " and ABCDEFGH.PRN; ABCDEFGH.PDF was not updated");
    EXPECT_EQ(p.prn, stream());
    EXPECT_EQ(p.pdf, kEarlierPdf);
    EXPECT_EQ(command.status, 0) << command.err;
    const std::vector<Job> jobs = jobsOf(c.queue);
    ASSERT_EQ(jobs.size(), 2U);
    EXPECT_EQ(command.err, "studyledger: ABCDEFGH: sent to " + queue + " (request id " + queue + "-" +
                               std::to_string(jobs[1].id) + ")\nstudyledger: ABCDEFGH: warning: no PDF: its font " +
                               font + " is missing; the print went to " + queue +
                               " and ABCDEFGH.PRN; ABCDEFGH.PDF was not updated\n");
    EXPECT_EQ(command.prn, stream());
    EXPECT_EQ(command.pdf, kEarlierPdf);
    for (const Job& job : jobs) {
      EXPECT_EQ(job.format, c.format);
      EXPECT_EQ(scheduler_->jobDocument(job.id), c.format == "text/plain" ? textOfStream(stream()) : stream());
    }
    if (queue == "rawq") {
      EXPECT_EQ(lineprinter_->nextPrint(10), stream());
      EXPECT_EQ(lineprinter_->nextPrint(10), stream());
    }
  }
}

// A line for every worksheet the command prints, naming the queue and the job as lp gives its
// request id; a stopped queue is said, as on the printer prompt.
TEST_F(RealScheduler, EachJobGetsALineWithItsRequestId) {
  struct Case {
    const char* queue;
    std::string after;
  };
  for (const Case& c : {Case{"rawq", ""}, Case{"stopped", " (stopped: the print will wait)"}}) {
    SCOPED_TRACE(c.queue);
    makeDefault(c.queue);
    const CommandPrint command = printCommand();
    EXPECT_EQ(command.status, 0);
    const std::vector<Job> jobs = jobsOf(c.queue);
    ASSERT_EQ(jobs.size(), 1U);
    const std::string queue = c.queue;
    EXPECT_EQ(command.err, "studyledger: ABCDEFGH: sent to " + queue + " (request id " + queue + "-" +
                               std::to_string(jobs[0].id) + ")" + c.after + "\n");
    EXPECT_EQ(command.out, "");
  }
  EXPECT_EQ(lineprinter_->nextPrint(10), stream());
}

// LPDEST and PRINTER as lp reads them: a variable that is set names a printer even when it is
// empty, and an empty name is no printer (nothing after it is looked at, and no existing printer
// is said to be missing); PRINTER=lp alone counts as unset, LPDEST=lp does not.
TEST_F(RealScheduler, EmptyVariablesAreReadAsLpReadsThem) {
  makeDefault("rawq");
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> variables;
    std::string prompt;  // empty: the print goes to rawq
    std::string reason;
    std::string err;
  };
  const std::string lpdestEmpty = "LPDEST is set but empty, so it names no printer";
  const Case cases[] = {
      {"LPDEST empty, PRINTER naming a printer that exists",
       {{"LPDEST", ""}, {"PRINTER", "rawq"}},
       "LPDEST names no printer: the worksheet goes to ABCDEFGH.PRN and ABCDEFGH.PDF",
       lpdestEmpty + "; ABCDEFGH.PRN, .PDF written",
       "studyledger: ABCDEFGH: Device Not Available: " + lpdestEmpty + kWritten + "\n"},
      {"LPDEST empty, the scheduler's default",
       {{"LPDEST", ""}},
       "LPDEST names no printer: the worksheet goes to ABCDEFGH.PRN and ABCDEFGH.PDF",
       lpdestEmpty + "; ABCDEFGH.PRN, .PDF written",
       "studyledger: ABCDEFGH: Device Not Available: " + lpdestEmpty + kWritten + "\n"},
      {"PRINTER empty",
       {{"PRINTER", ""}},
       "PRINTER names no printer: the worksheet goes to ABCDEFGH.PRN and ABCDEFGH.PDF",
       "PRINTER is set but empty, so it names no printer; ABCDEFGH.PRN, .PDF written",
       "studyledger: ABCDEFGH: Device Not Available: PRINTER is set but empty, so it names no printer" +
           std::string(kWritten) + "\n"},
      {"LPDEST=lp is a name",
       {{"LPDEST", "lp"}},
       "Printer lp not found: the worksheet goes to ABCDEFGH.PRN and ABCDEFGH.PDF",
       "Printer lp not found; the worksheet is in ABCDEFGH.PRN and ABCDEFGH.PDF",
       "studyledger: ABCDEFGH: Device Not Available: Printer lp not found" + std::string(kWritten) + "\n"},
      {"PRINTER empty after LPDEST", {{"LPDEST", "rawq"}, {"PRINTER", ""}}, "", "", ""},
      {"PRINTER=lp alone", {{"PRINTER", "lp"}}, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, value] : c.variables) ::setenv(name, value, 1);
    const Print p = printWorksheet();
    const CommandPrint command = printCommand();
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    if (c.prompt.empty()) {
      EXPECT_EQ(p.promptLine, centred("Printer: rawq"));
      EXPECT_EQ(p.error, 0) << p.reason;
      EXPECT_EQ(command.status, 0);
      EXPECT_EQ(lineprinter_->nextPrint(10), stream());
      EXPECT_EQ(lineprinter_->nextPrint(10), stream());
      continue;
    }
    EXPECT_EQ(p.promptLine, centred(c.prompt));
    EXPECT_EQ(p.error, platform::err::kDeviceUnavailable);
    EXPECT_EQ(p.reason, c.reason);
    EXPECT_EQ(p.prn, stream());
    EXPECT_EQ(command.status, 1);
    EXPECT_EQ(command.err, c.err);
  }
  EXPECT_EQ(jobsOf("rawq").size(), 4U);  // the two cases that name rawq, twice each
}

}  // namespace
}  // namespace sl::report::cups_tests

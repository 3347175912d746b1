// What a print through a real CUPS scheduler of the test's own says became of it, on the
// printer prompt, on the reason line of the error screen and in the exit status and the lines
// of the command line's print: never a success that did not happen, a named printer never
// dropped, a line for every job. Runs as root only; each case skips with the reason otherwise.
#include "report/print_delivery.h"
#include "report/real_scheduler_fixture.h"
#include "testing/pdf_checks.h"
#include "testing/scheduler_proxy.h"

#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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
      EXPECT_EQ(scheduler_->jobDocument(job.id), c.format == "text/plain" ? textJobOf(stream()) : stream());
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
       "Printer lp (from LPDEST) not found: ABCDEFGH.PRN and ABCDEFGH.PDF only",
       "Printer lp (from LPDEST) not found; ABCDEFGH.PRN and ABCDEFGH.PDF written",
       "studyledger: ABCDEFGH: Device Not Available: Printer lp (from LPDEST) not found" + std::string(kWritten) +
           "\n"},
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
      EXPECT_EQ(p.error, std::nullopt) << p.reason;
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

// A class of a line printer and a queue that renders documents gets the print as text, which
// both print sensibly, rather than the PDF for the line printer or the stream for the other.
TEST_F(RealScheduler, AClassOfBothKindsGetsTheText) {
  scheduler_->admin({kLpadmin, "-p", "rawq", "-c", "mixed"});
  scheduler_->admin({kLpadmin, "-p", "pdfq", "-c", "mixed"});
  scheduler_->admin({"/usr/sbin/cupsenable", "mixed"});
  scheduler_->admin({"/usr/sbin/cupsaccept", "mixed"});
  makeDefault("mixed");
  const Print p = printWorksheet();
  EXPECT_EQ(p.error, std::nullopt) << p.reason;
  EXPECT_EQ(p.promptLine, centred("Printer: mixed"));
  const std::vector<Job> jobs = jobsOf("mixed");
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].format, "text/plain");
  EXPECT_EQ(scheduler_->jobDocument(jobs[0].id), textJobOf(stream()));
}

// The print as text (here from a copy of the program without its PDF helper) comes out of a
// rendering queue as one sheet for each of its two pages, on Letter and on A4, the longest
// page 1 (66 lines) included: the job carries its page geometry.
TEST_F(RealScheduler, TheTextFormTakesOneSheetForEachPage) {
  TempDir copy;
  std::filesystem::copy_file(std::string(SL_HELPER_DIR) + "/studyledger-print", copy.path() + "/studyledger-print");
  copyBuildTreeMarker(copy.path());
  const sl::testing::golden::GoldenCase renter = sl::testing::golden::renterIndirectCarried();
  struct Case {
    const char* queue;
    const char* size;
  };
  for (const Case& c : {Case{"pdfq", "(letter)"}, Case{"a4q", "(A4)"}}) {
    SCOPED_TRACE(c.queue);
    makeDefault(c.queue);
    const Print p = printWorksheet(copy.path(), renter);
    EXPECT_EQ(p.error, platform::err::kDeviceUnavailable);  // no PDF
    const std::vector<Job> jobs = jobsOf(c.queue);
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(jobs[0].format, "text/plain");
    ASSERT_TRUE(waitUntilDone(jobs[0].id));
    const std::string out = scheduler_->dir() + "/out/" + c.queue + ".out";
    EXPECT_EQ(sl::testing::pdfInfo(out, "Pages"), "2");
    EXPECT_NE(sl::testing::pdfInfo(out, "Page size").find(c.size), std::string::npos);
  }
}

// A class has no paper of its own: one whose members agree on A4 gets its PDF on A4, one whose
// members disagree on Letter.
TEST_F(RealScheduler, AClassOfA4PrintersGetsA4) {
  scheduler_->admin({kLpadmin, "-p", "a4q", "-c", "a4class"});
  scheduler_->admin({kLpadmin, "-p", "a4q", "-c", "papers"});
  scheduler_->admin({kLpadmin, "-p", "pdfq", "-c", "papers"});
  struct Case {
    const char* queue;
    std::string size;
  };
  for (const Case& c : {Case{"a4class", "595.276 x 841.89 pts (A4)"}, Case{"papers", "612 x 792 pts (letter)"}}) {
    SCOPED_TRACE(c.queue);
    scheduler_->admin({"/usr/sbin/cupsenable", c.queue});
    scheduler_->admin({"/usr/sbin/cupsaccept", c.queue});
    makeDefault(c.queue);
    const Print p = printWorksheet();
    EXPECT_EQ(p.error, std::nullopt) << p.reason;
    const std::vector<Job> jobs = jobsOf(c.queue);
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(jobs[0].format, "application/pdf");
    TempDir dir;
    TempDir::writeFile("job.pdf", scheduler_->jobDocument(jobs[0].id));
    EXPECT_EQ(sl::testing::pdfInfo("job.pdf", "Page size"), c.size);
  }
}

// print -d QUEUE (--printer) names the printer ahead of LPDEST and PRINTER, an instance with
// the options lpoptions keeps for it, as lp's -d does; one that does not exist is named with
// where it was named.
TEST_F(RealScheduler, DashDNamesThePrinterAheadOfTheVariables) {
  makeDefault("rawq");
  scheduler_->admin({"/usr/bin/lpoptions", "-p", "rawq/draft", "-o", "copies=3"});
  ::setenv("LPDEST", "refusing", 1);
  ::setenv("PRINTER", "refusing", 1);
  const CommandPrint toPdfq = printCommand({"-d", "pdfq"});
  const CommandPrint toDraft = printCommand({"--printer=rawq/draft"});
  const CommandPrint toNowhere = printCommand({"-dnosuch"});
  ::unsetenv("LPDEST");
  ::unsetenv("PRINTER");
  EXPECT_EQ(toPdfq.status, 0) << toPdfq.err;
  const std::vector<Job> pdfJobs = jobsOf("pdfq");
  ASSERT_EQ(pdfJobs.size(), 1U);
  EXPECT_EQ(pdfJobs[0].format, "application/pdf");
  EXPECT_EQ(toPdfq.err,
            "studyledger: ABCDEFGH: sent to pdfq (request id pdfq-" + std::to_string(pdfJobs[0].id) + ")\n");
  EXPECT_EQ(toDraft.status, 0) << toDraft.err;
  const std::vector<Job> rawJobs = jobsOf("rawq");
  ASSERT_EQ(rawJobs.size(), 1U);
  EXPECT_EQ(jobAttribute(rawJobs[0].id, "copies"), "3");
  EXPECT_EQ(toDraft.err,
            "studyledger: ABCDEFGH: sent to rawq/draft (request id rawq-" + std::to_string(rawJobs[0].id) + ")\n");
  EXPECT_EQ(lineprinter_->nextPrint(10), stream() + stream() + stream());
  EXPECT_EQ(toNowhere.status, 1);
  EXPECT_EQ(toNowhere.err, "studyledger: ABCDEFGH: Device Not Available: Printer nosuch (from -d) not found" +
                               std::string(kWritten) + "\n");
  EXPECT_TRUE(jobsOf("refusing").empty());
}

// A scheduler that goes quiet once it has answered the Create-Job (a proxy in front of it that
// forwards everything and then mutes that connection) is no print: the job, left without its
// document, is cancelled on a fresh connection and nothing prints; the screen ends on the 68
// screen saying so, within the program's own bound on a job.
TEST_F(RealScheduler, AJobWhoseSchedulerGoesQuietIsNotPrintedOnTheScreen) {
  makeDefault("rawq");
  TempDir folder;
  const sl::testing::MuteAfterJobIdProxy proxy(scheduler_->socket(), folder.path() + "/proxy.sock");
  ::setenv("CUPS_SERVER", proxy.socket().c_str(), 1);
  const auto start = std::chrono::steady_clock::now();
  const Print p = printWorksheet();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::setenv("CUPS_SERVER", scheduler_->socket().c_str(), 1);
  EXPECT_EQ(proxy.mutedConnections(), 1);
  EXPECT_EQ(p.promptLine, centred("Printer: rawq"));
  EXPECT_EQ(p.error, platform::err::kDeviceUnavailable);
  EXPECT_EQ(p.reason, "rawq stopped answering: the job was cancelled; ABCDEFGH.PRN, .PDF written");
  EXPECT_EQ(p.prn, stream());
  const std::vector<Job> jobs = jobsOf("rawq");
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED);
  EXPECT_EQ(lineprinter_->nextPrint(0), "");
  EXPECT_LT(seconds, 10) << "the program's bound on a job is 5.5 s";
}

// The same for the command: its line says what became of the job, and it exits 1.
TEST_F(RealScheduler, AJobWhoseSchedulerGoesQuietIsNotPrintedByTheCommand) {
  makeDefault("rawq");
  TempDir folder;
  const sl::testing::MuteAfterJobIdProxy proxy(scheduler_->socket(), folder.path() + "/proxy.sock");
  ::setenv("CUPS_SERVER", proxy.socket().c_str(), 1);
  const CommandPrint command = printCommand();
  ::setenv("CUPS_SERVER", scheduler_->socket().c_str(), 1);
  EXPECT_EQ(proxy.mutedConnections(), 1);
  EXPECT_EQ(command.status, 1);
  EXPECT_EQ(command.err, "studyledger: ABCDEFGH: Device Not Available: rawq stopped answering: the job was cancelled" +
                             std::string(kWritten) + "\n");
  const std::vector<Job> jobs = jobsOf("rawq");
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED);
  EXPECT_EQ(lineprinter_->nextPrint(0), "");
  EXPECT_LT(command.seconds, 10) << "the program's bound on a job is 5.5 s";
}

// No scheduler to reach, for prints that need none: CUPS_SERVER names a socket of the test's
// own folder, which is there or not; HOME and CUPS_SERVERROOT are that folder, so no lpoptions
// of the machine counts.
class NoSchedulerToReach : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"CUPS_SERVER", "CUPS_SERVERROOT", "HOME", "LPDEST", "PRINTER"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("CUPS_SERVER", socket().c_str(), 1);
    ::setenv("CUPS_SERVERROOT", folder_.path().c_str(), 1);
    ::setenv("HOME", folder_.path().c_str(), 1);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }

  std::string socket() const { return folder_.path() + "/cups.sock"; }
  // A socket that nobody listens on (a scheduler that has ended).
  void leaveADeadSocket() const {
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(s);
  }
  // Names rawq as the user's lpoptions Default.
  void nameInLpoptions() const {
    std::filesystem::create_directories(folder_.path() + "/.cups");
    TempDir::writeFile(folder_.path() + "/.cups/lpoptions", "Default rawq\n");
  }

  TempDir folder_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A printer the user named is never taken for no printer at all: with no scheduler (its socket
// missing, or nobody listening on it) or without the print helper, the prompt, the reason line
// and the command's line name it and where it was named, and the command exits 1.
TEST_F(NoSchedulerToReach, APrinterTheUserNamedIsSaidToBeUnreachable) {
  enum class Way { kNoSocket, kDeadSocket, kNoHelper };
  struct Case {
    const char* what;
    const char* variable;  // nullptr: the lpoptions Default
    Way way;
    std::string prompt;
    std::string reason;
    std::string cause;  // on the command's line
  };
  const std::string only = ": ABCDEFGH.PRN and ABCDEFGH.PDF only";
  const std::string written = "; ABCDEFGH.PRN, .PDF written";
  const Case cases[] = {
      {"PRINTER, no socket", "PRINTER", Way::kNoSocket, "Printer rawq (from PRINTER) unreachable" + only,
       "Printer rawq (from PRINTER) cannot be reached" + written,
       "Printer rawq (from PRINTER) cannot be reached: no scheduler answers"},
      {"LPDEST, nobody listening", "LPDEST", Way::kDeadSocket, "Printer rawq (from LPDEST) unreachable" + only,
       "Printer rawq (from LPDEST) cannot be reached" + written,
       "Printer rawq (from LPDEST) cannot be reached: no scheduler answers"},
      {"the lpoptions Default, no socket", nullptr, Way::kNoSocket,
       "Printer rawq unreachable: the worksheet goes to ABCDEFGH.PRN and ABCDEFGH.PDF",
       "Printer rawq (from ~/.cups/lpoptions) unreachable" + written,
       "Printer rawq (from ~/.cups/lpoptions) cannot be reached: no scheduler answers"},
      {"PRINTER, no print helper", "PRINTER", Way::kNoHelper, "Printer rawq (from PRINTER) unreachable" + only,
       "Printer rawq (from PRINTER) cannot be reached" + written,
       "Printer rawq (from PRINTER) cannot be reached: studyledger-print is not there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.variable != nullptr)
      ::setenv(c.variable, "rawq", 1);
    else
      nameInLpoptions();
    if (c.way == Way::kDeadSocket) leaveADeadSocket();
    // A copy of the program with its PDF helper but not its print helper.
    TempDir copy;
    std::string helpers = SL_HELPER_DIR;
    std::string program = SL_PROGRAM;
    if (c.way == Way::kNoHelper) {
      helpers = copy.path();
      program = copy.path() + "/studyledger";
      std::filesystem::copy_file(SL_PROGRAM, program);
      std::filesystem::copy_file(std::string(SL_HELPER_DIR) + "/studyledger-pdf", copy.path() + "/studyledger-pdf");
      copyBuildTreeMarker(copy.path());
    }
    const Print p = printWorksheet(helpers);
    const CommandPrint command = printCommand({}, program);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    std::filesystem::remove(folder_.path() + "/.cups/lpoptions");
    std::filesystem::remove(socket());
    EXPECT_EQ(p.promptLine, centred(c.prompt));
    EXPECT_EQ(p.error, platform::err::kDeviceUnavailable);
    EXPECT_EQ(p.reason, c.reason);
    EXPECT_EQ(p.prn, stream());
    EXPECT_TRUE(p.pdfWritten);
    EXPECT_EQ(command.status, 1);
    EXPECT_EQ(command.err, "studyledger: ABCDEFGH: Device Not Available: " + c.cause + kWritten + "\n");
    EXPECT_EQ(command.prn, stream());
  }
  // Nothing names a printer: the files are the print, as they were.
  const Print p = printWorksheet();
  EXPECT_EQ(p.error, std::nullopt) << p.reason;
  EXPECT_EQ(p.promptLine, centred("No printer set up: the worksheet goes to ABCDEFGH.PRN and ABCDEFGH.PDF"));
}

// A stand-in scheduler that lets a job be made and then refuses its document: a Unix socket of
// the test's own, answered through libcups's own HTTP and IPP server calls. It has one raw
// queue, q; Create-Job gets job 7, Send-Document client-error-document-format-not-supported,
// Get-Job-Attributes "pending", Cancel-Job OK; it keeps the operations it was asked, in order.
class RefusingDocumentScheduler {
 public:
  static constexpr int kJobId = 7;

  explicit RefusingDocumentScheduler(const std::string& socket) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket.copy(address.sun_path, sizeof address.sun_path - 1);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0) {
      ADD_FAILURE() << "the stand-in scheduler cannot listen on " << socket;
      return;
    }
    accepting_ = std::thread([this] { accept(); });
  }
  ~RefusingDocumentScheduler() {
    stopping_ = true;
    if (accepting_.joinable()) accepting_.join();
    for (std::thread& t : connections_) t.join();
    if (listener_ >= 0) ::close(listener_);
  }
  RefusingDocumentScheduler(const RefusingDocumentScheduler&) = delete;
  RefusingDocumentScheduler& operator=(const RefusingDocumentScheduler&) = delete;

  std::vector<std::string> operations() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return operations_;
  }

 private:
  void accept() {
    while (!stopping_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      if (http_t* http = httpAcceptConnection(listener_, 1)) connections_.emplace_back([this, http] { serve(http); });
    }
  }

  // One request after another on the connection, until the client closes it.
  void serve(http_t* http) {
    while (!stopping_) {
      if (!httpWait(http, 50)) continue;
      char resource[1024];
      if (httpReadRequest(http, resource, sizeof resource) != HTTP_STATE_POST) break;
      http_status_t status;
      while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
      }
      if (status != HTTP_STATUS_OK) break;
      if (httpGetExpect(http) == HTTP_STATUS_CONTINUE) httpWriteResponse(http, HTTP_STATUS_CONTINUE);
      ipp_t* request = ippNew();
      ipp_state_t state;
      while ((state = ippRead(http, request)) != IPP_STATE_DATA && state != IPP_STATE_ERROR) {
      }
      char document[8192];
      while (httpRead2(http, document, sizeof document) > 0) {
      }  // a Send-Document's document, dropped
      ipp_t* response = state == IPP_STATE_DATA ? answer(request) : nullptr;
      ippDelete(request);
      if (response == nullptr) break;
      httpClearFields(http);
      httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
      httpSetLength(http, ippLength(response));
      bool written = httpWriteResponse(http, HTTP_STATUS_OK) == 0;
      while (written && (state = ippWrite(http, response)) != IPP_STATE_DATA) written = state != IPP_STATE_ERROR;
      ippDelete(response);
      if (!written || httpFlushWrite(http) < 0) break;
    }
    httpClose(http);
  }

  ipp_t* answer(ipp_t* request) {
    ipp_t* response = ippNewResponse(request);
    const ipp_op_t operation = ippGetOperation(request);
    std::string noted = ippOpString(operation);
    switch (operation) {
      case IPP_OP_CUPS_GET_DEFAULT:
      case IPP_OP_CUPS_GET_PRINTERS:
      case IPP_OP_GET_PRINTER_ATTRIBUTES: {
        ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, "q");
        ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr,
                     "ipp://localhost/printers/q");
        ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        ippAddBoolean(response, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
        ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-type", CUPS_PRINTER_LOCAL);
        ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-make-and-model", nullptr, "Local Raw Printer");
        static const char* const kFormats[] = {"application/octet-stream", "application/vnd.cups-raw"};
        ippAddStrings(response, IPP_TAG_PRINTER, IPP_TAG_MIMETYPE, "document-format-supported", 2, nullptr, kFormats);
        break;
      }
      case IPP_OP_CREATE_JOB:
        ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", kJobId);
        ippAddString(response, IPP_TAG_JOB, IPP_TAG_URI, "job-uri", nullptr, "ipp://localhost/jobs/7");
        ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_HELD);
        break;
      case IPP_OP_SEND_DOCUMENT:
        ippSetStatusCode(response, IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED);
        ippAddString(response, IPP_TAG_OPERATION, IPP_TAG_TEXT, "status-message", nullptr,
                     "Unsupported document-format");
        break;
      case IPP_OP_GET_JOB_ATTRIBUTES:
        ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_PENDING);
        break;
      case IPP_OP_CANCEL_JOB:
        if (ipp_attribute_t* id = ippFindAttribute(request, "job-id", IPP_TAG_INTEGER))
          noted += " " + std::to_string(ippGetInteger(id, 0));
        break;
      default:
        ippSetStatusCode(response, IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED);
        break;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    operations_.push_back(noted);
    return response;
  }

  int listener_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread accepting_;
  std::vector<std::thread> connections_;
  mutable std::mutex mutex_;
  std::vector<std::string> operations_;
};

// A job the scheduler makes and whose document it then refuses is not sent: the print says so
// with the queue's own reason, and the job is cancelled (a finish whose status went unread
// would count it as sent).
TEST_F(NoSchedulerToReach, AJobWhoseDocumentIsRefusedIsNotSentAndIsCancelled) {
  const RefusingDocumentScheduler scheduler(socket());
  const Print p = printWorksheet();
  EXPECT_EQ(p.promptLine, centred("Printer: q"));
  EXPECT_EQ(p.error, platform::err::kDeviceUnavailable);
  EXPECT_EQ(p.reason, "q: Unsupported document-format; ABCDEFGH.PRN and ABCDEFGH.PDF written");
  const CommandPrint command = printCommand();
  EXPECT_EQ(command.status, 1);
  EXPECT_EQ(command.err, "studyledger: ABCDEFGH: Device Not Available: q: Unsupported document-format" +
                             std::string(kWritten) + "\n");
  std::vector<std::string> jobOperations;
  for (const std::string& operation : scheduler.operations())
    if (operation.find("Job") != std::string::npos || operation == "Send-Document") jobOperations.push_back(operation);
  const std::vector<std::string> onePrint = {"Create-Job", "Send-Document", "Get-Job-Attributes", "Cancel-Job 7"};
  std::vector<std::string> twoPrints = onePrint;
  twoPrints.insert(twoPrints.end(), onePrint.begin(), onePrint.end());
  EXPECT_EQ(jobOperations, twoPrints);
}

}  // namespace
}  // namespace sl::report::cups_tests

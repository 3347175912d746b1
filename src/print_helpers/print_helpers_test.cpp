// The two print helpers as the program runs them, with no scheduler to be reached: the files
// only, a PDF all the same, and a job that cannot go anywhere.
#include "platform/child_process.h"
#include "platform/print/helper_printer.h"
#include "platform/print/helper_protocol.h"
#include "testing/pdf_checks.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

namespace sl::printing {
namespace {

using platform::PrintDestination;
using sl::testing::TempDir;

// CUPS_SERVER names a scheduler that is not there; nothing else names a destination.
class NoScheduler : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("CUPS_SERVER", (dir.path() + "/no-scheduler.sock").c_str(), 1);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
  }
  void TearDown() override { ::unsetenv("CUPS_SERVER"); }
  TempDir dir;
  platform::HelperPrinter printer{platform::HelperPrinter::findHelpers(SL_HELPER_DIR)};
};

platform::PrintDestination officeLaser() {
  platform::PrintDestination d;
  d.state = PrintDestination::State::kQueue;
  d.queue = "Office_Laser";
  return d;
}

TEST_F(NoScheduler, NoDestinationAndAJobHasNowhereToGo) {
  EXPECT_EQ(printer.defaultDestination().state, PrintDestination::State::kNone);
  const platform::JobResult job = printer.submit(officeLaser(), platform::DocumentFormat::kPdf, "job", "%PDF-");
  EXPECT_EQ(job.outcome, platform::JobResult::Outcome::kNotSent);
  EXPECT_EQ(job.why, "no answer from the printer");
}

TEST_F(NoScheduler, ThePdfIsMadeAllTheSameOnLetterOrA4) {
  const std::string stream =
      TempDir::readFile(sl::testing::sourceDir() + "/tests/golden/time_basis_depreciation_carried.prn");
  for (const auto& [paper, size] : {std::pair{platform::Paper::kLetter, std::string("(letter)")},
                                    std::pair{platform::Paper::kA4, std::string("(A4)")}}) {
    SCOPED_TRACE(size);
    const platform::MadePdf pdf = printer.pdfOf(stream, "Studyledger Deduction Worksheet for HOMEOFC", paper);
    ASSERT_EQ(pdf.whyNot, "");
    TempDir::writeFile("HOMEOFC.PDF", pdf.document);
    EXPECT_EQ(sl::testing::pdfInfo("HOMEOFC.PDF", "Pages"), "2");
    EXPECT_EQ(sl::testing::pdfInfo("HOMEOFC.PDF", "Title"), "Studyledger Deduction Worksheet for HOMEOFC");
    EXPECT_NE(sl::testing::pdfInfo("HOMEOFC.PDF", "Page size").find(size), std::string::npos);
  }
}

// A scheduler that takes the connection and never answers: the helper ends each request at
// its own bound, before the program would end it, and says so. Each request waits out a real
// bound, so each is a test of its own, and they run side by side.
class HungScheduler : public NoScheduler {
 protected:
  void SetUp() override {
    NoScheduler::SetUp();
    const std::string path = dir.path() + "/hung.sock";
    hung_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(hung_, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(hung_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(hung_, 8), 0);
    ::setenv("CUPS_SERVER", path.c_str(), 1);
  }
  void TearDown() override {
    if (hung_ >= 0) ::close(hung_);
    NoScheduler::TearDown();
  }
  const platform::PrintHelpers helpers = platform::HelperPrinter::findHelpers(SL_HELPER_DIR);

 private:
  int hung_ = -1;
};

TEST_F(HungScheduler, TheDestinationIsNoAnswerInTime) {
  using namespace std::chrono_literals;
  const platform::ChildRun destination = platform::runChild({helpers.print, "destination"}, "", 30s);
  EXPECT_EQ(destination.end, platform::ChildRun::End::kExited);
  EXPECT_EQ(destination.code, platform::helper_protocol::kNoAnswer);
  EXPECT_EQ(destination.out, "");
}

TEST_F(HungScheduler, AJobIsNoAnswerInTimeAndNothingWillPrint) {
  using namespace std::chrono_literals;
  const platform::ChildRun submit =
      platform::runChild({helpers.print, "submit", "Office_Laser", "pdf", "job"}, "%PDF-", 30s);
  EXPECT_EQ(submit.end, platform::ChildRun::End::kExited);
  EXPECT_EQ(submit.code, platform::helper_protocol::kNotSent);  // no job was made: nothing will print
  EXPECT_EQ(submit.err, "no answer from the printer\n");
}

// And as the program sees it.
TEST_F(HungScheduler, TheProgramFindsThePrinterNotAnswering) {
  EXPECT_EQ(printer.defaultDestination().state, PrintDestination::State::kNotAnswering);
}

// Asked for what they do not do, the helpers say how to ask and exit 5.
TEST(PrintHelpers, RefuseWhatTheyDoNotDo) {
  const platform::PrintHelpers helpers = platform::HelperPrinter::findHelpers(SL_HELPER_DIR);
  ASSERT_FALSE(helpers.print.empty());
  ASSERT_FALSE(helpers.pdf.empty());
  const std::vector<std::string> refused[] = {{helpers.print},
                                              {helpers.print, "print"},
                                              {helpers.print, "submit", "q", "postscript", "job"},
                                              {helpers.print, "submit", "q", "pdf"},
                                              {helpers.pdf},
                                              {helpers.pdf, "a", "b"},
                                              {helpers.pdf, "a", "letter", "c"}};
  for (const auto& argv : refused) {
    SCOPED_TRACE(::testing::PrintToString(argv));
    const platform::ChildRun run = platform::runChild(argv, "", std::chrono::seconds(10));
    EXPECT_EQ(run.end, platform::ChildRun::End::kExited);
    EXPECT_EQ(run.code, platform::helper_protocol::kUsage);
    EXPECT_NE(run.err.find("usage:"), std::string::npos);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace sl::printing

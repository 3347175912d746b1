// The two print helpers as the program runs them, with no scheduler to be reached: the files
// only, a PDF all the same, and a job that cannot go anywhere.
#include "platform/app_error.h"
#include "platform/child_process.h"
#include "platform/helper_printer.h"
#include "testing/pdf_checks.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <string>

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

TEST_F(NoScheduler, NoDestinationAndAJobHasNowhereToGo) {
  EXPECT_EQ(printer.defaultDestination().state, PrintDestination::State::kNone);
  try {
    printer.submit({PrintDestination::State::kQueue, "Office_Laser", platform::DocumentFormat::kPdf}, "job", "%PDF-");
    FAIL() << "a job went somewhere";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kDeviceUnavailable);
  }
}

TEST_F(NoScheduler, ThePdfIsMadeAllTheSame) {
  const std::string stream =
      TempDir::readFile(sl::testing::sourceDir() + "/tests/golden/time_basis_depreciation_carried.prn");
  TempDir::writeFile("HOMEOFC.PDF", printer.pdfOf(stream, "Studyledger Deduction Worksheet for HOMEOFC"));
  EXPECT_EQ(sl::testing::pdfInfo("HOMEOFC.PDF", "Pages"), "2");
  EXPECT_EQ(sl::testing::pdfInfo("HOMEOFC.PDF", "Title"), "Studyledger Deduction Worksheet for HOMEOFC");
}

// A scheduler that takes the connection and never answers: each request ends at its bound,
// as no answer.
TEST_F(NoScheduler, AHungSchedulerIsNoAnswerInTime) {
  const std::string path = dir.path() + "/hung.sock";
  const int hung = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(hung, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(hung, 8), 0);
  ::setenv("CUPS_SERVER", path.c_str(), 1);
  using namespace std::chrono_literals;
  platform::HelperPrinter bounded(platform::HelperPrinter::findHelpers(SL_HELPER_DIR), {500ms, 10s, 500ms});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(bounded.defaultDestination().state, PrintDestination::State::kNotAnswering);
  try {
    bounded.submit({PrintDestination::State::kQueue, "Office_Laser", platform::DocumentFormat::kPdf}, "job", "%PDF-");
    ADD_FAILURE() << "a job went to a scheduler that does not answer";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kDeviceUnavailable);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  ::close(hung);
}

// Asked for what they do not do, the helpers say how to ask and exit 5.
TEST(PrintHelpers, RefuseWhatTheyDoNotDo) {
  const platform::PrintHelpers helpers = platform::HelperPrinter::findHelpers(SL_HELPER_DIR);
  ASSERT_FALSE(helpers.print.empty());
  ASSERT_FALSE(helpers.pdf.empty());
  const std::vector<std::string> refused[] = {{helpers.print},
                                              {helpers.print, "print"},
                                              {helpers.print, "submit", "q", "postscript", "job"},
                                              {helpers.pdf},
                                              {helpers.pdf, "a", "b"}};
  for (const auto& argv : refused) {
    SCOPED_TRACE(::testing::PrintToString(argv));
    const platform::ChildRun run = platform::runChild(argv, "", std::chrono::seconds(10));
    EXPECT_EQ(run.end, platform::ChildRun::End::kExited);
    EXPECT_EQ(run.code, platform::err::kIllegalValue);
    EXPECT_NE(run.err.find("usage:"), std::string::npos);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace sl::printing

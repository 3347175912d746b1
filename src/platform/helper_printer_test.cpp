// The system printer through stand-ins for the two print helpers (small scripts in a fresh
// folder), so each of their answers, failures and hangs can be given on purpose.
#include "platform/helper_printer.h"

#include "platform/app_error.h"
#include "platform/build_info.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <filesystem>
#include <string>

namespace sl::platform {
namespace {

using namespace std::chrono_literals;
using sl::testing::TempDir;
using State = PrintDestination::State;

// A helper that runs `script` under /bin/sh, in the current folder.
std::string helper(const std::string& name, const std::string& script) {
  // `name` is relative to the current folder, so a test calls this only once its TempDir exists.
  // Folders within `name`, such as build/, must be there already.
  TempDir::writeFile(name, "#!/bin/sh\n" + script + "\n");
  ::chmod(name.c_str(), 0755);
  // The absolute path lets the result be compared with what findHelpers returns, as with
  // build/studyledger-pdf in the first test.
  return std::filesystem::current_path().string() + "/" + name;
}

const PrintHelperLimits kShortLimits{300ms, 300ms, 300ms};

// Installed, the helpers lie where the install rules put them, whatever folders the build was
// configured with (libexec/studyledger by default).
TEST(HelperPrinter, FindsItsHelpersBesideTheProgramOrInTheInstalledHelpersFolder) {
  TempDir dir;
  const std::string installedHelpers = "usr/bin/" + std::string(kHelpersFromProgram);
  std::filesystem::create_directories("build");
  std::filesystem::create_directories("usr/bin");
  std::filesystem::create_directories(installedHelpers);
  const std::string beside = helper("build/studyledger-pdf", "exit 0");
  helper("build/studyledger-print", "exit 0");
  helper(installedHelpers + "/studyledger-print", "exit 0");
  helper(installedHelpers + "/studyledger-pdf", "exit 0");
  const std::string here = std::filesystem::current_path().string();

  const PrintHelpers inBuild = HelperPrinter::findHelpers(here + "/build");
  EXPECT_EQ(inBuild.pdf, beside);
  EXPECT_EQ(inBuild.print, here + "/build/studyledger-print");
  const PrintHelpers installed = HelperPrinter::findHelpers(here + "/usr/bin");
  EXPECT_EQ(installed.pdf, here + "/" + installedHelpers + "/studyledger-pdf");
  EXPECT_EQ(installed.print, here + "/" + installedHelpers + "/studyledger-print");
  const PrintHelpers none = HelperPrinter::findHelpers(here);
  EXPECT_TRUE(none.pdf.empty() && none.print.empty());
  EXPECT_TRUE(HelperPrinter::findHelpers("").print.empty());
}

TEST(HelperPrinter, ReadsTheDefaultDestinationFromThePrintHelper) {
  struct Case {
    const char* what;
    std::string script;  // empty: no helper at all
    State state;
    std::string queue;
    DocumentFormat format;
  };
  const Case cases[] = {
      {"a queue that renders documents", "printf 'Office_Laser\\tpdf\\n'", State::kQueue, "Office_Laser",
       DocumentFormat::kPdf},
      {"a raw queue, with an instance", "printf 'lp0/draft\\traw\\n'", State::kQueue, "lp0/draft",
       DocumentFormat::kPrinterStream},
      {"no destination", "exit 0", State::kNone, "", DocumentFormat::kPdf},
      {"no helper: no way to a print system", "", State::kNone, "", DocumentFormat::kPdf},
      {"an answer it cannot have given", "echo 'Office_Laser postscript'", State::kNotAnswering, "",
       DocumentFormat::kPdf},
      {"a helper that failed", "exit 1", State::kNotAnswering, "", DocumentFormat::kPdf},
      {"a scheduler that hangs", "exec sleep 30", State::kNotAnswering, "", DocumentFormat::kPdf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    PrintHelpers helpers;
    if (!c.script.empty())
      helpers.print = helper("studyledger-print", "[ \"$*\" = destination ] || exit 9\n" + c.script);
    HelperPrinter printer(helpers, kShortLimits);
    const PrintDestination d = printer.defaultDestination();
    EXPECT_EQ(d.state, c.state);
    EXPECT_EQ(d.queue, c.queue);
    EXPECT_EQ(d.format, c.format);
    // What the helper writes reads back the same.
    if (d.state != State::kNotAnswering) {
      const PrintDestination again = readDestinationLine(destinationLine(d));
      EXPECT_EQ(again.state, d.state);
      EXPECT_EQ(again.queue, d.queue);
      EXPECT_EQ(again.format, d.format);
    }
  }
}

// The stream goes in on standard input, the title as UTF-8; the PDF comes back on standard
// output, or the helper's error number.
TEST(HelperPrinter, MakesThePdfThroughThePdfHelper) {
  TempDir dir;
  HelperPrinter printer({"", helper("studyledger-pdf", "printf '%%PDF-1.5 %s\\n' \"$1\"; cat")}, kShortLimits);
  EXPECT_EQ(printer.pdfOf("line\r\n\f", "Worksheet for M\x9A"), "%PDF-1.5 Worksheet for M\xC3\x9C\nline\r\n\f");

  struct Case {
    const char* what;
    std::string script;  // empty: no helper at all
    int error;
  };
  const Case failures[] = {
      {"its font is missing", "echo 'font not found' >&2; exit 53", err::kFileNotFound},
      {"it ran out of memory", "exit 7", err::kOutOfMemory},
      {"what it gave is no PDF", "echo hello", err::kDeviceUnavailable},
      {"it hangs", "exec sleep 30", err::kDeviceUnavailable},
      {"it crashes", "kill -SEGV $$", err::kDeviceUnavailable},
      {"no helper", "", err::kFileNotFound},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.what);
    TempDir inner;
    HelperPrinter failing({"", c.script.empty() ? "" : helper("studyledger-pdf", c.script)}, kShortLimits);
    try {
      (void)failing.pdfOf("stream", "title");
      ADD_FAILURE() << "no failure";
    } catch (const AppError& e) {
      EXPECT_EQ(e.number(), c.error);
    }
  }
}

TEST(HelperPrinter, SubmitsTheJobThroughThePrintHelper) {
  TempDir dir;
  // The stand-in notes its arguments and the document it was given.
  HelperPrinter printer({helper("studyledger-print", "printf '%s|' \"$@\" >args; cat >document"), ""}, kShortLimits);
  printer.submit({State::kQueue, "Office_Laser", DocumentFormat::kPdf}, "Studyledger worksheet \x9A", "%PDF-1.5 ...");
  EXPECT_EQ(TempDir::readFile("args"), "submit|Office_Laser|pdf|Studyledger worksheet \xC3\x9C|");
  EXPECT_EQ(TempDir::readFile("document"), "%PDF-1.5 ...");
  printer.submit({State::kQueue, "lp0", DocumentFormat::kPrinterStream}, "job", "\r\n\f");
  EXPECT_EQ(TempDir::readFile("args"), "submit|lp0|raw|job|");
  EXPECT_EQ(TempDir::readFile("document"), "\r\n\f");

  // Whatever keeps the job from the queue is the device not available.
  for (const std::string script : {"echo 'rawq is not accepting jobs' >&2; exit 68", "exec sleep 30", ""}) {
    SCOPED_TRACE(script);
    TempDir inner;
    HelperPrinter failing({script.empty() ? "" : helper("studyledger-print", script), ""}, kShortLimits);
    try {
      failing.submit({State::kQueue, "rawq", DocumentFormat::kPrinterStream}, "job", "stream");
      ADD_FAILURE() << "no failure";
    } catch (const AppError& e) {
      EXPECT_EQ(e.number(), err::kDeviceUnavailable);
    }
  }
}

}  // namespace
}  // namespace sl::platform

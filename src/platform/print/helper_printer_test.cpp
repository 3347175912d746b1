// The system printer through stand-ins for the two print helpers (small scripts in a fresh
// folder), so each of their answers, failures and hangs can be given on purpose; and where
// the helpers are looked for, and where they are not trusted.
#include "platform/print/helper_printer.h"

#include "platform/build_info.h"
#include "platform/program_location.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace sl::platform {
namespace {

using namespace std::chrono_literals;
using sl::testing::TempDir;
using State = PrintDestination::State;
using Outcome = JobResult::Outcome;

// A helper that runs `script` under /bin/sh, in the current folder.
std::string helper(const std::string& name, const std::string& script) {
  TempDir::writeFile(name, "#!/bin/sh\n" + script + "\n");
  ::chmod(name.c_str(), 0755);
  return std::filesystem::current_path().string() + "/" + name;
}

PrintHelpers printHelper(const std::string& path) { return {path, {}, {}, {}}; }
PrintHelpers pdfHelper(const std::string& path) { return {{}, path, {}, {}}; }

PrintDestination queue(const std::string& name) {
  PrintDestination d;
  d.state = State::kQueue;
  d.queue = name;
  return d;
}

const PrintHelperLimits kShortLimits{300ms, 300ms, 300ms};

// Installed, the helpers lie where the install rules put them, whatever folders the build was
// configured with (libexec/studyledger by default).
TEST(HelperPrinter, FindsItsHelpersBesideTheProgramOrInTheInstalledHelpersFolder) {
  TempDir dir;
  const std::string installedHelpers = "usr/bin/" + std::string(kHelpersFromProgram);
  std::filesystem::create_directories("build");
  TempDir::writeFile("build/" + std::string(kBuildTreeMarker), "");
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
  const std::string installedFolder = (std::filesystem::path(here) / installedHelpers).lexically_normal().string();
  EXPECT_EQ(installed.pdf, installedFolder + "/studyledger-pdf");
  EXPECT_EQ(installed.print, installedFolder + "/studyledger-print");
  const PrintHelpers none = HelperPrinter::findHelpers(here);
  EXPECT_TRUE(none.pdf.empty() && none.print.empty());
  EXPECT_EQ(none.pdfWhyNot, "studyledger-pdf is not there");
  EXPECT_TRUE(HelperPrinter::findHelpers("").print.empty());
}

// A copy of the program below a folder that others control: what lies there is not run, the
// search goes on, and the answers say why. As root the test can hand folders to another uid.
TEST(HelperPrinter, NeverRunsAHelperFromAPlaceOthersControl) {
  if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
  struct Case {
    const char* what;
    std::string prepare;  // a shell command run in the test's folder, which holds x/bin
    std::string why;      // the start of pdfWhyNot, after "studyledger-pdf not used: "; empty: used
  };
  const Case cases[] = {
      {"the helpers' folder belongs to another user", "chown 65534 x/libexec", "/x/libexec belongs to another user"},
      {"the helper itself belongs to another user", "chown 65534 x/libexec/studyledger/studyledger-pdf",
       "/x/libexec/studyledger/studyledger-pdf belongs to another user"},
      {"a folder above can be written by anybody", "chmod 0777 x", "/x can be written by others"},
      {"a folder above can be written by its group", "chmod 0775 x", "/x can be written by others"},
      {"the helper can be written by others", "chmod 0757 x/libexec/studyledger/studyledger-pdf",
       "/x/libexec/studyledger/studyledger-pdf can be written by others"},
      {"a sticky folder of root's above the user's own, as /tmp", "chmod 1777 .", ""},
      {"a sticky folder of another user's above", "chmod 1777 . && chown 65534 .", " belongs to another user"},
      // One that cannot be run is no helper: the search goes on to the one that can.
      {"a file beside the program that nobody may run",
       "printf '#!/bin/sh\\ntouch ran-beside\\n' >x/bin/studyledger-pdf && chmod 0644 x/bin/studyledger-pdf", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string here = std::filesystem::current_path().string();
    std::filesystem::create_directories("x/bin");
    std::filesystem::create_directories("x/bin/" + std::string(kHelpersFromProgram));
    // x/bin is a build tree's program folder, so the search looks beside it first.
    TempDir::writeFile("x/bin/" + std::string(kBuildTreeMarker), "");
    const std::string planted = "x/bin/" + std::string(kHelpersFromProgram) + "/studyledger-pdf";
    helper(planted, "touch " + here + "/ran; exit 53");
    ASSERT_EQ(std::system(("cd " + here + " && " + c.prepare).c_str()), 0);
    const PrintHelpers found = HelperPrinter::findHelpers(here + "/x/bin");
    EXPECT_FALSE(helperPlaces(here + "/x/bin", "studyledger-pdf").front().there) << "nothing runnable beside it";
    HelperPrinter printer(found, kShortLimits);
    const MadePdf pdf = printer.pdfOf("x\f", "t", Paper::kLetter);
    if (c.why.empty()) {
      EXPECT_EQ(found.pdf, (std::filesystem::path(here) / planted).lexically_normal().string());
      EXPECT_TRUE(TempDir::exists("ran"));
      EXPECT_FALSE(TempDir::exists("ran-beside"));
    } else {
      EXPECT_EQ(found.pdf, "");
      EXPECT_NE(found.pdfWhyNot.find("studyledger-pdf not used: "), std::string::npos) << found.pdfWhyNot;
      EXPECT_NE(found.pdfWhyNot.find(c.why), std::string::npos) << found.pdfWhyNot;
      EXPECT_EQ(pdf.whyNot, found.pdfWhyNot);
      EXPECT_FALSE(TempDir::exists("ran"));
    }
    ::chown(here.c_str(), 0, 0);  // the folder back to root, to be removed
  }
}

// What was checked is what runs: the helpers' folder is the user's link when the helpers are
// looked for (at the first request), and afterwards it leads to another folder with a helper
// of its own, and the checked helper is replaced under its name: every later request still
// runs the helper that was checked.
TEST(HelperPrinter, RunsTheHelperItCheckedWhateverItsPathLeadsToLater) {
  TempDir dir;
  const std::string here = std::filesystem::current_path().string();
  const std::filesystem::path helpers =
      (std::filesystem::path(here) / "x/bin" / kHelpersFromProgram).lexically_normal();
  std::filesystem::create_directories("x/bin");
  std::filesystem::create_directories(helpers.parent_path());
  std::filesystem::create_directories("checked");
  std::filesystem::create_directories("planted");
  helper("checked/studyledger-pdf", "echo %PDF-checked");
  helper("planted/studyledger-pdf", "echo %PDF-planted");
  std::filesystem::create_directory_symlink(here + "/checked", helpers);
  HelperPrinter printer = HelperPrinter::ofProgramIn(here + "/x/bin", kShortLimits);
  EXPECT_EQ(printer.pdfOf("x\f", "t", Paper::kLetter).document, "%PDF-checked\n");
  std::filesystem::remove(helpers);
  std::filesystem::create_directory_symlink(here + "/planted", helpers);
  EXPECT_EQ(printer.pdfOf("x\f", "t", Paper::kLetter).document, "%PDF-checked\n");
  helper("checked/new", "echo %PDF-planted");
  std::filesystem::rename("checked/new", "checked/studyledger-pdf");
  EXPECT_EQ(printer.pdfOf("x\f", "t", Paper::kLetter).document, "%PDF-checked\n");
  // Another printer looks afresh, and finds what the link leads to now.
  EXPECT_EQ(HelperPrinter::ofProgramIn(here + "/x/bin", kShortLimits).pdfOf("x\f", "t", Paper::kLetter).document,
            "%PDF-planted\n");
}

// A print helper that is there but not safe is no print system to ask: the prompt says so.
TEST(HelperPrinter, APrintHelperThatIsNotSafeIsNotAsked) {
  TempDir dir;
  PrintHelpers helpers;
  helpers.printWhyNot = "studyledger-print not used: /tmp/x can be written by others";
  helpers.printNotSafe = true;
  HelperPrinter printer(helpers, kShortLimits);
  const PrintDestination d = printer.defaultDestination();
  EXPECT_EQ(d.state, State::kHelperFailed);
  EXPECT_EQ(d.trouble, PrintDestination::HelperTrouble::kNotSafe);
  EXPECT_EQ(d.why, helpers.printWhyNot);
  EXPECT_EQ(printer.submit({}, DocumentFormat::kPdf, "job", "%PDF").outcome, Outcome::kNotSent);
}

TEST(HelperPrinter, ReadsTheDefaultDestinationFromThePrintHelper) {
  using QueueState = PrintDestination::QueueState;
  using Trouble = PrintDestination::HelperTrouble;
  struct Case {
    const char* what;
    std::string script;  // empty: no helper at all
    State state;
    std::string queue;
    DocumentFormat format = DocumentFormat::kPdf;
    QueueState queueState = QueueState::kReady;
    Paper paper = Paper::kLetter;
    Trouble trouble = Trouble::kFailed;
  };
  const Case cases[] = {
      {"a queue that renders documents", "printf 'Office_Laser\\tpdf\\tready\\tletter\\n'", State::kQueue,
       "Office_Laser"},
      {"a raw queue, with an instance", "printf 'lp0/draft\\traw\\tready\\tletter\\n'", State::kQueue, "lp0/draft",
       DocumentFormat::kPrinterStream},
      {"a class of both kinds, given the text", "printf 'mixed\\ttext\\tready\\tletter\\n'", State::kQueue, "mixed",
       DocumentFormat::kText},
      {"a stopped queue on A4", "printf 'lp0\\traw\\tstopped\\ta4\\n'", State::kQueue, "lp0",
       DocumentFormat::kPrinterStream, QueueState::kStopped, Paper::kA4},
      {"a queue that takes no jobs", "printf 'Office_Laser\\tpdf\\trejecting\\tletter\\n'", State::kQueue,
       "Office_Laser", DocumentFormat::kPdf, QueueState::kRejecting},
      {"a named destination that is not there", "printf 'nosuch\\tmissing\\n'", State::kMissing, "nosuch"},
      {"no destination", "exit 0", State::kNone, ""},
      {"no helper: no way to a print system", "", State::kNone, ""},
      {"an answer it cannot have given", "echo 'Office_Laser postscript'", State::kNotAnswering, ""},
      {"the line of an older helper", "printf 'Office_Laser\\tpdf\\n'", State::kNotAnswering, ""},
      {"a scheduler that did not answer the helper in time", "exit 24", State::kNotAnswering, ""},
      {"a scheduler that hangs the helper", "exec sleep 30", State::kNotAnswering, ""},
      {"a status of no meaning here", "exit 1", State::kHelperFailed, ""},
      {"the loader's status", "exit 127", State::kHelperFailed, ""},
      {"a helper that crashed", "kill -SEGV $$", State::kHelperFailed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    PrintHelpers helpers;
    if (!c.script.empty())
      helpers.print = helper("studyledger-print", "[ \"$1\" = destination ] || exit 9\n" + c.script);
    HelperPrinter printer(helpers, kShortLimits);
    const PrintDestination d = printer.defaultDestination();
    EXPECT_EQ(d.state, c.state);
    EXPECT_EQ(d.queue, c.queue);
    if (d.state == State::kQueue) {
      EXPECT_EQ(d.format, c.format);
      EXPECT_EQ(d.queueState, c.queueState);
      EXPECT_EQ(d.paper, c.paper);
    }
    if (d.state == State::kHelperFailed) {
      EXPECT_EQ(d.trouble, Trouble::kFailed);
      EXPECT_EQ(d.why, "the print helper failed");
    }
    // What the helper writes reads back the same.
    if (d.state == State::kQueue || d.state == State::kMissing) {
      const PrintDestination again = helper_protocol::readDestinationLine(helper_protocol::destinationLine(d));
      EXPECT_EQ(again.state, d.state);
      EXPECT_EQ(again.queue, d.queue);
      EXPECT_EQ(again.format, d.format);
      EXPECT_EQ(again.queueState, d.queueState);
      EXPECT_EQ(again.paper, d.paper);
    }
  }
}

// A printer the user named keeps its name and where it was named whatever the helper answers:
// with no scheduler or no helper it cannot be reached, never "no printer"; an empty variable
// names none, and the helper is not asked.
TEST(HelperPrinter, APrinterTheUserNamedIsNeverNoPrinter) {
  using Trouble = PrintDestination::HelperTrouble;
  struct Case {
    const char* what;
    const char* printer;  // PRINTER
    std::string script;   // empty: no helper at all
    State state;
    std::string queue;
    Trouble trouble = Trouble::kFailed;
    std::string why = {};
  };
  const Case cases[] = {
      {"no scheduler", "rawq", "exit 0", State::kNoScheduler, "rawq"},
      {"no print helper", "rawq", "", State::kHelperFailed, "rawq", Trouble::kNotThere,
       "studyledger-print is not there"},
      {"no answer in time", "rawq", "exit 24", State::kNotAnswering, "rawq"},
      {"the helper failed", "rawq", "exit 1", State::kHelperFailed, "rawq", Trouble::kFailed,
       "the print helper failed"},
      {"not one of the scheduler's", "rawq", "printf 'rawq\\tmissing\\n'", State::kMissing, "rawq"},
      {"one of the scheduler's", "rawq", "printf 'rawq\\traw\\tready\\tletter\\n'", State::kQueue, "rawq"},
      {"an empty variable: not asked", "", "touch asked", State::kMissing, ""},
  };
  const char* home = std::getenv("HOME");
  const std::string oldHome = home != nullptr ? home : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ::setenv("HOME", dir.path().c_str(), 1);
    ::unsetenv("LPDEST");
    ::setenv("PRINTER", c.printer, 1);
    PrintHelpers helpers;
    helpers.printWhyNot = "studyledger-print is not there";
    if (!c.script.empty())
      helpers.print = helper("studyledger-print",
                             "[ \"$*\" = \"destination " + std::string(c.printer) + "\" ] || exit 9\n" + c.script);
    HelperPrinter printer(helpers, kShortLimits);
    const PrintDestination d = printer.defaultDestination();
    EXPECT_EQ(d.state, c.state);
    EXPECT_EQ(d.queue, c.queue);
    EXPECT_EQ(d.from, "PRINTER");
    if (d.state == State::kHelperFailed) {
      EXPECT_EQ(d.trouble, c.trouble);
      EXPECT_EQ(d.why, c.why);
    }
    EXPECT_FALSE(TempDir::exists("asked"));
  }
  ::unsetenv("PRINTER");
  ::setenv("HOME", oldHome.c_str(), 1);
}

// A name with control characters never reaches a line as they are.
TEST(HelperProtocol, ControlCharactersInANameBecomeQuestionMarks) {
  PrintDestination d;
  d.state = State::kMissing;
  d.queue = "bad\nname\t\x1b[2J";
  EXPECT_EQ(helper_protocol::destinationLine(d), "bad?name??[2J\tmissing\n");
}

// Under a process limit the helper cannot be started: that is what the prompt says, not "no
// printer". The limit holds for an ordinary user only, so a child of the test becomes one.
TEST(HelperPrinter, AHelperThatCannotBeStartedIsSaidSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "becoming another user to meet a process limit needs root";
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const std::string path = helper("studyledger-print", "printf 'lp0\\traw\\tready\\tletter\\n'");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit none{0, 0};
    if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(2);
    HelperPrinter printer(printHelper(path), kShortLimits);
    const PrintDestination d = printer.defaultDestination();
    const JobResult job = printer.submit(queue("lp0"), DocumentFormat::kPrinterStream, "job", "x");
    const bool said = d.state == State::kHelperFailed && d.trouble == PrintDestination::HelperTrouble::kNotStarted &&
                      d.why == "the print helper could not be started" && job.outcome == Outcome::kNotSent &&
                      job.why == "the print helper could not be started";
    ::_exit(said ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the test could not take the limit; 1: another answer";
}

// The stream goes in on standard input, the title as UTF-8 and the paper as a word; the PDF
// comes back on standard output, or why there is none.
TEST(HelperPrinter, MakesThePdfThroughThePdfHelper) {
  TempDir dir;
  HelperPrinter printer(pdfHelper(helper("studyledger-pdf", "printf '%%PDF-1.5 %s %s\\n' \"$1\" \"$2\"; cat")),
                        kShortLimits);
  EXPECT_EQ(printer.pdfOf("line\r\n\f", "Worksheet for M\x9A", Paper::kLetter).document,
            "%PDF-1.5 Worksheet for M\xC3\x9C letter\nline\r\n\f");
  EXPECT_EQ(printer.pdfOf("x", "t", Paper::kA4).document, "%PDF-1.5 t a4\nx");

  struct Case {
    const char* what;
    std::string script;  // empty: no helper at all
    std::string whyNot;
  };
  const Case failures[] = {
      {"its font is missing", "echo 'its font DejaVuSansMono.ttf is missing' >&2; exit 53",
       "its font DejaVuSansMono.ttf is missing"},
      {"it ran out of memory", "echo 'out of memory' >&2; exit 7", "out of memory"},
      {"what it gave is no PDF", "echo hello", "what the PDF helper gave is no PDF"},
      {"it hangs", "exec sleep 30", "the PDF helper did not finish in time"},
      {"it crashes", "kill -SEGV $$", "the PDF helper failed"},
      {"the loader's status", "echo 'cannot open shared object' >&2; exit 127", "the PDF helper failed"},
      {"a stray overflow number", "exit 6", "the PDF helper failed"},
      {"a stray damaged-table number", "exit 80", "the PDF helper failed"},
      {"it writes without end", "exec cat /dev/zero", "the PDF helper gave far too much"},
      {"no helper", "", "studyledger-pdf is not there"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.what);
    TempDir inner;
    PrintHelpers helpers = pdfHelper(c.script.empty() ? "" : helper("studyledger-pdf", c.script));
    if (c.script.empty()) helpers.pdfWhyNot = "studyledger-pdf is not there";
    HelperPrinter failing(helpers, {300ms, 1s, 300ms});
    const MadePdf pdf = failing.pdfOf("stream", "title", Paper::kLetter);
    EXPECT_EQ(pdf.document, "");
    EXPECT_EQ(pdf.whyNot, c.whyNot);
  }
}

TEST(HelperPrinter, SubmitsTheJobThroughThePrintHelper) {
  TempDir dir;
  // The stand-in notes its arguments and the document it was given.
  HelperPrinter printer(printHelper(helper("studyledger-print", "printf '%s|' \"$@\" >args; cat >document")),
                        kShortLimits);
  const PrintDestination laser = queue("Office_Laser");
  EXPECT_EQ(printer.submit(laser, DocumentFormat::kPdf, "Studyledger worksheet \x9A", "%PDF-1.5 ...").outcome,
            Outcome::kSent);
  EXPECT_EQ(TempDir::readFile("args"), "submit|Office_Laser|pdf|Studyledger worksheet \xC3\x9C|");
  EXPECT_EQ(TempDir::readFile("document"), "%PDF-1.5 ...");
  const PrintDestination lp0 = queue("lp0");
  EXPECT_EQ(printer.submit(lp0, DocumentFormat::kPrinterStream, "job", "\r\n\f").outcome, Outcome::kSent);
  EXPECT_EQ(TempDir::readFile("args"), "submit|lp0|raw|job|");
  EXPECT_EQ(TempDir::readFile("document"), "\r\n\f");
  EXPECT_EQ(printer.submit(laser, DocumentFormat::kText, "job", "text\n").outcome, Outcome::kSent);
  EXPECT_EQ(TempDir::readFile("args"), "submit|Office_Laser|text|job|");

  // The request id it names on standard output; anything else there is no id.
  struct Id {
    const char* what;
    std::string out;
    std::string requestId;
  };
  const Id ids[] = {
      {"an id", "rawq-46\n", "rawq-46"},
      {"none", "", ""},
      {"without its line end", "rawq-46", ""},
      {"two lines", "rawq-46\nrawq-47\n", ""},
      {"control characters", "rawq\x1b[2J-46\n", ""},
  };
  for (const Id& c : ids) {
    SCOPED_TRACE(c.what);
    TempDir inner;
    HelperPrinter naming(printHelper(helper("studyledger-print", "printf '" + c.out + "'")), kShortLimits);
    const JobResult job = naming.submit(queue("rawq"), DocumentFormat::kPrinterStream, "job", "x");
    EXPECT_EQ(job.outcome, Outcome::kSent);
    EXPECT_EQ(job.requestId, c.requestId);
  }

  // Only the helper's own statuses say what they say; anything else is its failure.
  struct Case {
    const char* what;
    std::string script;  // empty: no helper at all
    Outcome outcome;
    std::string why;
  };
  const Case cases[] = {
      {"the queue takes no jobs", "echo 'rawq is not accepting jobs' >&2; exit 68", Outcome::kNotSent,
       "rawq is not accepting jobs"},
      {"its answer did not come", "echo 'the print may have reached rawq: check with lpstat' >&2; exit 24",
       Outcome::kMaybeSent, "the print may have reached rawq: check with lpstat"},
      {"the helper hangs and is ended", "exec sleep 30", Outcome::kMaybeSent,
       "the print may have reached rawq: check with lpstat"},
      {"a stray overflow number", "exit 6", Outcome::kNotSent, "the print helper failed"},
      {"a stray damaged-table number", "exit 80", Outcome::kNotSent, "the print helper failed"},
      {"the loader's status", "exit 127", Outcome::kNotSent, "the print helper failed"},
      {"it crashes", "kill -SEGV $$", Outcome::kNotSent, "the print helper failed"},
      {"control characters in its words", "printf 'a\\033[2Jb\\n' >&2; exit 68", Outcome::kNotSent, "a?[2Jb"},
      {"no helper", "", Outcome::kNotSent, "the print helper could not be started"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir inner;
    HelperPrinter failing(printHelper(c.script.empty() ? "" : helper("studyledger-print", c.script)), kShortLimits);
    const JobResult job = failing.submit(queue("rawq"), DocumentFormat::kPrinterStream, "job", "stream");
    EXPECT_EQ(job.outcome, c.outcome);
    EXPECT_EQ(job.why, c.why);
  }
}

// A descriptor limit (ulimit -n) that leaves no room for a helper's input and pipes: the
// print says which limit is too low, rather than only that its helper could not be started.
// Run in a child, whose limit can be lowered alone.
TEST(HelperPrinter, ADescriptorLimitTooLowForAHelperIsNamed) {
  TempDir dir;
  HelperPrinter printer(pdfHelper(helper("studyledger-pdf", "echo %PDF-1.4")), kShortLimits);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Room for one descriptor more, and no more: the helper needs several.
    const int free = ::dup(0);
    ::close(free);
    const rlimit few{static_cast<rlim_t>(free + 1), static_cast<rlim_t>(free + 1)};
    if (free < 0 || ::setrlimit(RLIMIT_NOFILE, &few) != 0) std::_Exit(2);
    const MadePdf pdf = printer.pdfOf("x\f", "t", Paper::kLetter);
    const std::string expected =
        "the PDF helper could not be started: ulimit -n " + std::to_string(free + 1) + " is too low";
    std::_Exit(pdf.document.empty() && pdf.whyNot == expected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another answer, 2: the limit could not be set";
}

}  // namespace
}  // namespace sl::platform

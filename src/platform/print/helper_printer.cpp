// The print helpers, run by their paths with arguments and standard input; their answers are
// their exit status, standard output and a line of words on standard error. Only the statuses
// of a helper's own list count as what they say; any other end is the helper's failure.
#include "platform/print/helper_printer.h"

#include "platform/characters.h"
#include "platform/child_process.h"
#include "platform/cp437.h"
#include "platform/print/named_printer.h"
#include "platform/program_location.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sl::platform {
namespace {

namespace hp = helper_protocol;

// Where a helper is: its first usable place; else no path, and why, and whether one is there
// that is not safe to run.
struct FoundHelper {
  std::string path;
  std::string whyNot;
  bool notSafe = false;
  SharedFd file;
};

FoundHelper findHelper(const std::string& programDirectory, std::string_view name) {
  std::string untrusted;
  for (Place& place : helperPlaces(programDirectory, name)) {
    if (place.usable()) return {place.path, {}, false, std::move(place.opened)};
    if (place.there && untrusted.empty()) untrusted = place.untrusted;
  }
  if (untrusted.empty()) return {{}, std::string(name) + " is not there", false, {}};
  return {{}, std::string(name) + " not used: " + untrusted, true, {}};
}

// A helper given by its path alone, opened once.
void openGiven(const std::string& path, SharedFd& file) {
  if (file || path.empty()) return;
  Fd fd(::open(path.c_str(), O_PATH | O_CLOEXEC));
  if (fd) file = std::make_shared<const Fd>(std::move(fd));
}

// The descriptor a helper runs from; -1 (nothing starts) when it could not be opened.
int fileOf(const SharedFd& file) { return file ? file->get() : -1; }

// A helper's own words for what happened: the first line of its error text, without control
// characters and of reasonable length; `otherwise` when it said nothing.
std::string wordsOf(const std::string& text, std::string otherwise) {
  std::string line = withoutControls(text.substr(0, text.find('\n')));
  if (line.size() > 200) line.resize(200);
  return line.empty() ? otherwise : line;
}

// Why a helper could not be started (`code`: the errno of the start); a descriptor limit too
// low for the pipes and the input it needs is named, as what to raise.
std::string notStarted(std::string_view helper = "print helper", int code = 0) {
  std::string why = "the " + std::string(helper) + " could not be started";
  rlimit files{};
  if (code == EMFILE && ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
    why += ": ulimit -n " + std::to_string(files.rlim_cur) + " is too low";
  else if (code == ENFILE)
    why += ": the system has no file descriptor left";
  return why;
}
std::string failed() { return "the print helper failed"; }

PrintDestination helperFailed(PrintDestination::HelperTrouble trouble, std::string why) {
  PrintDestination d;
  d.state = PrintDestination::State::kHelperFailed;
  d.trouble = trouble;
  d.why = std::move(why);
  return d;
}

}  // namespace

HelperPrinter::HelperPrinter(PrintHelpers helpers, PrintHelperLimits limits)
    : helpers_(std::move(helpers)), limits_(limits) {
  openGiven(helpers_.print, helpers_.printFile);
  openGiven(helpers_.pdf, helpers_.pdfFile);
}

HelperPrinter::HelperPrinter(std::function<PrintHelpers()> find, PrintHelperLimits limits)
    : find_(std::move(find)), limits_(limits) {}

HelperPrinter HelperPrinter::ofProgramIn(std::string programDirectory, PrintHelperLimits limits) {
  return HelperPrinter([folder = std::move(programDirectory)] { return findHelpers(folder); }, limits);
}

void HelperPrinter::findOnce() {
  if (!find_) return;
  helpers_ = find_();
  find_ = nullptr;
}

PrintHelpers HelperPrinter::findHelpers(const std::string& programDirectory) {
  PrintHelpers h;
  FoundHelper print = findHelper(programDirectory, hp::kPrintHelper);
  FoundHelper pdf = findHelper(programDirectory, hp::kPdfHelper);
  h.print = std::move(print.path);
  h.printWhyNot = std::move(print.whyNot);
  h.printNotSafe = print.notSafe;
  h.printFile = std::move(print.file);
  h.pdf = std::move(pdf.path);
  h.pdfWhyNot = std::move(pdf.whyNot);
  h.pdfFile = std::move(pdf.file);
  return h;
}

// The printer the user named is the program's finding; without one the scheduler's default.
PrintDestination HelperPrinter::defaultDestination() { return destinationOf(namedPrinter()); }

PrintDestination HelperPrinter::namedDestination(const std::string& queue) {
  return destinationOf(NamedPrinter{queue, "-d"});
}

PrintDestination HelperPrinter::destinationOf(const std::optional<NamedPrinter>& named) {
  PrintDestination d = destinationFor(named ? &named->name : nullptr);
  if (!named) return d;
  // What the program knows of a printer the user named stays, whatever the answer.
  if (d.state == PrintDestination::State::kNone) d.state = PrintDestination::State::kNoScheduler;
  if (d.state != PrintDestination::State::kQueue) d.queue = named->name;
  d.from = named->from;
  return d;
}

PrintDestination HelperPrinter::destinationFor(const std::string* name) {
  // An empty name names no printer at all: there is nothing to ask.
  if (name != nullptr && name->empty()) {
    PrintDestination d;
    d.state = PrintDestination::State::kMissing;
    return d;
  }
  findOnce();
  if (helpers_.print.empty()) {
    // Without the helper the program cannot reach a print system: the files only, unless one
    // is there that is not safe to run, or a printer was named.
    if (helpers_.printNotSafe) return helperFailed(PrintDestination::HelperTrouble::kNotSafe, helpers_.printWhyNot);
    if (name != nullptr) return helperFailed(PrintDestination::HelperTrouble::kNotThere, helpers_.printWhyNot);
    return {};
  }
  std::vector<std::string> argv = {helpers_.print, std::string(hp::kDestinationVerb)};
  if (name != nullptr) argv.push_back(*name);
  const ChildRun run = runChild(fileOf(helpers_.printFile), argv, {}, limits_.destination, kMostAnswerBytes);
  switch (run.end) {
    case ChildRun::End::kNotStarted:
      return helperFailed(PrintDestination::HelperTrouble::kNotStarted, notStarted("print helper", run.code));
    case ChildRun::End::kTimedOut: {
      PrintDestination d;
      d.state = PrintDestination::State::kNotAnswering;
      return d;
    }
    case ChildRun::End::kExited:
      if (run.code == hp::kDone) return hp::readDestinationLine(run.out);
      if (run.code == hp::kNoAnswer) {
        PrintDestination d;
        d.state = PrintDestination::State::kNotAnswering;
        return d;
      }
      break;
    case ChildRun::End::kSignalled:
    case ChildRun::End::kTooMuchText:
    case ChildRun::End::kLost:
      break;
  }
  return helperFailed(PrintDestination::HelperTrouble::kFailed, failed());
}

MadePdf HelperPrinter::pdfOf(std::string_view stream, const std::string& title, Paper paper) {
  findOnce();
  if (helpers_.pdf.empty()) return {{}, helpers_.pdfWhyNot};
  const ChildRun run =
      runChild(fileOf(helpers_.pdfFile), {helpers_.pdf, cp437ToUtf8(title), std::string(hp::paperWord(paper))}, stream,
               limits_.pdf, kMostPdfBytes);
  switch (run.end) {
    case ChildRun::End::kExited:
      switch (run.code) {
        case hp::kDone:
          if (run.out.rfind("%PDF-", 0) == 0) return {run.out, {}};
          return {{}, "what the PDF helper gave is no PDF"};
        case hp::kFontMissing:
          return {{}, wordsOf(run.err, "the PDF's font is missing")};
        case hp::kFontUnreadable:
        case hp::kOutOfMemory:
        case hp::kPdfFailed:
          return {{}, wordsOf(run.err, "the PDF helper failed")};
        default:
          return {{}, "the PDF helper failed"};
      }
    case ChildRun::End::kNotStarted:
      return {{}, notStarted("PDF helper", run.code)};
    case ChildRun::End::kTimedOut:
      return {{}, "the PDF helper did not finish in time"};
    case ChildRun::End::kTooMuchText:
      return {{}, "the PDF helper gave far too much"};
    case ChildRun::End::kSignalled:
    case ChildRun::End::kLost:
      break;
  }
  return {{}, "the PDF helper failed"};
}

JobResult HelperPrinter::submit(const PrintDestination& destination, DocumentFormat format, const std::string& jobName,
                                std::string_view document) {
  findOnce();
  if (helpers_.print.empty()) return JobResult::notSent(notStarted());
  const ChildRun run = runChild(fileOf(helpers_.printFile),
                                {helpers_.print, std::string(hp::kSubmitVerb), destination.queue,
                                 std::string(hp::formatWord(format)), cp437ToUtf8(jobName)},
                                document, limits_.submit, kMostAnswerBytes);
  const std::string mayHaveReached = hp::mayHaveReached(destination.queue);
  switch (run.end) {
    case ChildRun::End::kExited:
      if (run.code == hp::kDone) return JobResult::sent(hp::readRequestIdLine(run.out));
      if (run.code == hp::kNotSent) return JobResult::notSent(wordsOf(run.err, "the job was not taken"));
      if (run.code == hp::kNoAnswer) return JobResult::maybeSent(wordsOf(run.err, mayHaveReached));
      return JobResult::notSent(failed());
    case ChildRun::End::kNotStarted:
      return JobResult::notSent(notStarted("print helper", run.code));
    case ChildRun::End::kTimedOut:
      // Ended at the limit: where the job had got to is not known.
      return JobResult::maybeSent(mayHaveReached);
    case ChildRun::End::kSignalled:
    case ChildRun::End::kTooMuchText:
    case ChildRun::End::kLost:
      break;
  }
  return JobResult::notSent(failed());
}

}  // namespace sl::platform

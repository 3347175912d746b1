// The print helpers, run by their paths with arguments and standard input; their answers are
// their exit status, standard output and a line of words on standard error. Only the statuses
// of a helper's own list count as what they say; any other end is the helper's failure.
#include "platform/print/helper_printer.h"

#include "platform/characters.h"
#include "platform/child_process.h"
#include "platform/cp437.h"
#include "platform/print/named_printer.h"
#include "platform/program_location.h"

#include <cerrno>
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
};

FoundHelper findHelper(const std::string& programDirectory, std::string_view name) {
  std::string untrusted;
  for (const Place& place : helperPlaces(programDirectory, name)) {
    if (place.usable()) return {place.path, {}, false};
    if (place.there && untrusted.empty()) untrusted = place.untrusted;
  }
  if (untrusted.empty()) return {{}, std::string(name) + " is not there", false};
  return {{}, std::string(name) + " not used: " + untrusted, true};
}

// A helper's own words for what happened: the first line of its error text, without control
// characters and of reasonable length; `otherwise` when it said nothing.
std::string wordsOf(const std::string& text, std::string otherwise) {
  std::string line = withoutControls(text.substr(0, text.find('\n')));
  if (line.size() > 200) line.resize(200);
  return line.empty() ? otherwise : line;
}

std::string notStarted() { return "the print helper could not be started"; }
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
    : helpers_(std::move(helpers)), limits_(limits) {}

PrintHelpers HelperPrinter::findHelpers(const std::string& programDirectory) {
  PrintHelpers h;
  FoundHelper print = findHelper(programDirectory, hp::kPrintHelper);
  FoundHelper pdf = findHelper(programDirectory, hp::kPdfHelper);
  h.print = std::move(print.path);
  h.printWhyNot = std::move(print.whyNot);
  h.printNotSafe = print.notSafe;
  h.pdf = std::move(pdf.path);
  h.pdfWhyNot = std::move(pdf.whyNot);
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
  if (helpers_.print.empty()) {
    // Without the helper the program cannot reach a print system: the files only, unless one
    // is there that is not safe to run, or a printer was named.
    if (helpers_.printNotSafe) return helperFailed(PrintDestination::HelperTrouble::kNotSafe, helpers_.printWhyNot);
    if (name != nullptr) return helperFailed(PrintDestination::HelperTrouble::kNotThere, helpers_.printWhyNot);
    return {};
  }
  std::vector<std::string> argv = {helpers_.print, std::string(hp::kDestinationVerb)};
  if (name != nullptr) argv.push_back(*name);
  const ChildRun run = runChild(argv, {}, limits_.destination, kMostAnswerBytes);
  switch (run.end) {
    case ChildRun::End::kNotStarted:
      return helperFailed(PrintDestination::HelperTrouble::kNotStarted, notStarted());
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
  if (helpers_.pdf.empty()) return {{}, helpers_.pdfWhyNot};
  const ChildRun run = runChild({helpers_.pdf, cp437ToUtf8(title), std::string(hp::paperWord(paper))}, stream,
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
      return {{}, "the PDF helper could not be started"};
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
  if (helpers_.print.empty()) return JobResult::notSent(notStarted());
  const ChildRun run = runChild({helpers_.print, std::string(hp::kSubmitVerb), destination.queue,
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
      return JobResult::notSent(notStarted());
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

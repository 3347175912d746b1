// The print helpers, run by their paths with arguments and standard input; their answers are
// their exit status, standard output and a line of words on standard error. Only the statuses
// of a helper's own list count as what they say; any other end is the helper's failure.
#include "platform/print/helper_printer.h"

#include "platform/characters.h"
#include "platform/child_process.h"
#include "platform/cp437.h"
#include "platform/program_location.h"

#include <cerrno>
#include <utility>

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

PrintDestination HelperPrinter::defaultDestination() {
  if (helpers_.print.empty()) {
    // Without the helper the program cannot reach a print system: the files only, unless one
    // is there that is not safe to run.
    if (!helpers_.printNotSafe) return {};
    return helperFailed(PrintDestination::HelperTrouble::kNotSafe, helpers_.printWhyNot);
  }
  const ChildRun run =
      runChild({helpers_.print, std::string(hp::kDestinationVerb)}, {}, limits_.destination, kMostAnswerBytes);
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
    default:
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
    default:
      return {{}, "the PDF helper failed"};
  }
}

JobResult HelperPrinter::submit(const PrintDestination& destination, DocumentFormat format, const std::string& jobName,
                                std::string_view document) {
  using Outcome = JobResult::Outcome;
  if (helpers_.print.empty()) return {Outcome::kNotSent, notStarted()};
  const ChildRun run = runChild({helpers_.print, std::string(hp::kSubmitVerb), destination.queue,
                                 std::string(hp::formatWord(format)), cp437ToUtf8(jobName)},
                                document, limits_.submit, kMostAnswerBytes);
  const std::string mayHaveReached = hp::mayHaveReached(destination.queue);
  switch (run.end) {
    case ChildRun::End::kExited:
      if (run.code == hp::kDone) return {Outcome::kSent, {}};
      if (run.code == hp::kNotSent) return {Outcome::kNotSent, wordsOf(run.err, "the job was not taken")};
      if (run.code == hp::kNoAnswer) return {Outcome::kMaybeSent, wordsOf(run.err, mayHaveReached)};
      return {Outcome::kNotSent, failed()};
    case ChildRun::End::kNotStarted:
      return {Outcome::kNotSent, notStarted()};
    case ChildRun::End::kTimedOut:
      // Ended at the limit: where the job had got to is not known.
      return {Outcome::kMaybeSent, mayHaveReached};
    default:
      return {Outcome::kNotSent, failed()};
  }
}

}  // namespace sl::platform

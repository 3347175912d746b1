// The way of a whole print to its files and its queue, and the words for what became of it.
#include "report/print_delivery.h"

#include "platform/app_error.h"
#include "platform/characters.h"
#include "platform/cp437.h"
#include "report/printed_layout.h"
#include "report/printer_port.h"
#include "report/worksheet_figures.h"

#include <utility>
#include <vector>

namespace sl::report {
namespace {

using platform::DocumentFormat;
using platform::PrintDestination;
using State = PrintDestination::State;
using Outcome = platform::JobResult::Outcome;

// Where the queue's name stands in words still to be put on a line.
constexpr char kQueueMark = '\x01';

// Text of the print system or a helper (UTF-8) as the screen shows it: CP437, no control
// characters.
std::string plain(const std::string& utf8) { return platform::cp437WithoutControls(platform::utf8ToCp437(utf8)); }

// The same, with the destination's queue, where the words name it, marked.
std::string screenWords(const std::string& utf8, const std::string& queue = {}) {
  std::string text = plain(utf8);
  // The name goes through the same conversion as the text, or a name with accents or control
  // characters would not be found in it.
  const std::string name = plain(queue);
  // An empty name would be found at position 0 and put a mark in front of the text, so it counts
  // as not found. Only the first occurrence is marked.
  if (const std::size_t at = name.empty() ? std::string::npos : text.find(name); at != std::string::npos)
    text.replace(at, name.size(), 1, kQueueMark);
  return text;
}

// A queue's name as the screens show it: whole up to kLongestShownName columns, else its
// first part and "...", the same on every line, so the prompt and the reason line agree.
std::string shownName(const std::string& queue) {
  const std::string name = plain(queue);
  return name.size() <= kLongestShownName ? name : name.substr(0, kLongestShownName - 3) + "...";
}

// Puts `queue` in place of each mark. This comes last, once the width is settled, since the marks
// are what fitted counts.
std::string withQueue(const std::string& text, const std::string& queue) {
  std::string out;
  for (const char c : text) out += c == kQueueMark ? queue : std::string(1, c);
  return out;
}

// What a line says, in forms from the fullest to the shortest (CP437, the queue's name marked
// where it stands): each cause, what happened, with each tail, what was written and sent.
struct Wording {
  std::vector<std::string> causes;
  std::vector<std::string> tails = {""};
};

// The line of a screen: the fullest cause with the fullest tail that fits kLineWidth; the last
// resort is the shortest cause, cut, with the shortest tail.
std::string onScreen(const Wording& words, const std::string& queue) {
  const std::string name = shownName(queue);
  for (const std::string& cause : words.causes) {
    for (const std::string& tail : words.tails) {
      std::string text = withQueue(cause + tail, name);
      if (text.size() <= kLineWidth) return text;
    }
  }
  const std::string cause = withQueue(words.causes.back(), name);
  const std::string tail = withQueue(words.tails.back(), name);
  if (tail.size() + 6 > kLineWidth) return (cause + tail).substr(0, kLineWidth - 3) + "...";
  return cause.substr(0, kLineWidth - 3 - tail.size()) + "..." + tail;
}

// The fullest form, for a line of no fixed width (UTF-8, the queue's name whole).
std::string whole(const Wording& words, const std::string& queue) {
  const std::string text = words.causes.front() + words.tails.front();
  std::string out;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(kQueueMark, start);
    out += platform::cp437ToUtf8(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    out += platform::withoutControls(queue);
    start = at + 1;
  }
}

std::string files(const std::string& worksheetName) {
  return printerFileName(worksheetName) + " and " + pdfFileName(worksheetName);
}

// "Printer QUEUE (from PRINTER)" and then "Printer QUEUE" each followed by `what`: a printer
// the user named, with where it was named while there is room for it.
std::vector<std::string> namedPrinter(const PrintDestination& destination, const std::string& what) {
  const std::string printer = "Printer " + std::string(1, kQueueMark);
  if (destination.from.empty()) return {printer + what};
  return {printer + " (from " + plain(destination.from) + ")" + what, printer + what};
}

// A named printer that is not there; a variable set but empty names none (as lp reads it).
std::vector<std::string> missing(const PrintDestination& destination) {
  const std::string from = plain(destination.from);
  if (destination.queue.empty())
    return {from + " is set but empty, so it names no printer", from + " names no printer"};
  return namedPrinter(destination, " not found");
}

// A named printer that no print system or print helper could be asked about, and why.
std::vector<std::string> unreachable(const PrintDestination& destination) {
  const std::string why =
      destination.state == State::kNoScheduler ? "no scheduler answers" : screenWords(destination.why);
  const std::string cannot = namedPrinter(destination, " cannot be reached").front();
  std::vector<std::string> words = {cannot + ": " + why, cannot};
  for (std::string& shorter : namedPrinter(destination, " unreachable")) words.push_back(std::move(shorter));
  return words;
}

// Why the printer did not get the print, in forms from the fullest to the shortest, for a
// destination that was no queue; none for one that was (and for none: no printer was meant).
std::vector<std::string> destinationTrouble(const PrintDestination& destination) {
  const bool named = !destination.from.empty();
  const std::string q(1, kQueueMark);
  switch (destination.state) {
    case State::kMissing:
      return missing(destination);
    case State::kNoScheduler:
      return unreachable(destination);
    case State::kNotAnswering:
      if (named) return {namedPrinter(destination, " does not answer").front(), "no answer from " + q};
      return {"no answer from the printer"};
    case State::kHelperFailed:
      if (named) return unreachable(destination);
      return {screenWords(destination.why)};
    case State::kNone:
    case State::kQueue:
      break;
  }
  return {};
}

}  // namespace

std::string printerFileName(const std::string& worksheetName) { return worksheetName + ".PRN"; }
std::string pdfFileName(const std::string& worksheetName) { return worksheetName + ".PDF"; }
std::string documentTitle(const std::string& worksheetName) {
  return "Studyledger Deduction Worksheet for " + worksheetName;
}
std::string jobName(const std::string& worksheetName) { return "Studyledger worksheet " + worksheetName; }

std::string destinationText(const PrintDestination& destination, const std::string& worksheetName) {
  using QueueState = PrintDestination::QueueState;
  using Trouble = PrintDestination::HelperTrouble;
  const std::string q(1, kQueueMark);
  // Where the print goes instead, in fewer words where the line is short of room.
  const std::vector<std::string> toFiles = {": the worksheet goes to " + files(worksheetName),
                                            ": the print goes to " + files(worksheetName),
                                            ": " + files(worksheetName) + " only"};
  Wording words{{}, toFiles};
  switch (destination.state) {
    case State::kQueue:
      words.tails = {""};
      switch (destination.queueState) {
        case QueueState::kStopped:
          words.causes = {"Printer: " + q + " (stopped: the print will wait)"};
          break;
        case QueueState::kRejecting:
          words.causes = {"Printer: " + q + " (not accepting jobs)"};
          break;
        case QueueState::kReady:
          words.causes = {"Printer: " + q};
          break;
      }
      break;
    case State::kMissing:
      words.causes = missing(destination);
      break;
    case State::kNoScheduler:
      words.causes = unreachable(destination);
      break;
    case State::kNotAnswering:
      words.causes = {"The printer does not answer"};
      if (!destination.from.empty()) words.causes = namedPrinter(destination, " does not answer");
      words.tails.erase(words.tails.begin());
      break;
    case State::kHelperFailed: {
      if (!destination.from.empty()) {
        words.causes = unreachable(destination);
        break;
      }
      const char* what = destination.trouble == Trouble::kNotStarted ? "not started"
                         : destination.trouble == Trouble::kNotSafe  ? "not safe"
                         : destination.trouble == Trouble::kNotThere ? "not there"
                                                                     : "failed";
      words.causes = {"Print helper " + std::string(what)};
      break;
    }
    case State::kNone:
      words.causes = {"No printer set up"};
      break;
  }
  return onScreen(words, destination.queue);
}

std::string textOfStream(const std::string& stream) {
  std::string text = platform::cp437ToUtf8(stream);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped; a lone CR, or one at the very end, stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::string textJobOf(const std::string& stream) {
  std::string text = textOfStream(stream);
  if (text.ends_with("\f\n")) text.pop_back();
  return text;
}

std::string worksheetStream(const std::string& worksheetName, const worksheet::WorksheetRecord& record,
                            const depreciation::DepreciationResult& depreciation) {
  // Both pages draw on this one computation, and the stream is returned only when both are
  // complete, so an error on the way hands the caller no partial print.
  WorksheetComputation computation(record, depreciation);
  PrinterPort port;
  int pageNumber = 1;
  printPageHeading(port, worksheetName, pageNumber);
  printPageOne(port, computation);
  printPageHeading(port, worksheetName, pageNumber);
  printPageTwo(port, computation.figures());
  return port.stream();
}

PrintReport deliverPrint(platform::FileSystem& fs, platform::SystemPrinter& printer,
                         const PrintDestination& destination, const std::string& worksheetName,
                         const std::string& stream) {
  PrintReport r;
  const std::string prn = printerFileName(worksheetName);
  const std::string pdfName = pdfFileName(worksheetName);
  const platform::MadePdf pdf = printer.pdfOf(stream, documentTitle(worksheetName), destination.paper);

  // NAME.PRN first: without it there is no print at all.
  try {
    fs.append(prn, stream);
    r.printerFileWritten = true;
  } catch (const platform::AppError& e) {
    r.errorNumber = e.number();
    const Wording words{{prn + " could not be written: nothing was printed"}};
    r.reason = onScreen(words, {});
    r.wholeReason = whole(words, {});
    return r;
  }
  std::optional<platform::ErrorNumber> pdfFileError;
  if (!pdf.document.empty()) {
    try {
      fs.replaceContent(pdfName, platform::Bytes(pdf.document.begin(), pdf.document.end()));
      r.pdfWritten = true;
    } catch (const platform::AppError& e) {
      pdfFileError = e.number();
    }
  }

  std::vector<std::string> printerCause = destinationTrouble(destination);
  if (destination.state == State::kQueue) {
    r.jobFormat = destination.format != DocumentFormat::kPdf ? destination.format
                  : pdf.document.empty()                     ? DocumentFormat::kText
                                                             : DocumentFormat::kPdf;
    const std::string document = r.jobFormat == DocumentFormat::kPrinterStream ? stream
                                 : r.jobFormat == DocumentFormat::kPdf         ? pdf.document
                                                                               : textJobOf(stream);
    const platform::JobResult job = printer.submit(destination, r.jobFormat, jobName(worksheetName), document);
    r.job = job.outcome;
    r.requestId = job.requestId;
    if (job.outcome != Outcome::kSent) printerCause = {screenWords(job.why, destination.queue)};
  } else if (destination.state != State::kNone) {
    r.job = Outcome::kNotSent;
  }

  // What was written and sent: both files, or NAME.PRN alone (NAME.PDF, if any, an earlier
  // print's), and whether the printer has the print; each tail says all of it.
  const std::string q(1, kQueueMark);
  const bool sent = r.job == Outcome::kSent;
  const std::string notUpdated = pdfFileError ? "" : ", " + pdfName + " not updated";
  std::vector<std::string> tails;
  if (r.pdfWritten) {
    tails = {"; the worksheet is in " + files(worksheetName), "; " + files(worksheetName) + " written",
             "; " + prn + ", .PDF written"};
  } else if (sent) {
    tails = {"; the print went to " + q + " and " + prn + (pdfFileError ? "" : "; " + pdfName + " was not updated"),
             "; sent to " + q + " and " + prn + notUpdated, "; sent to " + q + notUpdated};
  } else {
    tails = {"; the worksheet is in " + prn + " only" + (pdfFileError ? "" : ", " + pdfName + " was not updated"),
             "; " + prn + " written" + notUpdated, "; only " + prn + " written"};
  }
  // The cause is shortened before the facts; only a job that may have printed goes before them
  // all: the way to find out is what matters then.
  if (r.job == Outcome::kMaybeSent) tails.emplace_back();
  Wording words{printerCause, tails};
  if (!printerCause.empty()) {
    r.errorNumber = platform::err::kDeviceUnavailable;
  } else if (!r.pdfWritten) {
    r.errorNumber = pdfFileError.value_or(platform::err::kDeviceUnavailable);
    words.causes = pdfFileError ? std::vector<std::string>{pdfName + " could not be written"}
                                : std::vector<std::string>{"no PDF: " + screenWords(pdf.whyNot), "no PDF"};
  } else {
    return r;
  }
  r.reason = onScreen(words, destination.queue);
  r.wholeReason = whole(words, destination.queue);
  return r;
}

}  // namespace sl::report

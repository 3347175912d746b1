// The way of a whole print to its files and its queue, and the words for what became of it.
#include "report/print_delivery.h"

#include "platform/app_error.h"
#include "platform/characters.h"
#include "platform/cp437.h"
#include "report/printed_layout.h"
#include "report/printer_port.h"
#include "report/worksheet_figures.h"

#include <algorithm>
#include <initializer_list>

namespace sl::report {
namespace {

using platform::DocumentFormat;
using platform::PrintDestination;
using State = PrintDestination::State;

// Where the queue's name stands in a line still to be fitted.
constexpr char kQueueMark = '\x01';

// Text of the print system or a helper (UTF-8) as the screen shows it: CP437, no control
// characters.
std::string plain(const std::string& utf8) { return platform::cp437WithoutControls(platform::utf8ToCp437(utf8)); }

// The same, with the destination's queue, where the words name it, marked so that it can be
// shortened to fit.
std::string screenWords(const std::string& utf8, const std::string& queue = {}) {
  std::string text = plain(utf8);
  const std::string name = plain(queue);
  if (const std::size_t at = name.empty() ? std::string::npos : text.find(name); at != std::string::npos)
    text.replace(at, name.size(), 1, kQueueMark);
  return text;
}

std::string shortened(const std::string& name, std::size_t width) {
  return name.size() <= width ? name : name.substr(0, width - 3) + "...";
}

std::string withQueue(const std::string& text, const std::string& queue) {
  std::string out;
  for (const char c : text) out += c == kQueueMark ? queue : std::string(1, c);
  return out;
}

// `cause` and the first of `tails` that fits kLineWidth once the queue's name (CP437) is put
// in; where none fits, the first that fits with the name shortened (to no fewer than 4
// columns); the last resort is the cause alone, cut.
std::string fitted(const std::string& cause, std::initializer_list<std::string> tails, const std::string& queue) {
  constexpr std::size_t kShortestName = 4;
  for (const bool shorten : {false, true}) {
    for (const std::string& tail : tails) {
      const std::string text = cause + tail;
      const auto marks = static_cast<std::size_t>(std::count(text.begin(), text.end(), kQueueMark));
      const std::size_t rest = text.size() - marks;
      if (!shorten && rest + marks * queue.size() <= kLineWidth) return withQueue(text, queue);
      if (shorten && marks > 0 && rest + marks * kShortestName <= kLineWidth)
        return withQueue(text, shortened(queue, (kLineWidth - rest) / marks));
    }
  }
  std::string text = withQueue(cause, shortened(queue, kShortestName));
  if (text.size() > kLineWidth) text = text.substr(0, kLineWidth - 3) + "...";
  return text;
}

std::string files(const std::string& worksheetName) {
  return printerFileName(worksheetName) + " and " + pdfFileName(worksheetName);
}

// Why the printer did not get the print, for a destination that was no queue; empty for one
// that was (and for none: no printer was meant).
std::string destinationTrouble(const PrintDestination& destination) {
  switch (destination.state) {
    case State::kMissing:
      return "Printer " + std::string(1, kQueueMark) + " not found";
    case State::kNotAnswering:
      return "no answer from the printer";
    case State::kHelperFailed:
      return screenWords(destination.why);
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
  const std::string queue = screenWords(destination.queue);
  const std::string toFiles = ": the worksheet goes to " + files(worksheetName);
  const std::string q(1, kQueueMark);
  switch (destination.state) {
    case State::kQueue:
      switch (destination.queueState) {
        case QueueState::kStopped:
          return fitted("Printer: " + q + " (stopped: the print will wait)", {""}, queue);
        case QueueState::kRejecting:
          return fitted("Printer: " + q + " (not accepting jobs)", {""}, queue);
        case QueueState::kReady:
          break;
      }
      return fitted("Printer: " + q, {""}, queue);
    case State::kMissing:
      return fitted("Printer " + q + " not found" + toFiles, {""}, queue);
    case State::kNotAnswering:
      return fitted("The printer does not answer: the print goes to " + files(worksheetName), {""}, queue);
    case State::kHelperFailed: {
      const char* what = destination.trouble == Trouble::kNotStarted ? "not started"
                         : destination.trouble == Trouble::kNotSafe  ? "not safe"
                                                                     : "failed";
      return fitted("Print helper " + std::string(what) + toFiles, {""}, queue);
    }
    case State::kNone:
      break;
  }
  return fitted("No printer set up" + toFiles, {""}, queue);
}

std::string textOfStream(const std::string& stream) {
  std::string text = platform::cp437ToUtf8(stream);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::string worksheetStream(const std::string& worksheetName, const worksheet::WorksheetRecord& record,
                            const depreciation::DepreciationResult& depreciation) {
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
    r.reason = fitted(prn + " could not be written: nothing was printed", {""}, {});
    return r;
  }
  int pdfFileError = 0;
  if (!pdf.document.empty()) {
    try {
      fs.replaceContent(pdfName, platform::Bytes(pdf.document.begin(), pdf.document.end()));
      r.pdfWritten = true;
    } catch (const platform::AppError& e) {
      pdfFileError = e.number();
    }
  }

  const std::string queue = screenWords(destination.queue);
  std::string printerCause = destinationTrouble(destination);
  if (destination.state == State::kQueue) {
    r.jobFormat = destination.format == DocumentFormat::kPrinterStream ? DocumentFormat::kPrinterStream
                  : pdf.document.empty()                               ? DocumentFormat::kText
                                                                       : DocumentFormat::kPdf;
    const std::string document = r.jobFormat == DocumentFormat::kPrinterStream ? stream
                                 : r.jobFormat == DocumentFormat::kPdf         ? pdf.document
                                                                               : textOfStream(stream);
    const platform::JobResult job = printer.submit(destination, r.jobFormat, jobName(worksheetName), document);
    switch (job.outcome) {
      case platform::JobResult::Outcome::kSent:
        r.job = PrintReport::Job::kSent;
        break;
      case platform::JobResult::Outcome::kNotSent:
        r.job = PrintReport::Job::kNotSent;
        printerCause = screenWords(job.why, destination.queue);
        break;
      case platform::JobResult::Outcome::kMaybeSent:
        r.job = PrintReport::Job::kMaybeSent;
        printerCause = screenWords(job.why, destination.queue);
        break;
    }
  } else if (destination.state != State::kNone) {
    r.job = PrintReport::Job::kNotSent;
  }

  // What was written: both files, or NAME.PRN alone, and whether the printer has the print.
  const std::string q(1, kQueueMark);
  const bool sent = r.job == PrintReport::Job::kSent;
  const std::string longTail = r.pdfWritten ? "; the worksheet is in " + files(worksheetName)
                               : sent       ? "; the print went to " + q + " and " + prn
                                            : "; the worksheet is in " + prn + " only";
  const std::string shortTail = r.pdfWritten ? "; " + files(worksheetName) + " written"
                                : sent       ? "; sent to " + q + ", " + prn + " written"
                                             : "; " + prn + " written";
  if (!printerCause.empty()) {
    r.errorNumber = platform::err::kDeviceUnavailable;
    r.reason = fitted(printerCause, {longTail, shortTail, ""}, queue);
  } else if (!r.pdfWritten) {
    r.errorNumber = pdfFileError != 0 ? pdfFileError : platform::err::kDeviceUnavailable;
    const std::string cause =
        pdfFileError != 0 ? pdfName + " could not be written" : "no PDF: " + screenWords(pdf.whyNot);
    r.reason = fitted(cause, {longTail, shortTail, ""}, queue);
  }
  return r;
}

}  // namespace sl::report

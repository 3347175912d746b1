// The print helpers, run by their paths with arguments and standard input; their answers are
// their exit status and standard output.
#include "platform/helper_printer.h"

#include "platform/app_error.h"
#include "platform/build_info.h"
#include "platform/child_process.h"
#include "platform/cp437.h"
#include "platform/file_system.h"

#include <unistd.h>
#include <cerrno>
#include <utility>

namespace sl::platform {
namespace {

// Finds the two helpers, runs one per request through runChild, and turns the way the child ended
// into a PrintDestination, a PDF or an AppError. Both directions of the one-line text form of a
// destination are here, so destinationLine and readDestinationLine have to change together. A
// lookup that finds nothing gives an empty path, which each request tests before it runs anything.
constexpr const char* kPrintHelper = "studyledger-print";
constexpr const char* kPdfHelper = "studyledger-pdf";

std::string findHelper(const std::string& programDirectory, const std::string& name) {
  // An empty folder would otherwise make the first path "/" + name, at the root of the file
  // system.
  if (programDirectory.empty()) return {};
  for (const std::string& path :
       {programDirectory + "/" + name, programDirectory + "/" + std::string(kHelpersFromProgram) + "/" + name}) {
    // A file that exists but may not be executed is passed over for the next path.
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// A helper's own words for a failure, cut to one line of reasonable length.
std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.size() > 200) line.resize(200);
  return line;
}

std::string formatWord(DocumentFormat format) { return format == DocumentFormat::kPdf ? "pdf" : "raw"; }

}  // namespace

std::string destinationLine(const PrintDestination& destination) {
  // kNotAnswering writes nothing too, so it reads back as no destination.
  if (destination.state != PrintDestination::State::kQueue) return {};
  return destination.queue + "\t" + formatWord(destination.format) + "\n";
}

PrintDestination readDestinationLine(const std::string& line) {
  PrintDestination d;
  if (line.empty()) return d;
  // Set before the checks, so that each early return below reports an unreadable line.
  d.state = PrintDestination::State::kNotAnswering;
  const std::size_t tab = line.find('\t');
  if (tab == 0 || tab == std::string::npos || line.back() != '\n') return d;
  // The 2 takes off the tab and the line end: "lp0\traw\n" has 8 characters and its tab at 3,
  // which leaves 3, "raw". A second tab or line would end up in the word and be refused.
  const std::string word = line.substr(tab + 1, line.size() - tab - 2);
  if (word != "pdf" && word != "raw") return d;
  d.state = PrintDestination::State::kQueue;
  d.queue = line.substr(0, tab);
  d.format = word == "pdf" ? DocumentFormat::kPdf : DocumentFormat::kPrinterStream;
  return d;
}

HelperPrinter::HelperPrinter(PrintHelpers helpers, PrintHelperLimits limits)
    : helpers_(std::move(helpers)), limits_(limits) {}

PrintHelpers HelperPrinter::findHelpers(const std::string& programDirectory) {
  return PrintHelpers{findHelper(programDirectory, kPrintHelper), findHelper(programDirectory, kPdfHelper)};
}

PrintDestination HelperPrinter::defaultDestination() {
  // Without the helper the program cannot reach a print system: the files only.
  if (helpers_.print.empty()) return {};
  const ChildRun run = runChild({helpers_.print, "destination"}, {}, limits_.destination, 64 * 1024);
  // A helper that cannot be started counts as a missing one, not as a print system that is silent.
  if (run.end == ChildRun::End::kNotStarted) return {};
  if (run.end != ChildRun::End::kExited || run.code != 0) {
    PrintDestination d;
    d.state = PrintDestination::State::kNotAnswering;
    return d;
  }
  return readDestinationLine(run.out);
}

std::string HelperPrinter::pdfOf(std::string_view stream, const std::string& title) {
  if (helpers_.pdf.empty()) throw AppError(err::kFileNotFound, std::string(kPdfHelper) + " not found");
  const ChildRun run = runChild({helpers_.pdf, cp437ToUtf8(title)}, stream, limits_.pdf);
  switch (run.end) {
    case ChildRun::End::kExited:
      // Exit status 0 is not enough: output that does not begin with the PDF mark becomes
      // kDeviceUnavailable.
      if (run.code == 0 && run.out.rfind("%PDF-", 0) == 0) return run.out;
      // The helper exits with the error number of its failure.
      throw AppError(run.code != 0 ? run.code : err::kDeviceUnavailable,
                     std::string(kPdfHelper) + ": " + firstLine(run.err));
    case ChildRun::End::kNotStarted:
      // Here run.code is an errno value, not an exit status.
      throw AppError(run.code == ENOENT ? err::kFileNotFound : errorNumberForErrno(run.code),
                     std::string(kPdfHelper) + " did not start");
    default:
      throw AppError(err::kDeviceUnavailable, std::string(kPdfHelper) + " did not finish");
  }
}

void HelperPrinter::submit(const PrintDestination& destination, const std::string& jobName, std::string_view document) {
  // Unlike pdfOf, every failure here carries kDeviceUnavailable; an exit status of 68, say, is not
  // passed on.
  if (helpers_.print.empty()) throw AppError(err::kDeviceUnavailable, std::string(kPrintHelper) + " not found");
  const ChildRun run =
      runChild({helpers_.print, "submit", destination.queue, formatWord(destination.format), cp437ToUtf8(jobName)},
               document, limits_.submit, 64 * 1024);
  if (run.end == ChildRun::End::kExited && run.code == 0) return;
  const std::string why = run.end == ChildRun::End::kTimedOut ? "no answer in time" : firstLine(run.err);
  throw AppError(err::kDeviceUnavailable, std::string(kPrintHelper) + ": " + why);
}

}  // namespace sl::platform

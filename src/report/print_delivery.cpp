// The way of a whole print to its files and its queue.
#include "report/print_delivery.h"

#include "platform/app_error.h"
#include "platform/cp437.h"

namespace sl::report {
namespace {

constexpr std::size_t kLineWidth = 78;

}  // namespace

std::string printerFileName(const std::string& worksheetName) { return worksheetName + ".PRN"; }
std::string pdfFileName(const std::string& worksheetName) { return worksheetName + ".PDF"; }
std::string documentTitle(const std::string& worksheetName) {
  return "Studyledger Deduction Worksheet for " + worksheetName;
}
std::string jobName(const std::string& worksheetName) { return "Studyledger worksheet " + worksheetName; }

std::string destinationText(const platform::PrintDestination& destination, const std::string& worksheetName) {
  using State = platform::PrintDestination::State;
  const std::string files = printerFileName(worksheetName) + " and " + pdfFileName(worksheetName);
  std::string text;
  switch (destination.state) {
    case State::kQueue:
      text = "Printer: " + platform::utf8ToCp437(destination.queue);
      break;
    case State::kNotAnswering:
      text = "The printer does not answer: the worksheet goes to " + files;
      break;
    case State::kNone:
      text = "No printer set up: the worksheet goes to " + files;
      break;
  }
  if (text.size() > kLineWidth) text.resize(kLineWidth);
  return text;
}

void deliverPrint(platform::FileSystem& fs, platform::SystemPrinter& printer,
                  const platform::PrintDestination& destination, const std::string& worksheetName,
                  const std::string& stream) {
  const std::string pdf = printer.pdfOf(stream, documentTitle(worksheetName));
  fs.append(printerFileName(worksheetName), stream);
  fs.replaceContent(pdfFileName(worksheetName), platform::Bytes(pdf.begin(), pdf.end()));
  switch (destination.state) {
    case platform::PrintDestination::State::kNone:
      return;
    case platform::PrintDestination::State::kNotAnswering:
      throw platform::AppError(platform::err::kDeviceUnavailable, "the print system did not answer");
    case platform::PrintDestination::State::kQueue:
      printer.submit(destination, jobName(worksheetName),
                     destination.format == platform::DocumentFormat::kPdf ? pdf : stream);
      return;
  }
}

}  // namespace sl::report

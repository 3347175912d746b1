// The system printer: where the print system sends a print by default, the worksheet as a PDF
// document, and one job handed to the print system. The real one runs the print helpers (the
// print libraries never load into the program itself); the in-memory one stands in for tests.
#pragma once

#include <string>
#include <string_view>

namespace sl::platform {

// What a queue is given: the PDF for a queue that renders documents, the exact printer stream
// for a raw queue with a line printer behind it.
enum class DocumentFormat { kPdf, kPrinterStream };

struct PrintDestination {
  enum class State {
    kNone,          // no default destination, or no print system at all: the files only
    kQueue,         // the default queue, `queue`
    kNotAnswering,  // a print system is there but did not answer in time
  };
  State state = State::kNone;
  std::string queue;  // the queue's name as the print system spells it (UTF-8)
  DocumentFormat format = DocumentFormat::kPdf;
};

class SystemPrinter {
 public:
  virtual ~SystemPrinter() = default;

  // The default destination by the print system's own rules. Never fails and never waits
  // more than a few seconds: trouble reaching the print system is a state of the answer.
  [[nodiscard]] virtual PrintDestination defaultDestination() = 0;

  // The printed pages of `stream` (the printer's CP437 character stream: CR LF line ends, form
  // feeds) as a PDF document titled `title` (CP437). Failures raise AppError.
  virtual std::string pdfOf(std::string_view stream, const std::string& title) = 0;

  // One job named `jobName` (CP437) holding `document` to the destination's queue. A queue or
  // print system that cannot take it, or does not answer in time, raises AppError 68.
  virtual void submit(const PrintDestination& destination, const std::string& jobName, std::string_view document) = 0;
};

}  // namespace sl::platform

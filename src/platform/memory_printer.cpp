// The in-memory system printer.
#include "platform/memory_printer.h"

#include "platform/app_error.h"

#include <utility>

namespace sl::platform {

MemoryPrinter& MemoryPrinter::destination(PrintDestination d) {
  destination_ = std::move(d);
  return *this;
}

MemoryPrinter& MemoryPrinter::refuseJobs() {
  refuseJobs_ = true;
  return *this;
}

MemoryPrinter& MemoryPrinter::failPdf(int errorNumber) {
  // Held as an optional, so even 0 counts as a failure, and every later pdfOf() throws, not just
  // the next.
  pdfFailure_ = errorNumber;
  return *this;
}

std::string MemoryPrinter::standInPdf(std::string_view stream, const std::string& title) {
  return "%PDF stand-in: " + title + "\n" + std::string(stream);
}

PrintDestination MemoryPrinter::defaultDestination() {
  ++queries_;
  return destination_;
}

std::string MemoryPrinter::pdfOf(std::string_view stream, const std::string& title) {
  if (pdfFailure_) throw AppError(*pdfFailure_, "stand-in PDF failure");
  return standInPdf(stream, title);
}

void MemoryPrinter::submit(const PrintDestination& destination, const std::string& jobName, std::string_view document) {
  // Thrown before anything is stored, so a refused job never shows in jobs().
  if (refuseJobs_) throw AppError(err::kDeviceUnavailable, "the queue takes no jobs");
  // Queue and format come from the argument, not from destination_; the document is copied because
  // its view may not outlive the call.
  jobs_.push_back(Job{destination.queue, jobName, destination.format, std::string(document)});
}

}  // namespace sl::platform

// The system printer through the two print helpers installed beside the program, which alone
// load the print libraries: studyledger-print (CUPS: the default destination and the jobs) and
// studyledger-pdf (cairo: the PDF). Each request runs one helper to its end, bounded in time.
#pragma once

#include "platform/system_printer.h"

#include <chrono>
#include <string>

namespace sl::platform {

// The paths of the two programs; empty when not found.
struct PrintHelpers {
  std::string print;
  std::string pdf;
};

// How long each request may take before the helper is ended.
struct PrintHelperLimits {
  std::chrono::milliseconds destination{3000};
  std::chrono::milliseconds pdf{10000};
  std::chrono::milliseconds submit{5000};
};

class HelperPrinter : public SystemPrinter {
 public:
  explicit HelperPrinter(PrintHelpers helpers, PrintHelperLimits limits = {});

  // The helpers of a program in `programDirectory`: beside it (the build tree), else in the
  // installed helpers' folder, kHelpersFromProgram from it (libexec/studyledger under the
  // program's prefix).
  static PrintHelpers findHelpers(const std::string& programDirectory);

  // SystemPrinter
  PrintDestination defaultDestination() override;
  std::string pdfOf(std::string_view stream, const std::string& title) override;
  void submit(const PrintDestination& destination, const std::string& jobName, std::string_view document) override;

 private:
  PrintHelpers helpers_;
  PrintHelperLimits limits_;
};

// The line studyledger-print writes for a destination, and its reading back: the queue's name,
// a tab, "pdf" or "raw", a line end; nothing at all for no destination. A line that says
// neither reads as no answer.
std::string destinationLine(const PrintDestination& destination);
PrintDestination readDestinationLine(const std::string& line);

}  // namespace sl::platform

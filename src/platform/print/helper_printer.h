// The system printer through the two print helpers installed beside the program, which alone
// load the print libraries: studyledger-print (CUPS: the default destination and the jobs) and
// studyledger-pdf (cairo: the PDF). Each request runs one helper to its end, bounded in time;
// platform/print/helper_protocol.h is what they say to each other.
#pragma once

#include "platform/print/helper_protocol.h"
#include "platform/print/named_printer.h"
#include "platform/print/system_printer.h"

#include "platform/program_location.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace sl::platform {

// The paths of the two programs, empty when none can be used, and then why (UTF-8, one line).
struct PrintHelpers {
  std::string print;
  std::string pdf;
  std::string printWhyNot;
  std::string pdfWhyNot;
  bool printNotSafe = false;  // studyledger-print is there, but where others could change it
  // The two programs, opened where their places were checked: each runs from its descriptor,
  // never from its path again. One given by its path alone (a test's stand-in) is opened when
  // the printer is made.
  SharedFd printFile = nullptr;
  SharedFd pdfFile = nullptr;
};

// How long each request may take before the helper is ended: a second more than the print
// helper's own bounds, so that it can end its own way and say what became of the job.
struct PrintHelperLimits {
  std::chrono::milliseconds destination = helper_protocol::kDestinationLimit + std::chrono::seconds(1);
  std::chrono::milliseconds pdf{10000};
  std::chrono::milliseconds submit =
      helper_protocol::kJobLimit + helper_protocol::kCancelLimit + std::chrono::seconds(1);
};

// The most a helper's answer may hold: a worksheet's PDF is about 15 KB.
inline constexpr std::size_t kMostPdfBytes = 4u << 20;
inline constexpr std::size_t kMostAnswerBytes = 64u << 10;

class HelperPrinter : public SystemPrinter {
 public:
  explicit HelperPrinter(PrintHelpers helpers, PrintHelperLimits limits = {});
  // The helpers of the program in `programDirectory` (findHelpers), looked for at the first
  // request, so that the start pays nothing for them; what was found then is kept.
  static HelperPrinter ofProgramIn(std::string programDirectory, PrintHelperLimits limits = {});

  // The helpers of a program in `programDirectory`: beside it (the build tree), else in the
  // installed helpers' folder (libexec/studyledger under the program's prefix); a helper
  // found where it cannot be trusted (program_location.h) counts as not there.
  static PrintHelpers findHelpers(const std::string& programDirectory);

  // SystemPrinter
  PrintDestination defaultDestination() override;
  PrintDestination namedDestination(const std::string& queue) override;
  MadePdf pdfOf(std::string_view stream, const std::string& title, Paper paper) override;
  JobResult submit(const PrintDestination& destination, DocumentFormat format, const std::string& jobName,
                   std::string_view document) override;

 private:
  // The printer the user named, or the scheduler's default for none.
  PrintDestination destinationOf(const std::optional<NamedPrinter>& named);
  // The destination `name`, or the scheduler's default for none, as the print helper answers.
  PrintDestination destinationFor(const std::string* name);
  HelperPrinter(std::function<PrintHelpers()> find, PrintHelperLimits limits);
  // Finds the helpers when that is still to be done.
  void findOnce();

  std::function<PrintHelpers()> find_;  // empty once done
  PrintHelpers helpers_;
  PrintHelperLimits limits_;
};

}  // namespace sl::platform

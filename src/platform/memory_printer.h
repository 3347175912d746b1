// The in-memory system printer of the tests: no destination unless a test sets one, a
// stand-in PDF that names its title and holds the stream, and every job kept.
#pragma once

#include "platform/system_printer.h"

#include <optional>
#include <string>
#include <vector>

namespace sl::platform {

class MemoryPrinter : public SystemPrinter {
 public:
  struct Job {
    std::string queue;
    std::string jobName;
    DocumentFormat format;
    std::string document;
  };

  // What defaultDestination() answers from now on (no destination at first).
  MemoryPrinter& destination(PrintDestination d);
  // From now on submit() fails as a queue that takes no jobs (68).
  MemoryPrinter& refuseJobs();
  // From now on pdfOf() fails with this error number.
  MemoryPrinter& failPdf(int errorNumber);

  // The bytes pdfOf() gives for a stream and title.
  static std::string standInPdf(std::string_view stream, const std::string& title);

  const std::vector<Job>& jobs() const { return jobs_; }
  int destinationQueries() const { return queries_; }

  // SystemPrinter
  PrintDestination defaultDestination() override;
  std::string pdfOf(std::string_view stream, const std::string& title) override;
  void submit(const PrintDestination& destination, const std::string& jobName, std::string_view document) override;

 private:
  PrintDestination destination_;
  bool refuseJobs_ = false;
  std::optional<int> pdfFailure_;
  std::vector<Job> jobs_;
  int queries_ = 0;
};

}  // namespace sl::platform

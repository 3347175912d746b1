// The in-memory system printer of the tests: no destination unless a test sets one, a
// stand-in PDF that names its title and paper and holds the stream, and every job kept.
#pragma once

#include "platform/print/system_printer.h"

#include <deque>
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
  // What the next defaultDestination() answers, once, before the one set above.
  MemoryPrinter& thenDestination(PrintDestination d);
  // From now on submit() answers so, with these words, and keeps no job.
  MemoryPrinter& refuseJobs(std::string why = "Office_Laser is not accepting jobs");
  MemoryPrinter& loseJobAnswers(std::string why = "the print may have reached Office_Laser: check with lpstat");
  // From now on pdfOf() makes none, for this reason.
  MemoryPrinter& failPdf(std::string whyNot = "the PDF helper failed");

  // The bytes pdfOf() gives for a stream, title and paper.
  static std::string standInPdf(std::string_view stream, const std::string& title, Paper paper = Paper::kLetter);

  // The request id of the `job`th job kept (from 1) on `queue`: "Office_Laser-1".
  static std::string requestId(const std::string& queue, std::size_t job);

  const std::vector<Job>& jobs() const { return jobs_; }
  int destinationQueries() const { return queries_; }
  // The queues namedDestination() was asked for, in order.
  const std::vector<std::string>& namedQueries() const { return named_; }

  // SystemPrinter
  PrintDestination defaultDestination() override;
  // Answers as defaultDestination() does, the queue named in it.
  PrintDestination namedDestination(const std::string& queue) override;
  MadePdf pdfOf(std::string_view stream, const std::string& title, Paper paper) override;
  JobResult submit(const PrintDestination& destination, DocumentFormat format, const std::string& jobName,
                   std::string_view document) override;

 private:
  PrintDestination destination_;
  std::deque<PrintDestination> next_;
  std::optional<JobResult> jobAnswer_;
  std::optional<std::string> pdfFailure_;
  std::vector<Job> jobs_;
  std::vector<std::string> named_;
  int queries_ = 0;
};

}  // namespace sl::platform

// The in-memory system printer.
#include "platform/print/memory_printer.h"

#include <utility>

namespace sl::platform {

// Answers printer calls from memory, with results set beforehand, and records what it was asked.
// The setters return the object so that they can be chained. Queued destinations are handed out in
// order before the fixed one, while a set job answer or PDF failure holds for every later call
// until it is replaced.
MemoryPrinter& MemoryPrinter::destination(PrintDestination d) {
  destination_ = std::move(d);
  return *this;
}

MemoryPrinter& MemoryPrinter::thenDestination(PrintDestination d) {
  next_.push_back(std::move(d));
  return *this;
}

MemoryPrinter& MemoryPrinter::refuseJobs(std::string why) {
  jobAnswer_ = JobResult::notSent(std::move(why));
  return *this;
}

// Shares jobAnswer_ with refuseJobs, so the later of the two calls wins.
MemoryPrinter& MemoryPrinter::loseJobAnswers(std::string why) {
  jobAnswer_ = JobResult::maybeSent(std::move(why));
  return *this;
}

MemoryPrinter& MemoryPrinter::failPdf(std::string whyNot) {
  pdfFailure_ = std::move(whyNot);
  return *this;
}

std::string MemoryPrinter::standInPdf(std::string_view stream, const std::string& title, Paper paper) {
  return std::string(paper == Paper::kA4 ? "%PDF stand-in on A4: " : "%PDF stand-in: ") + title + "\n" +
         std::string(stream);
}

std::string MemoryPrinter::requestId(const std::string& queue, std::size_t job) {
  // Drops the instance: "rawq/duplex" with job 2 gives "rawq-2".
  return queue.substr(0, queue.find('/')) + "-" + std::to_string(job);
}

PrintDestination MemoryPrinter::defaultDestination() {
  ++queries_;
  if (!next_.empty()) {
    PrintDestination d = std::move(next_.front());
    next_.pop_front();
    return d;
  }
  return destination_;
}

PrintDestination MemoryPrinter::namedDestination(const std::string& queue) {
  named_.push_back(queue);
  // Goes through defaultDestination, so a named query also raises queries_ and uses up a queued
  // destination.
  PrintDestination d = defaultDestination();
  d.queue = queue;
  d.from = "-d";
  return d;
}

MadePdf MemoryPrinter::pdfOf(std::string_view stream, const std::string& title, Paper paper) {
  if (pdfFailure_) return {{}, *pdfFailure_};
  return {standInPdf(stream, title, paper), {}};
}

JobResult MemoryPrinter::submit(const PrintDestination& destination, DocumentFormat format, const std::string& jobName,
                                std::string_view document) {
  // A job answered this way is not added to jobs_.
  if (jobAnswer_) return *jobAnswer_;
  jobs_.push_back(Job{destination.queue, jobName, format, std::string(document)});
  // Taken after the push, so the first job is number 1.
  return JobResult::sent(requestId(destination.queue, jobs_.size()));
}

}  // namespace sl::platform

// studyledger-print: the print system for the program, which never loads libcups itself. The
// program runs it at every print with the verbs of platform/print/helper_protocol.h:
// `destination [QUEUE]` (the destination as one line) and `submit QUEUE pdf|raw|text JOBNAME
// <document`.
#include "platform/characters.h"
#include "platform/print/helper_protocol.h"
#include "print_helpers/cups_queue.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace hp = sl::platform::helper_protocol;

int say(int status, const std::string& words) {
  std::fprintf(stderr, "%s\n", sl::platform::withoutControls(words).c_str());
  return status;
}

int destination(const std::optional<std::string>& name) {
  try {
    const std::string line = hp::destinationLine(sl::printing::cupsDestination(name));
    std::fputs(line.c_str(), stdout);
    return std::fflush(stdout) == 0 ? hp::kDone : say(hp::kNoAnswer, "the answer could not be handed on");
  } catch (const sl::printing::NoAnswer& e) {
    return say(hp::kNoAnswer, e.what());
  }
}

int submit(const std::string& queue, sl::platform::DocumentFormat format, const std::string& jobName) {
  std::ios::sync_with_stdio(false);
  const std::string document{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  const sl::platform::JobResult job = sl::printing::cupsSubmit(queue, format, jobName, document);
  switch (job.outcome) {
    case sl::platform::JobResult::Outcome::kSent:
      // The scheduler has the job whether or not its id can be handed on.
      if (!job.requestId.empty()) {
        std::fputs(hp::requestIdLine(job.requestId).c_str(), stdout);
        std::fflush(stdout);
      }
      return hp::kDone;
    case sl::platform::JobResult::Outcome::kNotSent:
      return say(hp::kNotSent, job.why);
    case sl::platform::JobResult::Outcome::kMaybeSent:
      return say(hp::kNoAnswer, job.why);
  }
  return hp::kNotSent;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view verb = argc > 1 ? argv[1] : "";
  sl::platform::DocumentFormat format{};
  const bool isDestination = (argc == 2 || argc == 3) && verb == hp::kDestinationVerb;
  const bool isSubmit = argc == 5 && verb == hp::kSubmitVerb && hp::readFormatWord(argv[3], format);
  if (!isDestination && !isSubmit) {
    std::fprintf(stderr,
                 "usage: studyledger-print destination [QUEUE]\n"
                 "       studyledger-print submit QUEUE pdf|raw|text JOBNAME <document\n");
    return hp::kUsage;
  }
  try {
    if (isDestination) return destination(argc == 3 ? std::optional<std::string>(argv[2]) : std::nullopt);
    return submit(argv[2], format, argv[4]);
  } catch (const std::bad_alloc&) {
    return say(hp::kOutOfMemory, "studyledger-print: out of memory");
  }
}

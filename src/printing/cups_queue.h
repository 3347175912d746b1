// The print system through libcups: the default destination by libcups's own rules
// (lpoptions, the LPDEST and PRINTER variables, the scheduler's default; CUPS_SERVER names the
// scheduler), what its queue is given, and one job to it.
#pragma once

#include "platform/system_printer.h"

#include <string>
#include <string_view>
#include <vector>

namespace sl::printing {

// What a queue says of itself, as far as the choice of document goes.
struct QueueFacts {
  std::string makeAndModel;
  std::string preferredFormat;  // document-format-preferred; empty when it names none
  std::vector<std::string> supportedFormats;
};

// A queue that renders documents (it prefers PDF, or takes PDF and is not raw) gets the PDF;
// a raw queue, with a line printer behind it, or one that takes no PDF gets the printer stream.
platform::DocumentFormat formatFor(const QueueFacts& facts);

// The default destination; State::kNone when there is none or no scheduler answers at all.
platform::PrintDestination cupsDefaultDestination();

// One job `jobName` holding `document` to `queue` ("name" or "name/instance"). A queue that is
// stopped or takes no jobs, and any failure on the way, raise AppError 68 with CUPS's words.
void cupsSubmit(const std::string& queue, platform::DocumentFormat format, const std::string& jobName,
                std::string_view document);

}  // namespace sl::printing

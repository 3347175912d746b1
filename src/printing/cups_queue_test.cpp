// What a queue is given, by what it says of itself.
#include "printing/cups_queue.h"

#include <gtest/gtest.h>

namespace sl::printing {
namespace {

using platform::DocumentFormat;

// Calls formatFor on hand-made facts, so no scheduler is needed. The cases cover each of its
// outcomes, including those where two facts disagree.
TEST(QueueFormat, RenderingQueuesGetThePdfRawQueuesTheStream) {
  struct Case {
    const char* what;
    QueueFacts facts;
    DocumentFormat format;
  };
  // Contains PDF, so in the cases that use it the supported list alone would always choose the
  // PDF; a different result must come from the model name.
  const std::vector<std::string> everything = {"application/octet-stream", "application/pdf", "text/plain",
                                               "application/vnd.cups-raw"};
  // The second and third cases differ only in the preferred format, which pins that it is tested
  // before the raw name.
  const Case cases[] = {
      {"it prefers PDF", {"Generic PDF Printer", "application/pdf", everything}, DocumentFormat::kPdf},
      {"a raw queue takes anything but wants the line printer's bytes",
       {"Local Raw Printer", "", everything},
       DocumentFormat::kPrinterStream},
      {"it prefers PDF, whatever its name", {"Local Raw Printer", "application/pdf", everything}, DocumentFormat::kPdf},
      {"a driver queue that takes PDF", {"HP LaserJet 4 Plus", "", everything}, DocumentFormat::kPdf},
      {"it takes no PDF",
       {"Line printer", "", {"text/plain", "application/vnd.cups-raw"}},
       DocumentFormat::kPrinterStream},
  };
  for (const Case& c : cases) {
    // Names the failing case, as the expectation below is shared by them all.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(formatFor(c.facts), c.format);
  }
}

}  // namespace
}  // namespace sl::printing

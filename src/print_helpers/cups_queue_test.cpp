// What a queue is given, by what it says of itself.
#include "print_helpers/cups_queue.h"

#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sl::printing {
namespace {

using platform::DocumentFormat;

TEST(QueueFormat, RenderingQueuesGetThePdfRawQueuesTheStream) {
  struct Case {
    const char* what;
    QueueFacts facts;
    DocumentFormat format;
  };
  const std::vector<std::string> everything = {"application/octet-stream", "application/pdf", "text/plain",
                                               "application/vnd.cups-raw"};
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
    SCOPED_TRACE(c.what);
    EXPECT_EQ(formatFor(c.facts), c.format);
  }
}

// A class is told by its members: all raw, the exact stream; all rendering, the PDF; of both
// kinds, the text, which prints sensibly on both; none that could be told, the stream, which
// wastes no paper on a line printer.
TEST(QueueFormat, AClassIsGivenWhatItsMembersTake) {
  using F = DocumentFormat;
  EXPECT_EQ(formatForMembers({F::kPrinterStream}), F::kPrinterStream);
  EXPECT_EQ(formatForMembers({F::kPrinterStream, F::kPrinterStream}), F::kPrinterStream);
  EXPECT_EQ(formatForMembers({F::kPrinterStream, F::kPdf}), F::kText);
  EXPECT_EQ(formatForMembers({F::kPdf, F::kPdf, F::kPrinterStream}), F::kText);
  EXPECT_EQ(formatForMembers({F::kPdf}), F::kPdf);
  EXPECT_EQ(formatForMembers({F::kPdf, F::kPdf}), F::kPdf);
  EXPECT_EQ(formatForMembers({}), F::kPrinterStream);
}

TEST(QueuePaper, A4InEverySpellingElseLetter) {
  for (const char* a4 : {"iso_a4_210x297mm", "A4", "a4", "A4,tray-1"})
    EXPECT_EQ(paperOf(a4), platform::Paper::kA4) << a4;
  for (const char* other : {"na_letter_8.5x11in", "Letter", "letter", "na_legal_8.5x14in", "A5", "", "nonsense"})
    EXPECT_EQ(paperOf(other), platform::Paper::kLetter) << other;
}

}  // namespace
}  // namespace sl::printing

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

// A class has no paper of its own: its members' when all that name one agree.
TEST(QueuePaper, AClassTakesThePaperItsMembersAgreeOn) {
  using P = platform::Paper;
  struct Case {
    const char* what;
    std::vector<std::string> members;
    std::optional<P> paper;
  };
  const Case cases[] = {
      {"one A4 member", {"iso_a4_210x297mm"}, P::kA4},
      {"A4 in two spellings, and a raw member that names none", {"iso_a4_210x297mm", "", "A4"}, P::kA4},
      {"Letter", {"na_letter_8.5x11in"}, P::kLetter},
      {"members that disagree", {"iso_a4_210x297mm", "na_letter_8.5x11in"}, std::nullopt},
      {"none names one", {"", ""}, std::nullopt},
      {"no members", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(paperOfMembers(c.members), c.paper);
  }
}

}  // namespace
}  // namespace sl::printing

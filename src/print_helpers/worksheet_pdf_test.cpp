// The worksheet's PDF as a reader sees it: the pages, their size and title, the text of every
// line in order, everything inside the margins, a file qpdf finds sound.
#include "print_helpers/worksheet_pdf.h"

#include "platform/app_error.h"
#include "testing/pdf_checks.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace sl::printing {
namespace {

using sl::testing::TempDir;

constexpr const char* kFont = SL_PDF_FONT_FILE;

// The PDF of a stream, written to a file of the current folder for the tools.
std::string pdfFile(const std::string& stream, const std::string& title, const std::string& name = "W.PDF") {
  TempDir::writeFile(name, worksheetPdf(printedPages(stream), title, kFont));
  return name;
}

void expectSameText(const std::string& pdf, const std::string& stream, int pages) {
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    EXPECT_EQ(sl::testing::pdfLineWords(pdf, page), sl::testing::streamLineWords(stream, page));
  }
}

class GoldenPdf : public ::testing::TestWithParam<std::string> {};

std::string streamName(const ::testing::TestParamInfo<std::string>& param) {
  std::string name = param.param.substr(0, param.param.find('.'));
  name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
  return name;
}

TEST_P(GoldenPdf, ShowsEachPrintedLineOnItsLetterPage) {
  const std::string stream = TempDir::readFile(sl::testing::sourceDir() + "/tests/golden/" + GetParam());
  TempDir dir;
  const std::string pdf = pdfFile(stream,
                                  "Studyledger Deduction Worksheet for \xC3\x9C"
                                  "BERALL");
  EXPECT_EQ(sl::testing::pdfInfo(pdf, "Pages"), "2");
  EXPECT_EQ(sl::testing::pdfInfo(pdf, "Page size"), "612 x 792 pts (letter)");
  EXPECT_EQ(sl::testing::pdfInfo(pdf, "Title"),
            "Studyledger Deduction Worksheet for \xC3\x9C"
            "BERALL");
  expectSameText(pdf, stream, 2);
  EXPECT_EQ(sl::testing::wordOutsideMargins(pdf, kMargin), "");
  sl::testing::runTool({"/usr/bin/qpdf", "--check", pdf});
  const std::string fonts = sl::testing::runTool({"/usr/bin/pdffonts", pdf});
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find(" yes yes yes "), std::string::npos) << "embedded, subset, with a Unicode map:\n" << fonts;
}

// On A4 the same lines, inside the same half-inch margins.
TEST_P(GoldenPdf, ShowsEachPrintedLineOnItsA4Page) {
  const std::string stream = TempDir::readFile(sl::testing::sourceDir() + "/tests/golden/" + GetParam());
  TempDir dir;
  TempDir::writeFile("A4.PDF", worksheetPdf(printedPages(stream), "a4", kFont, platform::Paper::kA4));
  EXPECT_EQ(sl::testing::pdfInfo("A4.PDF", "Pages"), "2");
  EXPECT_EQ(sl::testing::pdfInfo("A4.PDF", "Page size"), "595.276 x 841.89 pts (A4)");
  expectSameText("A4.PDF", stream, 2);
  EXPECT_EQ(sl::testing::wordOutsideMargins("A4.PDF", kMargin), "");
}

INSTANTIATE_TEST_SUITE_P(Streams, GoldenPdf,
                         ::testing::Values("area_basis_both_carried.prn", "renter_indirect_carried.prn",
                                           "time_basis_depreciation_carried.prn", "whole_home_nothing_carried.prn"),
                         streamName);

// Amounts of a million make lines of 82 columns, and a line broken before a wide figure makes
// a page longer; a page longer and wider still is set smaller, never cut.
TEST(WorksheetPdf, LongAndWideLinesStayInsideTheMargins) {
  std::string page82;
  for (int line = 0; line < 66; ++line)
    page82 += std::string(66, ' ') + "%1,234,567.00 L" + std::to_string(line) + "\r\n";
  std::string page120;
  for (int line = 0; line < 120; ++line) page120 += "line" + std::to_string(line) + std::string(110, ' ') + "end\r\n";
  const std::string stream = page82 + "\f\r\n" + page120 + "\f\r\n";
  TempDir dir;
  const std::string pdf = pdfFile(stream, "wide");
  EXPECT_EQ(sl::testing::pdfInfo(pdf, "Pages"), "2");
  EXPECT_EQ(sl::testing::wordOutsideMargins(pdf, kMargin), "");
  expectSameText(pdf, stream, 2);
}

// Code page 437's line drawing and accented letters come out as the same Unicode characters.
TEST(WorksheetPdf, CodePage437TextIsUnicodeText) {
  TempDir dir;
  const std::string pdf = pdfFile(
      "\r\n  \xDA\xC4\xC4\xBF Se\xA4or M\x81ller \x9C"
      "5\r\n\f\r\n",
      "cp437");
  EXPECT_EQ(sl::testing::pdfLineWords(pdf, 1),
            (std::vector<std::vector<std::string>>{{"\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90", "Se\xC3\xB1or",
                                                    "M\xC3\xBCller",
                                                    "\xC2\xA3"
                                                    "5"}}));
}

TEST(WorksheetPdf, AMissingFontIsAMissingFile) {
  TempDir dir;
  try {
    (void)worksheetPdf(printedPages("x\f"), "t", std::filesystem::current_path().string() + "/NoSuchFont.ttf");
    FAIL() << "a document without its font";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kFileNotFound);
  }
  TempDir::writeFile("Broken.ttf", "not a font");
  try {
    (void)worksheetPdf(printedPages("x\f"), "t", "Broken.ttf");
    FAIL() << "a document in a broken font";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kPathFileAccess);
  }
}

}  // namespace
}  // namespace sl::printing

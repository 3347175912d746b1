// The printed worksheet against printer streams written out by hand, byte for byte, and
// the printer port's positioning and line ends.
#include "report/printed_layout.h"

#include "platform/app_error.h"
#include "testing/golden_worksheets.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace sl::report {
namespace {

using sl::testing::TempDir;
using worksheet::WorksheetRecord;
using namespace sl::testing::golden;

// Where two streams part: the first line and column (both from 1) that differ, with both lines.
::testing::AssertionResult sameStream(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  std::size_t lineStart = at;
  int line = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if (expected[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  if (line == 1) lineStart = 0;
  auto lineOf = [lineStart](const std::string& s) {
    std::size_t end = s.find('\n', lineStart);
    return s.substr(lineStart, end == std::string::npos ? std::string::npos : end + 1 - lineStart);
  };
  auto visible = [](const std::string& s) {
    std::string out;
    for (char c : s) {
      if (c == '\r')
        out += "<CR>";
      else if (c == '\n')
        out += "<LF>";
      else if (c == '\f')
        out += "<FF>";
      else
        out += c;
    }
    return out;
  };
  std::ostringstream msg;
  msg << "first difference at line " << line << ", column " << (at - lineStart + 1) << " (byte " << at << ")\n"
      << "  expected: [" << visible(lineOf(expected)) << "]\n"
      << "  actual:   [" << visible(lineOf(actual)) << "]\n"
      << "  lengths: expected " << expected.size() << ", actual " << actual.size();
  return ::testing::AssertionFailure() << msg.str();
}

// Both pages as the print flow sends them, with the depreciation result given directly.
std::string printBothPages(const std::string& name, const WorksheetRecord& record,
                           const depreciation::DepreciationResult& dep) {
  PrinterPort port;
  WorksheetComputation computation(printCopy(record), dep);
  int pageNumber = 1;
  printPageHeading(port, name, pageNumber);
  printPageOne(port, computation);
  printPageHeading(port, name, pageNumber);
  printPageTwo(port, computation.figures());
  EXPECT_EQ(pageNumber, 3);
  return port.stream();
}

std::string golden(const std::string& file) {
  return TempDir::readFile(sl::testing::sourceDir() + "/tests/golden/" + file);
}

class GoldenWorksheet : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenWorksheet, PrintsTheHandWrittenStream) {
  const GoldenCase& c = GetParam();
  const std::string expected = golden(c.goldenFile);
  EXPECT_TRUE(sameStream(printBothPages(c.worksheetName, c.record, c.depreciation), expected));
}

std::string goldenName(const ::testing::TestParamInfo<GoldenCase>& param) { return param.param.caseName; }

INSTANTIATE_TEST_SUITE_P(Cases, GoldenWorksheet,
                         ::testing::Values(areaBasisBothCarried(), timeBasisDepreciationCarried(),
                                           renterIndirectCarried(), wholeHomeNothingCarried()),
                         goldenName);

TEST(PageHeading, NumbersThePagesAsPlainNumbers) {
  EXPECT_EQ(plainNumber(1), " 1 ");
  EXPECT_EQ(plainNumber(12), " 12 ");
  EXPECT_EQ(plainNumber(-3), "-3 ");
}

TEST(PrinterPort, PositionsByColumnAndEndsLinesWithCrLf) {
  PrinterPort port;
  port.at(5, "abc");  // blanks to column 5
  port.at(8, "d");    // directly at the position: nothing in between
  port.print("ef");
  port.at(4, "g");  // already past column 4: a line end first
  port.lineEnd();
  port.at(1, "h");
  port.formFeed();
  port.lineEnd();
  EXPECT_TRUE(sameStream(port.stream(), "    abcdef\r\n   g\r\nh\f\r\n"));
}

// Areas never entered: everything up to the label of line 3 is composed, then overflow (and
// the print goes nowhere).
TEST(PageOne, AreasNeverEnteredStopAtLine3AfterItsLabel) {
  PrinterPort port;
  WorksheetComputation computation(printCopy(WorksheetRecord::defaults()), {});
  int pageNumber = 1;
  printPageHeading(port, "EMPTY", pageNumber);
  try {
    printPageOne(port, computation);
    FAIL() << "page 1 went through";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kOverflow);
  }
  EXPECT_EQ(port.stream(),
            "\r\n              Studyledger Deduction Worksheet for EMPTY              Page  1 \r\n"
            "\r\n"
            "         ---- USAGE BASIS ---\r\n"
            "       AREA BASIS\r\n"
            "    1. Area used for business                                  0\r\n"
            "    2. Total area of home                                      0\r\n"
            "    3. Percentage of home area used for business");
}

}  // namespace
}  // namespace sl::report

// The PDF tools run as a person would run them.
#include "testing/pdf_checks.h"

#include "platform/child_process.h"
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

namespace sl::testing {
namespace {

// Runs the PDF tools and turns what they print into values and words that a test can compare. A
// page of a PDF and a page of the printer stream both pass through split and lineWords, which drop
// blank lines and the width of gaps, so the two come out in the same form. Tools are started
// through runTool, which marks the running test as failed but still returns, so its callers go on
// with whatever output there was.
std::vector<std::vector<std::string>> lineWords(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (!words.empty()) out.push_back(words);
  }
  return out;
}

std::vector<std::string> split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  // Empty parts are kept: "a\n" split by "\n" gives "a" and "". `by` must not be empty, or the
  // search would stay at the same place for ever.
  for (std::size_t next; (next = text.find(by, at)) != std::string::npos; at = next + by.size())
    parts.push_back(text.substr(at, next - at));
  parts.push_back(text.substr(at));
  return parts;
}

}  // namespace

std::string runTool(const std::vector<std::string>& argv) {
  const platform::ChildRun run = platform::runChild(argv, "", std::chrono::seconds(30));
  if (run.end == platform::ChildRun::End::kNotStarted) {
    ADD_FAILURE() << argv[0] << " is missing: bash scripts/setup.sh installs poppler-utils and qpdf";
    return {};
  }
  EXPECT_TRUE(run.end == platform::ChildRun::End::kExited && run.code == 0)
      << argv[0] << " failed (" << run.code << "): " << run.err << run.out;
  return run.out;
}

std::string pdfInfo(const std::string& file, const std::string& field) {
  std::istringstream in(runTool({"/usr/bin/pdfinfo", file}));
  for (std::string line; std::getline(in, line);) {
    // The name must start the line and be followed by its colon, so "Page" does not find "Page
    // size:".
    if (line.rfind(field + ":", 0) != 0) continue;
    // "Pages:   2" gives "2"; a field with nothing but blanks gives an empty text, a missing one
    // "(no Pages)".
    const std::size_t value = line.find_first_not_of(' ', field.size() + 1);
    return value == std::string::npos ? "" : line.substr(value);
  }
  return "(no " + field + ")";
}

std::vector<std::vector<std::string>> pdfLineWords(const std::string& file, int page) {
  const std::string n = std::to_string(page);
  return lineWords(split(runTool({"/usr/bin/pdftotext", "-layout", "-f", n, "-l", n, file, "-"}), "\n"));
}

std::vector<std::vector<std::string>> streamLineWords(const std::string& stream, int page) {
  const std::vector<std::string> pages = split(stream, "\f");
  // After a closing form feed there is one more, empty part: it gives no lines, just as a page out
  // of range does.
  if (page < 1 || static_cast<std::size_t>(page) > pages.size()) return {};
  return lineWords(split(platform::cp437ToUtf8(pages[static_cast<std::size_t>(page) - 1]), "\r\n"));
}

std::string wordOutsideMargins(const std::string& file, double margin) {
  // pdftotext -bbox writes one element a line: <page width=".." height=".."> and
  // <word xMin=".." yMin=".." xMax=".." yMax="..">text</word>.
  auto number = [](const std::string& line, const std::string& name) {
    const std::size_t at = line.find(name + "=\"");
    // A missing xMin or yMin becomes -1, which lies outside for a margin of 0 or more; stod stops
    // at the closing quote.
    return at == std::string::npos ? -1.0 : std::stod(line.substr(at + name.size() + 2));
  };
  double width = 0;
  double height = 0;
  for (const std::string& line : split(runTool({"/usr/bin/pdftotext", "-bbox", file, "-"}), "\n")) {
    if (line.find("<page ") != std::string::npos) {
      // The size holds for the words that follow, up to the next page element, so pages of
      // different sizes are each measured by their own.
      width = number(line, "width");
      height = number(line, "height");
    } else if (const std::size_t w = line.find("<word "); w != std::string::npos) {
      const double x0 = number(line, "xMin"), y0 = number(line, "yMin");
      const double x1 = number(line, "xMax"), y1 = number(line, "yMax");
      // On a page 612 wide with a margin of 36, a word may reach from 36 to 576, both included.
      if (x0 < margin || y0 < margin || x1 > width - margin || y1 > height - margin) return line.substr(w);
    }
  }
  return {};
}

}  // namespace sl::testing

// Test support: a PDF looked at with the tools a person would use (poppler-utils' pdfinfo and
// pdftotext, qpdf), and the printer stream it should show.
#pragma once

#include <string>
#include <vector>

namespace sl::testing {

// A tool's standard output; the test fails when it cannot run or does not exit 0.
std::string runTool(const std::vector<std::string>& argv);

// One field of pdfinfo ("Pages", "Page size", "Title"), its value trimmed.
std::string pdfInfo(const std::string& file, const std::string& field);

// The words of each non-blank line: of page `page` (from 1) as pdftotext -layout reads it, and
// of a stream's page (CR LF lines, form feeds between pages, CP437 shown as UTF-8).
std::vector<std::vector<std::string>> pdfLineWords(const std::string& file, int page);
std::vector<std::vector<std::string>> streamLineWords(const std::string& stream, int page);

// Every word box of the document lies inside the page's margins (an empty text when so, else
// the first word outside).
std::string wordOutsideMargins(const std::string& file, double margin);

}  // namespace sl::testing

// The printed pages as a PDF document, drawn with cairo's PDF surface in a monospace font: one
// US Letter page per printed page, each character at its line and column, as real text.
#pragma once

#include "printing/printed_pages.h"

#include <string>
#include <vector>

namespace sl::printing {

// Letter paper in points, and the margin every line keeps to on each side.
inline constexpr double kPageWidth = 612;
inline constexpr double kPageHeight = 792;
inline constexpr double kMargin = 36;

// A line printer's page: 66 lines of 80 columns. They fill the height inside the margins at
// 10 points; a page with more lines or wider lines is set smaller until it fits.
inline constexpr int kPaperLines = 66;
inline constexpr int kPaperColumns = 80;
inline constexpr double kFontSize = 10;

// The document, titled `title` (UTF-8), in the TrueType font of `fontFile`. A font that cannot
// be read raises AppError 53 (missing) or 75; a failure of cairo's, 7 (out of memory) or 57.
std::string worksheetPdf(const std::vector<PrintedPage>& pages, const std::string& title, const std::string& fontFile);

}  // namespace sl::printing

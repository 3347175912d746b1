// The printed pages as a PDF document, drawn with cairo's PDF surface in a monospace font: one
// page per printed page, each character at its line and column, as real text.
#pragma once

#include "platform/print/system_printer.h"
#include "print_helpers/printed_pages.h"

#include <string>
#include <vector>

namespace sl::printing {

// Letter and A4 paper in points, and the margin every line keeps to on each side.
struct PaperSize {
  double width;
  double height;
};
inline constexpr PaperSize kLetter = {612, 792};
inline constexpr PaperSize kA4 = {210 / 25.4 * 72, 297 / 25.4 * 72};
inline constexpr double kMargin = 36;
PaperSize sizeOf(platform::Paper paper);

// A line printer's page: 66 lines of 80 columns. They fill the height inside the margins at
// 10 points; a page with more lines or wider lines is set smaller until it fits.
inline constexpr int kPaperLines = 66;
inline constexpr int kPaperColumns = 80;
inline constexpr double kFontSize = 10;

// The document, titled `title` (UTF-8), in the TrueType font of `fontFile`, on `paper`. A font
// that cannot be read raises AppError 53 (missing) or 75; a failure of cairo's, 7 (out of
// memory) or 57.
std::string worksheetPdf(const std::vector<PrintedPage>& pages, const std::string& title, const std::string& fontFile,
                         platform::Paper paper = platform::Paper::kLetter);

}  // namespace sl::printing

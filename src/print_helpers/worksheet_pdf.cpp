// Drawing the pages: FreeType reads the font file itself (no font configuration is looked
// up, so the document is the same on every machine with the font), cairo lays out the glyphs,
// subsets the font into the document and writes the text so that readers can extract it.
#include "print_helpers/worksheet_pdf.h"

#include "platform/app_error.h"
#include "platform/cp437.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>
#include <algorithm>
#include <cstdint>

namespace sl::printing {
namespace {

namespace err = platform::err;

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

[[noreturn]] void cairoFailed(cairo_status_t status) {
  throw platform::AppError(status == CAIRO_STATUS_NO_MEMORY ? err::kOutOfMemory : err::kDeviceIo,
                           std::string("cairo: ") + cairo_status_to_string(status));
}

// The font as a cairo font face that owns its FreeType face.
cairo_font_face_t* loadFont(const std::string& fontFile) {
  struct stat st {};
  if (::stat(fontFile.c_str(), &st) != 0)
    throw platform::AppError(err::kFileNotFound, "font " + fontFile + " not found");
  // One FreeType library for the helper's whole run, as cairo keeps faces of it in its caches.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
  }();
  if (library == nullptr) throw platform::AppError(err::kOutOfMemory, "FreeType would not start");
  FT_Face face = nullptr;
  if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0)
    throw platform::AppError(err::kPathFileAccess, "font " + fontFile + " unreadable");
  cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  static const cairo_user_data_key_t kFaceKey{};
  const cairo_status_t status =
      cairo_font_face_set_user_data(fontFace, &kFaceKey, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(fontFace);
    FT_Done_Face(face);
    cairoFailed(status);
  }
  return fontFace;
}

// The UTF-8 text of a run of CP437 characters.
std::string unicodeText(std::string_view cp437) {
  std::string out;
  for (const char c : cp437) out += platform::utf8Encode(platform::cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

// Owners of cairo's objects, destroyed in the reverse order of their making.
struct Drawing {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_font_face_t* font = nullptr;
  ~Drawing() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
    if (font != nullptr) cairo_font_face_destroy(font);
  }
};

void check(cairo_t* cr) {
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) cairoFailed(cairo_status(cr));
}

}  // namespace

PaperSize sizeOf(platform::Paper paper) { return paper == platform::Paper::kA4 ? kA4 : kLetter; }

std::string worksheetPdf(const std::vector<PrintedPage>& pages, const std::string& title, const std::string& fontFile,
                         platform::Paper paper) {
  const PaperSize size = sizeOf(paper);
  std::string pdf;
  Drawing d;
  d.font = loadFont(fontFile);
  d.surface = cairo_pdf_surface_create_for_stream(appendTo, &pdf, size.width, size.height);
  if (cairo_surface_status(d.surface) != CAIRO_STATUS_SUCCESS) cairoFailed(cairo_surface_status(d.surface));
  cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATOR, "Studyledger");
  d.cr = cairo_create(d.surface);
  cairo_set_font_face(d.cr, d.font);
  cairo_set_font_size(d.cr, kFontSize);
  check(d.cr);

  // One size for the whole document: the largest page decides it.
  std::size_t lines = kPaperLines;
  std::size_t columns = kPaperColumns;
  for (const PrintedPage& page : pages) {
    lines = std::max(lines, page.lines.size());
    for (const std::string& line : page.lines) columns = std::max(columns, line.size());
  }
  // At 10 points a paper page's 66 lines, from the top of the first to the bottom of the
  // last, fill the height inside the margins (less a point to spare); the line pitch keeps that
  // ratio to the font size. A longer page, or a wider line, sets everything smaller.
  cairo_font_extents_t font{};
  cairo_font_extents(d.cr, &font);
  const double width = size.width - 2 * kMargin;
  const double height = size.height - 2 * kMargin - 1;
  const double lineHeight = (font.ascent + font.descent) / kFontSize;
  const double pitchRatio = (height / kFontSize - lineHeight) / (kPaperLines - 1);
  const double scale = std::min(
      {1.0, width / (static_cast<double>(columns) * font.max_x_advance),
       ((kPaperLines - 1) * pitchRatio + lineHeight) / (static_cast<double>(lines - 1) * pitchRatio + lineHeight)});
  cairo_set_font_size(d.cr, kFontSize * scale);
  cairo_font_extents(d.cr, &font);
  const double advance = font.max_x_advance;
  const double pitch = kFontSize * scale * pitchRatio;
  // The paper's 80 columns stand in the middle of the sheet; a wider line reaches to the right.
  const double left = (size.width - static_cast<double>(kPaperColumns) * advance) / 2;
  const double leftWhenWide = size.width - kMargin - static_cast<double>(columns) * advance;
  const double x0 = std::max(kMargin, std::min(left, leftWhenWide));

  cairo_set_source_rgb(d.cr, 0, 0, 0);
  for (const PrintedPage& page : pages) {
    for (std::size_t row = 0; row < page.lines.size(); ++row) {
      const std::string& line = page.lines[row];
      const double baseline = kMargin + static_cast<double>(row) * pitch + font.ascent;
      // Each run of characters at its own column, so the blanks between them stay exact.
      std::size_t at = line.find_first_not_of(' ');
      while (at != std::string::npos) {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        cairo_move_to(d.cr, x0 + static_cast<double>(at) * advance, baseline);
        cairo_show_text(d.cr, unicodeText(std::string_view(line).substr(at, end - at)).c_str());
        at = line.find_first_not_of(' ', end);
      }
    }
    cairo_show_page(d.cr);
    check(d.cr);
  }
  cairo_destroy(d.cr);
  d.cr = nullptr;
  cairo_surface_finish(d.surface);
  if (cairo_surface_status(d.surface) != CAIRO_STATUS_SUCCESS) cairoFailed(cairo_surface_status(d.surface));
  return pdf;
}

}  // namespace sl::printing

// studyledger-pdf: the worksheet's PDF, made apart from the program so that the program
// never loads cairo. The program runs it at every print, as platform/print/helper_protocol.h says:
//
//     studyledger-pdf TITLE [letter|a4]  <printer-stream  >document.pdf
#include "platform/app_error.h"
#include "platform/descriptor.h"
#include "platform/print/helper_protocol.h"
#include "print_helpers/printed_pages.h"
#include "print_helpers/worksheet_pdf.h"

#include <unistd.h>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <new>
#include <string>

#ifndef SL_PDF_FONT_FILE
// A build may define its own path; the same literal is used for drawing and for naming the font in
// error messages.
#define SL_PDF_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
#endif

namespace {

namespace hp = sl::platform::helper_protocol;
namespace err = sl::platform::err;

int say(int status, const std::string& words) {
  std::fprintf(stderr, "%s\n", words.c_str());
  return status;
}

// The default path gives "DejaVuSansMono.ttf"; with no slash, npos + 1 wraps to 0 and the whole
// string is kept.
std::string fontName() {
  const std::string file = SL_PDF_FONT_FILE;
  return file.substr(file.rfind('/') + 1);
}

}  // namespace

int main(int argc, char** argv) {
  sl::platform::Paper paper = sl::platform::Paper::kLetter;
  // The paper word is read only when argc is 3, so argv[2] exists; with the title alone, paper
  // stays Letter.
  if (argc != 2 && !(argc == 3 && hp::readPaperWord(argv[2], paper))) {
    std::fprintf(stderr, "usage: studyledger-pdf TITLE [letter|a4] <printer-stream >document.pdf\n");
    return hp::kUsage;
  }
  try {
    // Has to come before the first read of std::cin.
    std::ios::sync_with_stdio(false);
    const std::string stream{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    // The whole PDF is built in memory before a byte is written, so a failure in drawing leaves
    // stdout empty.
    const std::string pdf =
        sl::printing::worksheetPdf(sl::printing::printedPages(stream), argv[1], SL_PDF_FONT_FILE, paper);
    if (!sl::platform::writeAll(STDOUT_FILENO, pdf.data(), pdf.size()))
      return say(hp::kPdfFailed, "the PDF could not be handed on");
    return hp::kDone;
  } catch (const sl::platform::AppError& e) {
    // The two font failures get statuses of their own; anything unlisted becomes kPdfFailed with
    // the error's own text.
    switch (e.number()) {
      case err::kFileNotFound:
        return say(hp::kFontMissing, "its font " + fontName() + " is missing");
      case err::kPathFileAccess:
        return say(hp::kFontUnreadable, "its font " + fontName() + " cannot be read");
      case err::kOutOfMemory:
        return say(hp::kOutOfMemory, "out of memory");
      default:
        return say(hp::kPdfFailed, std::string("it could not be drawn (") + e.what() + ")");
    }
  } catch (const std::bad_alloc&) {
    // Running out while reading stdin or building strings ends in the same status as kOutOfMemory
    // above.
    return say(hp::kOutOfMemory, "out of memory");
  }
}

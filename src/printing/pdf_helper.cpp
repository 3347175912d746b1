// studyledger-pdf: the worksheet's PDF, made apart from the program so that the program
// never loads cairo. The program runs it at every print:
//
//     studyledger-pdf TITLE  <printer-stream  >document.pdf
//
// TITLE is UTF-8. It exits 0 with the document on its standard output, or with the program's
// error number of its failure (53 the font is missing, 7 out of memory ...) and a line on its
// standard error.
#include "platform/app_error.h"
#include "platform/descriptor.h"
#include "printing/printed_pages.h"
#include "printing/worksheet_pdf.h"

#include <unistd.h>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <new>
#include <string>

#ifndef SL_PDF_FONT_FILE
#define SL_PDF_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
#endif

int main(int argc, char** argv) {
  namespace err = sl::platform::err;
  if (argc != 2) {
    std::fprintf(stderr, "usage: studyledger-pdf TITLE <printer-stream >document.pdf\n");
    return err::kIllegalValue;
  }
  try {
    std::ios::sync_with_stdio(false);
    const std::string stream{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const std::string pdf = sl::printing::worksheetPdf(sl::printing::printedPages(stream), argv[1], SL_PDF_FONT_FILE);
    if (!sl::platform::writeAll(STDOUT_FILENO, pdf.data(), pdf.size())) {
      std::fprintf(stderr, "studyledger-pdf: the document could not be handed on\n");
      return err::kDeviceIo;
    }
    return 0;
  } catch (const sl::platform::AppError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return e.number();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "studyledger-pdf: out of memory\n");
    return err::kOutOfMemory;
  }
}

// studyledger-print: the print system for the program, which never loads libcups itself. The
// program runs it at every print:
//
//     studyledger-print destination
//         writes the default destination as "QUEUE<tab>pdf" or "QUEUE<tab>raw" and a line end
//         (what the queue is given), or nothing when there is none or no scheduler; exits 0
//     studyledger-print submit QUEUE pdf|raw JOBNAME  <document
//         one job; exits 0 once the scheduler has it, else 68 with CUPS's words on its
//         standard error
//
// QUEUE and JOBNAME are UTF-8.
#include "platform/app_error.h"
#include "platform/helper_printer.h"
#include "printing/cups_queue.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <new>
#include <string>

int main(int argc, char** argv) {
  namespace err = sl::platform::err;
  const bool destination = argc == 2 && std::strcmp(argv[1], "destination") == 0;
  const bool submit = argc == 5 && std::strcmp(argv[1], "submit") == 0 &&
                      (std::strcmp(argv[3], "pdf") == 0 || std::strcmp(argv[3], "raw") == 0);
  if (!destination && !submit) {
    std::fprintf(stderr,
                 "usage: studyledger-print destination\n"
                 "       studyledger-print submit QUEUE pdf|raw JOBNAME <document\n");
    return err::kIllegalValue;
  }
  try {
    if (destination) {
      const std::string line = sl::platform::destinationLine(sl::printing::cupsDefaultDestination());
      std::fputs(line.c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : err::kDeviceIo;
    }
    std::ios::sync_with_stdio(false);
    const std::string document{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const auto format = std::strcmp(argv[3], "pdf") == 0 ? sl::platform::DocumentFormat::kPdf
                                                         : sl::platform::DocumentFormat::kPrinterStream;
    sl::printing::cupsSubmit(argv[2], format, argv[4], document);
    return 0;
  } catch (const sl::platform::AppError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return e.number();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "studyledger-print: out of memory\n");
    return err::kOutOfMemory;
  }
}

// Where a print goes, and how it gets there whole: the complete stream is first made into a
// PDF, then appended to NAME.PRN in one write, then NAME.PDF is written anew, and last the job
// goes to the default queue. A failure on the way stops there, so nothing half printed is
// left in a file or on paper.
#pragma once

#include "platform/file_system.h"
#include "platform/system_printer.h"

#include <string>

namespace sl::report {

// `worksheetName` followed by ".PRN" and ".PDF".
std::string printerFileName(const std::string& worksheetName);
std::string pdfFileName(const std::string& worksheetName);
// The PDF's title and the job's name.
std::string documentTitle(const std::string& worksheetName);
std::string jobName(const std::string& worksheetName);

// The Prepare Printer screen's line on where the print goes (CP437, at most 78 columns).
std::string destinationText(const platform::PrintDestination& destination, const std::string& worksheetName);

// Failures raise AppError: the PDF's own, the file's own number (61 a full disk, 70 a
// read-only folder ...) for NAME.PRN or NAME.PDF, and 68 for a queue that cannot take the job
// or a print system that did not answer; the files are written by then.
void deliverPrint(platform::FileSystem& fs, platform::SystemPrinter& printer,
                  const platform::PrintDestination& destination, const std::string& worksheetName,
                  const std::string& stream);

}  // namespace sl::report

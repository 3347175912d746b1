// Where a print goes, and how it gets there whole. One rule: a complete print always reaches
// NAME.PRN (appended in one write) and, for a raw queue, the printer; NAME.PDF is its picture,
// written anew, and a PDF that cannot be made or written takes away only the PDF: a queue
// that renders documents then gets the PDF made in memory, or, when none could be made, the
// print as UTF-8 text. What became of each way is told in one line. A print that ends before
// its last line (the 0/0 of line 3, a rate table error, leaving the interview) writes nothing.
//
// Nothing here needs a screen: printWorksheet (report/worksheet_print.h) is the whole print
// for any caller, the Reports menu's print flow and the command line's print among them.
#pragma once

#include "depreciation/classify_depreciation.h"
#include "platform/file_system.h"
#include "platform/print/system_printer.h"
#include "worksheet/worksheet_record.h"

#include <optional>
#include <string>

namespace sl::report {

// `worksheetName` followed by ".PRN" and ".PDF".
std::string printerFileName(const std::string& worksheetName);
std::string pdfFileName(const std::string& worksheetName);
// The PDF's title and the job's name.
std::string documentTitle(const std::string& worksheetName);
std::string jobName(const std::string& worksheetName);

// The widest line the screens give a print's words.
inline constexpr std::size_t kLineWidth = 78;
// The most of a queue's name the screens show: a longer one is shown as its first 21
// characters and "...", on the printer prompt and the reason line alike.
inline constexpr std::size_t kLongestShownName = 24;

// The Prepare Printer screen's line on where the print goes (CP437, at most kLineWidth
// columns, the queue's name shown as kLongestShownName says).
std::string destinationText(const platform::PrintDestination& destination, const std::string& worksheetName);

// The printer stream as UTF-8 text: code page 437 in UTF-8, each CR LF a line feed, the form
// feeds kept.
std::string textOfStream(const std::string& stream);
// The same as a queue is given it: without the line end after the last form feed, which would
// start a sheet of its own.
std::string textJobOf(const std::string& stream);

// What became of one print.
struct [[nodiscard]] PrintReport {
  bool printerFileWritten = false;
  bool pdfWritten = false;
  // What became of the job: nothing when no printer was meant; not sent when one was meant but
  // could not be reached.
  std::optional<platform::JobResult::Outcome> job;
  platform::DocumentFormat jobFormat = platform::DocumentFormat::kPdf;  // what the queue was given
  std::string requestId;  // a sent job's request id ("rawq-46"), when the print system gave one
  // None when the print reached every place the printer prompt named; else the number of the
  // error screen that shows what did not: a file's own (61 a full disk, 70 read-only, 75 a
  // folder in its place ...), else 68 for the printer or a print helper. A print whose job was
  // sent can have failed only in its PDF.
  std::optional<platform::ErrorNumber> errorNumber;
  std::string reason;       // then: what happened and what was written (CP437, at most kLineWidth)
  std::string wholeReason;  // the same in its fullest words, for a line of no fixed width (UTF-8)
};

// The complete printer stream of one print: the page heading and page 1, then the heading and
// page 2. The computation's failure (AppError 6: the areas' 0/0) is raised.
std::string worksheetStream(const std::string& worksheetName, const worksheet::WorksheetRecord& record,
                            const depreciation::DepreciationResult& depreciation);

// The whole stream to NAME.PRN, NAME.PDF and the destination's queue, by the rule above.
PrintReport deliverPrint(platform::FileSystem& fs, platform::SystemPrinter& printer,
                         const platform::PrintDestination& destination, const std::string& worksheetName,
                         const std::string& stream);

}  // namespace sl::report

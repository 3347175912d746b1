// The printed worksheet: the page heading, page 1 with lines 1 to 19, and page 2 with the
// carry-forwards to 1989 and where each amount is deducted.
#pragma once

#include "report/printer_port.h"
#include "report/worksheet_figures.h"

#include <string>

namespace sl::report {

// A number as the page heading prints it: a sign position, the digits, one blank (" 1 ").
std::string plainNumber(int value);

// An empty line, the title with the worksheet's name and the page number; then the page
// counter moves on by one.
void printPageHeading(PrinterPort& port, const std::string& worksheetName, int& pageNumber);

// Page 1's body. Each line's figures are worked out just before the line is printed, so a
// failure (the 0/0 of line 3) stops the page right there. Ends with the footnote and a form
// feed.
void printPageOne(PrinterPort& port, WorksheetComputation& computation);

// Page 2's body from the carry-forwards of a finished page 1; ends with a form feed on a line
// of its own.
void printPageTwo(PrinterPort& port, const WorksheetFigures& figures);

}  // namespace sl::report

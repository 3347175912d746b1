// The printer port.
#include "report/printer_port.h"

namespace sl::report {

// Appends everything to one string while column_ counts the next character's column. Texts should
// hold no line breaks, since only lineEnd() and a wrapping at() start that count again.
void PrinterPort::at(int column, std::string_view text) {
  if (column_ > column) {
    stream_ += kLineEnd;
    column_ = 1;
  }
  if (column_ < column) stream_.append(static_cast<std::size_t>(column - column_), ' ');
  stream_ += text;
  column_ = column + static_cast<int>(text.size());
}

void PrinterPort::print(std::string_view text) {
  stream_ += text;
  column_ += static_cast<int>(text.size());
}

void PrinterPort::lineEnd() {
  stream_ += kLineEnd;
  column_ = 1;
}

// Leaves column_ as it was, so the page printers follow it with lineEnd().
void PrinterPort::formFeed() { stream_ += kFormFeed; }

}  // namespace sl::report

// The printer port: the worksheet's character stream (CR LF line ends, column positioning,
// form feeds, CP437 text) appended to the printer file NAME.PRN in the current directory.
#pragma once

#include "platform/file_system.h"

#include <string>
#include <string_view>

namespace sl::report {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr char kFormFeed = '\f';

// `worksheetName` followed by ".PRN".
std::string printerFileName(const std::string& worksheetName);

// The printer's error number for a failure of the printer file (the file layer's number).
int printerErrorNumber(int fileErrorNumber);

// Every item goes to the file as soon as it is printed, so a failure part way through a page
// leaves everything before it printed, as paper would. Failures raise AppError with the
// printer's number.
class PrinterPort {
 public:
  PrinterPort(platform::FileSystem& fs, std::string fileName);

  // Column positioning (columns from 1): blanks up to `column`; when the position is already
  // past it, a line end first and blanks on the new line. Then the text.
  void at(int column, std::string_view text);
  // Text directly behind the previous item.
  void print(std::string_view text);
  // Carriage return and line feed; the position goes back to column 1.
  void lineEnd();
  // The page eject character, directly behind the previous item.
  void formFeed();

 private:
  void send(const std::string& bytes);

  platform::FileSystem& fs_;
  std::string fileName_;
  int column_ = 1;  // where the next character falls on the current line
};

}  // namespace sl::report

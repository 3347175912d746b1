// The printer port: the worksheet's character stream (CR LF line ends, column positioning,
// form feeds, CP437 text), composed in memory. Only a complete print leaves the program.
#pragma once

#include <string>
#include <string_view>

namespace sl::report {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr char kFormFeed = '\f';

class PrinterPort {
 public:
  // Column positioning (columns from 1): blanks up to `column`; when the position is already
  // past it, a line end first and blanks on the new line. Then the text.
  void at(int column, std::string_view text);
  // Text directly behind the previous item.
  void print(std::string_view text);
  // Carriage return and line feed; the position goes back to column 1.
  void lineEnd();
  // The page eject character, directly behind the previous item.
  void formFeed();

  // Everything printed so far.
  const std::string& stream() const { return stream_; }

 private:
  std::string stream_;
  int column_ = 1;  // where the next character falls on the current line
};

}  // namespace sl::report

// The error words of every error number.
#include "failure/error_words.h"

#include "platform/app_error.h"
#include "ui/number_text.h"

#include <array>

namespace sl::failure {
namespace {

namespace err = platform::err;

struct DiskMessage {
  int number;
  int col;
  std::string_view text;
};

// The numbers with a message of their own; all on row 12 with the instruction on row 14.
constexpr std::array<DiskMessage, 4> kDiskMessages = {{
    {err::kDiskFull, 35, " Disk Full "},
    {err::kDiskMedia, 29, " Disk Error/Bad Disk "},
    {err::kDiskNotReady, 29, " Disk Drive Not Ready "},
    {err::kDeviceUnavailable, 30, " Device Not Available "},
}};

// The file is named as the error carries it; the line is centred on row 12.
ErrorWords damagedRateTableWords(std::string_view fileName) {
  std::string message = fileName.empty() ? std::string(" Rate Table File Is Damaged ")
                                         : " Rate Table File " + std::string(fileName) + " Is Damaged ";
  const int col = 41 - static_cast<int>(message.size()) / 2;
  return {{{12, col, std::move(message)}}};
}

}  // namespace

ErrorWords errorWords(int number, std::string_view detail) {
  if (number == err::kOverflow)
    return {{{10, 30, " Overflow - Error #6 "}, {12, 16, " Perhaps you didn't enter home & office footage "}}, " - "};
  if (number == err::kDamagedRateTable) return damagedRateTableWords(detail);
  for (const auto& m : kDiskMessages)
    if (m.number == number) return {{{12, m.col, std::string(m.text)}}};
  return {{{10, 34, "OOPS !"}, {10, 59, " Error #:  " + ui::standardText(static_cast<long long>(number)) + " "}},
          " ",
          true};
}

std::string wordsOf(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (c == ' ') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::string errorLine(int errorNumber, std::string_view detail) {
  const ErrorWords words = errorWords(errorNumber, detail);
  std::string line;
  for (const ErrorMessage& m : words.messages) {
    if (!line.empty()) line += words.joiner;
    line += wordsOf(m.text);
  }
  return line;
}

}  // namespace sl::failure

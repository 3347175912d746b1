// The error words of every error number.
#include "failure/error_words.h"

#include "platform/app_error.h"
#include "ui/number_text.h"

#include <array>
#include <string>

namespace sl::failure {
namespace {

namespace err = platform::err;

struct DiskMessage {
  platform::ErrorNumber number;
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

// The causes, in the words of the manual page's ERRORS section (a test holds the two together).
const std::vector<ErrorCause> kCauses = {
    {err::kOutOfMemory, "out of memory: the system refused the program memory"},
    {err::kDivisionByZero, "division by zero: an office area over a home area of 0"},
    {err::kFileNotFound, "file not found"},
    {err::kDeviceIo, "input/output error: the disk or device failed to read or write a file"},
    {err::kInputPastEnd, "input past end of file: a rate table ends too soon"},
    {err::kBadFileName, "bad file name: the file system refuses the name"},
    {err::kTooManyFiles, "too many files: the limit of open files is reached"},
    {err::kPermissionDenied, "permission denied: a file or folder you may not read or write"},
    {err::kPathFileAccess, "path/file access error: something other than a plain file stands under the name"},
    {err::kPathNotFound, "path not found: a part of the file's path is not a folder, or symbolic links loop"},
};

// The cause where the failure names what it concerns; empty where the words name nothing.
std::string namedCause(platform::ErrorNumber number, std::string_view detail) {
  if (detail.empty()) return {};
  if (detail == platform::kInThisFolder)
    return number == err::kPermissionDenied ? "cannot write in this folder: permission denied" : std::string();
  if (number == err::kInputPastEnd) return std::string(detail) + " ends too soon";
  if (number == err::kFileNotFound)
    return "file not found: " + std::string(detail) +
           " is neither in the current folder nor in the installed tables folder";
  return {};
}

}  // namespace

const std::vector<ErrorCause>& errorCauses() { return kCauses; }

ErrorWords errorWords(platform::ErrorNumber number, std::string_view detail) {
  if (number == err::kOverflow)
    return {{{10, 30, " Overflow - Error #6 "}, {12, 16, " Perhaps you didn't enter home & office footage "}}, " - "};
  if (number == err::kDamagedRateTable) return damagedRateTableWords(detail);
  for (const auto& m : kDiskMessages)
    if (m.number == number) return {{{12, m.col, std::string(m.text)}}};
  return {{{10, 34, "OOPS !"},
           {10, 59, " Error #:  " + ui::standardText(static_cast<long long>(platform::numberOf(number))) + " "}},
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

std::string errorLine(platform::ErrorNumber errorNumber, std::string_view detail) {
  const ErrorWords words = errorWords(errorNumber, detail);
  if (!words.general) {
    std::string line;
    for (const ErrorMessage& m : words.messages) {
      if (!line.empty()) line += words.joiner;
      line += wordsOf(m.text);
    }
    return line;
  }
  std::string cause = namedCause(errorNumber, detail);
  for (const ErrorCause& c : kCauses)
    if (cause.empty() && c.number == errorNumber) cause = c.words;
  // A number nothing in the program raises (the ERRORS section has none of these).
  if (cause.empty()) cause = "a failure the program did not plan on";
  return cause + " (error " + std::to_string(platform::numberOf(errorNumber)) + ")";
}

}  // namespace sl::failure

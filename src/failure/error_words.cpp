// The error words of every error number.
#include "failure/error_words.h"

#include "platform/app_error.h"
#include "ui/number_text.h"

#include <string>

namespace sl::failure {
namespace {

namespace err = platform::err;

// A number with a message of its own on row 12, the instruction on row 14.
ErrorWords ownMessage(int col, std::string_view text) { return {{{12, col, std::string(text)}}}; }

// The general screen ("OOPS !") with the number, and the cause the commands say instead.
ErrorWords generalScreen(platform::ErrorNumber number, std::string_view cause) {
  return {{{10, 34, "OOPS !"},
           {10, 59, " Error #:  " + ui::standardText(static_cast<long long>(platform::numberOf(number))) + " "}},
          " ",
          true,
          cause};
}

// The file is named as the error carries it; the line is centred on row 12.
ErrorWords damagedRateTableWords(std::string_view fileName) {
  std::string message = fileName.empty() ? std::string(" Rate Table File Is Damaged ")
                                         : " Rate Table File " + std::string(fileName) + " Is Damaged ";
  const int col = 41 - static_cast<int>(message.size()) / 2;
  return {{{12, col, std::move(message)}}};
}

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

// Every number, without a default: a new one does not build until it has its words. The causes
// are in the words of the manual page's ERRORS section (a test holds the two together).
ErrorWords errorWords(platform::ErrorNumber number, std::string_view detail) {
  switch (number) {
    case err::kOverflow:
      return {{{10, 30, " Overflow - Error #6 "}, {12, 16, " Perhaps you didn't enter home & office footage "}}, " - "};
    case err::kDamagedRateTable:
      return damagedRateTableWords(detail);
    case err::kDiskFull:
      return ownMessage(35, " Disk Full ");
    case err::kDiskMedia:
      return ownMessage(29, " Disk Error/Bad Disk ");
    case err::kDiskNotReady:
      return ownMessage(29, " Disk Drive Not Ready ");
    case err::kDeviceUnavailable:
      return ownMessage(30, " Device Not Available ");
    case err::kOutOfMemory:
      return generalScreen(number, "out of memory: the system refused the program memory");
    case err::kDivisionByZero:
      return generalScreen(number, "division by zero: an office area over a home area of 0");
    case err::kFileNotFound:
      return generalScreen(number, "file not found");
    case err::kDeviceIo:
      return generalScreen(number, "input/output error: the disk or device failed to read or write a file");
    case err::kInputPastEnd:
      return generalScreen(number, "input past end of file: a rate table ends too soon");
    case err::kBadFileName:
      return generalScreen(number, "bad file name: the file system refuses the name");
    case err::kTooManyFiles:
      return generalScreen(number, "too many files: the limit of open files is reached");
    case err::kPermissionDenied:
      return generalScreen(number, "permission denied: a file or folder you may not read or write");
    case err::kPathFileAccess:
      return generalScreen(number, "path/file access error: something other than a plain file stands under the name");
    case err::kPathNotFound:
      return generalScreen(number, "path not found: a part of the file's path is not a folder, or symbolic links loop");
    // Nothing in the program raises these (the ERRORS section has none of them).
    case err::kIllegalValue:
    case err::kOutOfStringSpace:
    case err::kDeviceTimeout:
    case err::kDeviceFault:
    case err::kOutOfPaper:
    case err::kBadFileNumber:
    case err::kBadFileMode:
      return generalScreen(number, {});
  }
  return generalScreen(number, {});  // a value that is none of the numbers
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
  if (cause.empty()) cause = words.cause;
  if (cause.empty()) cause = "a failure the program did not plan on";
  return cause + " (error " + std::to_string(platform::numberOf(errorNumber)) + ")";
}

}  // namespace sl::failure

// The one failure type of the program: a numbered error. It travels up to where a front end
// meets the core, where the failure trap (failure/failure_trap.h) catches it: the main menu
// loop, which shows the error screen and enters the menu afresh, and each command, which says
// it in one line on standard error and goes on with the next worksheet. Below those, only a
// few places take one on the way, each for a reason of its own: the existence test (a
// creation that failed counts as a worksheet not chosen), the rate table search (a table not
// in the current folder is looked for in the installed one), the print delivery (a file of
// the print that could not be written is named in the outcome) and the PDF helper program
// (its exit status).
#pragma once

#include <array>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace sl::platform {

// Error numbers the program's operations can raise; each has an error screen and its words
// (failure/error_words.cpp, where a switch over them without a default names every one). The
// code names them err::kName.
enum class ErrorNumber {
  kIllegalValue = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kDivisionByZero = 11,
  kOutOfStringSpace = 14,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kDeviceIo = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMedia = 72,
  kPathFileAccess = 75,
  kPathNotFound = 76,
  // The program's own number: a rate table file holding an item that is not a number or lies
  // beyond the single range; its screen names the file.
  kDamagedRateTable = 80,
};

// The number itself, where one is shown or passed on as a number: the general error screen
// ("Error #:  70"), the commands' line ("(error 70)"), the manual page's ERRORS section.
constexpr int numberOf(ErrorNumber number) { return static_cast<int>(number); }

// How a test failure prints one: the number.
void PrintTo(ErrorNumber number, std::ostream* out);

namespace err {
using enum ErrorNumber;

// Every number the program can show on an error screen: each is raised somewhere in it (the
// file system's errno mapping, the checked arithmetic, the rate tables, the printer and the
// print helpers' exit statuses). 72 has a screen of its own but nothing raises it. The manual
// page's ERRORS section explains each of these, and a test holds both to this one list.
inline constexpr std::array kShownNumbers = {kOverflow,       kOutOfMemory,       kDivisionByZero,   kFileNotFound,
                                             kDeviceIo,       kDiskFull,          kInputPastEnd,     kBadFileName,
                                             kTooManyFiles,   kDeviceUnavailable, kPermissionDenied, kDiskNotReady,
                                             kPathFileAccess, kPathNotFound,      kDamagedRateTable};
}  // namespace err

// The detail of a failure to make a new file in the current folder: it concerns the folder
// (one the user may not write in, a full disk), not a file of it.
inline constexpr std::string_view kInThisFolder = ".";

// Thrown by file calls, the printer and the checked arithmetic helpers. `context` is for
// people reading a test failure; the screens show the number and, where a screen names
// something (the damaged rate table file), `detail`, which also names what the failure
// concerns for the commands' one line (the rate table missing or too short, kInThisFolder);
// `reason`, when there is one, is a line of CP437 below the screen's own lines that says what
// happened (a print's outcome).
class AppError : public std::runtime_error {
 public:
  explicit AppError(ErrorNumber number, const std::string& context = {}, std::string detail = {},
                    std::string reason = {})
      : std::runtime_error("error " + std::to_string(numberOf(number)) + (context.empty() ? "" : ": " + context)),
        number_(number),
        detail_(std::move(detail)),
        reason_(std::move(reason)) {}
  ErrorNumber number() const { return number_; }
  const std::string& detail() const { return detail_; }
  const std::string& reason() const { return reason_; }

 private:
  ErrorNumber number_;
  std::string detail_;
  std::string reason_;
};

}  // namespace sl::platform

// The printer port and the printer's error numbers.
#include "report/printer_port.h"

#include "platform/app_error.h"

#include <utility>

namespace sl::report {

std::string printerFileName(const std::string& worksheetName) { return worksheetName + ".PRN"; }

// The printer file stands for the printer, so its failures are reported as the printer's:
// a full disk is the printer out of paper (27); an input/output or media error while writing
// is a device fault (25); every other failure (a read-only folder or file, a drive not ready,
// a name the file system refuses, no file handle left) means the printer cannot be reached
// at all, device unavailable (68), which has a screen of its own telling the user so.
int printerErrorNumber(int fileErrorNumber) {
  namespace err = platform::err;
  switch (fileErrorNumber) {
    case err::kDiskFull:
      return err::kOutOfPaper;
    case err::kDeviceIo:
    case err::kDiskMedia:
      return err::kDeviceFault;
    default:
      return err::kDeviceUnavailable;
  }
}

PrinterPort::PrinterPort(platform::FileSystem& fs, std::string fileName) : fs_(fs), fileName_(std::move(fileName)) {}

void PrinterPort::at(int column, std::string_view text) {
  std::string bytes;
  if (column_ > column) {
    bytes += kLineEnd;
    column_ = 1;
  }
  if (column_ < column) bytes.append(static_cast<std::size_t>(column - column_), ' ');
  bytes += text;
  send(bytes);
  column_ = column + static_cast<int>(text.size());
}

void PrinterPort::print(std::string_view text) {
  send(std::string(text));
  column_ += static_cast<int>(text.size());
}

void PrinterPort::lineEnd() {
  send(std::string(kLineEnd));
  column_ = 1;
}

void PrinterPort::formFeed() { send(std::string(1, kFormFeed)); }

void PrinterPort::send(const std::string& bytes) {
  if (bytes.empty()) return;
  try {
    fs_.append(fileName_, bytes);
  } catch (const platform::AppError& e) {
    throw platform::AppError(printerErrorNumber(e.number()), std::string("printer: ") + e.what());
  }
}

}  // namespace sl::report

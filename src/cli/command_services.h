// What the commands work with: the file system of the current folder, the system printer and
// the two output streams; and the steps every command that names a worksheet takes.
#pragma once

#include "cli/command_output.h"
#include "platform/file_system.h"
#include "platform/print/system_printer.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sl::cli {

struct CommandServices {
  platform::FileSystem& fs;
  platform::SystemPrinter& printer;
  CommandOutput& output;
};

// The worksheet an operand names, when it is a name and its file is there; otherwise one line
// says why (naming it) and nothing comes back.
[[nodiscard]] std::optional<std::string> existingWorksheet(CommandServices& services, std::string_view operand);

// Runs `work` for the named worksheet; a failure the screens would show on an error screen
// (AppError, or no memory) is one line instead, naming the worksheet and the failure's words
// (failureWords). True when the work was done.
[[nodiscard]] bool forWorksheet(CommandServices& services, const std::string& worksheetName,
                                const std::function<bool()>& work);

// A file named on the command line (the object to import, the answers), or standard input for
// "-": a path of the user's own, anywhere. Read whole up to `largest` bytes; a file larger than
// that is not read further, and `tooLarge` says so.
struct FileText {
  std::string text;
  std::string problem;  // empty when the text was read; else "cannot be read (...)" or `tooLarge`
};
FileText readFileArgument(const std::string& path, std::size_t largest, std::string_view tooLarge);

// The line for a worksheet: "SMITH: " and the message.
std::string aboutWorksheet(const std::string& worksheetName, std::string_view message);

}  // namespace sl::cli

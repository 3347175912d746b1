// Worksheet names given on the command line or in an imported object, made as the name
// entry makes a typed one, and the existence test the screens make before they use one.
#pragma once

#include "platform/file_system.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sl::cli {

// What is wrong with a name, in one line (UTF-8).
struct NameProblem {
  std::string message;
};

// The worksheet name for UTF-8 text: the text in upper case (CP437), without a last ".TXW" in
// either case, so smith, Smith and smith.txw are SMITH. Nothing is cut away or changed
// otherwise: a name the rule of worksheet names refuses (worksheet::worksheetNameFault: empty,
// a '.', more than 8 characters, not a plain file name, "-" alone) is refused with why.
std::variant<std::string, NameProblem> worksheetNameFor(std::string_view text);

// Whether the worksheet's file is there, as the existence test asks: nothing when it is, else
// why not: the existence test's "File Does Not Exist", or the cause in the commands' words
// ("SMITH.TXW is not a worksheet file: ..." for a folder or a FIFO under its name).
std::optional<std::string> missingWorksheet(platform::FileSystem& fs, const std::string& worksheetName);

// Why no command can open the worksheet file of this name (the name before ".TXW", CP437) by
// its name, and how to make it one that opens; nothing when `show NAME` opens it. A
// worksheet's name is in upper case and keeps the rule of worksheet names, so Mixed.TXW (show
// Mixed opens MIXED.TXW) is not one.
std::optional<std::string> unopenableName(platform::FileSystem& fs, const std::string& name);

// A worksheet name (CP437) as it is written in a line of text (UTF-8).
std::string shownName(const std::string& worksheetName);

}  // namespace sl::cli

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

// The worksheet name for UTF-8 text, as the name entry makes it from a typed line: the text
// up to its first '.', in upper case (CP437). Refused: an empty name, one longer than 8
// characters, and one holding a character the typed line cannot hold (a control character,
// or one code page 437 lacks).
std::variant<std::string, NameProblem> worksheetNameFor(std::string_view text);

// Whether the worksheet's file is there, as the existence test asks: nothing when it is, else
// why not: the existence test's "File Does Not Exist", or the cause in the commands' words
// ("SMITH.TXW is not a worksheet file: ..." for a folder or a FIFO under its name).
std::optional<std::string> missingWorksheet(platform::FileSystem& fs, const std::string& worksheetName);

// A worksheet name (CP437) as it is written in a line of text (UTF-8).
std::string shownName(const std::string& worksheetName);

}  // namespace sl::cli

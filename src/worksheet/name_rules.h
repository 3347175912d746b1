// The worksheet file names that Delete and Rename build from typed text (whether such a name
// may be handed to the file system at all is platform::isPlainFileName).
#pragma once

#include <string>
#include <string_view>

namespace sl::shell {

// Whether the typed text is cut before its first '.' when that '.' stands among its first
// 12 characters: the name to delete and the old name of a rename are cut, the new name of
// a rename is not (the Files menu refuses a new name with a point before its ".TXW").
enum class CutAtPoint { kYes, kNo };

// The file name for a typed line: cut (when asked), ".TXW" appended unless the text already
// ends in ".TXW" (compared as the text stands, before the upper-casing), then ASCII letters
// put in upper case. smith and smith.dat both give SMITH.TXW.
std::string worksheetFileNameFor(std::string_view typed, CutAtPoint cut);

}  // namespace sl::shell

// The rules of worksheet names, for the screens and the commands alike: the worksheet name a
// typed line makes, what a worksheet's name may be, and the file names Delete and Rename build
// from typed text (whether such a name may be handed to the file system at all is
// platform::isPlainFileName).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sl::worksheet {

// The longest worksheet name a candidate may be.
inline constexpr std::size_t kMaxNameLength = 8;

// The name entry's words for a name too long, with the blanks of its colored bar.
inline constexpr std::string_view kNameTooLong = " Name must be 8 characters or less ";
// The Files menu's words for a new name with a point in it.
inline constexpr std::string_view kNameHasPoint = " File Name cannot have a '.' ";

// What keeps a name, as it stands before ".TXW", from being a worksheet's name: the one rule
// of the screens and the commands. A name has at most 8 characters, no '.', and is a plain
// file name (platform::isPlainFileName: letters, digits and the punctuation a file name may
// hold; no blank, wildcard, drive or folder separator) other than "-" alone (which a command
// line reads as standard input). Letters of either case pass: a worksheet's own name is in
// upper case.
enum class NameFault { kNone, kEmpty, kPoint, kTooLong, kNotPlain };
NameFault worksheetNameFault(std::string_view name);

// The characters a worksheet's name may hold besides letters and digits, as a line says them.
inline constexpr std::string_view kNamePunctuationText = "! # $ % & ' ( ) - @ ^ _ ` { } ~";

// The candidate name of a typed line: the line up to, not including, its first '.'. It
// becomes the worksheet's name, in upper case, when it is at most kMaxNameLength long.
std::string candidateName(std::string_view line);

// Whether the typed text is cut before its first '.' when that '.' stands among its first
// 12 characters: the name to delete and the old name of a rename are cut, the new name of
// a rename is not (the Files menu refuses a new name with a point before its ".TXW").
enum class CutAtPoint { kYes, kNo };

// The file name for a typed line: cut (when asked), ".TXW" appended unless the text already
// ends in ".TXW" (compared as the text stands, before the upper-casing), then ASCII letters
// put in upper case. smith and smith.dat both give SMITH.TXW.
std::string worksheetFileNameFor(std::string_view typed, CutAtPoint cut);

}  // namespace sl::worksheet

// What kind of character a byte of text is: the ASCII letters and their upper case, the
// control characters.
#pragma once

#include <string>
#include <string_view>

namespace sl::platform {

// ASCII letters in upper case, every other byte unchanged (the letters of code page 437
// beyond ASCII, such as 0x82, stay as they are).
std::string upperCase(std::string_view text);

// The text as it can stand in one line of a terminal: each control character (below 0x20, and
// 0x7f: an escape sequence, a line end) written as \xHH, so that a line naming it cannot
// change the terminal; every other byte unchanged.
std::string escapedControls(std::string_view text);

}  // namespace sl::platform

// The typed line: a line read with echo from the position, in the current colors, until
// Enter; Backspace removes the last character. At most 255 characters. The echo never leaves
// its row: a line longer than the room left shows its last characters. Enter ends with a
// line end, so the position is column 1 of the next row afterwards.
#pragma once

#include "platform/characters.h"
#include "platform/screen/console.h"

#include <string>
#include <string_view>

namespace sl::ui {

inline constexpr int kMaxTypedLine = 255;

// The line as typed (CP437), without the Enter; may be empty. Control characters other than
// Enter and Backspace, and special keys, are ignored; a key beyond 255 characters beeps.
std::string readTypedLine(platform::Console& con);

// ASCII letters in upper case, everything else unchanged: the code page's rule.
using platform::upperCase;

// True when the line is exactly the letter, in either case (M for the menu, Q for quick entry).
bool isLetterLine(std::string_view line, char upperLetter);

}  // namespace sl::ui

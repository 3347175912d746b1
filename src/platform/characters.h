// What kind of character a byte or a character of text is: the ASCII letters and their upper
// case, and the control characters, which a terminal acts on instead of showing them. The one
// home of the control test: every line of words the program writes and every name it shows
// is made of what passes it.
#pragma once

#include <string>
#include <string_view>

namespace sl::platform {

// ASCII letters in upper case, every other byte unchanged (the letters of code page 437
// beyond ASCII, such as 0x82, stay as they are).
std::string upperCase(std::string_view text);

// A control character, as a Unicode character or a byte of 8-bit text: C0 (0x00-0x1F), DEL
// (0x7F) and C1 (0x80-0x9F: an 8-bit terminal takes the byte 0x9B as CSI, and a UTF-8 terminal
// the character U+009B).
constexpr bool isControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

// A code of CP437 text that is a control character as ASCII (0x00-0x1F, 0x7F): written as
// UTF-8 (cp437ToUtf8 keeps these codes as they are) it would reach a terminal as a control.
// The code page's 0x80-0x9F are letters (from C-cedilla to f-hook), not C1.
constexpr bool isCp437Control(unsigned char code) { return code < 0x80 && isControlCharacter(code); }

// UTF-8 text as it may stand in a line of words: each control character, and each byte that
// is no UTF-8 character, as '?'.
std::string withoutControls(std::string_view utf8);

// CP437 text with each code isCp437Control takes as '?'.
std::string cp437WithoutControls(std::string_view cp437);

// UTF-8 text as it can stand in one line of a terminal and still name what it holds: each
// control character, and each byte that is no UTF-8 character, written as \xHH (an escape
// sequence, a line end, a C1 byte), so that a line naming it cannot change the terminal.
std::string escapedControls(std::string_view utf8);

}  // namespace sl::platform

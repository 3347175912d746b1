// What kind of character a byte of text is: the ASCII letters and their upper case.
#pragma once

#include <string>
#include <string_view>

namespace sl::platform {

// ASCII letters in upper case, every other byte unchanged (the letters of code page 437
// beyond ASCII, such as 0x82, stay as they are).
std::string upperCase(std::string_view text);

}  // namespace sl::platform

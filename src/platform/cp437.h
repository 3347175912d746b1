// Code page 437: the 256 characters of the screen, as a table to Unicode and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sl::platform {

// The Unicode character each CP437 code shows as (code 0 shows as a blank).
char32_t cp437ToUnicode(std::uint8_t code);
// The CP437 code of a Unicode character, when code page 437 has it.
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);

std::string cp437ToUtf8(std::string_view cp437);
// UTF-8 text as CP437; characters the code page lacks (and broken UTF-8) become `replacement`.
std::string utf8ToCp437(std::string_view utf8, char replacement = '?');
// One Unicode character as UTF-8.
std::string utf8Encode(char32_t ch);

}  // namespace sl::platform

// Code page 437: the 256 characters of the screen, as a table to Unicode and back.
#pragma once

#include <cstddef>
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

// One character read from UTF-8 text: its code point (nullopt for bytes that are no character)
// and the bytes it takes, at least 1.
struct Utf8Char {
  std::optional<char32_t> ch;
  std::size_t byteCount;
};
// The character that starts at byte `at` (< text.size()), read as UTF-8 is defined: overlong
// forms, surrogates and code points above U+10FFFF are no characters. A byte that starts no
// character (a stray continuation byte, C0, C1, F5-FF) takes one byte; a sequence broken by a
// byte that does not continue it, or cut short by the end of the text, takes the bytes it has
// up to there (the bytes a replacement character stands for), never the byte that broke it.
Utf8Char utf8Decode(std::string_view text, std::size_t at);

}  // namespace sl::platform

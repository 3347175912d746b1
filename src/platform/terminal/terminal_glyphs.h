// How a code page 437 character is shown on a terminal: its Unicode character where the
// locale is UTF-8; otherwise a line-drawing character of the terminal's alternate set, or
// a plain ASCII stand-in.
#pragma once

#include <cstdint>

namespace sl::platform {

struct Glyph {
  enum class Kind { kUnicode, kLineDrawing, kAscii };
  Kind kind = Kind::kAscii;
  char32_t unicode = ' ';  // kUnicode: the character to show
  char acsKey = 0;         // kLineDrawing: the alternate-set letter (the 'q' of ACS_HLINE)
  char ascii = ' ';        // every kind: what shows where nothing better can be had
};

Glyph glyphFor(std::uint8_t cp437, bool utf8Locale);

}  // namespace sl::platform

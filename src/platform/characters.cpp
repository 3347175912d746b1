// The kinds of characters.
#include "platform/characters.h"

#include "platform/cp437.h"

#include <cstdio>

namespace sl::platform {

// Each function returns a changed copy. The two that take UTF-8 step through it by the byte count
// utf8Decode reports, while the others test single bytes, keeping the length.
std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string withoutControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Char c = utf8Decode(utf8, at);
    if (!c.ch) {
      out.append(c.byteCount, '?');  // each byte that is no character
    } else if (isControlCharacter(*c.ch)) {
      // One mark per character, not per byte: U+009B (C2 9B) shrinks from two bytes to one.
      out += '?';
    } else {
      out.append(utf8.substr(at, c.byteCount));
    }
    // Must be at least 1 even for bad bytes, or the loop would never end.
    at += c.byteCount;
  }
  return out;
}

std::string cp437WithoutControls(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out)
    if (isCp437Control(static_cast<unsigned char>(c))) c = '?';
  return out;
}

std::string escapedControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Char c = utf8Decode(utf8, at);
    const std::string_view bytes = utf8.substr(at, c.byteCount);
    // Advanced before the branch, because the continue below skips the rest of the body.
    at += c.byteCount;
    if (c.ch && !isControlCharacter(*c.ch)) {
      out += bytes;
      continue;
    }
    // A control character, or bytes that are no UTF-8 character (a C1 byte alone among them).
    for (const char byte : bytes) {
      // Backslash, x, two hex digits and the terminating zero. The unsigned cast keeps 0x9B from
      // sign-extending to ffffff9b.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(byte));
      out += escaped;
    }
  }
  return out;
}

}  // namespace sl::platform

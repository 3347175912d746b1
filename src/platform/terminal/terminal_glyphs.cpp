// Glyph tables for terminals without UTF-8: alternate-set letters and ASCII stand-ins.
#include "platform/terminal/terminal_glyphs.h"

#include "platform/cp437.h"

#include <string_view>

namespace sl::platform {
namespace {

// ASCII stand-ins, by code range; the box characters take theirs from the line-drawing
// letter below, so the two tables cannot disagree.
constexpr std::string_view kLowAscii = " oov****ooomfdd*><|!PS_|^v><L-^v";                     // 0-31
constexpr std::string_view kAccentAscii = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--//!<>";  // 128-175
constexpr std::string_view kGreekAscii = "aBGpSsutFOOd8fen=+><()/~o..vn2# ";                   // 224-255
static_assert(kLowAscii.size() == 32 && kAccentAscii.size() == 48 && kGreekAscii.size() == 32);

// The alternate character set letters of the blocks and box characters 176-223: single and
// double lines alike become the terminal's single lines ('q' horizontal, 'x' vertical,
// 'l' 'k' 'm' 'j' corners, 't' 'u' 'v' 'w' tees, 'n' cross), shades 'a', blocks '0'.
constexpr std::string_view kBoxAcs = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl00000";
static_assert(kBoxAcs.size() == 48);

struct AcsExtra {
  std::uint8_t code;
  char acsKey;
};
// Symbols outside the box range that the alternate set also has.
constexpr AcsExtra kAcsExtras[] = {
    {4, '`'},  {7, '~'},   {16, '+'},  {17, ','},  {24, '-'},  {25, '.'},  {30, '-'},
    {31, '.'}, {156, '}'}, {227, '{'}, {241, 'g'}, {242, 'z'}, {243, 'y'}, {248, 'f'},
};

char asciiForAcs(std::uint8_t code, char acsKey) {
  switch (acsKey) {
    case 'a':
    case '0':
      return '#';
    case 'x':
      return '|';
    case 'q':
      return code == 205 ? '=' : '-';
    default:
      return '+';
  }
}

char asciiFor(std::uint8_t code) {
  if (code < 32) return kLowAscii[code];
  if (code < 127) return static_cast<char>(code);
  if (code == 127) return '^';
  if (code < 176) return kAccentAscii[code - 128u];
  if (code < 224) return asciiForAcs(code, kBoxAcs[code - 176u]);
  return kGreekAscii[code - 224u];
}

char acsKeyFor(std::uint8_t code) {
  if (code >= 176 && code < 224) return kBoxAcs[code - 176u];
  for (const AcsExtra& e : kAcsExtras)
    if (e.code == code) return e.acsKey;
  return 0;
}

}  // namespace

Glyph glyphFor(std::uint8_t cp437, bool utf8Locale) {
  Glyph g;
  g.ascii = asciiFor(cp437);
  if (utf8Locale) {
    g.kind = Glyph::Kind::kUnicode;
    g.unicode = cp437ToUnicode(cp437);
  } else if (char key = acsKeyFor(cp437); key != 0) {
    g.kind = Glyph::Kind::kLineDrawing;
    g.acsKey = key;
  } else {
    g.kind = Glyph::Kind::kAscii;
  }
  return g;
}

}  // namespace sl::platform

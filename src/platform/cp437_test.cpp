// Code page 437 to Unicode and back, and the UTF-8 text the terminal and file names use.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <set>
#include <string>

namespace sl::platform {
namespace {

// The whole table against another's: the system's code page 437 (the C library's iconv) for
// every code it reads as a printable character, 0x20 to 0x7E and 0x80 to 0xFF. It reads 0x00 to
// 0x1F and 0x7F as the control codes they are in a text file; on the screen they are the
// glyphs below (code 0 a blank), which are stated here instead.
TEST(Cp437, EveryCodeShowsAsTheCodePageHasIt) {
  constexpr char32_t kControlGlyphs[32] = {
      U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
      U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
      U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
      U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
  };
  for (int code = 0; code < 32; ++code) {
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(code)), kControlGlyphs[code]) << "code " << code;
  }
  EXPECT_EQ(cp437ToUnicode(0x7F), U'\u2302');

  iconv_t toUtf32 = ::iconv_open("UTF-32LE", "CP437");
  ASSERT_NE(toUtf32, reinterpret_cast<iconv_t>(-1)) << "the C library has no CP437 converter";
  for (int code = 0x20; code < 0x100; ++code) {
    if (code == 0x7F) continue;
    char in = static_cast<char>(code);
    unsigned char out[4] = {};
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    ASSERT_NE(::iconv(toUtf32, &inAt, &inLeft, &outAt, &outLeft), static_cast<std::size_t>(-1)) << "code " << code;
    const char32_t expected = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(code)), expected) << "code " << code;
  }
  ::iconv_close(toUtf32);
}

TEST(Cp437, EveryCodeButZeroComesBackFromItsCharacter) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t u = cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(u).second) << "code " << code << " shares its character";
    EXPECT_EQ(unicodeToCp437(u), static_cast<std::uint8_t>(code)) << "code " << code;
  }
  // Code 0 shows as a blank, which is code 32.
  EXPECT_EQ(unicodeToCp437(cp437ToUnicode(0)), 32);
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt) << "the euro sign";
  EXPECT_EQ(unicodeToCp437(U'\u4E2D'), std::nullopt);
}

TEST(Cp437, Utf8BothWays) {
  struct Case {
    const char* what;
    std::string utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"ASCII", "File Name:", "File Name:"},
      {"two-byte and three-byte characters", "\xC3\xA9\xE2\x95\x94\xE2\x96\xBA", "\x82\xC9\x10"},
      {"a character the code page lacks",
       "a\xE2\x82\xAC"
       "b",
       "a?b"},
      {"a four-byte character", "\xF0\x9F\x98\x80", "?"},
      {"a stray continuation byte",
       "a\x80"
       "b",
       "a?b"},
      {"a sequence cut by another character is one replacement, and the character stays",
       "\xE2\x95"
       "A",
       "?A"},
      {"a lead byte alone before a letter keeps the letter",
       "A\xE2"
       "B",
       "A?B"},
      {"a sequence cut by the end", "ok\xE2\x95", "ok?"},
      {"an overlong '/' is two bad bytes, not a '/'", "SM\xC0\xAFITH", "SM??ITH"},
      {"a surrogate's three bytes are three bad bytes", "\xED\xA0\x80", "???"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf8ToCp437(c.utf8), c.cp437);
  }
  EXPECT_EQ(cp437ToUtf8("\x82\xC9 A"), "\xC3\xA9\xE2\x95\x94 A");
  // Control codes stay themselves, so a file name holding one comes back unchanged.
  EXPECT_EQ(cp437ToUtf8(std::string("a\x01\x1b", 3)), std::string("a\x01\x1b", 3));
  EXPECT_EQ(utf8ToCp437("x\xE2\x82\xAC", '_'), "x_");
}

// The one decoder, which the screen files' reader splits its rows with too: each character
// and how many bytes it takes, at the edges of every length and of what UTF-8 allows.
TEST(Cp437, Utf8DecodeTakesEachCharactersBytes) {
  struct Case {
    const char* what;
    std::string text;
    std::optional<char32_t> ch;
    std::size_t byteCount;
  };
  const Case cases[] = {
      {"NUL", std::string(1, '\0'), U'\0', 1},
      {"the last one-byte character", "\x7F", U'\x7F', 1},
      {"the first two-byte character", "\xC2\x80", U'\u0080', 2},
      {"a two-byte character before a letter", "\xC3\xA9x", U'\u00E9', 2},
      {"the last two-byte character", "\xDF\xBF", U'\u07FF', 2},
      {"the first three-byte character", "\xE0\xA0\x80", U'\u0800', 3},
      {"a box character", "\xE2\x95\x94", U'\u2554', 3},
      {"the last character before the surrogates", "\xED\x9F\xBF", U'\uD7FF', 3},
      {"the first character after them", "\xEE\x80\x80", U'\uE000', 3},
      {"the last three-byte character", "\xEF\xBF\xBF", U'\uFFFF', 3},
      {"the first four-byte character", "\xF0\x90\x80\x80", U'\U00010000', 4},
      {"an emoji", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"the last code point", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
      // Overlong forms: a character spelt with more bytes than it needs.
      {"an overlong '/' in two bytes", "\xC0\xAF", std::nullopt, 1},
      {"the longest overlong two-byte form", "\xC1\xBF", std::nullopt, 1},
      {"an overlong '/' in three bytes", "\xE0\x80\xAF", std::nullopt, 1},
      {"the longest overlong three-byte form", "\xE0\x9F\xBF", std::nullopt, 1},
      {"an overlong '/' in four bytes", "\xF0\x80\x80\xAF", std::nullopt, 1},
      {"the longest overlong four-byte form", "\xF0\x8F\xBF\xBF", std::nullopt, 1},
      // Surrogates and what lies beyond U+10FFFF.
      {"the first surrogate", "\xED\xA0\x80", std::nullopt, 1},
      {"the last surrogate", "\xED\xBF\xBF", std::nullopt, 1},
      {"U+110000", "\xF4\x90\x80\x80", std::nullopt, 1},
      {"a lead byte beyond F4", "\xF5\x80\x80\x80", std::nullopt, 1},
      {"a five-byte lead", "\xF8\x80\x80\x80\x80", std::nullopt, 1},
      {"FF", "\xFF", std::nullopt, 1},
      // Bytes that continue nothing, and sequences broken or cut short.
      {"the first continuation byte alone",
       "\x80"
       "A",
       std::nullopt, 1},
      {"the last continuation byte alone", "\xBF", std::nullopt, 1},
      {"a two-byte lead before a letter",
       "\xC3"
       "A",
       std::nullopt, 1},
      {"a three-byte lead before a letter",
       "\xE2"
       "B",
       std::nullopt, 1},
      {"two of three bytes before a letter",
       "\xE2\x95"
       "A",
       std::nullopt, 2},
      {"two of three bytes before another lead", "\xE2\x95\xC3\xA9", std::nullopt, 2},
      {"three of four bytes before a letter",
       "\xF0\x9F\x98"
       "A",
       std::nullopt, 3},
      {"a two-byte lead at the end", "\xC3", std::nullopt, 1},
      {"two of three bytes at the end", "\xE2\x95", std::nullopt, 2},
      {"three of four bytes at the end", "\xF0\x9F\x98", std::nullopt, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Utf8Char got = utf8Decode(c.text, 0);
    EXPECT_EQ(got.ch, c.ch);
    EXPECT_EQ(got.byteCount, c.byteCount);
  }
}

// Every character up to U+10FFFF but the surrogates comes back from its own UTF-8, whole.
TEST(Cp437, Utf8DecodeReadsBackEveryCharacter) {
  for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF) continue;
    const std::string bytes = utf8Encode(ch);
    const Utf8Char got = utf8Decode(bytes, 0);
    ASSERT_EQ(got.ch, ch) << "U+" << std::hex << static_cast<std::uint32_t>(ch);
    ASSERT_EQ(got.byteCount, bytes.size());
  }
}

}  // namespace
}  // namespace sl::platform

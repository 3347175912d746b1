// Code page 437 to Unicode and back, and the UTF-8 text the terminal and file names use.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace sl::platform {
namespace {

TEST(Cp437, TheCharactersTheScreensDraw) {
  struct Case {
    std::uint8_t code;
    char32_t unicode;
  };
  const Case cases[] = {
      {0, U' '},        {1, U'\u263A'},   {16, U'\u25BA'},  {17, U'\u25C4'},  {32, U' '},       {65, U'A'},
      {127, U'\u2302'}, {130, U'\u00E9'}, {179, U'\u2502'}, {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'},
      {196, U'\u2500'}, {201, U'\u2554'}, {205, U'\u2550'}, {219, U'\u2588'}, {234, U'\u03A9'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.code));
    EXPECT_EQ(cp437ToUnicode(c.code), c.unicode);
  }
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
      {"a sequence cut by another character: each of its bytes is one replacement",
       "\xE2\x95"
       "A",
       "??A"},
      {"a sequence cut by the end", "ok\xE2\x95", "ok?"},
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
// and how many bytes it takes.
TEST(Cp437, Utf8DecodeTakesEachCharactersBytes) {
  struct Case {
    std::string text;
    std::optional<char32_t> ch;
    std::size_t byteCount;
  };
  const Case cases[] = {
      {"A", U'A', 1},
      {"\xC3\xA9x", U'\u00E9', 2},
      {"\xE2\x95\x94", U'\u2554', 3},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"\x80"
       "A",
       std::nullopt, 1},
      {"\xF8\x80\x80\x80\x80", std::nullopt, 1},
      {"\xE2\x95"
       "A",
       std::nullopt, 1},
      {"\xF0\x9F\x98", std::nullopt, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Utf8Char got = utf8Decode(c.text, 0);
    EXPECT_EQ(got.ch, c.ch);
    EXPECT_EQ(got.byteCount, c.byteCount);
  }
}

}  // namespace
}  // namespace sl::platform

// Tests of the code page 437 glyphs on terminals with and without UTF-8, and the notice
// shown on a terminal that is too small.
#include "platform/terminal/terminal_glyphs.h"
#include "platform/terminal/terminal_notice.h"

#include "testing/case_names.h"

#include <gtest/gtest.h>

namespace sl::platform {
namespace {

// Pins the glyph tables and the wrapping of the size notice to exact expected values. Rows of a
// case table go through glyphFor with UTF-8 off, and separate tests take the UTF-8 branch and
// sweep all 256 codes for the ASCII fallback. The notice tests call smallTerminalNotice with
// chosen sizes and compare its lines, or the text rejoined from them. The tests share no state and
// can run in any order.
struct GlyphCase {
  // Names the case in the test's name, so it must differ from row to row: gtest rejects
  // duplicates.
  const char* what;
  std::uint8_t code;
  Glyph::Kind kind;
  // 0 where kind is kAscii, as glyphFor then leaves the field at its default.
  char acsKey;
  char ascii;
};

class FallbackGlyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(FallbackGlyphs, UseLineDrawingOrAscii) {
  const auto& c = GetParam();
  Glyph g = glyphFor(c.code, false);
  // The code is printed through int because a uint8_t would stream as a raw character.
  EXPECT_EQ(g.kind, c.kind) << "code " << int(c.code);
  EXPECT_EQ(g.acsKey, c.acsKey) << "code " << int(c.code);
  EXPECT_EQ(g.ascii, c.ascii) << "code " << int(c.code);
}

using K = Glyph::Kind;
// Code 201 reads kBoxAcs[25], 'l', which falls to '+'. Codes 196 and 205 share the letter 'q', yet
// only 205 gives '='. The arrows 16 and 17 take their ASCII from kLowAscii, not from their
// letters.
INSTANTIATE_TEST_SUITE_P(Table, FallbackGlyphs,
                         ::testing::Values(GlyphCase{"double corner", 201, K::kLineDrawing, 'l', '+'},
                                           GlyphCase{"double horizontal", 205, K::kLineDrawing, 'q', '='},
                                           GlyphCase{"double vertical", 186, K::kLineDrawing, 'x', '|'},
                                           GlyphCase{"double bottom right", 188, K::kLineDrawing, 'j', '+'},
                                           GlyphCase{"single corner", 218, K::kLineDrawing, 'l', '+'},
                                           GlyphCase{"single horizontal", 196, K::kLineDrawing, 'q', '-'},
                                           GlyphCase{"single vertical", 179, K::kLineDrawing, 'x', '|'},
                                           GlyphCase{"single bottom right", 217, K::kLineDrawing, 'j', '+'},
                                           GlyphCase{"full block", 219, K::kLineDrawing, '0', '#'},
                                           GlyphCase{"banner arrow right", 16, K::kLineDrawing, '+', '>'},
                                           GlyphCase{"banner arrow left", 17, K::kLineDrawing, ',', '<'},
                                           GlyphCase{"underscore", '_', K::kAscii, 0, '_'},
                                           GlyphCase{"letter", 'A', K::kAscii, 0, 'A'},
                                           GlyphCase{"code 0", 0, K::kAscii, 0, ' '},
                                           GlyphCase{"e acute", 130, K::kAscii, 0, 'e'},
                                           GlyphCase{"sharp s", 225, K::kAscii, 0, 'B'}),
                         sl::testing::namedBy(&GlyphCase::what));

TEST(Glyphs, Utf8ShowsTheCodePageCharacter) {
  EXPECT_EQ(glyphFor(201, true).unicode, U'\u2554');
  EXPECT_EQ(glyphFor(219, true).unicode, U'\u2588');
  EXPECT_EQ(glyphFor(16, true).unicode, U'\u25BA');
  EXPECT_EQ(glyphFor('x', true).unicode, U'x');
  // Code 0 must come out as a blank, not as a NUL character.
  EXPECT_EQ(glyphFor(0, true).unicode, U' ');
  EXPECT_EQ(glyphFor(201, true).kind, Glyph::Kind::kUnicode);
}

TEST(Glyphs, EveryCodeHasAPrintableAsciiStandIn) {
  // The counter is an int: a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int code = 0; code < 256; ++code) {
    // glyphFor sets ascii before it looks at the locale, so one pass with UTF-8 off covers both.
    const char a = glyphFor(static_cast<std::uint8_t>(code), false).ascii;
    EXPECT_TRUE(a >= 32 && a < 127) << "code " << code << " gives " << int(a);
  }
}

TEST(SmallTerminalNotice, NamesBothSizes) {
  auto lines = smallTerminalNotice(80, 24);
  std::string all;
  for (const auto& l : lines) {
    EXPECT_LE(l.size(), 80u);
    // The wrap drops the blank it breaks at, so one is put back between lines.
    all += (all.empty() ? "" : " ") + l;
  }
  EXPECT_EQ(all, "Studyledger needs a terminal of 80 x 25; this one is 80 x 24. Please make it larger.");
  // The text has 84 characters: 76 up to "it" fit in 80 columns, and "larger." moves down.
  EXPECT_EQ(lines.size(), 2u);
}

TEST(SmallTerminalNotice, BreaksAtBlanksAndNeverInsideANumber) {
  struct Case {
    int cols, rows;
    std::vector<std::string> lines;
  };
  // At 60 columns the first line stops at 57 characters, since " 20." would make 61. At 40 it is
  // filled exactly. In one column "80" and "100" stay whole, so a number may be wider than the
  // terminal.
  const Case cases[] = {
      {60, 20, {"Studyledger needs a terminal of 80 x 25; this one is 60 x", "20. Please make it larger."}},
      {30, 10, {"Studyledger needs a terminal", "of 80 x 25; this one is 30 x", "10. Please make it larger."}},
      {40, 10, {"Studyledger needs a terminal of 80 x 25;", "this one is 40 x 10. Please make it", "larger."}},
      // Narrower than a word: words are cut, numbers are not.
      {2, 30, {"St", "ud", "yl", "ed", "ge", "r",  "ne", "ed", "s",  "a",  "te", "rm", "in",
               "al", "of", "80", "x",  "25", ";",  "th", "is", "on", "e",  "is", "2",  "x",
               "30", ".",  "Pl", "ea", "se", "ma", "ke", "it", "la", "rg", "er", "."}},
      {1, 100, {"S", "t", "u", "d", "y", "l", "e", "d", "g", "e", "r",   "n",  "e", "e",  "d", "s",
                "a", "t", "e", "r", "m", "i", "n", "a", "l", "o", "f",   "80", "x", "25", ";", "t",
                "h", "i", "s", "o", "n", "e", "i", "s", "1", "x", "100", ".",  "P", "l",  "e", "a",
                "s", "e", "m", "a", "k", "e", "i", "t", "l", "a", "r",   "g",  "e", "r",  "."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cols << " x " << c.rows);
    EXPECT_EQ(smallTerminalNotice(c.cols, c.rows), c.lines);
  }
}

TEST(SmallTerminalNotice, FitsAndCutsOnlyOverlongWords) {
  // 11 is the exact length of the longest word. The numbers here have at most two digits, so even
  // 3 columns hold them and the width check can be strict.
  for (int cols : {30, 11, 4, 3}) {
    auto lines = smallTerminalNotice(cols, 10);
    std::string letters;
    for (const auto& l : lines) {
      EXPECT_LE(static_cast<int>(l.size()), cols) << l;
      EXPECT_FALSE(l.empty());
      EXPECT_NE(l.front(), ' ');
      EXPECT_NE(l.back(), ' ');
      for (char c : l)
        if (c != ' ') letters += c;
    }
    // With blanks removed, the text must match in full, which shows that cutting a word neither
    // loses nor adds a character.
    EXPECT_EQ(letters, "Studyledgerneedsaterminalof80x25;thisoneis" + std::to_string(cols) + "x10.Pleasemakeitlarger.")
        << cols << " columns";
  }
}

}  // namespace
}  // namespace sl::platform

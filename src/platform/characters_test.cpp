// The kinds of characters: upper case, and the control characters at their boundaries.
#include "platform/characters.h"

#include <gtest/gtest.h>

#include <string>

namespace sl::platform {
namespace {

TEST(Characters, UpperCaseChangesOnlyTheAsciiLetters) {
  EXPECT_EQ(upperCase("smith.dat\x82"), "SMITH.DAT\x82");
  EXPECT_EQ(upperCase("az{`@[AZ09"), "AZ{`@[AZ09");
  EXPECT_EQ(upperCase(""), "");
}

// The boundaries of C0, DEL and C1, as characters and as bytes of CP437 text.
TEST(Characters, ControlCharactersAreC0DelAndC1) {
  struct Case {
    char32_t c;
    bool control;       // as a character (or a byte of 8-bit text)
    bool cp437Control;  // as a code of CP437 text (whose 0x80-0x9F are letters)
  };
  const Case cases[] = {
      {0x00, true, true},   {0x09, true, true},   {0x1B, true, true},     {0x1F, true, true},  {0x20, false, false},
      {0x7E, false, false}, {0x7F, true, true},   {0x80, true, false},    {0x9B, true, false}, {0x9F, true, false},
      {0xA0, false, false}, {0xFF, false, false}, {0x2190, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(isControlCharacter(c.c), c.control);
    if (c.c <= 0xFF) {
      EXPECT_EQ(isCp437Control(static_cast<unsigned char>(c.c)), c.cp437Control);
    }
  }
}

// UTF-8 text: the control characters (U+009B is C2 9B) and the bytes that are no character (a
// C1 byte alone) become '?'; characters whose bytes merely include 0x80-0x9F stay.
TEST(Characters, WithoutControlsKeepsEveryOtherCharacter) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"plain words", "plain words"},
      {"a\x1b[2Jb\nc\x7f", "a?[2Jb?c?"},
      {"\x9b"
       "31mRED",
       "?31mRED"},
      {"\xc2\x9b"
       "31m",
       "?31m"},
      {"\xc2\x80\xc2\x9f\xc2\xa0", "??\xc2\xa0"},                    // U+0080 and U+009F are C1, U+00A0 is not
      {"\xc3\x9f \xc4\x80 \xc3\xa9", "\xc3\x9f \xc4\x80 \xc3\xa9"},  // ß, Ā and é hold 0x9F, 0x80
      {"A\xe2", "A?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(withoutControls(c.text), c.expected);
  }
}

TEST(Characters, Cp437WithoutControlsKeepsTheCodePagesLetters) {
  EXPECT_EQ(cp437WithoutControls("\x1b\x01 a\x7f"), "?? a?");
  EXPECT_EQ(cp437WithoutControls("\x80\x82\x9b\x9f\xff"), "\x80\x82\x9b\x9f\xff");  // Ç é ¢ ƒ and NBSP
}

TEST(Characters, ControlCharactersAreWrittenAsTheirCodes) {
  EXPECT_EQ(escapedControls("\x1b[2J\x1b]0;PWN\x07.TXW"), "\\x1b[2J\\x1b]0;PWN\\x07.TXW");
  EXPECT_EQ(escapedControls(std::string("a\nb\0c\x7f", 6)), "a\\x0ab\\x00c\\x7f");
  EXPECT_EQ(escapedControls("SMITH \xC3\x89"), "SMITH \xC3\x89");  // UTF-8 stays
  EXPECT_EQ(escapedControls("\xc2\x9b"
                            "31m \x9b"),
            "\\xc2\\x9b31m \\x9b");  // C1, as a character and as a byte alone
}

}  // namespace
}  // namespace sl::platform

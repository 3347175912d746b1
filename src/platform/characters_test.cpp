// The kinds of characters.
#include "platform/characters.h"

#include <gtest/gtest.h>

namespace sl::platform {
namespace {

TEST(Characters, UpperCaseChangesOnlyTheAsciiLetters) {
  EXPECT_EQ(upperCase("smith.dat\x82"), "SMITH.DAT\x82");
  EXPECT_EQ(upperCase("az{`@[AZ09"), "AZ{`@[AZ09");
  EXPECT_EQ(upperCase(""), "");
}

TEST(Characters, ControlCharactersAreWrittenAsTheirCodes) {
  EXPECT_EQ(escapedControls("\x1b[2J\x1b]0;PWN\x07.TXW"), "\\x1b[2J\\x1b]0;PWN\\x07.TXW");
  EXPECT_EQ(escapedControls(std::string("a\nb\0c\x7f", 6)), "a\\x0ab\\x00c\\x7f");
  EXPECT_EQ(escapedControls("SMITH \xC3\x89"), "SMITH \xC3\x89");  // UTF-8 stays
}

}  // namespace
}  // namespace sl::platform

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

}  // namespace
}  // namespace sl::platform

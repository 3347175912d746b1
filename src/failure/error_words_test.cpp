// The error words as one line, where there is no screen.
#include "failure/error_words.h"

#include <gtest/gtest.h>

#include <string>

namespace sl::failure {
namespace {

// Where there is no screen (the command line), a screen's words make one line.
TEST(ErrorWords, EachScreenSaysItsWordsInOneLine) {
  struct Case {
    int number;
    std::string detail;
    std::string line;
  };
  const Case cases[] = {
      {61, "", "Disk Full"},
      {72, "", "Disk Error/Bad Disk"},
      {71, "", "Disk Drive Not Ready"},
      {68, "", "Device Not Available"},
      {6, "", "Overflow - Error #6 - Perhaps you didn't enter home & office footage"},
      {80, "MACRS.OVL", "Rate Table File MACRS.OVL Is Damaged"},
      {80, "", "Rate Table File Is Damaged"},
      {53, "ignored", "OOPS ! Error #: 53"},
      {5, "", "OOPS ! Error #: 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(errorLine(c.number, c.detail), c.line);
  }
}

TEST(ErrorWords, OnlyTheNumbersWithoutAMessageOfTheirOwnAreGeneral) {
  for (const int number : {61, 72, 71, 68, 6, 80}) EXPECT_FALSE(errorWords(number).general) << number;
  for (const int number : {53, 5, 70, 7}) EXPECT_TRUE(errorWords(number).general) << number;
}

TEST(ErrorWords, WordsOfDropTheBarsBlanks) {
  EXPECT_EQ(wordsOf(" Drive Not Ready, "), "Drive Not Ready,");
  EXPECT_EQ(wordsOf("  a   b "), "a b");
  EXPECT_EQ(wordsOf("   "), "");
}

}  // namespace
}  // namespace sl::failure

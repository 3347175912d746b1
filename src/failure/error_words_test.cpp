// The error words as one line, where there is no screen.
#include "failure/error_words.h"

#include "platform/app_error.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>

namespace sl::failure {
namespace {

namespace err = platform::err;

// Where there is no screen (the command line), a screen's words make one line.
TEST(ErrorWords, EachScreenSaysItsWordsInOneLine) {
  struct Case {
    platform::ErrorNumber number;
    std::string detail;
    std::string line;
  };
  const Case cases[] = {
      {err::kDiskFull, "", "Disk Full"},
      {err::kDiskMedia, "", "Disk Error/Bad Disk"},
      {err::kDiskNotReady, "", "Disk Drive Not Ready"},
      {err::kDeviceUnavailable, "", "Device Not Available"},
      {err::kOverflow, "", "Overflow - Error #6 - Perhaps you didn't enter home & office footage"},
      {err::kDamagedRateTable, "MACRS.OVL", "Rate Table File MACRS.OVL Is Damaged"},
      {err::kDamagedRateTable, "", "Rate Table File Is Damaged"},
      // The others say their cause and number rather than the general screen's "OOPS !".
      {err::kPermissionDenied, "", "permission denied: a file or folder you may not read or write (error 70)"},
      {err::kPermissionDenied, std::string(platform::kInThisFolder),
       "cannot write in this folder: permission denied (error 70)"},
      {err::kInputPastEnd, "ACRS4.OVL", "ACRS4.OVL ends too soon (error 62)"},
      {err::kInputPastEnd, "", "input past end of file: a rate table ends too soon (error 62)"},
      {err::kFileNotFound, "MACRS.OVL",
       "file not found: MACRS.OVL is neither in the current folder nor in the installed tables folder (error 53)"},
      {err::kPathFileAccess, "",
       "path/file access error: something other than a plain file stands under the name (error 75)"},
      {err::kOutOfMemory, std::string(platform::kInThisFolder),
       "out of memory: the system refused the program memory (error 7)"},
      {err::kIllegalValue, "", "a failure the program did not plan on (error 5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::numberOf(c.number));
    EXPECT_EQ(errorLine(c.number, c.detail), c.line);
  }
}

TEST(ErrorWords, OnlyTheNumbersWithoutAMessageOfTheirOwnAreGeneral) {
  for (const auto number : {err::kDiskFull, err::kDiskMedia, err::kDiskNotReady, err::kDeviceUnavailable,
                            err::kOverflow, err::kDamagedRateTable})
    EXPECT_FALSE(errorWords(number).general) << platform::numberOf(number);
  for (const auto number : {err::kFileNotFound, err::kIllegalValue, err::kPermissionDenied, err::kOutOfMemory})
    EXPECT_TRUE(errorWords(number).general) << platform::numberOf(number);
}

// The ERRORS section of the manual page, each entry's text joined into one line: the number
// after ".TP" and ".B", then its lines up to the next entry, with the leading macros and the
// roff escapes for a dash and for quotes dropped.
std::map<int, std::string> manualPageEntries() {
  std::istringstream page(testing::TempDir::readFile(testing::sourceDir() + "/man/studyledger.1.in"));
  std::map<int, std::string> entries;
  bool inErrors = false;
  int number = 0;
  std::string previous;
  for (std::string line; std::getline(page, line); previous = line) {
    if (line.starts_with(".SH ")) inErrors = line == ".SH ERRORS";
    if (!inErrors) continue;
    if (previous == ".TP" && line.starts_with(".B ")) {
      number = std::stoi(line.substr(3));
      continue;
    }
    if (number == 0 || line == ".TP") continue;
    if (line.starts_with(".")) line.erase(0, std::min(line.find(' '), line.size()));
    for (std::string_view escape : {"\\-", "\\(lq", "\\(rq"})
      for (std::size_t at = line.find(escape); at != std::string::npos; at = line.find(escape))
        line.replace(at, escape.size(), escape == "\\-" ? "-" : "");
    entries[number] += " " + line;
  }
  return entries;
}

// Each number shown on the general screen has a cause for the commands to say, and the cause
// stands in the manual page's explanation of its number.
TEST(ErrorWords, EachCauseIsInTheWordsOfTheManualPage) {
  const std::map<int, std::string> entries = manualPageEntries();
  for (const platform::ErrorNumber shown : err::kShownNumbers) {
    const ErrorWords words = errorWords(shown);
    if (!words.general) continue;
    const int number = platform::numberOf(shown);
    SCOPED_TRACE(number);
    ASSERT_FALSE(words.cause.empty());
    ASSERT_TRUE(entries.contains(number));
    std::string entry = entries.at(number);
    std::string cause(words.cause);
    for (std::string* text : {&entry, &cause})
      for (char& ch : *text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_NE(entry.find(cause), std::string::npos) << "\"" << words.cause << "\" not in: " << entries.at(number);
  }
}

TEST(ErrorWords, WordsOfDropTheBarsBlanks) {
  EXPECT_EQ(wordsOf(" Drive Not Ready, "), "Drive Not Ready,");
  EXPECT_EQ(wordsOf("  a   b "), "a b");
  EXPECT_EQ(wordsOf("   "), "");
}

}  // namespace
}  // namespace sl::failure

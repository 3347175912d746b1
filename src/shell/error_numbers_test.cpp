// The error numbers the program can show (platform::err::kShownNumbers) against the two
// places that must agree with them: the manual page's ERRORS section, which explains each
// one, and the code, where each is raised.
#include "platform/app_error.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace sl::shell {
namespace {

namespace fs = std::filesystem;

std::string readSource(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<int> shownNumbers() {
  std::set<int> numbers;
  for (const platform::ErrorNumber number : platform::err::kShownNumbers) numbers.insert(platform::numberOf(number));
  return numbers;
}

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The numbers of the ERRORS section: each entry is ".TP", then ".B NUMBER" alone on its line.
std::set<int> manualPageNumbers(const std::string& page) {
  std::istringstream lines(page);
  std::set<int> numbers;
  std::string line;
  bool inErrors = false;
  bool entryStarts = false;
  while (std::getline(lines, line)) {
    if (line.starts_with(".SH ")) {
      inErrors = line == ".SH ERRORS";
      continue;
    }
    if (!inErrors) continue;
    if (entryStarts) {
      const std::string digits = line.substr(std::min<std::size_t>(3, line.size()));
      const bool wellFormed =
          line.starts_with(".B ") && !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
      EXPECT_TRUE(wellFormed) << "an entry of ERRORS that does not start with \".B NUMBER\": " << line;
      if (wellFormed) {
        EXPECT_TRUE(numbers.insert(std::stoi(digits)).second) << "explained twice: " << digits;
      }
    }
    entryStarts = line == ".TP";
  }
  return numbers;
}

TEST(ErrorNumbers, TheManualPageExplainsEachNumberShownAndNoOther) {
  const std::string page = readSource(fs::path(testing::sourceDir()) / "man" / "studyledger.1.in");
  ASSERT_NE(page.find("\n.SH ERRORS\n"), std::string::npos) << "the manual page has no ERRORS section";
  EXPECT_EQ(manualPageNumbers(page), shownNumbers());
}

// The numbers the product's code names where it raises a failure or maps one (err::kName, or
// ErrorNumber::kName), outside the tests, the fuzzers, the test support and the error screens and their words
// (which name the numbers they show, not ones they raise).
std::set<int> raisedNumbers(const std::map<std::string, int>& numberNamed) {
  std::set<int> raised;
  const fs::path src = fs::path(testing::sourceDir()) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& path = entry.path();
    const std::string name = path.filename().string();
    const std::string folder = path.parent_path().filename().string();
    if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
    if (name.ends_with("_test.cpp") || name.ends_with("_fuzzer.cpp") || folder == "testing" || name == "app_error.h" ||
        name.starts_with("error_screens.") || name.starts_with("error_words."))
      continue;
    const std::string text = readSource(path);
    for (const std::string_view scope : {"err::", "ErrorNumber::"}) {
      const std::string prefix = std::string(scope) + "k";
      for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        const std::size_t start = at + scope.size();
        std::size_t end = start;
        while (end < text.size() && isIdentifierChar(text[end])) ++end;
        const std::string constant = text.substr(start, end - start);
        const auto it = numberNamed.find(constant);
        EXPECT_NE(it, numberNamed.end()) << path << " names " << scope << constant
                                         << ", which app_error.h does not define";
        if (it != numberNamed.end()) {
          raised.insert(it->second);
        }
      }
    }
  }
  return raised;
}

TEST(ErrorNumbers, EachNumberShownIsRaisedSomewhereAndEachRaisedOneIsShown) {
  // The enumerators of app_error.h, one a line: "  kName = NUMBER,", between
  // "enum class ErrorNumber {" and "};".
  const std::string header = readSource(fs::path(testing::sourceDir()) / "src" / "platform" / "app_error.h");
  std::map<std::string, int> numberNamed;
  const std::size_t start = header.find("enum class ErrorNumber {\n");
  ASSERT_NE(start, std::string::npos);
  std::istringstream lines(header.substr(header.find('\n', start) + 1));
  for (std::string line; std::getline(lines, line) && line != "};";) {
    if (line.starts_with("  //")) continue;
    const std::size_t equals = line.find(" = ");
    ASSERT_TRUE(line.starts_with("  k") && equals != std::string::npos && line.ends_with(",")) << line;
    numberNamed[line.substr(2, equals - 2)] = std::stoi(line.substr(equals + 3));
  }
  ASSERT_EQ(numberNamed.at("kDamagedRateTable"), platform::numberOf(platform::err::kDamagedRateTable));
  EXPECT_EQ(raisedNumbers(numberNamed), shownNumbers());
}

}  // namespace
}  // namespace sl::shell

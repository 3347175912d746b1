// Names of parameterised test cases from their words.
#include "testing/case_names.h"

namespace sl::testing {
namespace {

// ASCII ranges only, whatever the locale, so each byte of a UTF-8 accented letter parts words.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string testNameOf(std::string_view words) {
  std::string name;
  bool wordBegins = true;
  for (const char c : words) {
    if (!isLetter(c) && !isDigit(c)) {
      // A run of separators sets this once more without effect, so "a -- b" gives AB.
      wordBegins = true;
      continue;
    }
    name += wordBegins ? upper(c) : c;
    wordBegins = false;
  }
  // The empty test must come first, since front() needs a character; "3 of 5" gives Case3Of5.
  if (name.empty() || isDigit(name.front())) name.insert(0, "Case");
  return name;
}

}  // namespace sl::testing

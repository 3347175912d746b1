// Building the Delete and Rename file names, and the plain-name rule.
#include "shell/file_names.h"

#include "ui/typed_line.h"
#include "worksheet/worksheet_file.h"

namespace sl::shell {
namespace {

// A '.' beyond this many characters does not cut the name.
constexpr std::size_t kCutWindow = 12;
constexpr std::string_view kNamePunctuation = "!#$%&'()-@^_`{}~.";

bool isAsciiLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

std::string worksheetFileNameFor(std::string_view typed, CutAtPoint cut) {
  std::string name(typed);
  if (cut == CutAtPoint::kYes) {
    const std::size_t point = name.find('.');
    if (point != std::string::npos && point < kCutWindow) name.resize(point);
  }
  if (!name.ends_with(worksheet::kWorksheetExtension)) name += worksheet::kWorksheetExtension;
  return ui::upperCase(name);
}

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  if (name.find_first_not_of('.') == std::string_view::npos) return false;
  for (char c : name)
    if (!isAsciiLetterOrDigit(c) && kNamePunctuation.find(c) == std::string_view::npos) return false;
  return true;
}

}  // namespace sl::shell

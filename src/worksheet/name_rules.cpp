// The candidate name, and the Delete and Rename file names.
#include "worksheet/name_rules.h"

#include "platform/characters.h"
#include "worksheet/worksheet_file.h"

namespace sl::worksheet {
namespace {

// A '.' beyond this many characters does not cut the name.
constexpr std::size_t kCutWindow = 12;

}  // namespace

std::string candidateName(std::string_view line) { return std::string(line.substr(0, line.find('.'))); }

std::string worksheetFileNameFor(std::string_view typed, CutAtPoint cut) {
  std::string name(typed);
  if (cut == CutAtPoint::kYes) {
    const std::size_t point = name.find('.');
    if (point != std::string::npos && point < kCutWindow) name.resize(point);
  }
  if (!name.ends_with(kWorksheetExtension)) name += kWorksheetExtension;
  return platform::upperCase(name);
}

}  // namespace sl::worksheet

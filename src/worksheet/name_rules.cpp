// The candidate name, and the Delete and Rename file names.
#include "worksheet/name_rules.h"

#include "platform/characters.h"
#include "platform/file_system.h"
#include "worksheet/worksheet_file.h"

namespace sl::worksheet {
namespace {

// A '.' beyond this many characters does not cut the name.
constexpr std::size_t kCutWindow = 12;

}  // namespace

NameFault worksheetNameFault(std::string_view name) {
  if (name.empty()) return NameFault::kEmpty;
  if (name.find('.') != std::string_view::npos) return NameFault::kPoint;
  if (name.size() > kMaxNameLength) return NameFault::kTooLong;
  if (!platform::isPlainFileName(name) || name == "-") return NameFault::kNotPlain;
  return NameFault::kNone;
}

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

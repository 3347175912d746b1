// Worksheet names from outside the screens.
#include "cli/worksheet_names.h"

#include "cli/command_line.h"
#include "failure/error_words.h"
#include "platform/characters.h"
#include "platform/cp437.h"
#include "ui/typed_line.h"
#include "worksheet/name_rules.h"
#include "worksheet/worksheet_file.h"

#include <algorithm>
#include <optional>

namespace sl::cli {
namespace {

constexpr char kNotInCodePage = '\x7f';  // stands for a character code page 437 lacks

// A character the typed line can hold: no control character (code page 437's 0x80-0x9F are
// letters), and none the code page lacks.
bool typable(char c) {
  const auto code = static_cast<unsigned char>(c);
  return !platform::isCp437Control(code) && c != kNotInCodePage;
}

}  // namespace

std::string shownName(const std::string& worksheetName) { return platform::cp437ToUtf8(worksheetName); }

std::variant<std::string, NameProblem> worksheetNameFor(std::string_view text) {
  const std::string typed = platform::utf8ToCp437(text, kNotInCodePage);
  if (!std::all_of(typed.begin(), typed.end(), typable))
    return NameProblem{"'" + shownArgument(text) + "': a worksheet name holds letters, digits and the like"};
  const std::string candidate = worksheet::candidateName(typed);
  if (candidate.size() > worksheet::kMaxNameLength)
    return NameProblem{"'" + shownArgument(text) + "': " + failure::wordsOf(worksheet::kNameTooLong)};
  if (candidate.empty()) return NameProblem{"'" + shownArgument(text) + "': no worksheet name"};
  return ui::upperCase(candidate);
}

std::optional<std::string> missingWorksheet(platform::FileSystem& fs, const std::string& worksheetName) {
  const platform::ProbeResult probe = fs.probe(worksheet::worksheetFileName(worksheetName));
  switch (probe.outcome) {
    case platform::ProbeOutcome::kFound:
      return std::nullopt;
    case platform::ProbeOutcome::kNotFound:
      return std::string(failure::kFileDoesNotExist);
    case platform::ProbeOutcome::kUnreachable:
      break;
  }
  return failure::wordsOf(failure::kDriveNotReady) + " " + failure::wordsOf(failure::kNotInLoggedDrive) + " (error " +
         std::to_string(probe.errorNumber) + ")";
}

}  // namespace sl::cli

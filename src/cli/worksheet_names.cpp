// Worksheet names from outside the screens.
#include "cli/worksheet_names.h"

#include "cli/command_line.h"
#include "failure/error_words.h"
#include "platform/app_error.h"
#include "platform/characters.h"
#include "platform/cp437.h"
#include "ui/typed_line.h"
#include "worksheet/name_rules.h"
#include "worksheet/worksheet_file.h"

#include <optional>

namespace sl::cli {
namespace {

// A control byte rather than a letter or digit, so a character that cannot be converted does not
// turn the text into some other worksheet's valid name.
constexpr char kNotInCodePage = '\x7f';  // stands for a character code page 437 lacks

}  // namespace

std::string shownName(const std::string& worksheetName) { return platform::cp437ToUtf8(worksheetName); }

// The text is converted, loses one extension, is judged, and only then put in upper case.
// "smith.txw" becomes "smith" and returns "SMITH"; "smith.txw.txw" keeps its first extension and
// is refused for the point; ".txw" leaves nothing and is refused as empty.
std::variant<std::string, NameProblem> worksheetNameFor(std::string_view text) {
  // Conversion comes first so that the length rule counts characters: "é" is two bytes in UTF-8
  // but one in CP437.
  std::string name = platform::utf8ToCp437(text, kNotInCodePage);
  // "smith.txw" names the file itself; any other point is refused, never cut away.
  if (ui::upperCase(name).ends_with(worksheet::kWorksheetExtension))
    name.resize(name.size() - worksheet::kWorksheetExtension.size());
  // Quotes the text as given, not the shortened name, so the message matches what the user typed.
  const std::string quoted = "'" + shownArgument(text) + "': ";
  switch (worksheet::worksheetNameFault(name)) {
    case worksheet::NameFault::kNone:
      return ui::upperCase(name);
    case worksheet::NameFault::kEmpty:
      return NameProblem{quoted + "no worksheet name"};
    case worksheet::NameFault::kPoint:
      return NameProblem{quoted + failure::wordsOf(worksheet::kNameHasPoint) + " (other than a last \".TXW\")"};
    case worksheet::NameFault::kTooLong:
      return NameProblem{quoted + failure::wordsOf(worksheet::kNameTooLong)};
    case worksheet::NameFault::kNotPlain:
      break;
  }
  // Tested after the extension is cut, so "-.txw" gets this message too.
  if (name == "-") return NameProblem{quoted + "not a worksheet name: '-' alone stands for standard input"};
  return NameProblem{quoted + "not a worksheet name: a name holds only letters, digits and " +
                     std::string(worksheet::kNamePunctuationText)};
}

std::optional<std::string> missingWorksheet(platform::FileSystem& fs, const std::string& worksheetName) {
  const platform::ProbeResult probe = fs.probe(worksheet::worksheetFileName(worksheetName));
  switch (probe.outcome) {
    case platform::ProbeOutcome::kFound:
      return std::nullopt;
    case platform::ProbeOutcome::kNotFound:
      return std::string(failure::kFileDoesNotExist);
    // The error number is dereferenced below without a test, so a probe with this outcome must
    // carry one.
    case platform::ProbeOutcome::kUnreachable:
      break;
  }
  // The cause in the commands' words, not the name entry's "Drive Not Ready".
  const std::string cause = failure::errorLine(*probe.errorNumber);
  // Only this error gets the file's name put before it; other causes are returned bare.
  if (probe.errorNumber == platform::err::kPathFileAccess)
    return shownName(worksheet::worksheetFileName(worksheetName)) + " is not a worksheet file: " + cause;
  return cause;
}

std::optional<std::string> unopenableName(platform::FileSystem& fs, const std::string& name) {
  const std::string upper = platform::upperCase(name);
  std::string_view why;
  switch (worksheet::worksheetNameFault(name)) {
    case worksheet::NameFault::kNone: {
      // The name rule accepts lower case, so case needs its own test; a name that passes both
      // returns without a probe.
      if (name == upper) return std::nullopt;
      // For "Mixed" this probes MIXED.TXW. An unreachable result counts as taken, like a found
      // one, so that name is suggested only when the probe reports it absent.
      const std::string file = worksheet::worksheetFileName(upper);
      // A rename must not take another worksheet's place.
      if (fs.probe(file).outcome != platform::ProbeOutcome::kNotFound)
        return "no command opens it by this name (not in upper case), and " + shownName(file) +
               " is another file: rename it to a name of its own in upper case";
      return "no command opens it by this name (not in upper case): rename it to " + shownName(file);
    }
    case worksheet::NameFault::kEmpty:
      why = "no name before .TXW";
      break;
    case worksheet::NameFault::kPoint:
      why = "a '.' in it";
      break;
    case worksheet::NameFault::kTooLong:
      why = "more than 8 characters";
      break;
    case worksheet::NameFault::kNotPlain:
      why = name == "-" ? "standard input's name" : "a character no worksheet's name holds";
      break;
  }
  // Upper-casing cannot mend these faults, so the advice is general and no file is probed.
  return "no command opens it by this name (" + std::string(why) +
         "): rename it to at most 8 upper-case letters and digits";
}

}  // namespace sl::cli

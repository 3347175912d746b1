// The worksheet record to JSON and back, through nlohmann-json.
#include "cli/worksheet_json.h"

#include "cli/command_line.h"
#include "platform/checked_math.h"
#include "platform/cp437.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <set>

namespace sl::cli {
namespace {

using Json = nlohmann::ordered_json;
using entry::RecordField;
using worksheet::WorksheetRecord;

constexpr std::size_t kDateLength = 6;

std::string inQuotes(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The shortest decimal text that reads back as `value` (std::to_chars), as a number the JSON
// writer prints in those digits: a whole number as an integer, else the double nearest to the
// text. Read back, the text becomes that double and then the single nearest to it; where that
// single is not `value` (a double rounding), the exact double of `value` is written instead.
Json numberFor(float value) {
  if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0f && !(value == 0 && std::signbit(value)))
    return Json(static_cast<std::int64_t>(value));
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double nearest = 0;
  std::from_chars(text, end, nearest);
  return static_cast<float>(nearest) == value ? Json(nearest) : Json(static_cast<double>(value));
}

// The date's characters (CP437) as UTF-8, and back; code page 437 has a character for every
// code, and the control codes stand as themselves (a date read from a short file holds code 0).
std::optional<std::string> dateFromText(const std::string& utf8) {
  const std::string cp437 = platform::utf8ToCp437(utf8);
  if (platform::cp437ToUtf8(cp437) != utf8) return std::nullopt;  // a character code page 437 lacks
  return cp437;
}

}  // namespace

bool isJsonValue(std::string_view text) { return Json::accept(text); }

std::variant<std::string, JsonProblem> worksheetJson(const std::string& worksheetName, const WorksheetRecord& record,
                                                     JsonLayout layout) {
  Json object;
  object["format"] = kWorksheetFormat;
  object["name"] = platform::cp437ToUtf8(worksheetName);
  // The date as the file holds it: six characters, a shorter one filled with blanks.
  const worksheet::RecordBytes bytes = worksheet::packWorksheetRecord(record);
  const WorksheetRecord filed = worksheet::unpackWorksheetRecord(bytes);
  for (const RecordField& field : entry::recordFields()) {
    if (field.amount == nullptr) {
      object[std::string(field.name)] = platform::cp437ToUtf8(filed.purchaseDate);
      continue;
    }
    const float value = filed.*field.amount;
    if (!std::isfinite(value))
      return JsonProblem{std::string(entry::trimmedLabel(field)) + " (" + inQuotes(field.name) +
                         ") holds no number: the worksheet file is damaged"};
    object[std::string(field.name)] = numberFor(value);
  }
  return (layout == JsonLayout::kIndented ? object.dump(2) : object.dump()) + "\n";
}

std::string jsonLine(const std::vector<JsonMember>& members) {
  Json object = Json::object();
  for (const JsonMember& m : members) {
    Json& member = object[std::string(m.name)];
    switch (m.kind) {
      case JsonMember::Kind::kNull:
        member = nullptr;
        break;
      case JsonMember::Kind::kNumber:
        member = m.number;
        break;
      case JsonMember::Kind::kText:
        member = m.text;
        break;
      case JsonMember::Kind::kTexts:
        member = m.texts;
        break;
    }
  }
  return object.dump() + "\n";
}

std::variant<WorksheetObject, JsonProblem> worksheetFromJson(std::string_view text) {
  Json object;
  try {
    object = Json::parse(text);
  } catch (const Json::exception& e) {
    // nlohmann's words without its "[json.exception.parse_error.101] " tag.
    std::string what = e.what();
    if (const std::size_t tag = what.find("] "); what.starts_with("[json.exception.") && tag != std::string::npos)
      what.erase(0, tag + 2);
    return JsonProblem{"not JSON: " + what};
  }
  if (!object.is_object()) return JsonProblem{"not a JSON object"};
  const auto format = object.find("format");
  if (format == object.end()) return JsonProblem{"no member " + inQuotes("format") + " (not a worksheet)"};
  if (!format->is_string() || format->get<std::string>() != kWorksheetFormat)
    return JsonProblem{"member " + inQuotes("format") + " is not " + inQuotes(kWorksheetFormat)};

  WorksheetObject result;
  std::set<std::string> known = {"format", "name"};
  if (const auto name = object.find("name"); name != object.end()) {
    if (!name->is_string()) return JsonProblem{"member " + inQuotes("name") + " is not a text"};
    result.name = name->get<std::string>();
  }
  for (const RecordField& field : entry::recordFields()) {
    const std::string key(field.name);
    known.insert(key);
    const auto member = object.find(key);
    const std::string label = " (" + std::string(entry::trimmedLabel(field)) + ")";
    if (member == object.end()) return JsonProblem{"no member " + inQuotes(key) + label};
    if (field.amount == nullptr) {
      if (!member->is_string()) return JsonProblem{"member " + inQuotes(key) + label + " is not a text"};
      const std::optional<std::string> date = dateFromText(member->get<std::string>());
      if (!date) return JsonProblem{"member " + inQuotes(key) + label + " holds a character code page 437 lacks"};
      if (date->size() > kDateLength)
        return JsonProblem{"member " + inQuotes(key) + label + " is longer than six characters (MMDDYY)"};
      // The expense screen's rule, on the date as given (before the store's filling blanks).
      if (auto breach = entry::purchaseDateBreach(*date)) result.breaches.push_back(std::move(*breach));
      result.record.purchaseDate = *date + std::string(kDateLength - date->size(), ' ');
      continue;
    }
    if (!member->is_number()) return JsonProblem{"member " + inQuotes(key) + label + " is not a number"};
    const double number = member->get<double>();
    const std::optional<float> single = platform::singleInRange(number);
    if (!single)
      return JsonProblem{"member " + inQuotes(key) + label + " is " + member->dump() +
                         ", beyond the single-precision numbers a worksheet holds"};
    if (auto breach = entry::valueBreach(field, number)) result.breaches.push_back(std::move(*breach));
    result.record.*field.amount = *single;
  }
  for (const auto& [key, value] : object.items())
    if (!known.contains(key)) return JsonProblem{"unknown member " + inQuotes(shownArgument(key))};
  for (entry::RuleBreach& breach : entry::pairBreaches(result.record)) result.breaches.push_back(std::move(breach));
  return result;
}

}  // namespace sl::cli

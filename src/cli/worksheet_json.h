// A worksheet record as one JSON object: "format" (the record's version), "name", and every
// field of the record under its name, in the record's file order; amounts as numbers, the
// purchase date as its six characters. The program's JSON goes through nlohmann-json, here
// alone.
#pragma once

#include "entry/entry_rules.h"
#include "worksheet/worksheet_record.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sl::cli {

// The version of the 78-byte record the object holds.
inline constexpr std::string_view kWorksheetFormat = "studyledger-worksheet-1";

// What is wrong with an object or a record, in one line (UTF-8).
struct JsonProblem {
  std::string message;
};

// The object for the worksheet (UTF-8 text, two blanks of indent, ending with a line end).
// Every number is written so that it reads back as the same single-precision value, in as
// few digits as that takes. A real that holds no number (NaN, an infinity, which JSON cannot
// write) is a problem.
// With kOneLine the same object on one line, as a line of JSON Lines.
enum class JsonLayout { kIndented, kOneLine };
std::variant<std::string, JsonProblem> worksheetJson(const std::string& worksheetName,
                                                     const worksheet::WorksheetRecord& record,
                                                     JsonLayout layout = JsonLayout::kIndented);

// Whether the text is one JSON value and nothing else (blanks around it aside).
bool isJsonValue(std::string_view text);

struct WorksheetObject {
  std::string name;  // the object's "name" (UTF-8); empty when it has none
  worksheet::WorksheetRecord record;
  // Every value the entry screens would refuse, in file order: a number tested as read, before
  // it is rounded to single precision, the purchase date as given (six characters a real date
  // of 1988 or before), then the record's pairs. The record holds the values all the same.
  std::vector<entry::RuleBreach> breaches;
};

// A member of an object the commands write as one line of JSON Lines: a text, a number, null,
// or an array of texts.
struct JsonMember {
  enum class Kind { kNull, kNumber, kText, kTexts };
  std::string_view name;
  Kind kind = Kind::kNull;
  double number = 0;
  std::string text;
  std::vector<std::string> texts;
};
// The object of these members in their order, on one line (UTF-8, ending with a line end).
std::string jsonLine(const std::vector<JsonMember>& members);

// The worksheet of an object: JSON text, an object, "format" naming this record's version,
// every field there and of its type (a number a single-precision real can hold; the date a
// text of at most six characters of code page 437, filled with blanks to six as the store
// fills it), no other member. "name" may be left out.
std::variant<WorksheetObject, JsonProblem> worksheetFromJson(std::string_view text);

}  // namespace sl::cli

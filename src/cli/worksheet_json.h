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
std::variant<std::string, JsonProblem> worksheetJson(const std::string& worksheetName,
                                                     const worksheet::WorksheetRecord& record);

struct WorksheetObject {
  std::string name;  // the object's "name" (UTF-8); empty when it has none
  worksheet::WorksheetRecord record;
  // The first value the entry screens would refuse: a number tested as read, before it is
  // rounded to single precision, the purchase date as given (six characters a real date of
  // 1988 or before), then the record's pairs. The record holds the values as read all the
  // same.
  std::optional<entry::RuleBreach> breach;
};

// The worksheet of an object: JSON text, an object, "format" naming this record's version,
// every field there and of its type (a number; the date a text of at most six characters of
// code page 437, filled with blanks to six as the store fills it), no other member. "name"
// may be left out.
std::variant<WorksheetObject, JsonProblem> worksheetFromJson(std::string_view text);

// A breach as a line: the field's label and name, its value and the rule.
std::string breachText(const entry::RuleBreach& breach);

}  // namespace sl::cli

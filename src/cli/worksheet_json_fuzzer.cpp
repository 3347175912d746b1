// Fuzz target: any bytes, read two ways. As a worksheet file's content, the record goes
// through its JSON object and back to the same 78 bytes (when every real holds a number). As
// the text of an object to import, it is a worksheet or a one-line problem, never a crash;
// a worksheet read from it is written and read again to the same record, and one the entry
// screens take has no breach left once stored.
#include "cli/worksheet_json.h"
#include "entry/entry_rules.h"
#include "worksheet/worksheet_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <variant>

namespace {

using sl::cli::JsonProblem;
using sl::cli::WorksheetObject;
using sl::worksheet::RecordBytes;
using sl::worksheet::WorksheetRecord;

// The record's object read back, as the store would write it; aborts when it is refused.
RecordBytes throughItsObject(const WorksheetRecord& record) {
  const auto json = sl::cli::worksheetJson("FUZZ", record);
  if (!std::holds_alternative<std::string>(json)) std::abort();
  const auto back = sl::cli::worksheetFromJson(std::get<std::string>(json));
  if (!std::holds_alternative<WorksheetObject>(back)) std::abort();
  return sl::worksheet::packWorksheetRecord(std::get<WorksheetObject>(back).record);
}

bool everyRealANumber(const RecordBytes& bytes) {
  for (std::size_t offset = 0; offset + 4 <= bytes.size(); offset += offset == 4 ? 10 : 4) {
    const unsigned exponent = ((bytes[offset + 3] & 0x7Fu) << 1) | (bytes[offset + 2] >> 7);
    if (exponent == 0xFF) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const WorksheetRecord record = sl::worksheet::unpackWorksheetRecord(std::span<const std::uint8_t>(data, size));
  const RecordBytes bytes = sl::worksheet::packWorksheetRecord(record);
  if (everyRealANumber(bytes)) {
    if (throughItsObject(record) != bytes) std::abort();
  } else if (!std::holds_alternative<JsonProblem>(sl::cli::worksheetJson("FUZZ", record))) {
    std::abort();
  }

  const auto decoded = sl::cli::worksheetFromJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (const auto* problem = std::get_if<JsonProblem>(&decoded)) {
    if (problem->message.empty() || problem->message.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  const WorksheetObject& object = std::get<WorksheetObject>(decoded);
  if (object.record.purchaseDate.size() != 6) std::abort();
  const RecordBytes imported = sl::worksheet::packWorksheetRecord(object.record);
  if (everyRealANumber(imported) && throughItsObject(object.record) != imported) std::abort();
  if (object.breaches.empty() && sl::entry::entryRuleBreach(sl::worksheet::unpackWorksheetRecord(imported)))
    std::abort();
  return 0;
}

// The worksheet record: the nineteen inputs of one worksheet, and its 78-byte file layout.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace sl::worksheet {

inline constexpr std::size_t kRecordLength = 78;
using RecordBytes = std::array<std::uint8_t, kRecordLength>;

// The hours of a year that the time basis measures the hours used against: 52 weeks of 168
// hours.
inline constexpr float kHoursInYear = 8736;

// The shared record fields. Every amount is single precision; 0 means not entered.
// `purchaseDate` holds whatever was typed (CP437) until it is stored as six characters.
struct WorksheetRecord {
  float officeArea = 0;
  float homeArea = 0;
  std::string purchaseDate;
  float mortgageInterest = 0;
  float propertyTax = 0;
  float insurance = 0;
  float gasUtilities = 0;
  float electricUtilities = 0;
  float otherUtilities = 0;
  float maintenance = 0;
  float businessExpenses = 0;
  float grossProfit = 0;
  float homeBasis = 0;
  float weeksUsed = 0;
  float hoursPerWeek = 0;
  float rent = 0;
  float casualtyLosses = 0;
  float expenseCarryForward = 0;
  float depreciationCarryForward = 0;

  // A created worksheet: every real 0 and the date "000000".
  static WorksheetRecord defaults();
};

// The hours the time basis takes as used: hoursPerWeek x weeksUsed, held in single precision,
// at most the kHoursInYear available. 168 hours in 53 weeks are 8,904, but a share of the
// year above 100 per cent would deduct more than the office itself, so they count as 8,736.
float hoursUsed(const WorksheetRecord& record);

// The fields in file order: little-endian IEEE singles, the date as six characters (a shorter
// date filled with blanks, a longer one cut). The bytes are those of the values as held.
RecordBytes packWorksheetRecord(const WorksheetRecord& record);
// The fields from a record buffer; bytes beyond the end of a short buffer read as zero bytes.
WorksheetRecord unpackWorksheetRecord(std::span<const std::uint8_t> bytes);

// The record as a worksheet file held it, and the worksheet it was read from or written to.
struct FiledRecord {
  std::string worksheetName;
  RecordBytes bytes{};
};

// The current worksheet: its name (at most 8 characters, no '.', upper case; empty when no
// worksheet is current) and the shared record fields, which live for the whole run.
struct Worksheet {
  std::string name;
  WorksheetRecord record;
  // The record as this program last loaded or stored it, so that a store can tell whether
  // another program (a second copy on the same worksheet) has stored it since.
  std::optional<FiledRecord> filed = std::nullopt;
};

}  // namespace sl::worksheet

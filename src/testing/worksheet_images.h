// Worksheet files and records for tests: a file image built byte by byte, apart from the
// program's own packing, so a test of that packing compares it with something it did not make;
// the bytes of a created worksheet; records with their areas and hours set; hex text of bytes.
#pragma once

#include "worksheet/worksheet_record.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace sl::testing {

// Byte offsets of the worksheet record's fields in the file.
namespace at {
inline constexpr std::size_t kOfficeArea = 0;
inline constexpr std::size_t kHomeArea = 4;
inline constexpr std::size_t kPurchaseDate = 8;
inline constexpr std::size_t kMortgageInterest = 14;
inline constexpr std::size_t kPropertyTax = 18;
inline constexpr std::size_t kInsurance = 22;
inline constexpr std::size_t kGasUtilities = 26;
inline constexpr std::size_t kElectricUtilities = 30;
inline constexpr std::size_t kOtherUtilities = 34;
inline constexpr std::size_t kMaintenance = 38;
inline constexpr std::size_t kBusinessExpenses = 42;
inline constexpr std::size_t kGrossProfit = 46;
inline constexpr std::size_t kHomeBasis = 50;
inline constexpr std::size_t kWeeksUsed = 54;
inline constexpr std::size_t kHoursPerWeek = 58;
inline constexpr std::size_t kRent = 62;
inline constexpr std::size_t kCasualtyLosses = 66;
inline constexpr std::size_t kExpenseCarryForward = 70;
inline constexpr std::size_t kDepreciationCarryForward = 74;
}  // namespace at

// A worksheet file's bytes: by default the 78 of a created worksheet (every real 0, the date
// "000000"), or given bytes of any length to change. Reals go in as little-endian IEEE
// singles, the date as its six characters.
class FileImage {
 public:
  FileImage() : bytes_(78, '\0') { date("000000"); }
  explicit FileImage(std::string bytes) : bytes_(std::move(bytes)) {}

  FileImage& real(std::size_t offset, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return *this;
  }
  // Exactly six characters, as the file holds them (a shorter text filled with blanks).
  FileImage& date(std::string_view six) {
    bytes_.replace(at::kPurchaseDate, 6, std::string(six).append(6, ' ').substr(0, 6));
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// The 78 bytes a created worksheet's file holds.
inline std::string createdBytes() { return FileImage().bytes(); }

// The file bytes of a record, as the program packs them.
inline std::string packedBytes(const worksheet::WorksheetRecord& r) {
  const worksheet::RecordBytes b = worksheet::packWorksheetRecord(r);
  return std::string(b.begin(), b.end());
}

// A created worksheet's record with the areas and the day-care hours set.
inline worksheet::WorksheetRecord withAmounts(float office, float home, float hours, float weeks) {
  worksheet::WorksheetRecord r = worksheet::WorksheetRecord::defaults();
  r.officeArea = office;
  r.homeArea = home;
  r.hoursPerWeek = hours;
  r.weeksUsed = weeks;
  return r;
}

// Text of bytes as hex pairs, so a failed comparison shows where the bytes differ.
inline std::string hexBytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out += ' ';
    const auto b = static_cast<unsigned char>(bytes[i]);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace sl::testing

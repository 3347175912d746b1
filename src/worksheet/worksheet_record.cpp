// The worksheet record's byte layout.
#include "worksheet/worksheet_record.h"

#include "platform/checked_math.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sl::worksheet {
namespace {

// The reals of the record in file order, with the date between homeArea and mortgageInterest.
constexpr std::size_t kDateOffset = 8;
constexpr std::size_t kDateLength = 6;

// Packing and unpacking share this one offset table, with Record deduced const for the first and
// mutable for the second, so the two directions can't disagree. Each real takes four bytes: the
// step from 4 to 14 leaves 8 to 13 for the date, and 74 + 4 ends at kRecordLength.
template <typename Record, typename Fn>
void forEachReal(Record& r, Fn fn) {
  fn(0, r.officeArea);
  fn(4, r.homeArea);
  fn(14, r.mortgageInterest);
  fn(18, r.propertyTax);
  fn(22, r.insurance);
  fn(26, r.gasUtilities);
  fn(30, r.electricUtilities);
  fn(34, r.otherUtilities);
  fn(38, r.maintenance);
  fn(42, r.businessExpenses);
  fn(46, r.grossProfit);
  fn(50, r.homeBasis);
  fn(54, r.weeksUsed);
  fn(58, r.hoursPerWeek);
  fn(62, r.rent);
  fn(66, r.casualtyLosses);
  fn(70, r.expenseCarryForward);
  fn(74, r.depreciationCarryForward);
}

}  // namespace

WorksheetRecord WorksheetRecord::defaults() {
  WorksheetRecord r;
  r.purchaseDate = "000000";
  return r;
}

float hoursUsed(const WorksheetRecord& record) {
  // Multiplying in double is exact for two singles, so the product isn't rounded before toSingle.
  const float product = platform::toSingle(static_cast<double>(record.hoursPerWeek) * record.weeksUsed);
  return std::min(product, kHoursInYear);
}

RecordBytes packWorksheetRecord(const WorksheetRecord& record) {
  RecordBytes out{};
  forEachReal(record, [&](std::size_t offset, float value) {
    auto bits = std::bit_cast<std::uint32_t>(value);
    // Shifting fixes the byte order whatever the host's: 1.0f, bits 0x3F800000, is stored as 00 00
    // 80 3F.
    for (std::size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  });
  std::string date = record.purchaseDate.substr(0, kDateLength);
  date.resize(kDateLength, ' ');
  std::memcpy(out.data() + kDateOffset, date.data(), kDateLength);
  return out;
}

WorksheetRecord unpackWorksheetRecord(std::span<const std::uint8_t> bytes) {
  RecordBytes buffer{};
  // Input past kRecordLength is ignored.
  std::copy_n(bytes.begin(), std::min(bytes.size(), kRecordLength), buffer.begin());
  WorksheetRecord r;
  forEachReal(r, [&](std::size_t offset, float& value) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(buffer[offset + i]) << (8 * i);
    value = std::bit_cast<float>(bits);
  });
  // The explicit length keeps zero bytes, so even empty input gives a six-character date that
  // packs back unchanged.
  r.purchaseDate.assign(reinterpret_cast<const char*>(buffer.data() + kDateOffset), kDateLength);
  return r;
}

}  // namespace sl::worksheet

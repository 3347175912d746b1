// Fuzz target: any bytes of any length as a worksheet file's content, unpacked into the record
// and packed again. The 78 bytes must come back exactly (bytes beyond the end of a short file
// as zero bytes), whatever the reals hold: NaN payloads, infinities, denormals, negative zero.
#include "worksheet/worksheet_record.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

// Two records hold the same bits in every real and the same date characters.
bool sameBits(const sl::worksheet::WorksheetRecord& a, const sl::worksheet::WorksheetRecord& b) {
  return sl::worksheet::packWorksheetRecord(a) == sl::worksheet::packWorksheetRecord(b) &&
         a.purchaseDate == b.purchaseDate;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sl::worksheet;
  const std::span<const std::uint8_t> bytes(data, size);

  const WorksheetRecord record = unpackWorksheetRecord(bytes);
  if (record.purchaseDate.size() != 6) std::abort();

  RecordBytes expected{};
  std::copy_n(data, std::min(size, kRecordLength), expected.begin());
  const RecordBytes packed = packWorksheetRecord(record);
  if (packed != expected) std::abort();

  // Unpacking what was packed changes nothing either.
  const WorksheetRecord again = unpackWorksheetRecord(packed);
  if (!sameBits(record, again)) std::abort();
  if (std::bit_cast<std::uint32_t>(again.homeBasis) != std::bit_cast<std::uint32_t>(record.homeBasis)) std::abort();
  return 0;
}

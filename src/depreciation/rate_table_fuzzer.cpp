// Fuzz target: any bytes as a rate table file, read for any number of recovery years (0 to
// 46), then looked up for any purchase date and cost basis. The load writes only columns 1 to
// N, the lookup never leaves the 12 x 46 grid, and the only failures are the documented ones:
// 62 for a file that runs short, 80 for a damaged file (naming it), and 6 for an amount
// beyond the single range.
//
// Input: byte 0 picks N (modulo 47), bytes 1-6 are the purchase date, bytes 7-10 the cost
// basis as a little-endian single, and the rest is the file's text.
#include "depreciation/purchase_date.h"
#include "depreciation/rate_table.h"
#include "platform/app_error.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

using sl::depreciation::RateTable;
using sl::platform::AppError;

constexpr std::size_t kHeaderLength = 11;
// A value no file can put in the grid, so a column the load must not touch shows it.
constexpr float kUntouched = -123.25f;

// Serves one file and fails the test on any other call.
class OneFileSystem : public sl::platform::FileSystem {
 public:
  OneFileSystem(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
  std::unique_ptr<sl::platform::TextReader> openText(const std::string& name) override {
    if (name != name_) throw AppError(sl::platform::err::kFileNotFound, name);
    return std::make_unique<sl::platform::MemoryTextReader>(text_);
  }
  std::unique_ptr<sl::platform::TextReader> openInstalledTable(const std::string& name) override {
    throw AppError(sl::platform::err::kFileNotFound, name);
  }
  sl::platform::ProbeResult probe(const std::string&) override { std::abort(); }
  sl::platform::Bytes openReadWrite(const std::string&, std::size_t) override { std::abort(); }
  sl::platform::Bytes openReadOnly(const std::string&, std::size_t) override { std::abort(); }
  bool replaceHead(const std::string&, const sl::platform::Bytes&, const sl::platform::HeadCheck&) override {
    std::abort();
  }
  void replaceContent(const std::string&, const sl::platform::Bytes&) override { std::abort(); }
  void createWithContent(const std::string&, const sl::platform::Bytes&) override { std::abort(); }
  void append(const std::string&, std::string_view) override { std::abort(); }
  std::vector<sl::platform::DirEntry> listDirectory() override { std::abort(); }
  std::uint64_t freeBytes() override { std::abort(); }
  std::string currentDirectory() override { std::abort(); }
  bool removeFile(const std::string&) override { std::abort(); }
  bool renameNoReplace(const std::string&, const std::string&) override { std::abort(); }

 private:
  std::string name_;
  std::string text_;
};

void fill(RateTable& table) {
  for (int y = 1; y <= RateTable::kYears; ++y)
    for (int m = 1; m <= RateTable::kMonths; ++m) table.setCell(m, y, kUntouched);
}

void requireDocumented(const AppError& e, bool lookup) {
  const sl::platform::ErrorNumber n = e.number();
  if (n == sl::platform::err::kInputPastEnd) return;
  if (n == sl::platform::err::kDamagedRateTable && e.detail() == (lookup ? "FUZZ.OVL" : "")) return;
  // Only the amount can overflow: every number read lies within the single range.
  if (n == sl::platform::err::kOverflow && lookup) return;
  std::abort();
}

// Columns beyond `years` still hold what they held before the load.
void requireUntouchedFrom(const RateTable& table, int years) {
  for (int y = years + 1; y <= RateTable::kYears; ++y)
    for (int m = 1; m <= RateTable::kMonths; ++m)
      if (std::bit_cast<std::uint32_t>(table.cell(m, y)) != std::bit_cast<std::uint32_t>(kUntouched)) std::abort();
}

bool sameColumns(const RateTable& a, const RateTable& b, int years) {
  for (int y = 1; y <= years; ++y)
    for (int m = 1; m <= RateTable::kMonths; ++m)
      if (std::bit_cast<std::uint32_t>(a.cell(m, y)) != std::bit_cast<std::uint32_t>(b.cell(m, y))) return false;
  return true;
}

// Loads `text` for `years` into a fresh grid; false when the load failed (documented failures only).
bool load(RateTable& table, const std::string& text, int years) {
  fill(table);
  try {
    sl::depreciation::loadRateTableText(table, text, years);
  } catch (const AppError& e) {
    requireDocumented(e, false);
    requireUntouchedFrom(table, years);
    return false;
  }
  requireUntouchedFrom(table, years);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t header[kHeaderLength] = {};
  for (std::size_t i = 0; i < kHeaderLength && i < size; ++i) header[i] = data[i];
  const int years = header[0] % (RateTable::kYears + 1);
  sl::worksheet::WorksheetRecord record;
  record.purchaseDate.assign(reinterpret_cast<const char*>(header + 1), 6);
  std::uint32_t basisBits = 0;
  for (int i = 0; i < 4; ++i) basisBits |= static_cast<std::uint32_t>(header[7 + i]) << (8 * i);
  record.homeBasis = std::bit_cast<float>(basisBits);
  const std::string text = size > kHeaderLength
                               ? std::string(reinterpret_cast<const char*>(data + kHeaderLength), size - kHeaderLength)
                               : std::string();

  // The whole lookup, as a print makes it.
  RateTable table;
  fill(table);
  OneFileSystem fs("FUZZ.OVL", text);
  const sl::depreciation::RateTableFile file{"FUZZ.OVL", years};
  std::optional<sl::platform::ErrorNumber> failure;
  try {
    const float amount = sl::depreciation::rateTableAmount(fs, table, record, file);
    if (!std::isfinite(amount)) std::abort();
    // A zero cell, or a position outside the grid, gives no depreciation.
    const auto date = sl::depreciation::purchaseDateParts(record.purchaseDate);
    const int month = sl::depreciation::wholeNumber(date.month);
    const int recoveryYear = sl::depreciation::wholeNumber(static_cast<float>(89.0 - static_cast<double>(date.year)));
    if (table.cell(month, recoveryYear) == 0.0f && amount != 0.0f) std::abort();
  } catch (const AppError& e) {
    requireDocumented(e, true);
    failure = e.number();
  }
  requireUntouchedFrom(table, years);
  // Just outside the grid on every side there is no percentage (and nothing is read there).
  for (int month : {-1, 0, 1, RateTable::kMonths, RateTable::kMonths + 1})
    for (int year : {-1, 0, 1, RateTable::kYears, RateTable::kYears + 1}) {
      const bool inside = month >= 1 && month <= RateTable::kMonths && year >= 1 && year <= RateTable::kYears;
      if (!inside && table.cell(month, year) != 0.0f) std::abort();
    }

  RateTable alone;
  const bool loads = load(alone, text, years);
  // A file that loads can fail the lookup only by an amount beyond the single range.
  if (loads && failure && failure != sl::platform::err::kOverflow) std::abort();
  if (!loads && !failure) std::abort();
  if (loads) {
    if (!sameColumns(alone, table, years)) std::abort();
    // What follows the N x 12th number is not read: more text after a line end changes nothing.
    RateTable longer;
    if (!load(longer, text + "\r\n" + text, years) || !sameColumns(alone, longer, years)) std::abort();
    // Nor is a damaged tail read: at most the rest of the piece the last number ended in.
    static const std::string kDamagedTail = "\r\n" + std::string(3 * sl::depreciation::kRateTableReadPiece, '\0');
    const std::string tailed = text + kDamagedTail;
    sl::platform::MemoryTextReader reader(tailed);
    RateTable withTail;
    fill(withTail);
    sl::depreciation::loadRateTable(withTail, reader, years, "FUZZ.OVL");
    if (!sameColumns(alone, withTail, years)) std::abort();
    if (reader.bytesRead() > text.size() + sl::depreciation::kRateTableReadPiece) std::abort();
    // Fewer years read the same first columns.
    RateTable fewer;
    const int half = years / 2;
    if (!load(fewer, text, half) || !sameColumns(alone, fewer, half)) std::abort();
  }
  return 0;
}

// Test support for the entry screens: worksheet file images built byte by byte, running a
// screen until it returns or waits after the script has run out, and the fixture both screens'
// tests share.
#pragma once

#include "platform/file_system.h"
#include "platform/memory_console.h"
#include "testing/temp_dir.h"
#include "worksheet/worksheet_record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sl::entry::test {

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

// A 78-byte worksheet file: every real 0 and the date "000000" unless set otherwise. Reals go
// in as little-endian IEEE singles, the date as its six characters.
class FileImage {
 public:
  FileImage() : bytes_(78, '\0') { date("000000"); }

  FileImage& real(std::size_t offset, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return *this;
  }
  // Exactly six characters, as the file holds them.
  FileImage& date(std::string_view six) {
    bytes_.replace(at::kPurchaseDate, 6, std::string(six).append(6, ' ').substr(0, 6));
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Runs the screen: true when it returned, false when it waited after the script ran out.
template <class Screen>
bool runsToEnd(Screen&& screen) {
  try {
    screen();
    return true;
  } catch (const platform::ScriptExhausted&) {
    return false;
  }
}

// Text of the file's bytes as hex pairs, so a failed comparison shows where the bytes differ.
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

// The worksheet every screen test works on.
inline constexpr std::string_view kWorksheetFile = "HOME.TXW";

// One entry screen on the in-memory console, in a fresh folder, on the worksheet HOME.
template <void (*Screen)(platform::Console&, platform::FileSystem&, worksheet::Worksheet&)>
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() { ws.name = "HOME"; }

  void givenFile(const FileImage& image) {
    sl::testing::TempDir::writeFile(std::string(kWorksheetFile), image.bytes());
  }
  std::string fileBytes() const { return sl::testing::TempDir::readFile(std::string(kWorksheetFile)); }
  bool run() {
    return runsToEnd([&] { Screen(con, fs, ws); });
  }
  // Runs the screen from its start on a fresh console given only these keys.
  bool runKeys(std::string_view keys) {
    con = platform::MemoryConsole();
    con.type(keys);
    return run();
  }
  const platform::CellScreen& screen() const { return con.screen(); }

  sl::testing::TempDir dir;
  platform::MemoryConsole con;
  platform::PosixFileSystem fs;
  worksheet::Worksheet ws;
};

}  // namespace sl::entry::test

// The worksheet file against damaged files and failing disks: any bytes load, a store changes
// nothing but the fields it writes, and a full or write-protected disk leaves every file as it
// was, with no temporary file behind.
#include "worksheet/worksheet_file.h"

#include "platform/app_error.h"
#include "testing/fault_places.h"
#include "testing/temp_dir.h"
#include "testing/worksheet_images.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace sl::worksheet {
namespace {

using sl::testing::createdBytes;
using sl::testing::SmallDisk;
using sl::testing::TempDir;

std::string singleBytes(std::uint32_t bits) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

// A record whose eighteen reals are all the same bit pattern, the date six given characters.
std::string everyReal(std::uint32_t bits, const std::string& date = "000000") {
  std::string out = singleBytes(bits) + singleBytes(bits) + date;
  for (int i = 0; i < 16; ++i) out += singleBytes(bits);
  return out;
}

std::string seededBytes(std::size_t length, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(length, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xFF);
  return out;
}

std::optional<platform::ErrorNumber> errorNumberOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const platform::AppError& e) {
    return e.number();
  }
  return std::nullopt;
}

// Whatever a worksheet file holds, loading it and storing the record unchanged writes back the
// same bytes: NaNs keep their payloads (a signalling NaN stays signalling), and no value is
// converted, rounded or checked on the way. A short file comes back padded with zero bytes.
TEST(WorksheetFaults, LoadThenStoreWritesBackTheSameBytes) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"one byte", "\x7F"},
      {"77 bytes", createdBytes().substr(0, 77)},
      {"quiet NaNs with payloads", everyReal(0x7FC12345u)},
      {"signalling NaNs", everyReal(0xFF800001u)},
      {"infinities", everyReal(0x7F800000u).substr(0, 40) + everyReal(0xFF800000u).substr(40)},
      {"largest and smallest singles", everyReal(0x7F7FFFFFu).substr(0, 40) + everyReal(0x00000001u).substr(40)},
      {"negative zeros and a date of control bytes", everyReal(0x80000000u, std::string("\0\x1b\r\n\xff ", 6))},
      {"every byte 0xFF", std::string(78, '\xFF')},
      {"random 78", seededBytes(78, 1)},
      {"random 79", seededBytes(79, 2)},
      {"random 200", seededBytes(200, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    platform::PosixFileSystem fs;
    TempDir::writeFile("W.TXW", c.bytes);
    Worksheet ws{"W", {}};
    ASSERT_NO_THROW(loadWorksheet(fs, ws));
    EXPECT_EQ(storeWorksheet(fs, ws), StoreResult::kStored);
    std::string expected = c.bytes;
    if (expected.size() < kRecordLength) expected.resize(kRecordLength, '\0');
    EXPECT_EQ(TempDir::readFile("W.TXW"), expected);
    EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"W.TXW"});
  }
}

// One operation on a disk that is full or write-protected: its error number (0 for success),
// and afterwards the disk holds exactly what it held before.
TEST(WorksheetFaults, FullAndWriteProtectedDisksLeaveTheFilesAsTheyWere) {
  enum class Disk { kFull, kWriteProtected };
  enum class Operation { kLoad, kStore, kCreate };
  struct Case {
    const char* what;
    Disk disk;
    Operation operation;
    std::string before;  // the worksheet file's bytes; empty for none
    std::optional<platform::ErrorNumber> expected;
  };
  const std::string tail = createdBytes() + std::string(122, 'T');
  const Case cases[] = {
      {"load from a full disk", Disk::kFull, Operation::kLoad, createdBytes(), std::nullopt},
      {"store on a full disk", Disk::kFull, Operation::kStore, createdBytes(), platform::err::kDiskFull},
      {"store of a 200-byte file on a full disk", Disk::kFull, Operation::kStore, tail, platform::err::kDiskFull},
      {"create on a full disk", Disk::kFull, Operation::kCreate, "", platform::err::kDiskFull},
      // Deleted since it was loaded: nothing may stand under its name before the rename.
      {"store of a deleted worksheet on a full disk", Disk::kFull, Operation::kStore, "", platform::err::kDiskFull},
      {"load from a write-protected disk", Disk::kWriteProtected, Operation::kLoad, createdBytes(),
       platform::err::kPermissionDenied},
      {"store on a write-protected disk", Disk::kWriteProtected, Operation::kStore, createdBytes(),
       platform::err::kPermissionDenied},
      {"create on a write-protected disk", Disk::kWriteProtected, Operation::kCreate, "",
       platform::err::kPermissionDenied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    SmallDisk disk;
    if (!disk.mounted()) {
      GTEST_SKIP() << disk.why();
    }
    if (!c.before.empty()) TempDir::writeFile("W.TXW", c.before);
    if (c.disk == Disk::kFull) disk.fill();
    const std::vector<std::string> namesBefore = TempDir::fileNames();
    if (c.disk == Disk::kWriteProtected) disk.writeProtect();

    platform::PosixFileSystem fs;
    Worksheet ws{"W", WorksheetRecord::defaults()};
    ws.record.rent = 800;
    const std::optional<platform::ErrorNumber> number = errorNumberOf([&] {
      switch (c.operation) {
        case Operation::kLoad:
          loadWorksheet(fs, ws);
          break;
        case Operation::kStore:
          (void)storeWorksheet(fs, ws);  // the error number is what counts
          break;
        case Operation::kCreate:
          createWorksheet(fs, ws);
          break;
      }
    });
    EXPECT_EQ(number, c.expected);
    EXPECT_EQ(TempDir::fileNames(), namesBefore);  // no temporary file, no partial new file
    if (!c.before.empty()) {
      EXPECT_EQ(TempDir::readFile("W.TXW"), c.before);
    }
  }
}

}  // namespace
}  // namespace sl::worksheet

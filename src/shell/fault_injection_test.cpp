// File and arithmetic faults through the whole program, on the in-memory console in a fresh
// folder: a full disk, a write-protected disk, read-only folders and files, a worksheet that
// turned into a folder, damaged rate table files and damaged worksheet files. Each case looks
// at the screen the user gets and at the files afterwards.
#include "platform/app_error.h"
#include "platform/screen/memory_console.h"
#include "testing/fault_places.h"
#include "testing/faulty_file_system.h"
#include "testing/golden_screen.h"
#include "testing/golden_worksheets.h"
#include "testing/program_runs.h"
#include "testing/screen_matchers.h"
#include "testing/temp_dir.h"
#include "testing/worksheet_images.h"
#include "ui/banner.h"
#include "ui/palette.h"
#include "worksheet/worksheet_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace sl::shell {
namespace {

using namespace sl::ui;
using platform::CellScreen;
using platform::MemoryConsole;
using sl::testing::blankAt;
using sl::testing::FaultyFileSystem;
using sl::testing::FileImage;
using sl::testing::FsCall;
using sl::testing::matchesScreenFile;
using sl::testing::OrdinaryUser;
using sl::testing::packedBytes;
using sl::testing::runUntilIdle;
using sl::testing::SmallDisk;
using sl::testing::TempDir;
using sl::testing::textAt;
using worksheet::WorksheetRecord;
namespace err = platform::err;
namespace at = sl::testing::at;
namespace golden = sl::testing::golden;

std::string countOf(const std::string& text, char c) { return std::to_string(std::count(text.begin(), text.end(), c)); }

// The screen of the general error trap for `number`, as it waits for its key (a damaged rate
// table is MACRS.OVL in these tests). A print of the worksheet ABCDEFGH that stopped at its
// printer file has the screen file of its own, with the screen's reason line.
void expectErrorScreen(const CellScreen& s, platform::ErrorNumber number, bool printerFileFailed = false) {
  std::string name = number == err::kDamagedRateTable ? std::string("error_80_macrs")
                                                      : "error_" + std::to_string(platform::numberOf(number));
  if (printerFileFailed) name += "_printer_file";
  EXPECT_TRUE(matchesScreenFile(s, name));
}

// The main menu, with the banner of `current` or none.
void expectMainMenu(const CellScreen& s, const std::string& current) {
  EXPECT_TRUE(textAt(s, 7, 32, "M A I N    M E N U", kTitleColor, kBlack));
  if (current.empty()) {
    EXPECT_TRUE(blankAt(s, 5, 2, 78));
  } else {
    EXPECT_TRUE(textAt(s, 5, fileBannerColumn(static_cast<int>(current.size())), "\x10 " + current + " \x11",
                       kHighlightColor, kBlack));
  }
}

std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A FIFO under a program file name once blocked the program for ever, its open waiting for a
// writer. Where a test puts a FIFO in the program's way, a guard ends the test process with
// SIGALRM should that come back, so that a run of the test binary by hand does not wait for
// ever (ctest ends a test at its own time-out). Only there: a test without a FIFO has nothing
// that could block, and so no clock that a busy machine could run out. The bound is far beyond
// any of these tests' length, which is a fraction of a second even at a load of 70.
class HangGuard {
 public:
  HangGuard() { ::alarm(kSeconds); }
  ~HangGuard() { ::alarm(0); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  static constexpr unsigned kSeconds = 120;
};

// A case's name for the test list.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

// Keys from the title screen to each operation; the name is typed in lower case.
std::string createKeys(const std::string& name) { return " 2" + lowerCase(name) + "\ry"; }
// The office space screen: 1,500 square feet of home, 300 of office, no day care, confirmed;
// the store follows.
std::string storeKeys(const std::string& name) { return " 2" + lowerCase(name) + "\r1500\r300\rNY"; }
// Reports, print, any key at the printer prompt.
std::string printKeys(const std::string& name) { return " 1" + lowerCase(name) + "\r1x"; }

// --- Full, write-protected and read-only places -------------------------------------------------

enum class Place {
  kFullSmallDisk,       // a real disk with no byte left
  kFullInjected,        // the file layer reports a full disk
  kWriteProtectedDisk,  // a real disk mounted read-only
  kReadOnlyFolder,      // permission bits: the folder cannot take new files
  kReadOnlyFile,        // permission bits: the worksheet file cannot be written
  kPrinterFileIsAFolder,
  kPrinterFileIsAFifo,
};
enum class Operation { kCreate, kStore, kSaveExpenses, kPrint };

struct PlaceCase {
  const char* name;
  Place place;
  Operation operation;
  platform::ErrorNumber screen;  // the error number whose screen the user sees
  // The office space screen loads the worksheet, opening it for writing, before anything is
  // typed; where that open fails, the screen ends before its first prompt.
  bool failsOnEntry = false;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class FailingPlace : public ::testing::TestWithParam<PlaceCase> {};

// The stored worksheet and an earlier print: both must come through the failure unchanged
// (only a whole print is ever added to the printer file).
TEST_P(FailingPlace, ShowsItsScreenThenTheMenuAndKeepsTheFiles) {
  const PlaceCase& c = GetParam();
  std::optional<HangGuard> guard;
  if (c.place == Place::kPrinterFileIsAFifo) guard.emplace();
  const golden::GoldenCase g = golden::wholeHomeNothingCarried();
  const std::string name = c.operation == Operation::kCreate ? "SMITH" : g.worksheetName;
  const std::string worksheetFile = name + ".TXW";
  const std::string printFile = name + ".PRN";

  TempDir dir;
  std::optional<SmallDisk> disk;
  std::optional<OrdinaryUser> user;
  FaultyFileSystem fs;
  const bool full = c.place == Place::kFullSmallDisk || c.place == Place::kFullInjected;
  if (c.place == Place::kFullSmallDisk || c.place == Place::kWriteProtectedDisk) {
    disk.emplace();
    if (!disk->mounted()) {
      GTEST_SKIP() << disk->why();
    }
  }
  if (c.place == Place::kReadOnlyFolder || c.place == Place::kReadOnlyFile) user.emplace();

  const std::string stored = packedBytes(g.record);
  if (c.operation != Operation::kCreate) TempDir::writeFile(worksheetFile, stored);
  // On the small disk the earlier print fills half a page, so the new one would run out of
  // room part way through its first page.
  const std::string earlier = std::string(1999, 'E') + "\f";
  if (full && c.operation == Operation::kPrint) TempDir::writeFile(printFile, earlier);

  switch (c.place) {
    case Place::kFullSmallDisk:
      disk->fill();
      break;
    case Place::kFullInjected:
      switch (c.operation) {
        case Operation::kCreate:
          fs.failAfter(FsCall::kCreateWithContent, 0, err::kDiskFull);
          break;
        case Operation::kStore:
        case Operation::kSaveExpenses:
          fs.failAfter(FsCall::kReplaceHead, 0, err::kDiskFull);
          break;
        case Operation::kPrint:
          fs.failAfter(FsCall::kAppend, 0, err::kDiskFull);
          break;
      }
      break;
    case Place::kWriteProtectedDisk:
      break;
    case Place::kReadOnlyFolder:
      ASSERT_EQ(::chmod(".", 0555), 0);
      break;
    case Place::kReadOnlyFile:
      ASSERT_EQ(::chmod(worksheetFile.c_str(), 0444), 0);
      break;
    case Place::kPrinterFileIsAFolder:
      ASSERT_EQ(::mkdir(printFile.c_str(), 0755), 0);
      break;
    case Place::kPrinterFileIsAFifo:
      ASSERT_EQ(::mkfifo(printFile.c_str(), 0644), 0);
      break;
  }
  const std::vector<std::string> namesBefore = TempDir::fileNames();
  if (c.place == Place::kWriteProtectedDisk) disk->writeProtect();

  MemoryConsole con;
  switch (c.operation) {
    case Operation::kCreate:
      con.type(createKeys(name));
      break;
    case Operation::kStore:
      con.type(c.failsOnEntry ? " 2" + lowerCase(name) + "\r" : storeKeys(name));
      break;
    case Operation::kSaveExpenses:
      // Leave at once, past the warning about the missing basis, and save.
      con.type(" 3" + lowerCase(name) + "\rmy").passSeconds(1).type("y");
      break;
    case Operation::kPrint:
      con.type(printKeys(name));
      break;
  }
  const std::string current = c.operation == Operation::kCreate ? "" : name;
  // A print that reached its printer file and could not write it says so.
  const bool printerFileFailed =
      c.operation == Operation::kPrint && c.place != Place::kWriteProtectedDisk && c.place != Place::kReadOnlyFile;
  con.check([&] { expectErrorScreen(con.screen(), c.screen, printerFileFailed); });
  con.type(" ").check([&] { expectMainMenu(con.screen(), current); });
  EXPECT_FALSE(runUntilIdle(con, fs));
  EXPECT_EQ(con.scriptStepsLeft(), 0u) << "the program did not reach the error screen";

  EXPECT_EQ(TempDir::fileNames(), namesBefore);  // no partial file, no temporary left behind
  if (c.operation != Operation::kCreate) {
    EXPECT_EQ(TempDir::readFile(worksheetFile), stored);
  }
  if (c.operation == Operation::kPrint && full) {
    EXPECT_EQ(TempDir::readFile(printFile), earlier);  // not a byte of the torn print
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, FailingPlace,
    ::testing::Values(
        // The injected form of a failed creation is in the shell scenarios.
        PlaceCase{"CreateOnAFullSmallDisk", Place::kFullSmallDisk, Operation::kCreate, err::kDiskFull},
        PlaceCase{"StoreOnAFullSmallDisk", Place::kFullSmallDisk, Operation::kStore, err::kDiskFull},
        PlaceCase{"StoreOnAFullDiskInjected", Place::kFullInjected, Operation::kStore, err::kDiskFull},
        PlaceCase{"SaveExpensesOnAFullSmallDisk", Place::kFullSmallDisk, Operation::kSaveExpenses, err::kDiskFull},
        PlaceCase{"SaveExpensesOnAFullDiskInjected", Place::kFullInjected, Operation::kSaveExpenses, err::kDiskFull},
        // The printer file's own failures show as they are: a full disk is " Disk Full ".
        PlaceCase{"PrintOnAFullSmallDisk", Place::kFullSmallDisk, Operation::kPrint, err::kDiskFull},
        PlaceCase{"PrintOnAFullDiskInjected", Place::kFullInjected, Operation::kPrint, err::kDiskFull},
        // A write-protected disk refuses even the load, which opens the file for writing.
        PlaceCase{"CreateOnAWriteProtectedDisk", Place::kWriteProtectedDisk, Operation::kCreate,
                  err::kPermissionDenied},
        PlaceCase{"StoreOnAWriteProtectedDisk", Place::kWriteProtectedDisk, Operation::kStore, err::kPermissionDenied,
                  true},
        PlaceCase{"PrintOnAWriteProtectedDisk", Place::kWriteProtectedDisk, Operation::kPrint, err::kPermissionDenied},
        // A read-only folder takes no new file: neither the worksheet, nor the store's
        // replacement, nor the printer file.
        PlaceCase{"CreateInAReadOnlyFolder", Place::kReadOnlyFolder, Operation::kCreate, err::kPermissionDenied},
        PlaceCase{"StoreInAReadOnlyFolder", Place::kReadOnlyFolder, Operation::kStore, err::kPermissionDenied},
        PlaceCase{"SaveExpensesInAReadOnlyFolder", Place::kReadOnlyFolder, Operation::kSaveExpenses,
                  err::kPermissionDenied},
        PlaceCase{"PrintInAReadOnlyFolder", Place::kReadOnlyFolder, Operation::kPrint, err::kPermissionDenied},
        PlaceCase{"StoreIntoAReadOnlyFile", Place::kReadOnlyFile, Operation::kStore, err::kPermissionDenied, true},
        PlaceCase{"PrintOfAReadOnlyFile", Place::kReadOnlyFile, Operation::kPrint, err::kPermissionDenied},
        PlaceCase{"PrintWhereThePrinterFileIsAFolder", Place::kPrinterFileIsAFolder, Operation::kPrint,
                  err::kPathFileAccess},
        // Opening a FIFO that no one reads fails as a device that is not there.
        PlaceCase{"PrintWhereThePrinterFileIsAFifo", Place::kPrinterFileIsAFifo, Operation::kPrint,
                  err::kDeviceUnavailable}),
    caseName<PlaceCase>);

// After a failed creation no worksheet is current: the next choice asks for a name again.
TEST(FailingPlaceAfterwards, FailedCreationOnAFullDiskAsksForTheNameAgain) {
  TempDir dir;
  SmallDisk disk;
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.why();
  }
  disk.fill();
  platform::PosixFileSystem fs;
  MemoryConsole con;
  con.type(createKeys("SMITH")).type(" ").type("3");
  EXPECT_FALSE(runUntilIdle(con, fs));
  EXPECT_TRUE(textAt(con.screen(), 12, 15, "File Name:  "));
  EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"FILLER"});
}

// --- The current worksheet's file turned into a folder ----------------------------------------

TEST(CurrentWorksheetGone, AFolderOrFifoInItsPlaceFailsEveryScreenThatLoadsIt) {
  struct Case {
    const char* what;
    std::string keys;  // from the main menu, SMITH current
  };
  const Case cases[] = {{"reports, print", "11x"}, {"office space", "2"}, {"expenses", "3"}};
  HangGuard guard;
  for (const bool fifo : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (fifo ? ", a FIFO" : ", a folder"));
      TempDir dir;
      platform::PosixFileSystem fs;
      TempDir::writeFile("SMITH.TXW", packedBytes(WorksheetRecord::defaults()));
      MemoryConsole con;
      // Choose SMITH through the Reports menu and leave it; then something else takes the
      // file's place.
      con.type(" 1smith\r3").check([&] {
        ASSERT_EQ(::unlink("SMITH.TXW"), 0);
        ASSERT_EQ(fifo ? ::mkfifo("SMITH.TXW", 0644) : ::mkdir("SMITH.TXW", 0755), 0);
      });
      con.type(c.keys).check([&] { expectErrorScreen(con.screen(), err::kPathFileAccess); });
      con.type(" ").check([&] { expectMainMenu(con.screen(), "SMITH"); });
      EXPECT_FALSE(runUntilIdle(con, fs));
      EXPECT_EQ(con.scriptStepsLeft(), 0u);
      EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"SMITH.TXW"});
    }
  }
}

// A name whose file is a FIFO cannot be chosen: the existence test finds it unreachable.
TEST(CurrentWorksheetGone, AFifoCannotBeChosen) {
  HangGuard guard;
  TempDir dir;
  ASSERT_EQ(::mkfifo("X.TXW", 0644), 0);
  platform::PosixFileSystem fs;
  MemoryConsole con;
  con.type(" 2x\r").check([&] {
    EXPECT_TRUE(textAt(con.screen(), 14, 32, " Drive Not Ready, ", kHighlightColor, kRed));
    EXPECT_TRUE(textAt(con.screen(), 17, 28, "Press ENTER for Main Menu", kHighlightColor, kBlack));
  });
  con.type(" ").check([&] { expectMainMenu(con.screen(), ""); });
  EXPECT_FALSE(runUntilIdle(con, fs));
  EXPECT_EQ(con.scriptStepsLeft(), 0u);
}

// --- Damaged rate table files ------------------------------------------------------------------

enum class TableState { kMissing, kFolder, kFifo, kUnreadable, kText };

struct TableCase {
  const char* name;
  TableState state;
  std::string text;  // for kText
  platform::ErrorNumber screen;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class DamagedRateTable : public ::testing::TestWithParam<TableCase> {};

std::string twelve(const std::string& item) {
  std::string line;
  for (int m = 0; m < 12; ++m) line += item + (m < 11 ? "," : "\r\n");
  return line;
}

// The 29 recovery years of MACRS.OVL, every item the same.
std::string fullTable(const std::string& item) {
  std::string text;
  for (int y = 0; y < 29; ++y) text += twelve(item);
  return text;
}

// A home bought in 1987 takes MACRS.OVL without a question; every failure of that file ends
// the print before anything is printed, at the main menu, with the worksheet kept.
TEST_P(DamagedRateTable, EndsThePrintBeforeAnythingIsPrinted) {
  const TableCase& c = GetParam();
  std::optional<HangGuard> guard;
  if (c.state == TableState::kFifo) guard.emplace();
  const golden::GoldenCase g = golden::areaBasisBothCarried();
  TempDir dir;
  // An unreadable file must be unreadable even to root; the other cases run as they are.
  std::optional<OrdinaryUser> user;
  if (c.state == TableState::kUnreadable) user.emplace();
  const std::string stored = packedBytes(g.record);
  TempDir::writeFile(g.worksheetName + ".TXW", stored);
  switch (c.state) {
    case TableState::kMissing:
      break;
    case TableState::kFolder:
      ASSERT_EQ(::mkdir("MACRS.OVL", 0755), 0);
      break;
    case TableState::kFifo:
      ASSERT_EQ(::mkfifo("MACRS.OVL", 0644), 0);
      break;
    case TableState::kUnreadable:
      TempDir::writeFile("MACRS.OVL", fullTable("3.5"));
      ASSERT_EQ(::chmod("MACRS.OVL", 0), 0);
      break;
    case TableState::kText:
      TempDir::writeFile("MACRS.OVL", c.text);
      break;
  }
  const std::vector<std::string> namesBefore = TempDir::fileNames();
  platform::PosixFileSystem fs;
  MemoryConsole con;
  con.type(printKeys(g.worksheetName)).check([&] { expectErrorScreen(con.screen(), c.screen); });
  con.type(" ").check([&] { expectMainMenu(con.screen(), g.worksheetName); });
  EXPECT_FALSE(runUntilIdle(con, fs));
  EXPECT_EQ(con.scriptStepsLeft(), 0u);
  EXPECT_EQ(TempDir::fileNames(), namesBefore);  // no printer file
  EXPECT_EQ(TempDir::readFile(g.worksheetName + ".TXW"), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DamagedRateTable,
    ::testing::Values(TableCase{"Missing", TableState::kMissing, "", err::kFileNotFound},
                      TableCase{"AFolder", TableState::kFolder, "", err::kPathFileAccess},
                      TableCase{"AFifo", TableState::kFifo, "", err::kPathFileAccess},
                      TableCase{"Unreadable", TableState::kUnreadable, "", err::kPermissionDenied},
                      TableCase{"Empty", TableState::kText, "", err::kInputPastEnd},
                      // 28 of its 29 recovery years.
                      TableCase{"Short", TableState::kText,
                                [] {
                                  std::string years;
                                  for (int y = 0; y < 28; ++y) years += twelve("3.5");
                                  return years;
                                }(),
                                err::kInputPastEnd},
                      TableCase{"BeyondTheSingleRange", TableState::kText, twelve("1e39") + twelve("1"),
                                err::kDamagedRateTable},
                      TableCase{"NotNumbers", TableState::kText, fullTable("n/a"), err::kDamagedRateTable},
                      TableCase{"NulBytes", TableState::kText, std::string(2000, '\0'), err::kDamagedRateTable},
                      TableCase{"LineFeedsAlone", TableState::kText,
                                [] {
                                  std::string text = fullTable("3.5");
                                  std::erase(text, '\r');
                                  return text;
                                }(),
                                err::kDamagedRateTable}),
    caseName<TableCase>);

// --- Damaged worksheet files --------------------------------------------------------------------

enum class PrintEnd { kPrinted, kError };

struct FileCase {
  const char* name;
  std::string bytes;
  PrintEnd printEnd;
  std::optional<platform::ErrorNumber> screen;  // for kError
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

std::string wholeHome() { return packedBytes(golden::wholeHomeNothingCarried().record); }

// The whole-home worksheet with the four bytes at `offset` replaced by a single's bits.
std::string wholeHomeWith(std::size_t offset, float value) {
  return FileImage(wholeHome()).real(offset, value).bytes();
}

std::string wholeHomeDated(const std::string& six, float basis) {
  return FileImage(wholeHome()).real(at::kHomeBasis, basis).date(six).bytes();
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kHuge = 3e38f;

class DamagedWorksheetFile : public ::testing::TestWithParam<FileCase> {
 protected:
  static constexpr const char* kName = "W";
  void SetUp() override { TempDir::writeFile(std::string(kName) + ".TXW", GetParam().bytes); }
  TempDir dir;
  platform::PosixFileSystem fs;
};

// Every screen that loads the worksheet shows it without trouble, whatever it holds.
TEST_P(DamagedWorksheetFile, EveryScreenLoadsIt) {
  struct Visit {
    const char* what;
    std::string keys;
    int row, col;
    const char* title;
  };
  const Visit visits[] = {{"office space", " 2w\r", 3, 20, "C O M P U T E    O F F I C E    S P A C E"},
                          {"expenses", " 3w\r", 2, 26, "I N P U T    E X P E N S E S"}};
  for (const auto& v : visits) {
    SCOPED_TRACE(v.what);
    MemoryConsole con;
    con.type(v.keys);
    EXPECT_FALSE(runUntilIdle(con, fs));
    EXPECT_TRUE(textAt(con.screen(), v.row, v.col, v.title));
  }
  EXPECT_EQ(TempDir::readFile("W.TXW"), GetParam().bytes);  // loading changed nothing
}

// The print either completes or ends on its error screen, at the main menu, with the file kept.
TEST_P(DamagedWorksheetFile, PrintCompletesOrShowsItsError) {
  const FileCase& c = GetParam();
  MemoryConsole con;
  con.type(printKeys(kName));
  if (c.printEnd == PrintEnd::kPrinted) {
    EXPECT_FALSE(runUntilIdle(con, fs));
    EXPECT_TRUE(textAt(con.screen(), 3, 34, "R E P O R T S"));
    EXPECT_EQ(countOf(TempDir::readFile("W.PRN"), '\f'), "2");
  } else {
    con.check([&] {
      expectErrorScreen(con.screen(), c.screen.value());
      EXPECT_EQ(con.beepCount(), c.screen == err::kOverflow ? 2 : 1);
    });
    con.type(" ").check([&] { expectMainMenu(con.screen(), kName); });
    EXPECT_FALSE(runUntilIdle(con, fs));
    EXPECT_EQ(con.scriptStepsLeft(), 0u) << "the print did not fail";
  }
  EXPECT_EQ(TempDir::readFile("W.TXW"), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedWorksheetFile,
    ::testing::Values(
        // No areas: line 3 divides 0 by 0.
        FileCase{"Empty", "", PrintEnd::kError, err::kOverflow},
        // A sliver of office area over no home area.
        FileCase{"OneByte", "\x7F", PrintEnd::kError, err::kDivisionByZero},
        // The last byte of the depreciation carry-forward missing reads as 0.
        FileCase{"SeventySevenBytes", wholeHome().substr(0, 77), PrintEnd::kPrinted, std::nullopt},
        FileCase{"SeventyEightBytes", wholeHome(), PrintEnd::kPrinted, std::nullopt},
        FileCase{"TwoHundredBytes", wholeHome() + std::string(122, '\xA5'), PrintEnd::kPrinted, std::nullopt},
        FileCase{"EveryByte0xFF", std::string(78, '\xFF'), PrintEnd::kError, err::kOverflow},
        FileCase{"NaNOfficeArea", wholeHomeWith(at::kOfficeArea, kNaN), PrintEnd::kError, err::kOverflow},
        // An endless home leaves no business share: everything prints as 0.
        FileCase{"InfiniteHomeArea", wholeHomeWith(at::kHomeArea, kInf), PrintEnd::kPrinted, std::nullopt},
        FileCase{"NegativeInfiniteRent", wholeHomeWith(at::kRent, -kInf), PrintEnd::kError, err::kOverflow},
        FileCase{"NaNGrossProfit", wholeHomeWith(at::kGrossProfit, kNaN), PrintEnd::kError, err::kOverflow},
        // Two amounts that fit a single each, whose sum does not (line 10h).
        FileCase{"HugeUtilitiesOverflowTheirSum",
                 FileImage(wholeHome()).real(at::kGasUtilities, kHuge).real(at::kElectricUtilities, kHuge).bytes(),
                 PrintEnd::kError, err::kOverflow},
        // An infinite basis on a 40-year straight line (bought 1960) cannot give an amount.
        FileCase{"InfiniteBasis", wholeHomeDated("061560", kInf), PrintEnd::kError, err::kOverflow},
        // Dates that are no dates: the 40-year straight line finds nothing to depreciate.
        FileCase{"DateOfHighBytes", wholeHomeDated(std::string(6, '\xFF'), 48000), PrintEnd::kPrinted, std::nullopt},
        FileCase{"DateOfZeroBytes", wholeHomeDated(std::string(6, '\0'), 48000), PrintEnd::kPrinted, std::nullopt}),
    caseName<FileCase>);

// A store through the office space screen writes the typed areas into record 1, pads a short
// file to 78 bytes and keeps whatever lies behind the record.
TEST(DamagedWorksheetStore, OfficeSpaceStoreFixesTheRecordAndKeepsTheTail) {
  const std::string tail(122, '\xA5');
  const std::string cases[] = {"", "\x7F", wholeHome().substr(0, 77), wholeHome() + tail};
  for (const auto& before : cases) {
    SCOPED_TRACE(before.size());
    TempDir dir;
    TempDir::writeFile("W.TXW", before);
    platform::PosixFileSystem fs;
    MemoryConsole con;
    con.type(storeKeys("W"));
    EXPECT_FALSE(runUntilIdle(con, fs));
    EXPECT_TRUE(textAt(con.screen(), 20, 29, "Press Any Key for Menu"));

    std::vector<std::uint8_t> padded(before.begin(), before.end());
    WorksheetRecord expected = worksheet::unpackWorksheetRecord(padded);
    expected.homeArea = 1500;
    expected.officeArea = 300;
    expected.hoursPerWeek = 0;
    expected.weeksUsed = 0;
    const std::string after = TempDir::readFile("W.TXW");
    EXPECT_EQ(after.substr(0, 78), packedBytes(expected));
    EXPECT_EQ(after.substr(78), before.size() > 78 ? tail : "");
    EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"W.TXW"});
  }
}

}  // namespace
}  // namespace sl::shell

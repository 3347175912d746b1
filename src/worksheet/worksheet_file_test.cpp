// The worksheet file: create, load, store, short and long files, failed stores.
#include "worksheet/worksheet_file.h"

#include "platform/app_error.h"
#include "testing/fault_places.h"
#include "testing/faulty_file_system.h"
#include "testing/other_copy.h"
#include "testing/temp_dir.h"
#include "testing/worksheet_images.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace sl::worksheet {
namespace {

using sl::testing::createdBytes;
using sl::testing::TempDir;

TEST(WorksheetFile, CreateWritesExactly78Bytes) {
  TempDir dir;
  platform::PosixFileSystem fs;
  Worksheet ws{"SMITH", {}};
  ws.record.rent = 5;
  createWorksheet(fs, ws);
  EXPECT_EQ(TempDir::readFile("SMITH.TXW"), createdBytes());
  EXPECT_EQ(ws.record.rent, 0.0f);
  EXPECT_EQ(ws.record.purchaseDate, "000000");
  EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"SMITH.TXW"});
}

TEST(WorksheetFile, LoadOfAMissingFileCreatesItEmpty) {
  TempDir dir;
  platform::PosixFileSystem fs;
  Worksheet ws{"GONE", {}};
  ws.record.insurance = 12;
  loadWorksheet(fs, ws);
  EXPECT_EQ(TempDir::readFile("GONE.TXW"), "");
  EXPECT_EQ(ws.record.insurance, 0.0f);
  EXPECT_EQ(ws.record.purchaseDate, std::string(6, '\0'));
}

TEST(WorksheetFile, StoreTwiceLeaves78BytesAndLoadsBack) {
  TempDir dir;
  platform::PosixFileSystem fs;
  Worksheet ws{"A", WorksheetRecord::defaults()};
  ws.record.mortgageInterest = 1234.5f;
  EXPECT_EQ(storeWorksheet(fs, ws), StoreResult::kStored);
  EXPECT_EQ(storeWorksheet(fs, ws), StoreResult::kStored);
  std::string bytes = TempDir::readFile("A.TXW");
  ASSERT_EQ(bytes.size(), 78u);
  EXPECT_EQ(bytes.substr(14, 4), std::string("\x00\x50\x9A\x44", 4));
  Worksheet back{"A", {}};
  loadWorksheet(fs, back);
  EXPECT_EQ(back.record.mortgageInterest, 1234.5f);
  EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"A.TXW"});  // no temporary left
}

// A store killed between writing its temporary file and the rename leaves the temporary file
// behind; the next store of that worksheet removes such files of its own name, and only those
// that no running store holds.
TEST(WorksheetFile, StoreRemovesTheLeftoversOfKilledStoresOfItsOwnName) {
  TempDir dir;
  platform::PosixFileSystem fs;
  TempDir::writeFile("A.TXW", createdBytes());
  for (const char* leftover : {".A.TXW.tmp-Ab12Cd", ".A.TXW.tmp-zzzzzz"}) TempDir::writeFile(leftover, "old");
  const std::vector<std::string> kept = {".A.TXW.tmp-Ab12C",   ".A.TXW.tmp-Ab12Cd7", ".A.TXW.tmp-Ab 2Cd",
                                         ".AB.TXW.tmp-Ab12Cd", ".B.TXW.tmp-Ab12Cd",  "A.TXW.tmp-Ab12Cd",
                                         ".A.TXW.tmp-Busy01"};
  for (const std::string& name : kept) TempDir::writeFile(name, "not a leftover of A.TXW");
  ASSERT_EQ(::mkdir(".A.TXW.tmp-Dir123", 0755), 0);
  // Another copy of the program in the middle of its store holds its temporary file locked.
  const int running = ::open(".A.TXW.tmp-Busy01", O_RDONLY);
  ASSERT_GE(running, 0);
  ASSERT_EQ(::flock(running, LOCK_EX), 0);

  Worksheet ws{"A", WorksheetRecord::defaults()};
  ws.record.rent = 800;
  EXPECT_EQ(storeWorksheet(fs, ws), StoreResult::kStored);
  ::close(running);

  std::vector<std::string> expected = kept;
  expected.push_back(".A.TXW.tmp-Dir123");
  expected.push_back("A.TXW");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(TempDir::fileNames(), expected);
  EXPECT_EQ(TempDir::readFile("A.TXW").substr(62, 4), std::string("\x00\x00\x48\x44", 4));  // 800
  for (const std::string& name : kept) EXPECT_EQ(TempDir::readFile(name), "not a leftover of A.TXW") << name;
}

// Two copies of the program storing the same worksheet at once: neither store removes the
// temporary file of the other's store in progress, so every store succeeds.
TEST(WorksheetFile, StoresAtTheSameTimeLeaveEachOthersTemporaryFilesAlone) {
  TempDir dir;
  TempDir::writeFile("A.TXW", createdBytes());
  auto storeMany = [](float rent, int& failures) {
    platform::PosixFileSystem fs;
    Worksheet ws{"A", WorksheetRecord::defaults()};
    ws.record.rent = rent;
    for (int i = 0; i < 100; ++i) {
      try {
        (void)storeWorksheet(fs, ws);  // stored or kept as the other left it: only failures count
      } catch (const platform::AppError&) {
        ++failures;
      }
    }
  };
  int failuresOne = 0;
  int failuresTwo = 0;
  std::thread other(storeMany, 1.0f, std::ref(failuresTwo));
  storeMany(2.0f, failuresOne);
  other.join();
  EXPECT_EQ(failuresOne + failuresTwo, 0);
  EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"A.TXW"});
}

// A record's bytes with one amount set, as a file holds them.
std::string withRent(float rent) {
  WorksheetRecord r = WorksheetRecord::defaults();
  r.rent = rent;
  const RecordBytes b = packWorksheetRecord(r);
  return std::string(b.begin(), b.end());
}

// Between this program's load and its store, another program (a second copy on the same
// worksheet) may store, delete or create the file. Only a record that differs from the one
// loaded holds input of the other's that a store would lose; then nothing is written.
TEST(WorksheetFile, StoreKeepsARecordAnotherProgramStoredMeanwhile) {
  struct Case {
    const char* meanwhile;
    std::function<void(sl::testing::OtherCopy&)> other;
    StoreResult result;
    std::string fileAfter;
  };
  const std::string tail = "tail";
  const Case cases[] = {
      {"nothing", [](auto&) {}, StoreResult::kStored, withRent(900)},
      {"another record stored", [](auto& o) { o.stores("A.TXW", withRent(700)); }, StoreResult::kChangedByAnother,
       withRent(700)},
      {"the same record stored", [](auto& o) { o.stores("A.TXW", withRent(500)); }, StoreResult::kStored,
       withRent(900)},
      {"bytes behind the record added", [&](auto& o) { o.stores("A.TXW", withRent(500) + tail); }, StoreResult::kStored,
       withRent(900) + tail},
      {"deleted", [](auto& o) { o.deletes("A.TXW"); }, StoreResult::kStored, withRent(900)},
      {"deleted and created again", [](auto& o) { o.deletes("A.TXW"), o.creates("A.TXW", createdBytes()); },
       StoreResult::kChangedByAnother, createdBytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meanwhile);
    TempDir dir;
    platform::PosixFileSystem fs;
    sl::testing::OtherCopy other;
    TempDir::writeFile("A.TXW", withRent(500));
    Worksheet ws{"A", {}};
    loadWorksheet(fs, ws);
    ws.record.rent = 900;
    c.other(other);
    EXPECT_EQ(storeWorksheet(fs, ws), c.result);
    EXPECT_EQ(TempDir::readFile("A.TXW"), c.fileAfter);
    // Told to, the store replaces the other's record.
    EXPECT_EQ(storeWorksheet(fs, ws, WhenChanged::kReplace), StoreResult::kStored);
    EXPECT_EQ(TempDir::readFile("A.TXW").substr(0, 78), withRent(900));
  }
}

// Two copies storing one worksheet at once, the first held between its compare and its rename
// (a slow disk's flush): the second never stores unasked in that window. Whether the second's
// whole store would fall into the pause, or only its compare (its rename coming last), and
// whether the file is there or was deleted meanwhile, one store is made and the other finds
// it and asks.
TEST(WorksheetFile, TwoStoresAtOnceNeverLoseAnUpdateWithoutTheQuestion) {
  struct Case {
    const char* what;
    bool deleted;       // the file deleted after both loads
    bool secondPauses;  // the second store is held after its compare until the first is done
  };
  const Case cases[] = {
      {"the second store within the first's pause", false, false},
      {"the second compare within the first's pause, its rename last", false, true},
      {"deleted meanwhile, the second store within the first's pause", true, false},
      {"deleted meanwhile, the second compare within the first's pause", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TempDir::writeFile("A.TXW", withRent(500));
    const ino_t original = sl::testing::inodeOf("A.TXW");
    platform::PosixFileSystem plain;
    Worksheet first{"A", {}};
    Worksheet second{"A", {}};
    loadWorksheet(plain, first);
    loadWorksheet(plain, second);
    if (c.deleted) {
      ASSERT_EQ(::unlink("A.TXW"), 0);
    }
    first.record.rent = 1;
    second.record.rent = 2;

    std::atomic<bool> firstPaused = false;
    std::atomic<bool> firstDone = false;
    std::atomic<bool> secondPaused = false;
    std::atomic<bool> secondDone = false;
    const auto waitUntil = [](const std::function<bool()>& condition) {
      while (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // The first goes on once the second has stored, is held itself, or waits for the lock.
    sl::testing::PausingStore firstFs([&] {
      firstPaused = true;
      waitUntil([&] { return secondDone || secondPaused || sl::testing::someoneWaitsForLock(original); });
    });
    sl::testing::PausingStore secondFs([&] {
      if (!c.secondPauses) return;
      secondPaused = true;
      waitUntil([&] { return firstDone.load(); });
    });
    StoreResult firstResult{};
    StoreResult secondResult{};
    std::thread firstCopy([&] {
      firstResult = storeWorksheet(firstFs, first);
      firstDone = true;
    });
    waitUntil([&] { return firstPaused.load(); });
    std::thread secondCopy([&] {
      secondResult = storeWorksheet(secondFs, second);
      secondDone = true;
    });
    firstCopy.join();
    secondCopy.join();

    const bool firstStored = firstResult == StoreResult::kStored;
    const bool secondStored = secondResult == StoreResult::kStored;
    EXPECT_NE(firstStored, secondStored) << "exactly one store is made, the other copy asks";
    EXPECT_EQ(TempDir::readFile("A.TXW"), withRent(firstStored ? 1 : 2));
    EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"A.TXW"});
  }
}

// One program alone never finds its own stores, a failed store or a file it created as a
// change by another.
TEST(WorksheetFile, ASingleProgramNeverFindsTheFileChanged) {
  TempDir dir;
  platform::PosixFileSystem fs;
  Worksheet ws{"A", {}};
  loadWorksheet(fs, ws);  // creates the file empty
  ws.record = WorksheetRecord::defaults();
  ws.record.rent = 1;
  EXPECT_EQ(storeWorksheet(fs, ws), StoreResult::kStored);
  ws.record.rent = 2;
  EXPECT_EQ(storeWorksheet(fs, ws), StoreResult::kStored);  // the same program twice
  sl::testing::FaultyFileSystem failing;
  failing.failAfter(sl::testing::FsCall::kReplaceHead, 0, platform::err::kDiskFull);
  ws.record.rent = 3;
  EXPECT_THROW((void)storeWorksheet(failing, ws), platform::AppError);
  EXPECT_EQ(storeWorksheet(fs, ws), StoreResult::kStored);  // after its failed store
  EXPECT_EQ(TempDir::readFile("A.TXW"), withRent(3));

  Worksheet created{"B", {}};
  createWorksheet(fs, created);
  created.record.rent = 4;
  EXPECT_EQ(storeWorksheet(fs, created), StoreResult::kStored);
  // A record noted for another worksheet says nothing about this one.
  TempDir::writeFile("C.TXW", withRent(5));
  created.name = "C";
  EXPECT_EQ(storeWorksheet(fs, created), StoreResult::kStored);
  EXPECT_EQ(TempDir::readFile("C.TXW"), withRent(4));
}

TEST(WorksheetFile, ShortFileLoadsAndGrowsTo78OnStore) {
  TempDir dir;
  platform::PosixFileSystem fs;
  TempDir::writeFile("S.TXW", std::string("\x00\x00\x80\x3F", 4));  // officeArea 1, nothing else
  Worksheet ws{"S", {}};
  loadWorksheet(fs, ws);
  EXPECT_EQ(ws.record.officeArea, 1.0f);
  EXPECT_EQ(ws.record.homeArea, 0.0f);
  EXPECT_EQ(storeWorksheet(fs, ws), StoreResult::kStored);
  EXPECT_EQ(TempDir::readFile("S.TXW").size(), 78u);
}

TEST(WorksheetFile, LongFileKeepsItsTail) {
  TempDir dir;
  platform::PosixFileSystem fs;
  std::string tail(122, 'T');
  TempDir::writeFile("L.TXW", createdBytes() + tail);
  Worksheet ws{"L", {}};
  loadWorksheet(fs, ws);
  ws.record.rent = 800;
  EXPECT_EQ(storeWorksheet(fs, ws), StoreResult::kStored);
  std::string bytes = TempDir::readFile("L.TXW");
  ASSERT_EQ(bytes.size(), 200u);
  EXPECT_EQ(bytes.substr(78), tail);
  EXPECT_EQ(bytes.substr(62, 4), std::string("\x00\x00\x48\x44", 4));  // 800
}

TEST(WorksheetFile, WorksheetNameThatIsADirectoryFails) {
  TempDir dir;
  platform::PosixFileSystem fs;
  ASSERT_EQ(::mkdir("D.TXW", 0755), 0);
  Worksheet ws{"D", {}};
  try {
    loadWorksheet(fs, ws);
    FAIL() << "a directory loaded as a worksheet";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kPathFileAccess);
  }
}

TEST(WorksheetFile, ReadOnlyWorksheetIsRefusedAndKept) {
  TempDir dir;
  sl::testing::OrdinaryUser user;  // root would write the file whatever its mode
  platform::PosixFileSystem fs;
  TempDir::writeFile("R.TXW", createdBytes());
  ASSERT_EQ(::chmod("R.TXW", 0444), 0);
  Worksheet ws{"R", WorksheetRecord::defaults()};
  ws.record.rent = 1;
  try {
    (void)storeWorksheet(fs, ws);  // throws
    FAIL() << "stored into a read-only file";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kPermissionDenied);
  }
  EXPECT_EQ(TempDir::readFile("R.TXW"), createdBytes());
}

// A load for reading alone reads a worksheet the user may read but not write (a read-only file,
// another user's readable one), where the screens' load fails as it would to store it; it
// never makes a file, and a missing one is "not found".
TEST(WorksheetFile, AReadOnlyLoadReadsWhatMayNotBeWritten) {
  TempDir dir;
  sl::testing::OrdinaryUser user;  // root would open the file for writing whatever its mode
  TempDir::writeFile("A.TXW", withRent(500));
  ASSERT_EQ(::chmod("A.TXW", 0444), 0);
  platform::PosixFileSystem fs;
  Worksheet ws{"A", {}};
  loadWorksheet(fs, ws, LoadFor::kReadOnly);
  EXPECT_EQ(ws.record.rent, 500.0f);
  try {
    loadWorksheet(fs, ws);
    ADD_FAILURE() << "the read-write load went through";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kPermissionDenied);
  }
  Worksheet missing{"B", {}};
  try {
    loadWorksheet(fs, missing, LoadFor::kReadOnly);
    ADD_FAILURE() << "a missing worksheet loaded";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kFileNotFound);
  }
  EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"A.TXW"});
}

}  // namespace
}  // namespace sl::worksheet

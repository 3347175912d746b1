// The plain-name rule of the file system's delete and rename, and appends that fail part way.
#include "platform/file_system.h"

#include "platform/app_error.h"
#include "testing/fault_places.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

namespace sl::platform {
namespace {

TEST(FileSystem, PlainNameRule) {
  const std::string_view plain[] = {"SMITH.TXW", "A1.TXW", "!#$%&'()-@^_`{}~.TXW", ".TXW", "NEW.DAT.TXW"};
  for (std::string_view n : plain) EXPECT_TRUE(isPlainFileName(n)) << n;
  const std::string_view notPlain[] = {
      "",
      "X Y.TXW",
      "*.TXW",
      "?.TXW",
      "A:B.TXW",
      "A\\B.TXW",
      "A/B.TXW",
      "A<B.TXW",
      "A>B.TXW",
      "A|B.TXW",
      "A\"B.TXW",
      "A+B.TXW",
      "A,B.TXW",
      "A;B.TXW",
      "A=B.TXW",
      "A[B.TXW",
      "A]B.TXW",
      "...TXW",
      "A..TXW",
      "..",
      ".",
      "A\tB.TXW",
      "\x81.TXW",
      "A\x7F.TXW",
      std::string_view("A\0B.TXW", 7),  // a zero byte would cut the OS name short
  };
  for (std::string_view n : notPlain) EXPECT_FALSE(isPlainFileName(n)) << "\"" << n << "\"";
}

TEST(FileSystem, DeleteAndRenameTakeOnlyPlainNames) {
  sl::testing::TempDir dir;
  sl::testing::TempDir::writeFile("X Y.TXW", "keep");
  sl::testing::TempDir::writeFile("A.TXW", "data");
  PosixFileSystem fs;
  EXPECT_FALSE(fs.removeFile("X Y.TXW"));
  EXPECT_FALSE(fs.renameNoReplace("X Y.TXW", "B.TXW"));
  EXPECT_FALSE(fs.renameNoReplace("A.TXW", "B C.TXW"));
  EXPECT_EQ(sl::testing::TempDir::fileNames(), (std::vector<std::string>{"A.TXW", "X Y.TXW"}));
  EXPECT_TRUE(fs.renameNoReplace("A.TXW", "B.TXW"));
  EXPECT_TRUE(fs.removeFile("B.TXW"));
  EXPECT_EQ(sl::testing::TempDir::fileNames(), std::vector<std::string>{"X Y.TXW"});
}

// An append that runs out of room leaves the file as it was: an earlier print keeps its length,
// and a file the append itself made is gone again (no empty NAME.PRN after a failed first
// print).
TEST(FileSystem, AnAppendThatFailsLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    bool earlier;  // the file holds an earlier print
  };
  const Case cases[] = {{"the first print", false}, {"a print after an earlier one", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sl::testing::TempDir dir;
    sl::testing::SmallDisk disk;
    if (!disk.mounted()) {
      GTEST_SKIP() << disk.why();
    }
    const std::string earlier(1999, 'E');
    if (c.earlier) sl::testing::TempDir::writeFile("W.PRN", earlier);
    disk.fill();
    const std::vector<std::string> namesBefore = sl::testing::TempDir::fileNames();
    PosixFileSystem fs;
    try {
      fs.append("W.PRN", std::string(64 * 1024, 'P'));
      ADD_FAILURE() << "the append went through";
    } catch (const AppError& e) {
      EXPECT_EQ(e.number(), err::kDiskFull);
    }
    EXPECT_EQ(sl::testing::TempDir::fileNames(), namesBefore);
    if (c.earlier) {
      EXPECT_EQ(sl::testing::TempDir::readFile("W.PRN"), earlier);
    }
  }
}

}  // namespace
}  // namespace sl::platform

// The plain-name rule of the file system's delete and rename.
#include "platform/file_system.h"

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

}  // namespace
}  // namespace sl::platform

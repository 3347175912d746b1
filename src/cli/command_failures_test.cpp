// The commands' lines for a failure say its cause, in the words of the manual page's ERRORS
// section, naming what failed: a folder that cannot be written, a rate table that is missing
// or ends too soon, something other than a worksheet file under a worksheet's name.
#include "cli/commands.h"

#include "testing/command_runs.h"
#include "testing/fault_places.h"
#include "testing/golden_worksheets.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace sl::cli {
namespace {

using sl::testing::CommandRun;
using sl::testing::TempDir;

TEST(CommandFailures, AnImportIntoAFolderThatCannotBeWrittenSaysSo) {
  CommandRun r;
  r.storeWorksheet("SMITH", testing::golden::wholeHomeNothingCarried().record);
  ASSERT_EQ(r.run({"export", "smith"}), 0);
  TempDir::writeFile("w.json", r.output.out);
  std::filesystem::remove("SMITH.TXW");
  {
    testing::OrdinaryUser user;  // root would write in the folder whatever its mode
    ASSERT_EQ(::chmod(".", 0555), 0);
    EXPECT_EQ(r.run({"import", "w.json"}), 1);
    EXPECT_EQ(r.output.err, "studyledger: SMITH: cannot write in this folder: permission denied (error 70)\n");
    ASSERT_EQ(::chmod(".", 0755), 0);
  }
  EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"w.json"});
}

TEST(CommandFailures, ARateTableMissingOrTooShortIsNamed) {
  struct Case {
    const char* what;
    const char* table;     // written into the folder
    const char* contents;  // nullptr: no table there at all, and none installed
    const char* line;
  };
  const Case cases[] = {
      {"an empty table", "ACRS4.OVL", "", "HOMEOFC: ACRS4.OVL ends too soon (error 62)"},
      {"a table of three numbers", "ACRS4.OVL", "1,2,3\r\n", "HOMEOFC: ACRS4.OVL ends too soon (error 62)"},
      {"no table", "ACRS4.OVL", nullptr,
       "HOMEOFC: file not found: ACRS4.OVL is neither in the current folder nor in the installed tables folder "
       "(error 53)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandRun r;  // its file system has no installed tables folder
    r.copyTables();
    std::filesystem::remove(c.table);
    if (c.contents != nullptr) TempDir::writeFile(c.table, c.contents);
    r.storeWorksheet("HOMEOFC", testing::golden::timeBasisDepreciationCarried().record);
    EXPECT_EQ(r.run({"show", "homeofc", "--accelerated"}), 1);
    EXPECT_EQ(r.output.err, "studyledger: " + std::string(c.line) + "\n");
    EXPECT_EQ(r.output.out, "");
  }
}

// A FIFO would block a read for ever; a folder is no file at all. Neither is "Drive Not Ready".
TEST(CommandFailures, WhatIsNoWorksheetFileIsCalledSo) {
  const std::string line =
      "studyledger: SMITH: SMITH.TXW is not a worksheet file: path/file access error: something other than a plain "
      "file stands under the name (error 75)\n";
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
    CommandRun r;
    if (fifo)
      ASSERT_EQ(::mkfifo("SMITH.TXW", 0644), 0);
    else
      std::filesystem::create_directory("SMITH.TXW");
    EXPECT_EQ(r.run({"show", "smith"}), 1);
    EXPECT_EQ(r.output.err, line);
    EXPECT_EQ(r.run({"export", "smith"}), 1);
    EXPECT_EQ(r.output.err, line);
  }
}

}  // namespace
}  // namespace sl::cli

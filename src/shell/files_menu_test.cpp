// Scenario tests of the Files menu: the menu and its keys, getting a different worksheet, the
// listing of the worksheet files, deleting and renaming, all in a temporary folder.
#include "shell/files_menu.h"

#include "platform/app_error.h"
#include "platform/screen/memory_console.h"
#include "testing/golden_screen.h"
#include "testing/screen_matchers.h"
#include "testing/script_runs.h"
#include "testing/temp_dir.h"
#include "ui/palette.h"
#include "worksheet/worksheet_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdio>

namespace sl::shell {
namespace {

using platform::CellScreen;
using platform::MemoryConsole;
using sl::testing::blankAt;
using sl::testing::matchesScreenFile;
using sl::testing::TempDir;
using sl::testing::textAt;
using sl::testing::trimmedRow;
using namespace sl::ui;

// The real file system, with the free space fixed (so a listing can be compared exactly) and
// every delete and rename recorded together with the screen as it stood at that moment.
class RecordingFileSystem : public platform::PosixFileSystem {
 public:
  explicit RecordingFileSystem(const CellScreen& screen) : screen_(screen) {}

  struct Call {
    std::string what;  // "delete NAME" or "rename OLD NEW"
    CellScreen screen;
  };
  std::vector<Call> calls;
  std::uint64_t free = 123456789;

  bool removeFile(const std::string& name) override {
    calls.push_back({"delete " + name, screen_});
    return PosixFileSystem::removeFile(name);
  }
  bool renameNoReplace(const std::string& from, const std::string& to) override {
    calls.push_back({"rename " + from + " " + to, screen_});
    return PosixFileSystem::renameNoReplace(from, to);
  }
  std::uint64_t freeBytes() override { return free; }

 private:
  const CellScreen& screen_;
};

class FilesMenuTest : public ::testing::Test {
 protected:
  // Runs the Files menu on the scripted keys: true when it returned to its caller, false
  // when it stopped waiting for a key after the script ran out.
  bool runFilesMenu() {
    return sl::testing::runsToEnd([&] { filesMenuScreen(con, fs, ws); });
  }
  const CellScreen& screen() const { return con.screen(); }
  bool showsFilesMenu() const { return textAt(screen(), 3, 36, "F I L E S"); }

  TempDir dir;
  MemoryConsole con;
  RecordingFileSystem fs{con.screen()};
  worksheet::Worksheet ws;
};

std::string banner(std::string_view name) { return "\x10 " + std::string(name) + " \x11"; }

// --- The menu -------------------------------------------------------------------------------

TEST_F(FilesMenuTest, MenuLayout) {
  ws.name = "SMITH";
  EXPECT_FALSE(runFilesMenu());
  EXPECT_TRUE(matchesScreenFile(screen(), "files_menu_smith"));
  EXPECT_EQ(screen().foreground(), kTextColor);
}

TEST_F(FilesMenuTest, NoBannerWithoutAWorksheet) {
  EXPECT_FALSE(runFilesMenu());
  EXPECT_TRUE(matchesScreenFile(screen(), "files_menu"));
}

TEST_F(FilesMenuTest, FiveReturnsToTheMainMenu) {
  con.type("5");
  EXPECT_TRUE(runFilesMenu());
}

TEST_F(FilesMenuTest, KeysThatAreNotChoicesFlash) {
  for (const platform::KeyText& key :
       {platform::KeyText("0"), platform::KeyText("6"), platform::KeyText("9"), platform::KeyText("a"),
        platform::KeyText("\r"), platform::KeyText("\x1b"), platform::specialKey(platform::scan::kF1)}) {
    MemoryConsole c;
    RecordingFileSystem f{c.screen()};
    c.key(key);
    EXPECT_THROW(filesMenuScreen(c, f, ws), platform::ScriptExhausted);
    EXPECT_TRUE(textAt(c.screen(), 20, 25, " Choices are 1 - 5, try again. ", kHighlightColor, kRed));
    EXPECT_EQ(c.beepCount(), 1);
  }
}

TEST_F(FilesMenuTest, FlashEndsAfterTenSecondsAndKeepsTheFrame) {
  con.type("7").passSeconds(10);
  EXPECT_FALSE(runFilesMenu());
  EXPECT_TRUE(blankAt(screen(), 20, 2, 78));
  EXPECT_TRUE(textAt(screen(), 20, 1, "\xB3", kFrameColor, kBlack));
  EXPECT_TRUE(textAt(screen(), 20, 80, "\xB3", kFrameColor, kBlack));
  EXPECT_TRUE(showsFilesMenu());
}

TEST_F(FilesMenuTest, KeyThatEndsTheFlashIsNotAChoice) {
  con.type("x5");  // the 5 ends the flash and is dropped; the menu waits again
  EXPECT_FALSE(runFilesMenu());
  EXPECT_TRUE(showsFilesMenu());
}

// --- Choice 1: Get a Different File ----------------------------------------------------------

TEST_F(FilesMenuTest, GetADifferentFileLayout) {
  con.type("1").type("ab");
  EXPECT_FALSE(runFilesMenu());
  EXPECT_TRUE(matchesScreenFile(screen(), "files_get_file"));  // no frame on the sub-screens
}

TEST_F(FilesMenuTest, GetFileUnreachableEndsAtTheMainMenuWithNoWorksheet) {
  ASSERT_EQ(::mkdir("X.TXW", 0755), 0);
  ws.name = "OLD";
  con.type("1").type("x").enter();
  EXPECT_FALSE(runFilesMenu());  // waiting on the unreachable screen
  EXPECT_TRUE(textAt(screen(), 14, 32, " Drive Not Ready, ", kHighlightColor, kRed));
  EXPECT_TRUE(textAt(screen(), 12, 16, "X", kHighlightColor, kBlack));
}

TEST_F(FilesMenuTest, GetFileMKeepsTheWorksheet) {
  ws.name = "OLD";
  con.type("1").type("m").enter();
  EXPECT_FALSE(runFilesMenu());
  EXPECT_EQ(ws.name, "OLD");
  EXPECT_TRUE(showsFilesMenu());
  EXPECT_TRUE(textAt(screen(), 5, 36, banner("OLD")));
}

TEST_F(FilesMenuTest, GetFileNameTooLongFlashesAndAsksAgain) {
  ws.name = "OLD";
  con.type("1").type("abcdefghi.txw").enter();
  EXPECT_FALSE(runFilesMenu());  // stopped in the flash's wait
  EXPECT_TRUE(textAt(screen(), 14, 5, " File Name must be 8 characters or less ", kHighlightColor, kRed));
  EXPECT_EQ(con.beepCount(), 1);
  // After the flash the whole sub-screen is drawn again.
  MemoryConsole c;
  RecordingFileSystem f{c.screen()};
  c.type("1").type("abcdefghi").enter().passSeconds(10);
  EXPECT_THROW(filesMenuScreen(c, f, ws), platform::ScriptExhausted);
  EXPECT_TRUE(blankAt(c.screen(), 14, 1, 80));
  EXPECT_TRUE(blankAt(c.screen(), 12, 16, 20));
  EXPECT_TRUE(textAt(c.screen(), 2, 30, "Get A Different File"));
  EXPECT_EQ(ws.name, "OLD");
}

TEST_F(FilesMenuTest, GetFileBlanksBehindTheTypedNameFromColumn36) {
  const std::string typed = "smith.123456789012345678901234567890";
  con.type("1").type(typed).enter();
  EXPECT_FALSE(runFilesMenu());  // at the creation question
  const CellScreen& s = screen();
  EXPECT_TRUE(textAt(s, 12, 16, "SMITH" + typed.substr(5, 15), kHighlightColor, kBlack));
  EXPECT_TRUE(blankAt(s, 12, 36, 40));
  EXPECT_TRUE(textAt(s, 14, 30, "File Does Not Exist"));
}

// --- Choice 2: Display File Names -------------------------------------------------------------

std::string entry(std::string_view base, bool isDirectory = false) {
  std::string e(base);
  if (e.size() < 8) e.append(8 - e.size(), ' ');
  return e + ".TXW" + (isDirectory ? "<DIR> " : "      ");
}

TEST_F(FilesMenuTest, ListingOfOneFile) {
  TempDir::writeFile("SMITH.TXW", "");
  con.type("2");
  EXPECT_FALSE(runFilesMenu());
  const CellScreen& s = screen();
  const std::string here = fs.currentDirectory();
  ASSERT_LT(here.size(), 80u);
  EXPECT_TRUE(textAt(s, 2, 35, "File Names", kTitleColor, kBlack));
  EXPECT_EQ(trimmedRow(s, 3), "");
  EXPECT_EQ(trimmedRow(s, 4), "");
  EXPECT_EQ(trimmedRow(s, 5), here);
  EXPECT_TRUE(textAt(s, 5, 1, here, kTextColor, kBlack));
  EXPECT_TRUE(textAt(s, 6, 1, entry("SMITH") + " ", kTextColor, kBlack));
  EXPECT_EQ(s.rowText(7), " 123456789 Bytes free" + std::string(59, ' '));
  EXPECT_EQ(trimmedRow(s, 8), "");
  EXPECT_TRUE(textAt(s, 24, 27, "Press ENTER for Files Menu", kHighlightColor, kBlack));
  EXPECT_EQ(s.foreground(), kTextColor);
}

TEST_F(FilesMenuTest, ListingPutsFourEntriesToALineSortedByName) {
  for (const char* name : {"E.TXW", "B.TXW", "D.TXW", "A.TXW", "C.TXW"}) TempDir::writeFile(name, "");
  con.type("2");
  EXPECT_FALSE(runFilesMenu());
  const CellScreen& s = screen();
  EXPECT_EQ(s.rowText(6), entry("A") + entry("B") + entry("C") + entry("D") + std::string(8, ' '));
  EXPECT_EQ(s.rowText(7), entry("E") + std::string(62, ' '));
  EXPECT_EQ(trimmedRow(s, 8), " 123456789 Bytes free");
}

TEST_F(FilesMenuTest, ListingOfExactlyFourEntriesEndsItsLine) {
  for (const char* name : {"A.TXW", "B.TXW", "C.TXW", "D.TXW"}) TempDir::writeFile(name, "");
  fs.free = 5'000'000'000'000;  // written in full digits, never as an exponent
  con.type("2");
  EXPECT_FALSE(runFilesMenu());
  EXPECT_EQ(trimmedRow(screen(), 6), entry("A") + entry("B") + entry("C") + "D       .TXW");
  EXPECT_EQ(trimmedRow(screen(), 7), " 5000000000000 Bytes free");
}

TEST_F(FilesMenuTest, ListingShowsOnlyExactTxwNamesAndMarksDirectories) {
  TempDir::writeFile("SMITH.TXW", "");
  TempDir::writeFile("smith.txw", "");
  TempDir::writeFile("JONES.TxW", "");
  TempDir::writeFile("NOTES.TXT", "");
  TempDir::writeFile("SMITH.TXW.BAK", "");
  TempDir::writeFile(".SMITH.TXW.tmp-Ab12Cd", "");  // left behind by a killed store
  TempDir::writeFile("TXW", "");
  ASSERT_EQ(::mkdir("X.TXW", 0755), 0);
  ASSERT_EQ(::mkdir("OTHER", 0755), 0);
  con.type("2");
  EXPECT_FALSE(runFilesMenu());
  EXPECT_EQ(screen().text(6, 1, 36), entry("SMITH") + entry("X", true));
  EXPECT_TRUE(blankAt(screen(), 6, 37, 44));
  EXPECT_TRUE(textAt(screen(), 6, 19, "X       .TXW<DIR> ", kTextColor, kBlack));
}

TEST_F(FilesMenuTest, ListingKeepsLongNamesWholeAndWrapsBeforeThem) {
  for (const char* name : {"A.TXW", "B.TXW", "C.TXW", "LONGNAMEOFTWENTYCHRS.TXW", "Z.TXW"})
    TempDir::writeFile(name, "");
  con.type("2");
  EXPECT_FALSE(runFilesMenu());
  const CellScreen& s = screen();
  // A, B and C take 54 columns; the 30-column entry does not fit behind them.
  EXPECT_EQ(trimmedRow(s, 6), entry("A") + entry("B") + "C       .TXW");
  EXPECT_EQ(trimmedRow(s, 7), "LONGNAMEOFTWENTYCHRS.TXW      Z       .TXW");
  EXPECT_EQ(trimmedRow(s, 8), " 123456789 Bytes free");
}

struct ScrollCase {
  int files;     // F000.TXW upwards, four entries to a line
  int titleRow;  // where "File Names" stands after the scrolling; 0 when it has scrolled away
  std::vector<std::pair<int, std::string>> rows;  // row, its text with trailing blanks cut
};

TEST_F(FilesMenuTest, LongListingsScrollRowsOneTo24) {
  const std::string here = fs.currentDirectory();
  const std::string freeSpace = " 123456789 Bytes free";
  const std::string prompt = std::string(26, ' ') + "Press ENTER for Files Menu";
  const ScrollCase cases[] = {
      // 18 lines of entries: the line end after the free space scrolls one row.
      {72, 1, {{4, here}, {23, freeSpace}, {24, prompt}}},
      // 25 lines of entries: the title, the path and the first three lines have scrolled away;
      // row 25 lies outside the scrolling area.
      {100,
       0,
       {{1, entry("F012") + entry("F013") + entry("F014") + "F015    .TXW"},
        {22, entry("F096") + entry("F097") + entry("F098") + "F099    .TXW"},
        {23, freeSpace},
        {24, prompt},
        {25, ""}}},
  };
  int made = 0;
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.files);
    for (; made < c.files; ++made) {
      char name[32];
      std::snprintf(name, sizeof name, "F%03d.TXW", made);
      TempDir::writeFile(name, "");
    }
    MemoryConsole cn;
    RecordingFileSystem f{cn.screen()};
    cn.type("2");
    EXPECT_THROW(filesMenuScreen(cn, f, ws), platform::ScriptExhausted);
    if (c.titleRow != 0) {
      EXPECT_TRUE(textAt(cn.screen(), c.titleRow, 35, "File Names", kTitleColor, kBlack));
    }
    for (const auto& [row, text] : c.rows) EXPECT_EQ(trimmedRow(cn.screen(), row), text) << "row " << row;
  }
}

TEST_F(FilesMenuTest, AnyKeyLeavesTheListing) {
  TempDir::writeFile("SMITH.TXW", "");
  con.type("2").key(platform::specialKey(platform::scan::kF1));
  EXPECT_FALSE(runFilesMenu());
  EXPECT_TRUE(showsFilesMenu());
}

TEST_F(FilesMenuTest, ListingWithoutAWorksheetFileFailsWithFileNotFound) {
  TempDir::writeFile("smith.txw", "");
  TempDir::writeFile("NOTES.TXT", "");
  con.type("2");
  try {
    filesMenuScreen(con, fs, ws);
    FAIL() << "the listing should have failed";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kFileNotFound);
  }
}

// --- Choice 3: Delete Files -------------------------------------------------------------------

TEST_F(FilesMenuTest, DeleteLayoutAndMessage) {
  TempDir::writeFile("SMITH.TXW", "x");
  con.type("3").type("smith").enter();
  EXPECT_FALSE(runFilesMenu());  // at the question
  EXPECT_TRUE(matchesScreenFile(screen(), "files_delete_question"));
}

TEST_F(FilesMenuTest, DeleteShowsItsMessageThenTheScreenAgain) {
  TempDir::writeFile("SMITH.TXW", "x");
  con.type("3").type("smith").enter().type("Y");
  EXPECT_FALSE(runFilesMenu());
  ASSERT_EQ(fs.calls.size(), 1u);
  EXPECT_EQ(fs.calls[0].what, "delete SMITH.TXW");
  EXPECT_TRUE(textAt(fs.calls[0].screen, 16, 30, "Deleting... SMITH.TXW", kHighlightColor, kBlack));
  EXPECT_FALSE(TempDir::exists("SMITH.TXW"));
  EXPECT_TRUE(matchesScreenFile(screen(), "files_delete"));  // again, ready for the next name
}

struct DeleteCase {
  std::string_view typed;
  std::string_view key;
  std::string_view existing;  // the file the case is about
  bool deleted;
};

TEST_F(FilesMenuTest, DeleteTable) {
  const DeleteCase cases[] = {
      {"smith", "Y", "SMITH.TXW", true},
      {"smith.dat", "y", "SMITH.TXW", true},
      {"SMITH.TXW", "Y", "SMITH.TXW", true},
      {"smith", "N", "SMITH.TXW", false},
      {"smith", "\r", "SMITH.TXW", false},
      {"smith", " ", "SMITH.TXW", false},
      {"x y", "Y", "X Y.TXW", false},  // a blank
      {"*", "Y", "*.TXW", false},      // a wildcard, even as a literal name
      {"a?", "Y", "A?.TXW", false},
      {"a:b", "Y", "A:B.TXW", false},  // a drive separator
      {"a\\b", "Y", "A\\B.TXW", false},
      {"a|b", "Y", "A|B.TXW", false},
      {"abcdefghijkl..x", "Y", "ABCDEFGHIJKL..X.TXW", false},  // '..' beyond the cut
  };
  for (const DeleteCase& c : cases) {
    TempDir::writeFile(std::string(c.existing), "keep");
    MemoryConsole cn;
    RecordingFileSystem f{cn.screen()};
    cn.type("3").type(c.typed).enter().key(std::string(c.key));
    EXPECT_THROW(filesMenuScreen(cn, f, ws), platform::ScriptExhausted);
    EXPECT_EQ(TempDir::exists(std::string(c.existing)), !c.deleted) << "typed \"" << c.typed << "\" key " << c.key;
    EXPECT_EQ(f.calls.size(), c.deleted ? 1u : 0u) << c.typed;
    EXPECT_TRUE(textAt(cn.screen(), 2, 34, "Delete Files")) << c.typed;  // drawn again
    std::remove(std::string(c.existing).c_str());
  }
}

TEST_F(FilesMenuTest, DeleteNeverReachesOutsideTheCurrentDirectory) {
  ASSERT_EQ(::mkdir("SUB", 0755), 0);
  TempDir::writeFile("SUB/A.TXW", "keep");
  ASSERT_EQ(::mkdir("D.TXW", 0755), 0);
  con.type("3").type("sub/a").enter().type("Y");
  con.type("/tmp/a").enter().type("Y");
  con.type("d").enter().type("Y");  // a directory is not deleted by the file delete
  EXPECT_FALSE(runFilesMenu());
  EXPECT_TRUE(TempDir::exists("SUB/A.TXW"));
  EXPECT_TRUE(TempDir::exists("D.TXW"));
  EXPECT_EQ(fs.calls.size(), 1u);  // only D.TXW was plain
}

// A delete or rename that worked goes straight back to its sub-screen, with no pause. One
// that failed shows why below its line for 2 seconds or until a key; a key pressed while it
// stands only ends it, while keys typed ahead skip the wait and begin the next name.
TEST_F(FilesMenuTest, DeleteAndRenameShowOnlyAFailureForTwoSecondsOrUntilAKey) {
  struct Case {
    std::string_view keys;
    std::string_view line;  // row 16 from its column
    int lineColumn;
    std::string_view failure;  // row 17; empty when it worked
  };
  const Case cases[] = {
      {"3smith\rY", "Deleting... SMITH.TXW", 30, ""},
      {"3ghost\rY", "Deleting... GHOST.TXW", 30, "File not found"},
      {"3dir\rY", "Deleting... DIR.TXW", 30, "Access denied"},  // a directory is not a file to delete
      {"4smith\rnew\rY", "Renaming SMITH.TXW to NEW.TXW", 5, ""},
      {"4ghost\rnew\rY", "Renaming GHOST.TXW to NEW.TXW", 5, "File not found"},
      {"4smith\rjones\rY", "Renaming SMITH.TXW to JONES.TXW", 5, "A file of that name exists"},
  };
  enum class End { kTime, kKey, kTypedAhead };
  for (const Case& c : cases) {
    for (End end : {End::kTime, End::kKey, End::kTypedAhead}) {
      if (c.failure.empty() && end != End::kTime) continue;
      SCOPED_TRACE(std::string(c.keys) + (end == End::kTime  ? ", ended by the time"
                                          : end == End::kKey ? ", ended by a key"
                                                             : ", a key typed ahead"));
      TempDir::writeFile("SMITH.TXW", "smith");
      TempDir::writeFile("JONES.TXW", "jones");
      ::mkdir("DIR.TXW", 0755);
      std::remove("NEW.TXW");
      MemoryConsole cn;
      RecordingFileSystem f{cn.screen()};
      const bool deleting = c.keys[0] == '3';
      const std::string_view prompt = deleting ? "File Name to Delete: " : "File to Rename: ";
      const int promptRow = deleting ? 6 : 8;
      cn.type(c.keys);
      const auto showsFailure = [&] {
        ASSERT_EQ(f.calls.size(), 1u);
        EXPECT_TRUE(textAt(f.calls[0].screen, 16, c.lineColumn, c.line));  // as the call was made
        if (c.failure.empty()) {
          // Back at the prompt at once: no time has passed.
          EXPECT_TRUE(matchesScreenFile(cn.screen(), deleting ? "files_delete" : "files_rename"));
          EXPECT_EQ(cn.nowMs(), 0);
          return;
        }
        EXPECT_TRUE(textAt(cn.screen(), 16, c.lineColumn, c.line));
        EXPECT_TRUE(textAt(cn.screen(), 17, 1, c.failure, kTextColor, kBlack));
        EXPECT_EQ(trimmedRow(cn.screen(), 17), c.failure);
      };
      switch (end) {
        case End::kTime:
          cn.check(showsFailure);
          if (!c.failure.empty())
            cn.pass(1999).check([&] { EXPECT_EQ(trimmedRow(cn.screen(), 17), c.failure); }).pass(1);
          break;
        case End::kKey:
          cn.check(showsFailure).pass(700).type("a");  // ends the wait, and goes no further
          break;
        case End::kTypedAhead:
          cn.typeAhead("a");  // already waiting as the line is shown: no wait, the next name
          break;
      }
      const std::string typed = end == End::kTypedAhead ? "a" : "";
      cn.check([&] {
        EXPECT_TRUE(textAt(cn.screen(), promptRow, 1, prompt));
        EXPECT_EQ(trimmedRow(cn.screen(), 17), "");
        EXPECT_EQ(trimmedRow(cn.screen(), promptRow),
                  typed.empty() ? prompt.substr(0, prompt.size() - 1) : std::string(prompt) + typed);
        EXPECT_EQ(cn.screen().position(),
                  (platform::Pos{promptRow, static_cast<int>(prompt.size() + typed.size()) + 1}));
        const std::int64_t ended = end == End::kTime ? 2000 : end == End::kKey ? 700 : 0;
        EXPECT_EQ(cn.nowMs(), c.failure.empty() ? 0 : ended);
      });
      cn.type(typed.empty() ? "" : "\b").type("m").enter();
      EXPECT_THROW(filesMenuScreen(cn, f, ws), platform::ScriptExhausted);  // back on the Files menu
      EXPECT_TRUE(textAt(cn.screen(), 3, 36, "F I L E S"));
      EXPECT_EQ(f.calls.size(), 1u);
    }
  }
}

// Names typed ahead reach their prompts whole, after a success or a failure alike, so a Y
// never deletes or renames another worksheet than the one named. A key pressed while a
// failure's reason stands only dismisses it: an Enter there is no empty name, so no question
// comes for ".TXW" (the worksheet that Enter alone at the name entry creates).
TEST_F(FilesMenuTest, NamesTypedAheadReachTheirPromptsWholeAndADismissingKeyGoesNoFurther) {
  struct Case {
    const char* what;
    std::string_view keys;   // each key comes as the program waits for it
    std::string_view ahead;  // then keys typed ahead, already waiting at the next look
    std::vector<std::string> calls;
    std::vector<std::string> filesAfter;
  };
  const Case cases[] = {
      {"two deletes",
       "3killme\ryjones\ry",
       "",
       {"delete KILLME.TXW", "delete JONES.TXW"},
       {".TXW", "NEW.TXW", "ONES.TXW"}},
      {"a delete that fails, then one",
       "3ghost\ry",
       "jones\ry",
       {"delete GHOST.TXW", "delete JONES.TXW"},
       {".TXW", "KILLME.TXW", "NEW.TXW", "ONES.TXW"}},
      {"Enter after a failed delete: no question",
       "3ghost\ry\ry",
       "",
       {"delete GHOST.TXW"},
       {".TXW", "JONES.TXW", "KILLME.TXW", "NEW.TXW", "ONES.TXW"}},
      {"two renames",
       "4killme\rk2\ryjones\rj2\ry",
       "",
       {"rename KILLME.TXW K2.TXW", "rename JONES.TXW J2.TXW"},
       {".TXW", "J2.TXW", "K2.TXW", "NEW.TXW", "ONES.TXW"}},
      {"a rename that fails, then one",
       "4ghost\rg2\ry",
       "jones\rj2\ry",
       {"rename GHOST.TXW G2.TXW", "rename JONES.TXW J2.TXW"},
       {".TXW", "J2.TXW", "KILLME.TXW", "NEW.TXW", "ONES.TXW"}},
      {"a new name with a point refused, the rest typed ahead",
       "4new\rneo.dat\r",
       "abc\ry",
       {"rename NEW.TXW ABC.TXW"},
       {".TXW", "ABC.TXW", "JONES.TXW", "KILLME.TXW", "ONES.TXW"}},
      {"Enter after a failed rename: no question",
       "4ghost\rg2\ry\rjones\rj2\ry",
       "",
       {"rename GHOST.TXW G2.TXW", "rename JONES.TXW J2.TXW"},
       {".TXW", "J2.TXW", "KILLME.TXW", "NEW.TXW", "ONES.TXW"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    for (const char* name : {"KILLME.TXW", "JONES.TXW", "ONES.TXW", "NEW.TXW", ".TXW"}) TempDir::writeFile(name, name);
    MemoryConsole cn;
    RecordingFileSystem f{cn.screen()};
    cn.type(c.keys).typeAhead(c.ahead);
    EXPECT_THROW(filesMenuScreen(cn, f, ws), platform::ScriptExhausted);
    std::vector<std::string> calls;
    for (const auto& call : f.calls) calls.push_back(call.what);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(TempDir::fileNames(), c.filesAfter);
    EXPECT_EQ(trimmedRow(cn.screen(), 8), c.keys[0] == '3' ? "" : "File to Rename:");  // no question
  }
}

TEST_F(FilesMenuTest, DeleteMReturnsToTheFilesMenu) {
  con.type("3").type("M").enter().type("5");
  EXPECT_TRUE(runFilesMenu());
  EXPECT_TRUE(fs.calls.empty());
}

TEST_F(FilesMenuTest, DeletingTheCurrentWorksheetLeavesItCurrent) {
  worksheet::WorksheetRecord r = worksheet::WorksheetRecord::defaults();
  r.rent = 900;
  ws = {"SMITH", r};
  EXPECT_EQ(worksheet::storeWorksheet(fs, ws), worksheet::StoreResult::kStored);
  con.type("3").type("smith").enter().type("Y").type("m").enter();
  EXPECT_FALSE(runFilesMenu());
  EXPECT_FALSE(TempDir::exists("SMITH.TXW"));
  EXPECT_EQ(ws.name, "SMITH");
  EXPECT_TRUE(textAt(screen(), 5, 36, banner("SMITH")));
  // The next screen that loads it creates an empty file, whose fields read as zero.
  worksheet::loadWorksheet(fs, ws);
  EXPECT_EQ(ws.record.rent, 0.0f);
  EXPECT_EQ(TempDir::readFile("SMITH.TXW"), "");
}

// --- Choice 4: Rename a File ------------------------------------------------------------------

TEST_F(FilesMenuTest, RenameLayoutAndMessage) {
  TempDir::writeFile("OLD.TXW", "data");
  con.type("4").type("old").enter().type("new").enter();
  EXPECT_FALSE(runFilesMenu());  // at the question
  EXPECT_TRUE(matchesScreenFile(screen(), "files_rename_question"));
  EXPECT_TRUE(fs.calls.empty());
}

TEST_F(FilesMenuTest, RenameShowsItsMessageThenTheScreenAgain) {
  TempDir::writeFile("OLD.TXW", "data");
  con.type("4").type("old").enter().type("new").enter().type("y");
  EXPECT_FALSE(runFilesMenu());
  ASSERT_EQ(fs.calls.size(), 1u);
  const CellScreen& at = fs.calls[0].screen;
  EXPECT_TRUE(textAt(at, 16, 5, "Renaming ", kHighlightColor, kBlack));
  EXPECT_TRUE(textAt(at, 16, 14, "OLD.TXW", kTextColor, kBlack));
  EXPECT_TRUE(textAt(at, 16, 21, " to ", kHighlightColor, kBlack));
  EXPECT_TRUE(textAt(at, 16, 25, "NEW.TXW", kTextColor, kBlack));
  EXPECT_EQ(TempDir::readFile("NEW.TXW"), "data");
  EXPECT_FALSE(TempDir::exists("OLD.TXW"));
  EXPECT_TRUE(matchesScreenFile(screen(), "files_rename"));  // again, ready for the next name
}

struct RenameCase {
  std::string_view oldTyped, newTyped, key;
  std::string_view call;  // the rename asked of the file system, or empty for none
};

TEST_F(FilesMenuTest, RenameTable) {
  const RenameCase cases[] = {
      {"old", "new.txw", "Y", "rename OLD.TXW NEW.TXW"},
      {"old", "new", "Y", "rename OLD.TXW NEW.TXW"},
      {"old.dat", "New", "y", "rename OLD.TXW NEW.TXW"},
      {"old", "new.dat", "Y", ""},  // refused: choice 1 could never choose NEW.DAT.TXW
      {"old", "new", "N", ""},
      {"old", "new", "\r", ""},
      {"old", "new name", "Y", ""},  // a blank
      {"old", "*", "Y", ""},
      {"old", "../new", "Y", ""},
      {"old", "sub/new", "Y", ""},
      {"old", "a:new", "Y", ""},
      {"old", "n>w", "Y", ""},
      {"o d", "new", "Y", ""},
      {"old", "-", "Y", ""},     // a worksheet no command could name: standard input's name
      {"old", ".txw", "Y", ""},  // no name at all: a hidden file
  };
  for (const RenameCase& c : cases) {
    MemoryConsole cn;
    RecordingFileSystem f{cn.screen()};
    cn.type("4").type(c.oldTyped).enter().type(c.newTyped).enter().key(std::string(c.key));
    EXPECT_THROW(filesMenuScreen(cn, f, ws), platform::ScriptExhausted);
    const std::string got = f.calls.empty() ? "" : f.calls[0].what;
    EXPECT_EQ(got, c.call) << c.oldTyped << " -> " << c.newTyped << " key " << c.key;
    EXPECT_TRUE(textAt(cn.screen(), 2, 34, "Rename a File"));
  }
}

// A new name choice 1 could not choose is refused and asked again: one with a point besides
// its ".TXW" in its own words for 2 seconds, one longer than 8 characters with choice 1's flash
// for 10. The key that ends either is dropped.
TEST_F(FilesMenuTest, RenameToANameChoiceOneCouldNotChooseIsRefusedAndAskedAgain) {
  constexpr std::string_view kPoint = " File Name cannot have a '.' ";
  constexpr std::string_view kTooLong = " File Name must be 8 characters or less ";
  struct Case {
    std::string_view typed;
    std::string_view message;
    int seconds;
  };
  const Case cases[] = {
      {"abcdefghi.txw", kTooLong, 10}, {"abcdefghi", kTooLong, 10}, {"new.dat", kPoint, 2},
      {"a.b.txw", kPoint, 2},          {"new.", kPoint, 2},         {"abcdefghij.x", kPoint, 2},
  };
  for (const Case& c : cases) {
    for (bool byKey : {true, false}) {
      SCOPED_TRACE(std::string(c.typed) + (byKey ? ", ended by a key" : ", ended by the time"));
      TempDir d;
      TempDir::writeFile("OLD.TXW", "data");
      MemoryConsole cn;
      RecordingFileSystem f{cn.screen()};
      cn.type("4").type("old").enter().type(c.typed).enter();
      cn.check([&] {  // in the flash's wait
        EXPECT_TRUE(textAt(cn.screen(), 14, 5, c.message, kHighlightColor, kRed));
        EXPECT_EQ(cn.beepCount(), 1);
        EXPECT_EQ(trimmedRow(cn.screen(), 12), "");  // not asked whether to rename
      });
      if (byKey)
        cn.pass(300).type("x");
      else
        cn.pass(c.seconds * 1000 - 1).check([&] { EXPECT_TRUE(textAt(cn.screen(), 14, 5, c.message)); }).pass(1);
      // The flash's key is dropped; the old name stays and the new name is asked again.
      cn.check([&] {
        EXPECT_EQ(cn.nowMs(), byKey ? 300 : c.seconds * 1000);
        EXPECT_TRUE(blankAt(cn.screen(), 14, 1, 80));
        EXPECT_TRUE(textAt(cn.screen(), 8, 17, "old"));
        EXPECT_TRUE(textAt(cn.screen(), 10, 1, "New File Name: ", kTextColor, kBlack));
        EXPECT_TRUE(blankAt(cn.screen(), 10, 16, 65));
        EXPECT_EQ(cn.screen().position(), (platform::Pos{10, 16}));
      });
      cn.type("abcdefgh.txw").enter().type("Y");
      EXPECT_THROW(filesMenuScreen(cn, f, ws), platform::ScriptExhausted);
      ASSERT_EQ(f.calls.size(), 1u);
      EXPECT_EQ(f.calls[0].what, "rename OLD.TXW ABCDEFGH.TXW");
      EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"ABCDEFGH.TXW"});
    }
  }
}

TEST_F(FilesMenuTest, RenameNeverOverwritesAnExistingFile) {
  TempDir::writeFile("A.TXW", std::string("first\0file", 10));
  TempDir::writeFile("B.TXW", "second file");
  con.type("4").type("a").enter().type("b").enter().type("Y").passSeconds(2);
  con.type("a").enter().type("a").enter().type("Y").passSeconds(2);  // onto itself
  EXPECT_FALSE(runFilesMenu());
  EXPECT_EQ(fs.calls.size(), 2u);
  EXPECT_EQ(TempDir::readFile("A.TXW"), std::string("first\0file", 10));
  EXPECT_EQ(TempDir::readFile("B.TXW"), "second file");
  EXPECT_EQ(TempDir::fileNames(), (std::vector<std::string>{"A.TXW", "B.TXW"}));
  EXPECT_TRUE(textAt(screen(), 8, 1, "File to Rename: "));
  EXPECT_EQ(trimmedRow(screen(), 16), "");
}

TEST_F(FilesMenuTest, RenameMAtEitherNameReturnsWithoutRenaming) {
  TempDir::writeFile("OLD.TXW", "");
  con.type("4").type("old").enter().type("m").enter();
  EXPECT_FALSE(runFilesMenu());
  EXPECT_TRUE(showsFilesMenu());
  con.type("4").type("M").enter();
  EXPECT_FALSE(runFilesMenu());
  EXPECT_TRUE(showsFilesMenu());
  EXPECT_TRUE(fs.calls.empty());
  EXPECT_TRUE(TempDir::exists("OLD.TXW"));
}

TEST_F(FilesMenuTest, RenamingTheCurrentWorksheetLeavesItCurrent) {
  ws.name = "OLD";
  worksheet::createWorksheet(fs, ws);
  con.type("4").type("old").enter().type("new").enter().type("Y").type("m").enter();
  EXPECT_FALSE(runFilesMenu());
  EXPECT_EQ(ws.name, "OLD");
  EXPECT_TRUE(textAt(screen(), 5, 36, banner("OLD")));
  EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"NEW.TXW"});
}

}  // namespace
}  // namespace sl::shell

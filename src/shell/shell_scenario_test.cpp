// Start-up, main menu, worksheet selection, error screens and exit, driven key by key.
#include "platform/app_error.h"
#include "platform/print/memory_printer.h"
#include "platform/screen/memory_console.h"
#include "shell/error_screens.h"
#include "shell/worksheet_selection.h"
#include "testing/golden_screen.h"
#include "testing/golden_worksheets.h"
#include "testing/program_runs.h"
#include "testing/screen_matchers.h"
#include "testing/temp_dir.h"
#include "testing/worksheet_images.h"
#include "ui/palette.h"
#include "worksheet/worksheet_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sl::shell {
namespace {

using namespace sl::ui;
using platform::MemoryConsole;
using sl::testing::blankAt;
using sl::testing::createdBytes;
using sl::testing::matchesScreenFile;
using sl::testing::runUntilIdle;
using sl::testing::TempDir;
using sl::testing::textAt;
using sl::testing::trimmedRow;

class Shell : public ::testing::Test {
 protected:
  TempDir dir;
  platform::PosixFileSystem fs;
  MemoryConsole con;
  const platform::CellScreen& screen() const { return con.screen(); }
};

TEST_F(Shell, TitleScreen) {
  EXPECT_FALSE(runUntilIdle(con, fs));
  EXPECT_TRUE(matchesScreenFile(screen(), "title"));
}

// The main menu as it waits for its key: the screen file (main_menu without a worksheet,
// main_menu_smith with SMITH current), and textColor on black the current colors.
void expectMainMenu(const platform::CellScreen& s, std::string_view file = "main_menu") {
  EXPECT_TRUE(matchesScreenFile(s, file));
  EXPECT_EQ(s.foreground(), kTextColor);
  EXPECT_EQ(s.background(), kBlack);
}

TEST_F(Shell, MainMenuAfterAKeyWithoutBanner) {
  con.type(" ");
  EXPECT_FALSE(runUntilIdle(con, fs));
  expectMainMenu(screen());
  EXPECT_TRUE(blankAt(screen(), 5, 2, 78));
  EXPECT_EQ(trimmedRow(screen(), 24), "");
}

TEST_F(Shell, TitleGivesWayAfter180Seconds) {
  con.passSeconds(179);
  EXPECT_FALSE(runUntilIdle(con, fs));
  EXPECT_TRUE(textAt(screen(), 24, 29, "Press Any Key to Begin"));
  MemoryConsole later;
  later.passSeconds(180);
  EXPECT_FALSE(runUntilIdle(later, fs));
  expectMainMenu(later.screen());
  EXPECT_EQ(later.nowMs(), 180000);
}

TEST_F(Shell, SecondKeyAtTheTitleIsTheMenusFirst) {
  // The first key ends the wait and is dropped; the second (typed at once) chooses Files.
  con.type("x").typeAhead("4");
  EXPECT_FALSE(runUntilIdle(con, fs));
  EXPECT_TRUE(textAt(screen(), 3, 36, "F I L E S"));
}

TEST_F(Shell, RefusedMenuKeysFlashWithoutRedrawing) {
  const platform::KeyText keys[] = {"0",
                                    "6",
                                    "9",
                                    "a",
                                    "\r",
                                    "\x1b",
                                    platform::specialKey(platform::scan::kF1),
                                    platform::specialKey(platform::scan::kRight)};
  for (const auto& k : keys) {
    SCOPED_TRACE(platform::isSpecialKey(k) ? "special" : k);
    MemoryConsole c;
    c.type(" ").key(k).check([&] {
      EXPECT_TRUE(textAt(c.screen(), 20, 26, " Select 1 thru 5. Try Again ", kHighlightColor, kRed));
      EXPECT_EQ(c.beepCount(), 1);
    });
    EXPECT_FALSE(runUntilIdle(c, fs));
  }
  MemoryConsole c;
  c.type(" 7").type("1");  // "1" ends the flash and is not taken as a choice
  EXPECT_FALSE(runUntilIdle(c, fs));
  EXPECT_TRUE(textAt(c.screen(), 20, 2, std::string(78, ' '), kTextColor, kBlack));
  EXPECT_TRUE(textAt(c.screen(), 20, 1, "\xDB", kFrameColor, kBlack));
  expectMainMenu(c.screen());
}

TEST_F(Shell, ChoiceWithoutWorksheetAsksForOne) {
  con.type(" 2");
  EXPECT_FALSE(runUntilIdle(con, fs));
  const auto& s = screen();
  EXPECT_TRUE(matchesScreenFile(s, "name_entry"));
  EXPECT_EQ(s.position(), (platform::Pos{12, 27}));
  EXPECT_EQ(s.foreground(), kHighlightColor);
}

TEST_F(Shell, MAtTheNameReturnsToTheMenu) {
  con.type(" 1m").enter();
  EXPECT_FALSE(runUntilIdle(con, fs));
  expectMainMenu(screen());
  EXPECT_TRUE(TempDir::fileNames().empty());
}

TEST_F(Shell, CreateOnRequest) {
  con.type(" 2smith.dat").enter().check([&] {
    EXPECT_TRUE(matchesScreenFile(screen(), "name_entry_create"));
    EXPECT_EQ(con.beepCount(), 1);
    EXPECT_FALSE(TempDir::exists("SMITH.TXW"));
  });
  con.type("y");
  EXPECT_FALSE(runUntilIdle(con, fs));
  EXPECT_EQ(TempDir::readFile("SMITH.TXW"), createdBytes());
  // The office space screen runs at once with the new worksheet.
  EXPECT_TRUE(textAt(screen(), 3, 20, "C O M P U T E    O F F I C E    S P A C E"));
}

TEST_F(Shell, FoundWorksheetShowsItsBanner) {
  TempDir::writeFile("SMITH.TXW", createdBytes());
  // Choose Reports with SMITH, leave it with 3: the menu shows the banner.
  con.type(" 1Smith").enter().type("3");
  EXPECT_FALSE(runUntilIdle(con, fs));
  expectMainMenu(screen(), "main_menu_smith");
  EXPECT_TRUE(textAt(screen(), 5, 36, "\x10 SMITH \x11", kHighlightColor, kBlack));
}

TEST_F(Shell, NameLongerThanEightFlashesAndAsksAgain) {
  con.type(" 2abcdefghi").enter().check([&] {
    EXPECT_TRUE(textAt(screen(), 14, 13, " Name must be 8 characters or less ", kHighlightColor, kRed));
  });
  con.type("k").check([&] {
    EXPECT_TRUE(textAt(screen(), 12, 15, "File Name:  "));
    EXPECT_TRUE(blankAt(screen(), 12, 27, 54));
    EXPECT_TRUE(blankAt(screen(), 14, 1, 80));
    EXPECT_TRUE(textAt(screen(), 23, 1, std::string(80, '_')));
  });
  con.type("M").enter();
  EXPECT_FALSE(runUntilIdle(con, fs));
  expectMainMenu(screen());
  EXPECT_TRUE(blankAt(screen(), 5, 2, 78));
}

TEST_F(Shell, EmptyNameTestsDotTxwAndStaysWithoutWorksheet) {
  con.type(" 2").enter().type("y").check([&] { EXPECT_TRUE(TempDir::exists(".TXW")); });
  // The chosen screen ran with the empty name; back at the menu a choice asks again.
  con.type("m").enter().type("2");
  EXPECT_FALSE(runUntilIdle(con, fs));
  EXPECT_TRUE(textAt(screen(), 12, 15, "File Name:  "));
}

TEST_F(Shell, UnreachableWorksheet) {
  ASSERT_EQ(::mkdir("X.TXW", 0755), 0);  // a name the file system cannot open as a file
  con.type(" 2x").enter().check([&] {
    EXPECT_TRUE(matchesScreenFile(screen(), "name_entry_unreachable"));  // over the name entry
  });
  con.type("q");
  EXPECT_FALSE(runUntilIdle(con, fs));
  expectMainMenu(screen());
  EXPECT_TRUE(blankAt(screen(), 5, 2, 78));
}

TEST_F(Shell, NameWithASlashIsUnreachable) {
  con.type(" 2a/b").enter();
  EXPECT_FALSE(runUntilIdle(con, fs));
  EXPECT_TRUE(textAt(screen(), 14, 32, " Drive Not Ready, "));
}

TEST_F(Shell, ExitConfirmation) {
  con.type(" 5").check([&] { EXPECT_TRUE(matchesScreenFile(screen(), "exit")); });
  con.type("n").check([&] { expectMainMenu(screen()); });
  con.type("5y");
  EXPECT_TRUE(runUntilIdle(con, fs));
  for (int row = 1; row <= 25; ++row) EXPECT_TRUE(blankAt(screen(), row, 1, 80));
}

TEST_F(Shell, DeclinedExitKeepsTheWorksheet) {
  TempDir::writeFile("SMITH.TXW", createdBytes());
  con.type(" 1smith").enter().type("3").type("5").key(platform::specialKey(platform::scan::kF1));
  EXPECT_FALSE(runUntilIdle(con, fs));
  expectMainMenu(screen(), "main_menu_smith");
  EXPECT_TRUE(textAt(screen(), 5, 36, "\x10 SMITH \x11"));
}

TEST_F(Shell, ExitAnswerTypedAhead) {
  con.type(" ").typeAhead("5y");
  EXPECT_TRUE(runUntilIdle(con, fs));
}

struct ErrorCase {
  platform::ErrorNumber number;
  int beeps;
  std::string detail = {};
  std::string screenFile = {};  // error_N unless named
  std::string reason = {};
};

// Each number's screen is its screen file, with a reason line where one is given.
TEST(ErrorScreens, EachNumberHasItsScreen) {
  const ErrorCase cases[] = {
      {platform::err::kDiskFull, 1},
      {platform::err::kDiskMedia, 1},
      {platform::err::kDiskNotReady, 1},
      {platform::err::kDeviceUnavailable, 1},
      {platform::err::kOverflow, 2},
      {platform::err::kDamagedRateTable, 1, "MACRS.OVL", "error_80_macrs"},
      {platform::err::kDamagedRateTable, 1, "ACRSSL10.OVL", "error_80_acrssl10"},
      {platform::err::kFileNotFound, 1, "ignored"},
      {platform::err::kIllegalValue, 1},
      // A print's outcome below the screen's own lines, which stay as they are.
      {platform::err::kDeviceUnavailable,
       1,
       {},
       "error_68_reason",
       "rawq is not accepting jobs; the worksheet is in SMITH.PRN and SMITH.PDF"},
      {platform::err::kDiskFull,
       1,
       {},
       "error_61_reason",
       "SMITH.PDF could not be written; the print went to rawq and SMITH.PRN"},
      {platform::err::kPermissionDenied,
       1,
       {},
       "error_70_reason",
       "SMITH.PDF could not be written; the print went to rawq and SMITH.PRN"},
  };
  for (const ErrorCase& c : cases) {
    const int number = platform::numberOf(c.number);
    SCOPED_TRACE(number);
    MemoryConsole con;
    con.screen().color(kHighlightColor + kBlink, kFrameColor);  // whatever was showing
    EXPECT_THROW(errorScreen(con, c.number, c.detail, c.reason), platform::ScriptExhausted);
    EXPECT_TRUE(
        matchesScreenFile(con.screen(), c.screenFile.empty() ? "error_" + std::to_string(number) : c.screenFile));
    EXPECT_EQ(con.beepCount(), c.beeps);
    EXPECT_EQ(con.screen().foreground(), kTextColor);
    EXPECT_EQ(con.screen().background(), kBlack);
  }
}

// A print the printer did not take ends on its error screen with the reason line, then the
// main menu; the files are written.
TEST_F(Shell, APrintThePrinterDidNotTakeSaysWhyThenTheMenu) {
  const sl::testing::golden::GoldenCase g = sl::testing::golden::wholeHomeNothingCarried();
  worksheet::Worksheet ws{g.worksheetName, g.record};
  ASSERT_EQ(worksheet::storeWorksheet(fs, ws), worksheet::StoreResult::kStored);
  platform::PrintDestination rawq;
  rawq.state = platform::PrintDestination::State::kQueue;
  rawq.queue = "rawq";
  rawq.format = platform::DocumentFormat::kPrinterStream;
  platform::MemoryPrinter printer;
  printer.destination(rawq).refuseJobs("rawq is not accepting jobs");
  con.type(" 1abcdefgh\r1 ").check([&] {
    EXPECT_TRUE(textAt(screen(), 12, 30, " Device Not Available ", kHighlightColor, kRed));
    EXPECT_TRUE(textAt(screen(), 16, 2, "rawq is not accepting jobs; the worksheet is in ABCDEFGH.PRN and ABCDEFGH.PDF",
                       kTextColor, kBlack));
  });
  con.type("x");
  EXPECT_FALSE(sl::testing::runsToEnd([&] { runStudyledger(con, fs, printer); }));
  EXPECT_TRUE(textAt(screen(), 7, 32, "M A I N    M E N U", kTitleColor, kBlack));
  EXPECT_EQ(TempDir::readFile(g.worksheetName + ".PRN"),
            TempDir::readFile(sl::testing::sourceDir() + "/tests/golden/" + g.goldenFile));
  EXPECT_TRUE(TempDir::exists(g.worksheetName + ".PDF"));
}

TEST_F(Shell, FailureInAScreenShowsItsErrorThenTheMenu) {
  // Files, list: no worksheet file at all gives error 53, then the main menu (not Files).
  con.type(" 42").check([&] { EXPECT_TRUE(textAt(screen(), 10, 59, " Error #:   53 ")); });
  con.type("x");
  EXPECT_FALSE(runUntilIdle(con, fs));
  expectMainMenu(screen());
}

TEST_F(Shell, FailedCreationShowsItsErrorAndCountsAsNotCreated) {
  // A worksheet name the file system refuses when it is created: its own error screen, no
  // file, no worksheet current.
  struct RefusingCreate : platform::PosixFileSystem {
    void createWithContent(const std::string&, const platform::Bytes&) override {
      throw platform::AppError(platform::err::kDiskFull, "full");
    }
  } full;
  con.type(" 2smith").enter().type("y").check([&] { EXPECT_TRUE(textAt(screen(), 12, 35, " Disk Full ")); });
  con.type(" ");
  EXPECT_FALSE(runUntilIdle(con, full));
  expectMainMenu(screen());
  EXPECT_TRUE(blankAt(screen(), 5, 2, 78));
  EXPECT_FALSE(TempDir::exists("SMITH.TXW"));
}

}  // namespace
}  // namespace sl::shell

// The outcomes of choosing a worksheet by name (found, created, declined, unreachable), as one
// table run through both places that choose one: the main menu's name entry and the Files
// menu's choice 1.
#include "shell/worksheet_selection.h"

#include "platform/screen/memory_console.h"
#include "shell/files_menu.h"
#include "testing/screen_matchers.h"
#include "testing/temp_dir.h"
#include "testing/worksheet_images.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sl::shell {
namespace {

using platform::MemoryConsole;
using sl::testing::createdBytes;
using sl::testing::TempDir;
using sl::testing::textAt;

enum class Entry { kMainMenu, kFilesMenu };

struct SelectionCase {
  std::string_view what;
  std::string_view typed;
  platform::KeyText answer;    // to the creation question or the unreachable screen; "" for none
  std::string_view nameAfter;  // the current worksheet afterwards; "" for none
};

TEST(WorksheetSelection, OutcomesFromBothEntries) {
  const SelectionCase cases[] = {
      {"found", "Smith.txw", "", "SMITH"},
      {"created on y", "new", "y", "NEW"},
      {"created on Y", "new", "Y", "NEW"},
      {"declined with n", "new", "n", ""},
      {"declined with Esc", "new", "\x1b", ""},
      {"declined with Enter", "new", "\r", ""},
      {"unreachable", "x", "q", ""},  // X.TXW is a folder
      // Names no worksheet may have are unreachable, and nothing is made under them.
      {"a wildcard", "*", "q", ""},
      {"a blank", "a b", "q", ""},
      {"a drive", "c:", "q", ""},
      {"standard input's name", "-", "q", ""},
  };
  for (const Entry entry : {Entry::kMainMenu, Entry::kFilesMenu}) {
    for (const SelectionCase& c : cases) {
      SCOPED_TRACE(std::string(entry == Entry::kMainMenu ? "main menu, " : "Files menu, ") + std::string(c.what));
      TempDir dir;
      TempDir::writeFile("SMITH.TXW", createdBytes());
      ASSERT_EQ(::mkdir("X.TXW", 0755), 0);
      platform::PosixFileSystem fs;
      MemoryConsole con;
      worksheet::Worksheet ws;
      if (entry == Entry::kFilesMenu) {
        ws.name = "OLD";  // the Files menu runs with a worksheet current, or without
        con.type("1");
      }
      con.type(std::string(c.typed)).enter();
      if (!c.answer.empty()) con.key(c.answer);

      const bool chosen = !c.nameAfter.empty();
      if (entry == Entry::kMainMenu) {
        // true: the main menu runs the choice; false: it is drawn afresh.
        EXPECT_EQ(worksheetNameEntry(con, fs, ws), chosen);
      } else if (chosen) {
        // Back in the Files menu, its banner showing the new worksheet.
        EXPECT_THROW(filesMenuScreen(con, fs, ws), platform::ScriptExhausted);
        EXPECT_TRUE(textAt(con.screen(), 3, 36, "F I L E S"));
        EXPECT_TRUE(textAt(con.screen(), 5, 36, "\x10 " + std::string(c.nameAfter) + " \x11"));
      } else {
        filesMenuScreen(con, fs, ws);  // returns: the main menu follows, not the Files menu
      }
      EXPECT_EQ(ws.name, c.nameAfter);
      EXPECT_EQ(con.scriptStepsLeft(), 0u);
      EXPECT_EQ(TempDir::readFile("SMITH.TXW"), createdBytes());
      if (c.nameAfter == "NEW") {
        EXPECT_EQ(TempDir::readFile("NEW.TXW"), createdBytes());
        EXPECT_EQ(TempDir::fileNames(), (std::vector<std::string>{"NEW.TXW", "SMITH.TXW", "X.TXW"}));
      } else {
        EXPECT_EQ(TempDir::fileNames(), (std::vector<std::string>{"SMITH.TXW", "X.TXW"}));
      }
    }
  }
}

}  // namespace
}  // namespace sl::shell

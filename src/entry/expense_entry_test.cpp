// Scenario tests of the expense entry screen: the field area, the field choice, quick entry,
// the leave step with its warning and save question, and the field editors with the rent rule,
// the owner test and the invalid-data message.
#include "entry/expense_entry.h"

#include "entry/expense_field_table.h"
#include "platform/app_error.h"
#include "platform/screen/memory_console.h"
#include "testing/entry_screens.h"
#include "testing/faulty_file_system.h"
#include "testing/golden_screen.h"
#include "testing/other_copy.h"
#include "testing/screen_matchers.h"
#include "testing/temp_dir.h"
#include "testing/worksheet_images.h"
#include "ui/palette.h"
#include "worksheet/worksheet_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace sl::entry {
namespace {

using platform::CellScreen;
using platform::MemoryConsole;
using platform::Pos;
using sl::testing::blankAt;
using sl::testing::FileImage;
using sl::testing::hexBytes;
using sl::testing::matchesScreenFile;
using sl::testing::TempDir;
using sl::testing::textAt;
using sl::testing::trimmedRow;
using namespace sl::ui;
namespace at = sl::testing::at;

constexpr std::string_view kFile = sl::testing::kWorksheetFile;
// These texts repeat the screen's own literals with their outer blanks, because those blanks are
// drawn in the message's colors too and textAt is asked about them. A wording changed in the
// screen code has to be changed here as well.
constexpr std::string_view kChoices = " Choices are 1 - 9, or A thru F, try again ";
constexpr std::string_view kWarning = " Data not entered for fields 1, 2, 3, B, or C.   Exit anyway? (Y/N) ";
constexpr std::string_view kSaveQuestion = "  Save this Input? (Y/N) ";
constexpr std::string_view kInvalid = " Data Invalid ";
constexpr std::string_view kYouRent = " Can't deduct, you rent ";
constexpr std::string_view kYouOwn = " You can't deduct rent, You Own ";
// The screen draws this prompt in four pieces, at columns 16, 42, 47 and 49, each starting where
// the one before it ends: the first has 26 characters and so reaches column 41. Joined, they read
// as this one text. The hint below is joined in the same way from columns 24, 30 and 32.
constexpr std::string_view kChoicePrompt = "Select Field to Enter/Edit (or Q for Quick entry)";
constexpr std::string_view kQuickHint = "Enter Q again to exit Quick entry";

// The lookup's result is dereferenced untested, so the key must stand in the field table. The
// screen upper-cases a key before looking it up and this helper does not, so letters are passed as
// capitals.
const ExpenseField& field(char key) { return *findExpenseField(key); }

// Where each amount field lies in the file, for building and checking file images.
std::size_t offsetOf(char key) {
  // Field 1 has no entry: its value is text of six characters, which goes into an image through
  // date() and not as a real.
  static constexpr std::pair<char, std::size_t> kOffsets[] = {{'2', at::kMortgageInterest},
                                                              {'3', at::kPropertyTax},
                                                              {'4', at::kInsurance},
                                                              {'5', at::kGasUtilities},
                                                              {'6', at::kElectricUtilities},
                                                              {'7', at::kOtherUtilities},
                                                              {'8', at::kMaintenance},
                                                              {'9', at::kBusinessExpenses},
                                                              {'A', at::kGrossProfit},
                                                              {'B', at::kHomeBasis},
                                                              {'C', at::kRent},
                                                              {'D', at::kCasualtyLosses},
                                                              {'E', at::kExpenseCarryForward},
                                                              {'F', at::kDepreciationCarryForward}};
  for (const auto& [k, offset] : kOffsets)
    if (k == key) return offset;
  // ADD_FAILURE records the failure without leaving the function, so a value still has to be
  // returned. The test fails whatever the comparisons after it give.
  ADD_FAILURE() << "no amount field " << key;
  return 0;
}

// A whole row as text: each piece at its column, blanks between, trailing blanks cut.
std::string rowWith(std::initializer_list<std::pair<int, std::string_view>> pieces) {
  std::string row(80, ' ');
  // Columns count from 1 as on the screen, string positions from 0. The pieces go in as listed,
  // and a later one covers an earlier one where they overlap, as a message drawn over a value
  // does. A piece reaching past column 80 would make the row longer than the screen's.
  for (const auto& [col, text] : pieces) row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  // A piece's own trailing blanks are cut as well, so comparing whole rows cannot show that a
  // message ends in a blank; textAt with the full text does that.
  return row;
}

// A field's row as the field area draws it, with `shown` as its current value.
std::string fieldRow(char key, std::string_view shown) {
  const ExpenseField& f = field(key);
  const std::string k(1, key);
  // The right-hand key takes six characters, columns 60 to 65, which is why typing starts at 66.
  // Its last blank is cut here, so the result ends at column 64, and a test that appends an
  // accepted value puts one more blank in front of it for column 65.
  return rowWith({{1, " " + k + ": "}, {5, f.label}, {f.valueColumn, shown}, {60, "   " + k + ": "}});
}

// An owner with every required field: no warning on leaving.
FileImage ownerImage() {
  // The rent stays 0, which makes this record an owner's for the required-fields test. Each call
  // builds a new image, so a test can change one value, such as a property tax of 0 to bring the
  // warning back, without touching another test's file.
  return FileImage()
      .date("071587")
      .real(at::kMortgageInterest, 8000)
      .real(at::kPropertyTax, 1600)
      .real(at::kHomeBasis, 90000);
}

class ExpenseEntryTest : public sl::testing::EntryScreenTest<expenseEntryScreen> {
 protected:
  bool atFieldChoice() const {
    // Row 6 keeps the prompt while an editor started from it is reading, so this also holds then;
    // the cursor position tells the two apart. The color is part of the test because the next
    // typing takes it over.
    return trimmedRow(screen(), 6) == rowWith({{16, kChoicePrompt}}) && screen().foreground() == kHighlightColor;
  }
};

// --- The screen and its field area ----------------------------------------------------------

TEST_F(ExpenseEntryTest, LayoutWithEveryFieldAndItsColors) {
  // The electric utilities, home basis, rent and depreciation carry forward are left out to show
  // how a 0 is drawn. The other values try the amount picture: 1234567 with commas and cents needs
  // twelve characters where the usual text has ten, and 0.125 has more decimals than are shown.
  givenFile(FileImage()
                .date("071587")
                .real(at::kMortgageInterest, 8000)
                .real(at::kPropertyTax, 1600.5f)
                .real(at::kInsurance, 800)
                .real(at::kGasUtilities, 123.45f)
                .real(at::kOtherUtilities, 0.5f)
                .real(at::kMaintenance, 10000)
                .real(at::kBusinessExpenses, 999999)
                .real(at::kGrossProfit, 123456.78f)
                .real(at::kCasualtyLosses, 1234567)
                .real(at::kExpenseCarryForward, 0.125f));
  // False is the expected end here: with no keys in the script the screen is still waiting for its
  // first choice, and its contents can be looked at.
  EXPECT_FALSE(run());
  EXPECT_TRUE(matchesScreenFile(screen(), "expense_entry"));
  EXPECT_TRUE(atFieldChoice());
}

TEST_F(ExpenseEntryTest, NoBannerWithoutAWorksheetName) {
  ws.name = "";
  // The file's name is the worksheet's name followed by the extension, so an empty name leaves the
  // extension alone.
  TempDir::writeFile(".TXW", FileImage().bytes());
  EXPECT_FALSE(run());
  EXPECT_EQ(trimmedRow(screen(), 4), "");
  // The drawn date row shows that the screen got past the banner and that row 4 is empty because
  // no banner was drawn, not because nothing was.
  EXPECT_EQ(trimmedRow(screen(), 8), fieldRow('1', "00/00/00"));
}

TEST(DateForm, PiecesOfTheText) {
  // The three pieces are the first two characters, the third and fourth, and the last two,
  // whatever the length. In a short text they overlap: "12345" gives 12, 34 and 45, with the 4
  // shown twice, and "123" gives 12, 3 and 23. In a long one the middle is passed over:
  // "0102881999" ends in 99.
  for (const auto& [date, shown] : std::vector<std::pair<std::string, std::string>>{
           {"000000", "00/00/00"},
           {"071587", "07/15/87"},
           {"12345", "12/34/45"},
           {"0102881999", "01/02/99"},
           {"123", "12/3/23"},
           {"12", "12//12"},
           {"1", "1//1"},
           {"", "//"},
           {"1234  ", "12/34/  "},
       }) {
    EXPECT_EQ(dateForm(date), shown) << date;
  }
}

// --- Field choice ---------------------------------------------------------------------------

TEST_F(ExpenseEntryTest, EveryFieldKeyInEitherCaseStartsItsEditor) {
  givenFile(ownerImage());
  for (const ExpenseField& f : kExpenseFields) {
    // For a digit both entries are the same character, so it simply runs twice; only A to F have a
    // second form.
    for (char key : {f.key, static_cast<char>(std::tolower(f.key))}) {
      SCOPED_TRACE(std::string(1, key));
      // The script holds the choice key alone, so the run stops inside the editor, at its first
      // wait for typing. Each run loads the file again at its start, so nothing is carried over
      // from the key before.
      EXPECT_FALSE(runKeys(std::string(1, key)));
      EXPECT_EQ(screen().position(), (Pos{f.row, 66}));
      EXPECT_TRUE(screen().cursorVisible());
      EXPECT_EQ(screen().foreground(), kHighlightColor);
      EXPECT_TRUE(atFieldChoice());  // outside quick entry row 6 keeps the choice prompt
      EXPECT_EQ(con.beepCount(), 0);
    }
  }
}

TEST_F(ExpenseEntryTest, OtherKeysAtTheFieldChoiceFlashAndAreNotTakenAsAnswers) {
  givenFile(ownerImage());
  // The screen looks up a field only for a key of one character, and then only after M and Q are
  // ruled out. Whatever is left, an unused letter or digit, a control character or a special key,
  // takes the same path to the flash.
  const std::vector<platform::KeyText> refused = {"\r",
                                                  " ",
                                                  "G",
                                                  "g",
                                                  "0",
                                                  "?",
                                                  "\x1b",
                                                  "\b",
                                                  platform::specialKey(platform::scan::kF1),
                                                  platform::specialKey(platform::scan::kUp)};
  for (const platform::KeyText& key : refused) {
    SCOPED_TRACE(hexBytes(key));
    con = MemoryConsole();
    // The check runs while the flash is waiting, between the refused key and the one that ends it.
    // That is the only time the message can be seen, since the loop clears row 6 and draws the
    // prompt again afterwards.
    con.key(key)
        .check([&] {
          EXPECT_EQ(con.beepCount(), 1);
          EXPECT_EQ(trimmedRow(screen(), 6), rowWith({{19, kChoices}}));
          EXPECT_TRUE(textAt(screen(), 6, 19, kChoices, kHighlightColor, kRed));
        })
        .type("2");  // ends the flash and is dropped with it
    EXPECT_FALSE(run());
    EXPECT_TRUE(atFieldChoice());
    EXPECT_EQ(con.beepCount(), 1);
    // The clock has not moved: the key ended the flash before any of its ten seconds passed.
    EXPECT_EQ(con.nowMs(), 0);
  }
  // Without a key the flash ends after 10 seconds.
  con = MemoryConsole();
  con.type("x").passSeconds(10);
  EXPECT_FALSE(run());
  EXPECT_EQ(con.nowMs(), 10000);
  EXPECT_TRUE(atFieldChoice());
  EXPECT_TRUE(blankAt(screen(), 6, 1, 15));
}

// --- Quick entry ----------------------------------------------------------------------------

TEST_F(ExpenseEntryTest, QuickEntryThroughEveryFieldShowsEachAcceptedValueUntilItEnds) {
  // The worksheet is created on disk first, so that the file can be compared at the end and shown
  // to be as it was created, although every field was accepted.
  worksheet::createWorksheet(fs, ws);
  con.type("q")
      .check([&] {
        EXPECT_EQ(trimmedRow(screen(), 6), rowWith({{24, kQuickHint}}));
        EXPECT_TRUE(textAt(screen(), 6, 24, "Enter ", kTitleColor, kBlack));
        EXPECT_TRUE(textAt(screen(), 6, 30, "Q ", kTextColor, kBlack));
        EXPECT_TRUE(textAt(screen(), 6, 32, "again to exit Quick entry", kTitleColor, kBlack));
        EXPECT_EQ(screen().position(), (Pos{8, 66}));
        EXPECT_EQ(screen().foreground(), kHighlightColor);
      })
      .type("010288\r8000\r1600\r500\r");
  // Four values are accepted at this point: the date, 8000, 1600 and 500. The editor of field 5 is
  // waiting, so its row has nothing at column 66 yet. Quick entry does not draw the field area
  // between fields, which is why old and new values stand side by side.
  con.check([&] {
    // Finished rows keep their old value at column 50 (52 for the date) and show the new one at 66.
    EXPECT_EQ(trimmedRow(screen(), 8),
              rowWith({{1, " 1: "}, {5, field('1').label}, {52, "00/00/00"}, {60, "   1: "}, {66, "01/02/88"}}));
    EXPECT_TRUE(textAt(screen(), 8, 66, "01/02/88", kHighlightColor, kBlack));
    EXPECT_EQ(trimmedRow(screen(), 9), fieldRow('2', "      0.00") + "   8,000.00");
    EXPECT_TRUE(textAt(screen(), 10, 66, "  1,600.00", kHighlightColor, kBlack));
    EXPECT_TRUE(textAt(screen(), 11, 66, "    500.00", kHighlightColor, kBlack));
    EXPECT_EQ(trimmedRow(screen(), 12), fieldRow('5', "      0.00"));
    EXPECT_EQ(screen().position(), (Pos{12, 66}));
    EXPECT_EQ(trimmedRow(screen(), 6), rowWith({{24, kQuickHint}}));
  });
  // Eleven lines answer fields 5 to F in table order. The rent has to be 0 here: the mortgage
  // interest, property tax and basis are set by then, and the owner test would refuse anything
  // else and ask again, shifting every later answer by one field.
  con.type("50\r60\r70\r80\r900\r1000\r90000\r0\r11\r12\r13\r");
  EXPECT_FALSE(run());
  EXPECT_TRUE(atFieldChoice());
  const std::pair<char, std::string_view> shown[] = {
      {'1', "01/02/88"},   {'2', "  8,000.00"}, {'3', "  1,600.00"}, {'4', "    500.00"}, {'5', "     50.00"},
      {'6', "     60.00"}, {'7', "     70.00"}, {'8', "     80.00"}, {'9', "    900.00"}, {'A', "  1,000.00"},
      {'B', " 90,000.00"}, {'C', "      0.00"}, {'D', "     11.00"}, {'E', "     12.00"}, {'F', "     13.00"}};
  // Once quick entry is over the field area is drawn again: each new value has moved to its own
  // value column, and column 66 is blank.
  for (const auto& [key, value] : shown) EXPECT_EQ(trimmedRow(screen(), field(key).row), fieldRow(key, value));
  EXPECT_EQ(ws.record.purchaseDate, "010288");
  EXPECT_EQ(ws.record.depreciationCarryForward, 13.0f);
  EXPECT_EQ(con.beepCount(), 0);
  EXPECT_EQ(fileBytes(), FileImage().bytes());  // nothing is written before the save question
}

TEST_F(ExpenseEntryTest, QAtAFieldEndsQuickEntryAndLeavesTheRestUnchanged) {
  givenFile(ownerImage().real(at::kGasUtilities, 45).real(at::kDepreciationCarryForward, 7));
  for (std::string_view q : {"q", "Q"}) {
    SCOPED_TRACE(q);
    // The first Enter keeps the date; 100, 200 and 300 go to fields 2, 3 and 4, and the Q typed at
    // field 5 ends the loop. The accepted values are already in the record, but not in the file,
    // so the second round starts from the same stored worksheet.
    EXPECT_FALSE(runKeys("Q\r100\r200\r300\r" + std::string(q) + "\r"));
    EXPECT_TRUE(atFieldChoice());
    EXPECT_EQ(ws.record.mortgageInterest, 100.0f);
    EXPECT_EQ(ws.record.insurance, 300.0f);
    EXPECT_EQ(ws.record.gasUtilities, 45.0f);
    EXPECT_EQ(ws.record.depreciationCarryForward, 7.0f);
    EXPECT_EQ(trimmedRow(screen(), 9), fieldRow('2', "    100.00"));
    EXPECT_EQ(trimmedRow(screen(), 12), fieldRow('5', "     45.00"));
  }
  // Q at the date ends it too, with the date as it was.
  EXPECT_FALSE(runKeys("qq\r"));
  EXPECT_TRUE(atFieldChoice());
  EXPECT_EQ(ws.record.purchaseDate, "071587");
}

TEST_F(ExpenseEntryTest, ARefusedFieldInQuickEntryIsAskedAgainAndTheOrderGoesOn) {
  givenFile(ownerImage().real(at::kInsurance, 300));
  // Three Enters pass the date, the mortgage interest and the property tax with their values kept.
  // The insurance bound is 10000, so one cent more is refused.
  con.type("Q\r\r\r10000.01\r").check([&] { EXPECT_TRUE(textAt(screen(), 6, 66, kInvalid, kHighlightColor, kRed)); });
  // The x only ends the flash and is not typed into the field. The message covers columns 66 to 79
  // and the hint ends at column 56, so blanking the message's cells leaves the hint whole.
  con.type("x").check([&] {
    // The hint stays; the message's cells and the field's value, key and typing are blank.
    EXPECT_EQ(trimmedRow(screen(), 6), rowWith({{24, kQuickHint}}));
    EXPECT_EQ(trimmedRow(screen(), 11), rowWith({{1, " 4: "}, {5, field('4').label}}));
    EXPECT_EQ(screen().position(), (Pos{11, 66}));
    EXPECT_EQ(screen().foreground(), kHighlightColor);
    EXPECT_EQ(ws.record.insurance, 300.0f);
  });
  // The bound itself is accepted. The text goes to the insurance again, because the editor loops
  // on a refusal and quick entry moves on only after an accepted value.
  con.type("10000\r");
  EXPECT_FALSE(run());
  EXPECT_EQ(screen().position(), (Pos{12, 66}));
  EXPECT_EQ(ws.record.insurance, 10000.0f);
  EXPECT_TRUE(textAt(screen(), 11, 66, " 10,000.00", kHighlightColor, kBlack));
  EXPECT_EQ(con.beepCount(), 1);
}

TEST_F(ExpenseEntryTest, DecliningToLeaveFromQuickEntryEndsIt) {
  worksheet::createWorksheet(fs, ws);
  // M is typed at the property tax, after the mortgage interest was accepted. The other required
  // fields are still 0, so the leave step stops at its warning.
  EXPECT_FALSE(runKeys("Q\r4000\rM\r"));
  EXPECT_TRUE(textAt(screen(), 6, 6, kWarning, kHighlightColor, kRed));
  // The whole path is played again from the stored file with an n added. The declined leave hands
  // the editor's kMenu back to quick entry, which stops on any end other than kAccepted, so the
  // property tax is not asked again.
  EXPECT_FALSE(runKeys("Q\r4000\rM\rn"));
  EXPECT_TRUE(atFieldChoice());
  EXPECT_EQ(ws.record.mortgageInterest, 4000.0f);
  EXPECT_EQ(ws.record.propertyTax, 0.0f);
  EXPECT_TRUE(blankAt(screen(), 10, 66, 15));  // the field area is drawn again
  EXPECT_EQ(trimmedRow(screen(), 9), fieldRow('2', "  4,000.00"));
}

// --- Leaving: the required-fields warning and the save question -----------------------------

TEST_F(ExpenseEntryTest, RequiredFieldsWarning) {
  struct Case {
    std::string_view name;
    FileImage image;
    // A date of another length has to be typed: the file always holds six characters, and a
    // shorter date is filled with blanks when it is stored, so no image can bring one in.
    std::string_view typedDate;  // typed at field 1 before M, when not empty
    bool warns;
  };
  // Each of the three owner amounts is set to 0 in turn, so one missing value is enough to warn.
  // The date is judged by its length alone, which is why six zeros pass. In the last two cases the
  // rent of 800 settles the question before the date or any owner field is looked at.
  const Case cases[] = {
      {"new worksheet", FileImage(), "", true},
      {"owner with every field (the date's zeros pass)", ownerImage().date("000000"), "", false},
      {"no mortgage interest", ownerImage().real(at::kMortgageInterest, 0), "", true},
      {"no property tax", ownerImage().real(at::kPropertyTax, 0), "", true},
      {"no cost basis", ownerImage().real(at::kHomeBasis, 0), "", true},
      {"date of five characters", ownerImage(), "12345", true},
      {"date of seven characters", ownerImage(), "1234567", true},
      {"renter with nothing else", FileImage().real(at::kRent, 800), "", false},
      {"renter with a short date", FileImage().real(at::kRent, 800), "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    givenFile(c.image);
    // The leading 1 chooses the date field and the rest is its typed line: five characters become
    // "112345" and Enter.
    const std::string date = c.typedDate.empty() ? "" : "1" + std::string(c.typedDate) + "\r";
    EXPECT_FALSE(runKeys(date + "M"));
    if (c.warns) {
      EXPECT_EQ(con.beepCount(), 1);
      EXPECT_EQ(trimmedRow(screen(), 6), rowWith({{6, kWarning}}));
      EXPECT_TRUE(textAt(screen(), 6, 6, kWarning, kHighlightColor, kRed));
    } else {
      // Straight to the pause before the save question: row 6 cleared, nothing said yet.
      EXPECT_EQ(con.beepCount(), 0);
      EXPECT_EQ(trimmedRow(screen(), 6), "");
      // The leave step sets this color before its pause, so that the question and whatever follows
      // are printed in it.
      EXPECT_EQ(screen().foreground(), kHighlightColor);
    }
  }
}

TEST_F(ExpenseEntryTest, WarningAnswers) {
  // Only a y in either case goes on. M is in the list because it asks to leave everywhere else on
  // this screen, yet here it is an answer like any other and declines.
  for (const auto& [answer, leaves] :
       std::vector<std::pair<platform::KeyText, bool>>{{"y", true},
                                                       {"Y", true},
                                                       {"n", false},
                                                       {"\r", false},
                                                       {"m", false},
                                                       {platform::specialKey(platform::scan::kF1), false}}) {
    SCOPED_TRACE(hexBytes(answer));
    givenFile(FileImage());
    con = MemoryConsole();
    con.type("m").key(answer);
    EXPECT_FALSE(run());
    if (leaves) {
      EXPECT_EQ(trimmedRow(screen(), 6), "");  // waiting in the pause
      // The one beep is the warning's. The save question sounds its own only after the pause, and
      // the script ends before that.
      EXPECT_EQ(con.beepCount(), 1);
    } else {
      EXPECT_TRUE(atFieldChoice());
    }
    EXPECT_EQ(con.nowMs(), 0);  // the warning waits without a time limit
  }
}

TEST_F(ExpenseEntryTest, SaveQuestionAfterTheOneSecondPause) {
  givenFile(ownerImage());
  // The owner's record needs no warning, so the only beep is the save question's, and it comes
  // when the full second has passed.
  con.type("M").passSeconds(1).check([&] {
    EXPECT_EQ(con.nowMs(), 1000);
    EXPECT_EQ(con.beepCount(), 1);
    EXPECT_EQ(trimmedRow(screen(), 6), rowWith({{1, kSaveQuestion}}));
    EXPECT_TRUE(textAt(screen(), 6, 1, kSaveQuestion, kHighlightColor, kBlack));
  });
  con.type("n");
  EXPECT_TRUE(run());
  // The screen left behind must equal one never drawn on, so that nothing of this visit shows
  // under whatever is drawn next.
  EXPECT_EQ(screen().dump(), CellScreen().dump());
  EXPECT_EQ(fileBytes(), ownerImage().bytes());

  // A key ends the pause at once and is dropped.
  con = MemoryConsole();
  // The k is taken by the timed wait, so the question comes with the clock still at 0 and its
  // answer is the next key.
  con.type("Mk").check([&] {
    EXPECT_EQ(con.nowMs(), 0);
    EXPECT_TRUE(textAt(screen(), 6, 1, kSaveQuestion));
  });
  con.type("y");
  EXPECT_TRUE(run());
}

TEST_F(ExpenseEntryTest, SaveWritesOnlyOnYesAndDropsTwoKeysTypedAhead) {
  // The office area is not edited on this screen. It is set in both images to show that the save
  // writes the whole record back and does not lose values belonging to other screens.
  const FileImage stored = ownerImage().real(at::kInsurance, 300).real(at::kOfficeArea, 250);
  const FileImage edited = ownerImage().real(at::kInsurance, 500).real(at::kOfficeArea, 250);
  struct Case {
    std::string_view ahead;   // waiting before the pause begins
    std::string_view answer;  // typed after the question
    bool written;
  };
  // The pause takes the first key typed ahead and discardPendingKey the second; a third is the
  // answer. So "YY" followed by n writes nothing, "nnY" writes, and "YYn" does not. With one Y
  // ahead the pause takes it, and the n typed later answers.
  for (const Case& c :
       {Case{"", "Y", true}, Case{"", "y", true}, Case{"", "n", false}, Case{"", "\r", false}, Case{"", "M", false},
        Case{"Y", "n", false}, Case{"YY", "n", false}, Case{"nnY", "", true}, Case{"YYn", "", false}}) {
    SCOPED_TRACE(std::string(c.ahead) + "|" + std::string(c.answer));
    givenFile(stored);
    con = MemoryConsole();
    // The 4 chooses the insurance, 500 is its new value, and M at the field choice starts the
    // leave step.
    con.type("4500\rM").typeAhead(c.ahead).passSeconds(1).type(c.answer);
    EXPECT_TRUE(run());
    EXPECT_EQ(screen().dump(), CellScreen().dump());
    EXPECT_EQ(hexBytes(fileBytes()), hexBytes((c.written ? edited : stored).bytes()));
    EXPECT_EQ(ws.record.insurance, 500.0f);  // the shared fields keep the typed value either way
    // No step may be left over: a key still in the script would mean that the screen had returned
    // before reading the answer the case is about.
    EXPECT_EQ(con.scriptStepsLeft(), 0u);
  }
  // A special key is no yes either.
  givenFile(stored);
  con = MemoryConsole();
  con.type("4500\rM").passSeconds(1).key(platform::specialKey(platform::scan::kF1));
  EXPECT_TRUE(run());
  EXPECT_EQ(fileBytes(), stored.bytes());
}

TEST_F(ExpenseEntryTest, MAtAFieldThenNoAtTheWarningKeepsTheField) {
  // These four cover the date editor, a plain amount, the rent with its owner test, and the last
  // field of the table.
  for (char key : {'1', '4', 'C', 'F'}) {
    for (std::string_view m : {"m", "M"}) {
      SCOPED_TRACE(std::string(1, key) + std::string(m));
      givenFile(FileImage().real(at::kInsurance, 300));
      EXPECT_FALSE(runKeys(std::string(1, key) + std::string(m) + "\r"));
      EXPECT_TRUE(textAt(screen(), 6, 6, kWarning));
      // The x is the answer to the warning. It is no yes, so the leave is declined, and drawing
      // the field area again removes the typed m from column 66.
      EXPECT_FALSE(runKeys(std::string(1, key) + std::string(m) + "\rx"));
      EXPECT_TRUE(atFieldChoice());
      EXPECT_TRUE(blankAt(screen(), field(key).row, 66, 15));
      EXPECT_EQ(ws.record.insurance, 300.0f);
      EXPECT_EQ(ws.record.purchaseDate, "000000");
      EXPECT_EQ(ws.record.rent, 0.0f);
    }
  }
}

TEST_F(ExpenseEntryTest, MAtAFieldThenYesLeadsToTheSave) {
  givenFile(FileImage());
  // The M is typed in field 5 after the insurance was accepted in field 4. The first y answers the
  // warning, which comes because no owner field is set; the second, after the pause, answers the
  // save question.
  con.type("4500\r5m\ry").passSeconds(1).type("Y");
  EXPECT_TRUE(run());
  EXPECT_EQ(hexBytes(fileBytes()), hexBytes(FileImage().real(at::kInsurance, 500).bytes()));
}

// Another copy of the program (another window) stores the worksheet while this one waits at
// the save question: Y there brings the question on row 6 instead of the store. Y replaces the
// other's record with this visit's; any other key keeps it. Either way the visit ends.
TEST_F(ExpenseEntryTest, SavingOverAnotherCopysStoreAsksFirst) {
  // Both images differ from the stored file in the insurance alone, 700 from the other copy and
  // 500 from this visit, so the bytes left at the end tell whose record won.
  const FileImage others = ownerImage().real(at::kInsurance, 700);
  const FileImage edited = ownerImage().real(at::kInsurance, 500);
  for (std::string_view answer : {"y", "N", "m"}) {
    SCOPED_TRACE(answer);
    givenFile(ownerImage());
    sl::testing::OtherCopy other;
    con = MemoryConsole();
    // The other store has to come after this screen has loaded the file and before the Y. Earlier,
    // the screen would load the changed file and find nothing to ask about.
    con.type("4500\rM").passSeconds(1).check([&] { other.stores(std::string(kFile), others.bytes()); });
    // The Y to the save question must not have written anything yet: while the second question
    // waits, the file still holds the other copy's bytes.
    con.type("Y").check([&] {
      EXPECT_EQ(trimmedRow(screen(), 6),
                "  " + std::string(" Another program has changed this worksheet.  Overwrite its changes? (Y/N)"));
      EXPECT_TRUE(textAt(screen(), 6, 3, " Another program has changed this worksheet.  Overwrite its changes? (Y/N) ",
                         kHighlightColor, kRed));
      EXPECT_EQ(con.beepCount(), 2);  // the save question's and its own
      EXPECT_EQ(fileBytes(), others.bytes());
    });
    con.type(answer);
    EXPECT_TRUE(run());
    EXPECT_EQ(screen().dump(), CellScreen().dump());
    EXPECT_EQ(hexBytes(fileBytes()), hexBytes((answer == "y" ? edited : others).bytes()));
  }
}

TEST_F(ExpenseEntryTest, AFailedStoreReachesTheCaller) {
  // The screen is called directly here, because the fixture's run() works on the fixture's own
  // file system and this test needs the failing one.
  sl::testing::FaultyFileSystem faulty;
  givenFile(ownerImage());
  faulty.failAfter(sl::testing::FsCall::kReplaceHead, 0, platform::err::kDiskFull);
  con.type("4500\rM").passSeconds(1).type("Y");
  try {
    expenseEntryScreen(con, faulty, ws);
    FAIL() << "the store did not fail";
  } catch (const platform::AppError& e) {
    EXPECT_EQ(e.number(), platform::err::kDiskFull);
  }
  // The failed store must leave the previous file whole, so that the user loses no more than this
  // visit's changes.
  EXPECT_EQ(fileBytes(), ownerImage().bytes());
}

// --- The date editor ------------------------------------------------------------------------

// Six characters must be a real date of 1988 or before; any other text is taken as typed, in
// upper case.
TEST_F(ExpenseEntryTest, DateEditorTakesARealDateOrAnotherLength) {
  struct Case {
    std::string typed;
    std::optional<std::string> date;  // nothing: refused with " Data Invalid "
    std::string shown;
  };
  // Only a text of exactly six characters is tested as a date. So "ab12" is taken, in capitals,
  // while "ab1234" is refused, and "12345" or ten digits pass. Three blanks are a typed text and
  // replace the date; only an empty line keeps it.
  const Case cases[] = {
      {"010288", "010288", "01/02/88"},
      {"022988", "022988", "02/29/88"},
      {"000000", "000000", "00/00/00"},  // not entered
      {"ab12", "AB12", "AB/12/"},
      {"12345", "12345", "12/34/45"},
      {"0102881999", "0102881999", "01/02/99"},
      {"   ", "   ", "  / /  "},
      {"", "071587", "07/15/87"},   // Enter alone leaves it
      {"q", "071587", "07/15/87"},  // so does Q
      {"Q", "071587", "07/15/87"},
      {"130188", std::nullopt, ""},  // month 13
      {"023088", std::nullopt, ""},  // February 30
      {"003188", std::nullopt, ""},  // month 0
      {"022987", std::nullopt, ""},  // no February 29 in 1987
      {"010189", std::nullopt, ""},  // bought after the tax year
      {"ab1234", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    givenFile(ownerImage());
    // Each case is played from the start: once up to its result and, when it is refused, twice
    // more, with a key to end the message and then with an accepted date. The file is never saved,
    // so each run begins with 071587.
    const std::string keys = "1" + c.typed + "\r";
    EXPECT_FALSE(runKeys(keys));
    if (c.date) {
      EXPECT_TRUE(atFieldChoice());
      EXPECT_EQ(con.beepCount(), 0);
      EXPECT_EQ(ws.record.purchaseDate, *c.date);
      EXPECT_TRUE(textAt(screen(), 8, 52, c.shown, kTitleColor, kBlack));
      EXPECT_TRUE(blankAt(screen(), 8, 66, 15));
      continue;
    }
    EXPECT_EQ(con.beepCount(), 1);
    EXPECT_TRUE(textAt(screen(), 6, 66, kInvalid, kHighlightColor, kRed));
    EXPECT_EQ(ws.record.purchaseDate, "071587");

    // As for an amount: the row loses its shown value until the next drawing, and the date is
    // asked again.
    EXPECT_FALSE(runKeys(keys + "x"));
    // The choice prompt ends at column 64 and the message starts at 66, so blanking the message
    // leaves the prompt untouched.
    EXPECT_EQ(trimmedRow(screen(), 6), rowWith({{16, kChoicePrompt}}));
    EXPECT_EQ(trimmedRow(screen(), 8), rowWith({{1, " 1: "}, {5, field('1').label}}));
    EXPECT_EQ(screen().position(), (Pos{8, 66}));
    EXPECT_EQ(screen().foreground(), kHighlightColor);
    EXPECT_FALSE(runKeys(keys + "x022988\r"));
    EXPECT_TRUE(atFieldChoice());
    EXPECT_EQ(ws.record.purchaseDate, "022988");
    EXPECT_EQ(con.beepCount(), 1);
  }
}

// In quick entry a refused date is asked again, and the order goes on once it is taken.
TEST_F(ExpenseEntryTest, ARefusedDateInQuickEntryIsAskedAgain) {
  givenFile(ownerImage());
  EXPECT_FALSE(runKeys("Q130188\rx010188\r"));
  EXPECT_EQ(ws.record.purchaseDate, "010188");
  // The cursor waits in field 2: the date was asked twice, but quick entry counted it as one
  // field.
  EXPECT_EQ(screen().position(), (Pos{9, 66}));
  EXPECT_EQ(con.beepCount(), 1);
}

TEST_F(ExpenseEntryTest, DateOfFiveCharactersIsStoredWithABlankAndPassesOnceReadAgain) {
  givenFile(ownerImage());
  // The first 1 is the field's key and 12345 the date. The record in memory holds five characters,
  // so the leave step warns, although the file will hold six once a blank has filled the date.
  con.type("112345\rM").check([&] { EXPECT_TRUE(textAt(screen(), 6, 6, kWarning)); });
  con.type("Y").passSeconds(1).type("Y");
  EXPECT_TRUE(run());
  EXPECT_EQ(hexBytes(fileBytes()), hexBytes(ownerImage().date("12345 ").bytes()));

  // This run loads the stored file, and the filling blank comes back as part of the date. Its
  // length is then six, and the same date that caused a warning before no longer does.
  EXPECT_FALSE(runKeys("M"));
  EXPECT_EQ(ws.record.purchaseDate, "12345 ");
  EXPECT_EQ(con.beepCount(), 0);  // six characters now: no warning
  EXPECT_EQ(trimmedRow(screen(), 6), "");
}

// --- The amount editor ----------------------------------------------------------------------

TEST_F(ExpenseEntryTest, AmountEditorRangeAndReading) {
  struct Case {
    char key;
    float current;
    std::string_view typed;
    std::optional<float> stored;  // nothing: refused with " Data Invalid "
    std::string_view shown;       // the value the field area shows afterwards
  };
  // The bound is tested on the number as read. Singles near 999999 lie 0.0625 apart, so 999999.01
  // and 999999.03 would both round to 999999 and pass if rounding came first. Reading stops at a
  // comma, so "1,500" is 1, but skips a blank, so "1 500" is 1500. Text that starts with no number
  // is 0. Enter alone passes the old value through its printed text, so 123456.78 comes back as
  // 123456.8.
  const Case cases[] = {
      {'4', 0, "10000", 10000.0f, " 10,000.00"},
      {'4', 0, "10000.01", std::nullopt, ""},
      {'2', 0, "500000", 500000.0f, "500,000.00"},
      {'3', 0, "500001", std::nullopt, ""},
      {'9', 0, "999999", 999999.0f, "999,999.00"},
      {'9', 0, "999999.01", std::nullopt, ""},  // would be stored as 999999 exactly
      {'A', 0, "999999.03", std::nullopt, ""},
      {'C', 0, "1000000", std::nullopt, ""},
      {'5', 0, "-1", std::nullopt, ""},
      {'6', 0, "-0.001", std::nullopt, ""},
      {'F', 0, "1e400", std::nullopt, ""},  // beyond any number the program holds
      {'7', 5, "abc", 0.0f, "      0.00"},
      {'8', 0, "12abc", 12.0f, "     12.00"},
      {'D', 300, "   ", 0.0f, "      0.00"},  // blanks are not an empty line
      {'E', 123456.78f, "", 123456.8f, "123,456.80"},
      {'9', 999999, "", 999999.0f, "999,999.00"},
      {'F', 0, "", 0.0f, "      0.00"},
      {'D', 0, "1,500", 1.0f, "      1.00"},
      {'D', 0, "1 500", 1500.0f, "  1,500.00"},
      {'E', 0, "2.5e2", 250.0f, "    250.00"},
      {'F', 0, ".5", 0.5f, "      0.50"},
      {'B', 0, "-0", 0.0f, "      0.00"},
      {'C', 0, "800", 800.0f, "    800.00"},
      {'4', 0, "00000000000250", 250.0f, "    250.00"},  // typing to column 79 is cleared too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " " + std::string(c.typed));
    const ExpenseField& f = field(c.key);
    const FileImage before = FileImage().real(offsetOf(c.key), c.current);
    givenFile(before);
    const std::string keys = std::string(1, c.key) + std::string(c.typed) + "\r";
    EXPECT_FALSE(runKeys(keys));
    if (c.stored) {
      EXPECT_TRUE(atFieldChoice());
      EXPECT_EQ(con.beepCount(), 0);
      EXPECT_EQ(ws.record.*f.amount, *c.stored);
      // A negative zero compares equal to 0, so the comparison above would let "-0" through; the
      // sign has to be asked for by itself.
      EXPECT_FALSE(std::signbit(ws.record.*f.amount));
      EXPECT_EQ(trimmedRow(screen(), f.row), fieldRow(c.key, c.shown));
      continue;
    }
    EXPECT_EQ(con.beepCount(), 1);
    EXPECT_TRUE(textAt(screen(), 6, 66, kInvalid, kHighlightColor, kRed));
    // A refusal comes before the assignment, so the record still holds exactly the value from the
    // file.
    EXPECT_EQ(ws.record.*f.amount, c.current);

    EXPECT_FALSE(runKeys(keys + "x"));
    // Row 6 loses the message only; the field's row loses columns 50 to 79.
    EXPECT_EQ(trimmedRow(screen(), 6), rowWith({{16, kChoicePrompt}}));
    EXPECT_EQ(trimmedRow(screen(), f.row), rowWith({{1, " " + std::string(1, c.key) + ": "}, {5, f.label}}));
    EXPECT_EQ(screen().position(), (Pos{f.row, 66}));
    EXPECT_EQ(screen().foreground(), kHighlightColor);
    EXPECT_EQ(ws.record.*f.amount, c.current);
    EXPECT_EQ(con.beepCount(), 1);
  }
}

TEST_F(ExpenseEntryTest, DataInvalidWaitsFiveSecondsWithoutAKey) {
  givenFile(FileImage());
  // The 4 chooses the field and -1 is refused. After five seconds the 250 is typed into the same
  // field without choosing it again, because the editor itself asks anew.
  con.type("4-1\r").passSeconds(5).type("250\r");
  EXPECT_FALSE(run());
  EXPECT_EQ(con.nowMs(), 5000);
  EXPECT_EQ(ws.record.insurance, 250.0f);
  EXPECT_TRUE(atFieldChoice());
}

TEST_F(ExpenseEntryTest, StoredAmountsAreSingles) {
  givenFile(ownerImage());
  // The leading A, 9 and 4 are field keys. The fields are filled out of file order, to show that
  // each value lands at its own offset.
  con.type("A1234.5\r9123456.78\r4\r").type("M").passSeconds(1).type("Y");
  EXPECT_TRUE(run());
  // 123456.78 is held as the single nearest to it; Enter on a zero insurance keeps 0.
  EXPECT_EQ(hexBytes(fileBytes().substr(at::kGrossProfit, 4)), "00 50 9A 44");
  EXPECT_EQ(hexBytes(fileBytes()),
            hexBytes(ownerImage().real(at::kGrossProfit, 1234.5f).real(at::kBusinessExpenses, 123456.78f).bytes()));
}

TEST_F(ExpenseEntryTest, TypedLineLongerThanItsRoomStaysOnItsRow) {
  givenFile(ownerImage());
  // Field 4 lies among other fields and field F directly above the rule on row 23, so a line
  // running over would damage a different neighbor in each case.
  for (char key : {'4', 'F'}) {
    SCOPED_TRACE(std::string(1, key));
    const ExpenseField& f = field(key);
    EXPECT_FALSE(runKeys(std::string(1, key) + "12345678901234567890"));
    // The room is the 14 columns from 66 to 79. Of the twenty characters typed only the last 14
    // stay in view, from the seventh on, and column 80 is left for the cursor.
    EXPECT_EQ(screen().text(f.row, 66, 15), "78901234567890 ");
    EXPECT_EQ(screen().position(), (Pos{f.row, 80}));
    EXPECT_EQ(trimmedRow(screen(), f.row - 1), key == '4' ? fieldRow('3', "  1,600.00") : fieldRow('E', "      0.00"));
    EXPECT_EQ(trimmedRow(screen(), f.row + 1), key == '4' ? fieldRow('5', "      0.00") : std::string(80, '_'));

    EXPECT_FALSE(runKeys(std::string(1, key) + "12345678901234567890\r"));
    EXPECT_TRUE(textAt(screen(), 6, 66, kInvalid));
    EXPECT_TRUE(textAt(screen(), 2, 26, "I N P U T    E X P E N S E S"));  // nothing scrolled
    EXPECT_TRUE(textAt(screen(), 23, 1, std::string(80, '_')));
    EXPECT_TRUE(textAt(screen(), 25, 24, "Enter 'M' to return to Main Menu"));

    EXPECT_FALSE(runKeys(std::string(1, key) + "12345678901234567890\rx"));
    EXPECT_EQ(trimmedRow(screen(), f.row), rowWith({{1, " " + std::string(1, key) + ": "}, {5, f.label}}));
  }
}

// --- The rent rule and the owner test -------------------------------------------------------

TEST_F(ExpenseEntryTest, RentRuleKeepsARentersOwnerFieldsAtZero) {
  struct Case {
    char key;
    float current;  // from the file, beside a rent of 800
    std::string_view typed;
    bool message;
  };
  // The message depends on the value that would be kept being other than 0, tested before the
  // bound. So -5 and 600000 bring the rent message and not " Data Invalid ", and Enter alone on a
  // stored 1600 brings it too. "abc" reads as 0 and silently replaces the stored 90000.
  for (const Case& c : {Case{'2', 0, "5000", true}, Case{'3', 1600, "", true}, Case{'B', 0, "1", true},
                        Case{'3', 0, "-5", true}, Case{'2', 0, "600000", true}, Case{'2', 0, "0", false},
                        Case{'B', 90000, "abc", false}, Case{'3', 0, "", false}}) {
    SCOPED_TRACE(std::string(1, c.key) + " " + std::string(c.typed));
    const ExpenseField& f = field(c.key);
    givenFile(FileImage().real(at::kRent, 800).real(offsetOf(c.key), c.current));
    const std::string keys = std::string(1, c.key) + std::string(c.typed) + "\r";
    EXPECT_FALSE(runKeys(keys));
    if (c.message) {
      EXPECT_EQ(con.beepCount(), 1);
      EXPECT_TRUE(textAt(screen(), f.row, 56, kYouRent, kHighlightColor, kRed));
      EXPECT_TRUE(textAt(screen(), f.row, 1, " " + std::string(1, c.key) + ": "));
      // The key ends the message, and the editor then accepts 0 in place of the typed text without
      // reading another line.
      EXPECT_FALSE(runKeys(keys + "x"));
    }
    // The field is 0 and the field choice follows: the user is not asked again.
    EXPECT_TRUE(atFieldChoice());
    EXPECT_EQ(ws.record.*f.amount, 0.0f);
    EXPECT_EQ(ws.record.rent, 800.0f);
    EXPECT_EQ(con.beepCount(), c.message ? 1 : 0);
    EXPECT_EQ(trimmedRow(screen(), f.row), fieldRow(c.key, "      0.00"));
  }
}

TEST_F(ExpenseEntryTest, RentRuleInQuickEntryWritesTheRowAgainAndTheZero) {
  givenFile(FileImage().real(at::kRent, 800).real(at::kMortgageInterest, 40));
  con.type("Q\r5000\r").check([&] { EXPECT_TRUE(textAt(screen(), 9, 56, kYouRent, kHighlightColor, kRed)); });
  con.passSeconds(5).check([&] {
    EXPECT_EQ(con.nowMs(), 5000);
    // The row as the field area writes it (still the old value), then the 0 at column 66.
    EXPECT_EQ(trimmedRow(screen(), 9), fieldRow('2', "     40.00") + "       0.00");
    EXPECT_TRUE(textAt(screen(), 9, 1, " 2: ", kHighlightColor, kBlack));
    EXPECT_TRUE(textAt(screen(), 9, 5, field('2').label, kTextColor, kBlack));
    EXPECT_TRUE(textAt(screen(), 9, 50, "     40.00", kTitleColor, kBlack));
    // Drawing the row again leaves textColor behind, so the editor sets highlightColor before it
    // prints an owner field's value. Without that, this 0 and the typing in the next field would
    // be in the wrong color.
    EXPECT_TRUE(textAt(screen(), 9, 66, "      0.00", kHighlightColor, kBlack));
    EXPECT_EQ(screen().position(), (Pos{10, 66}));
    EXPECT_EQ(screen().foreground(), kHighlightColor);
  });
  con.type("7");
  EXPECT_FALSE(run());
  EXPECT_TRUE(textAt(screen(), 10, 66, "7", kHighlightColor, kBlack));
  EXPECT_EQ(ws.record.mortgageInterest, 0.0f);
}

TEST_F(ExpenseEntryTest, OwnerTestRefusesARentWhileAnOwnerFieldIsSet) {
  struct Case {
    std::size_t ownerField;  // set to 5000 in the file; 0 for none
    float storedRent;
    std::string_view typed;
    bool refused;
    float rentAfter;
  };
  // Any one of the three owner fields is enough to refuse a rent. The test comes before the range
  // test, so -5 gets the owner's message. Texts that read as 0, "abc" and q among them, pass it: q
  // then ends the editor and "abc" stores 0. Enter alone is an empty text, also 0, so a stored 800
  // stays beside a basis of 5000.
  for (const Case& c :
       {Case{at::kMortgageInterest, 0, "800", true, 0}, Case{at::kPropertyTax, 0, "1", true, 0},
        Case{at::kHomeBasis, 0, "800", true, 0}, Case{at::kHomeBasis, 0, "-5", true, 0},
        Case{at::kHomeBasis, 0, "0", false, 0}, Case{at::kHomeBasis, 0, "abc", false, 0},
        Case{at::kHomeBasis, 0, "q", false, 0}, Case{at::kHomeBasis, 800, "", false, 800},  // Enter alone is not tested
        Case{0, 0, "800", false, 800}}) {
    SCOPED_TRACE(std::to_string(c.ownerField) + " " + std::string(c.typed));
    FileImage image = FileImage().real(at::kRent, c.storedRent);
    if (c.ownerField != 0) image.real(c.ownerField, 5000);
    givenFile(image);
    const std::string keys = "C" + std::string(c.typed) + "\r";
    EXPECT_FALSE(runKeys(keys));
    if (c.refused) {
      EXPECT_EQ(con.beepCount(), 1);
      // The message starts at column 48 and covers both the shown value and the right-hand key. It
      // is listed last so that it overwrites the value in the expected row as well.
      EXPECT_EQ(trimmedRow(screen(), 19),
                rowWith({{1, " C: "}, {5, field('C').label}, {50, "      0.00"}, {48, kYouOwn}}));
      EXPECT_TRUE(textAt(screen(), 19, 48, kYouOwn, kHighlightColor, kRed));
      EXPECT_FALSE(runKeys(keys + "x"));
      // Asked again, on the row written again with the current rent, in textColor.
      EXPECT_EQ(trimmedRow(screen(), 19), fieldRow('C', "      0.00"));
      EXPECT_EQ(screen().position(), (Pos{19, 66}));
      EXPECT_EQ(screen().foreground(), kTextColor);
      EXPECT_EQ(ws.record.rent, 0.0f);
      // A rent of 0 is the accepted way out for an owner: the x ends the message and the 0 passes
      // the owner test on the second asking.
      EXPECT_FALSE(runKeys(keys + "x0\r"));
    }
    EXPECT_TRUE(atFieldChoice());
    EXPECT_EQ(ws.record.rent, c.rentAfter);
    EXPECT_EQ(con.beepCount(), c.refused ? 1 : 0);
  }
}

TEST_F(ExpenseEntryTest, OwnerTestDropsTwoKeysAndLeavesTextColorForTheFieldsAfterIt) {
  givenFile(ownerImage());
  // Eleven Enters keep fields 1 to 9, A and B, which brings quick entry to the rent; the owner's
  // values kept on the way make the 800 a refused one.
  con.type("Q").type(std::string(11, '\r')).type("800\r").check([&] {
    EXPECT_EQ(con.nowMs(), 0);
    EXPECT_TRUE(textAt(screen(), 19, 48, kYouOwn, kHighlightColor, kRed));
  });
  // Two keys wait when the message goes: the first is taken by the wait, the second dropped.
  con.typeAhead("5").type("7").check([&] {
    EXPECT_EQ(screen().position(), (Pos{19, 66}));
    EXPECT_EQ(con.waitingKeyCount(), 0u);
    EXPECT_TRUE(textAt(screen(), 19, 1, " C: ", kHighlightColor, kBlack));
    EXPECT_TRUE(textAt(screen(), 19, 50, "      0.00", kTitleColor, kBlack));
  });
  con.type("0").check([&] { EXPECT_TRUE(textAt(screen(), 19, 66, "0", kTextColor, kBlack)); });
  // The plain amount fields do not set a color of their own, so what the redrawn rent row left
  // behind carries over from field C to field D.
  con.type("\r12").check([&] {
    // The accepted rent and the next field's typing are in textColor.
    EXPECT_TRUE(textAt(screen(), 19, 66, "      0.00", kTextColor, kBlack));
    EXPECT_TRUE(textAt(screen(), 20, 66, "12", kTextColor, kBlack));
  });
  // The 12 is accepted for field D and -1 is refused in field E. The check runs during that second
  // message, before the color is changed back.
  con.type("\r-1\r").check([&] { EXPECT_TRUE(textAt(screen(), 20, 66, "     12.00", kTextColor, kBlack)); });
  con.type("x3").check([&] {
    // The invalid-data message sets highlightColor again.
    EXPECT_TRUE(textAt(screen(), 21, 66, "3", kHighlightColor, kBlack));
  });
  con.type("\r4\r");
  EXPECT_FALSE(run());
  EXPECT_TRUE(atFieldChoice());
  // One beep belongs to the owner's message and one to the invalid data; a key dropped without a
  // message makes no sound.
  EXPECT_EQ(con.beepCount(), 2);
  EXPECT_EQ(ws.record.rent, 0.0f);
  EXPECT_EQ(ws.record.casualtyLosses, 12.0f);
  EXPECT_EQ(ws.record.expenseCarryForward, 3.0f);
  EXPECT_EQ(ws.record.depreciationCarryForward, 4.0f);
}

TEST_F(ExpenseEntryTest, OwnerTestWaitsTenSecondsWithoutAKey) {
  givenFile(ownerImage());
  // With no key pressed the message ends by itself, and with nothing waiting to be dropped the
  // next typed line is read whole: its 0 is accepted as the rent.
  con.type("C800\r").passSeconds(10).type("0\r");
  EXPECT_FALSE(run());
  EXPECT_EQ(con.nowMs(), 10000);
  EXPECT_TRUE(atFieldChoice());
  EXPECT_EQ(ws.record.rent, 0.0f);
}

}  // namespace
}  // namespace sl::entry

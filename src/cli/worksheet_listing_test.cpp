// list: a row for each worksheet the Files menu lists, with the figures of its print, "asks"
// where the depreciation needs the interview's answer, and a row of its own for a worksheet
// that cannot be listed.
#include "cli/worksheet_listing.h"

#include "testing/command_runs.h"
#include "testing/golden_worksheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace sl::cli {
namespace {

using sl::testing::CommandRun;
using sl::testing::TempDir;
using worksheet::WorksheetRecord;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string recordBytes(const WorksheetRecord& record) {
  const worksheet::RecordBytes bytes = worksheet::packWorksheetRecord(record);
  return std::string(bytes.begin(), bytes.end());
}

// A CSV field as written: quoted when it holds a comma, a quote or a line end.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// The columns a line takes: its UTF-8 characters.
std::size_t columnsOf(const std::string& line) {
  return static_cast<std::size_t>(
      std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The folder of the golden worksheets that the entry screens could have stored, a new one
// whose areas were never entered, a damaged file and a folder under a worksheet's name.
void fillFolder(CommandRun& r) {
  r.copyTables();
  const testing::golden::GoldenCase time = testing::golden::timeBasisDepreciationCarried();
  const testing::golden::GoldenCase whole = testing::golden::wholeHomeNothingCarried();
  r.storeWorksheet(time.worksheetName, time.record);
  r.storeWorksheet(whole.worksheetName, whole.record);
  WorksheetRecord renter = testing::golden::renterIndirectCarried().record;
  renter.mortgageInterest = renter.propertyTax = renter.homeBasis = 0;
  r.storeWorksheet("RENTER", renter);
  r.storeWorksheet("NEW", WorksheetRecord::defaults());
  TempDir::writeFile("DAMAGED.TXW", std::string(78, '\xFF'));
  std::filesystem::create_directory("FOLDER.TXW");
  TempDir::writeFile("NOTES.TXT", "not a worksheet");
}

TEST(List, ATableOfEightyColumnsWithARowForEachWorksheet) {
  CommandRun r;
  fillFolder(r);
  EXPECT_EQ(r.run({"list"}), 1);  // some rows say a problem, each also on standard error
  EXPECT_EQ(r.output.err,
            "studyledger: DAMAGED: Overflow - Error #6 - Perhaps you didn't enter home & office footage\n"
            "studyledger: FOLDER: a folder, not a worksheet file\n"
            "studyledger: NEW: Overflow - Error #6 - Perhaps you didn't enter home & office footage\n");
  // The figures are those of the hand-written prints (the renter's with its owner fields at
  // zero, which its print shows as 0.00 anyway).
  const std::vector<std::string> expected = {
      "NAME      PERCENT LINE 8D LINE 15 LINE 17 LINE 19 METHOD",
      "ABCDEFGH 100.0000 5309.15 1999.99  120.00    0.00 CLS S/L 40",
      "DAMAGED  Overflow - Error #6 - Perhaps you didn't enter home & office footage",
      "         note: no amount holds a number",
      "         note: purchaseDate \"\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\" is not a real date MMDDYY from 010100 to",
      "         123188, nor 000000 (not entered)",
      "FOLDER   a folder, not a worksheet file",
      "HOMEOFC    2.2894  148.83  157.78    asks    asks asks",
      "NEW      Overflow - Error #6 - Perhaps you didn't enter home & office footage",
      "RENTER    50.0000 1000.00    0.00    0.00 6312.75 rented",
  };
  for (const std::string& line : linesOf(r.output.out)) EXPECT_LE(columnsOf(line), 80U) << line;
  EXPECT_EQ(linesOf(r.output.out), expected) << r.output.out;
}

// The widest figures of worksheets the entry screens take: an owner's 100 per cent office with
// every deductible amount at its bound and nothing of the gross profit, on the straight line of
// the ACRS 19-year class; the indirect expenses and both 1987 carry-forwards at their bounds;
// a renter's day care home of 168 hours in 53 weeks carrying everything forward. Each row, and
// so every row, fits 80 columns.
TEST(List, TheTableFitsEightyColumnsAtTheWidestFiguresTheScreensTake) {
  CommandRun r;
  r.copyTables();
  WorksheetRecord owner = WorksheetRecord::defaults();
  owner.officeArea = owner.homeArea = 999999;
  owner.purchaseDate = "081586";
  owner.mortgageInterest = owner.propertyTax = 500000;
  owner.casualtyLosses = owner.homeBasis = owner.businessExpenses = 999999;
  owner.insurance = owner.gasUtilities = owner.electricUtilities = owner.otherUtilities = owner.maintenance = 10000;
  owner.expenseCarryForward = owner.depreciationCarryForward = 999999;
  WorksheetRecord profit = owner;
  profit.mortgageInterest = profit.propertyTax = profit.casualtyLosses = profit.businessExpenses = 0;
  profit.grossProfit = 999999;
  WorksheetRecord renter = WorksheetRecord::defaults();
  renter.officeArea = renter.homeArea = 999999;
  renter.hoursPerWeek = 168;
  renter.weeksUsed = 53;
  renter.rent = renter.casualtyLosses = renter.expenseCarryForward = renter.depreciationCarryForward = 999999;
  renter.insurance = renter.gasUtilities = renter.electricUtilities = renter.otherUtilities = renter.maintenance =
      10000;
  r.storeWorksheet("OWNER100", owner);  // names of 8 characters, the widest
  r.storeWorksheet("PROFIT99", profit);
  r.storeWorksheet("RENTER99", renter);
  EXPECT_EQ(r.run({"list", "--straight-line=35"}), 0) << r.output.err;
  for (const std::string& line : linesOf(r.output.out)) EXPECT_LE(columnsOf(line), 80U) << line;
  EXPECT_EQ(linesOf(r.output.out).size(), 4U) << r.output.out;
  EXPECT_NE(r.output.out.find(" 1999999.00 "), std::string::npos) << r.output.out;
  EXPECT_NE(r.output.out.find(" 999999.00 "), std::string::npos) << r.output.out;
  EXPECT_NE(r.output.out.find(" 3049997.00 rented"), std::string::npos) << r.output.out;
  EXPECT_NE(r.output.out.find(" ACRS 19 S/L 35\n"), std::string::npos) << r.output.out;
}

TEST(List, AnAnswerGivenFillsTheColumnsThatDependOnIt) {
  CommandRun r;
  fillFolder(r);
  // The hand-written print of the 19-year home, with the shipped table: 43.38 of depreciation
  // allowed, 154.97 carried.
  EXPECT_EQ(r.run({"list", "--accelerated"}), 1);
  EXPECT_NE(r.output.out.find("\nHOMEOFC    2.2894  148.83  157.78   43.38  154.97 ACRS 19\n"), std::string::npos)
      << r.output.out;
  EXPECT_EQ(r.run({"list", "--straight-line=35"}), 1);
  EXPECT_NE(r.output.out.find(" ACRS 19 S/L 35\n"), std::string::npos) << r.output.out;
  // A period the class does not offer is the row's problem.
  EXPECT_EQ(r.run({"list", "--straight-line=15"}), 1);
  EXPECT_NE(r.output.out.find("\nHOMEOFC  --straight-line 15 is not a life period of its class; it offers 19, 35\n"
                              "         or 45\n"),
            std::string::npos)
      << r.output.out;
}

TEST(List, CsvHasAHeaderAndOneRowForEachWorksheet) {
  CommandRun r;
  fillFolder(r);
  EXPECT_EQ(r.run({"list", "--csv"}), 1);
  const std::vector<std::string> lines = linesOf(r.output.out);
  ASSERT_EQ(lines.size(), 7U);
  EXPECT_EQ(lines[0], "name,business_percent,line_8d,line_9,line_15,line_17,line_19,method,description,problem,notes");
  EXPECT_EQ(lines[1],
            "ABCDEFGH,100.0000,5309.15,2000.00,1999.99,120.00,0.00,CLS S/L 40,(No depreciation deduction / fully "
            "depreciated),,");
  EXPECT_EQ(
      lines[2],
      "DAMAGED,,,,,,,,,Overflow - Error #6 - Perhaps you didn't enter home & office footage,\"no amount holds a "
      "number; purchaseDate \"\"\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\"\" is not a real date MMDDYY from 010100 to "
      "123188, nor 000000 (not entered)\"");
  EXPECT_EQ(lines[4], "HOMEOFC,2.2894,148.83,1500.00,157.78,asks,asks,asks,asks,,");
  EXPECT_EQ(lines[5], "NEW,,,,,,,,,Overflow - Error #6 - Perhaps you didn't enter home & office footage,");
}

// The two golden worksheets beyond the entry screens' rules print, so they are listed with
// their figures and a note under them for each value outside the rules.
TEST(List, AWorksheetThatPrintsIsListedWithTheNotesOfItsValues) {
  CommandRun r;
  r.copyTables();
  for (const auto& golden : {testing::golden::areaBasisBothCarried(), testing::golden::renterIndirectCarried()})
    r.storeWorksheet(golden.worksheetName, golden.record);
  EXPECT_EQ(r.run({"list"}), 0);
  // The figures are those of the hand-written prints.
  EXPECT_EQ(linesOf(r.output.out), (std::vector<std::string>{
                                       "NAME   PERCENT LINE 8D  LINE 15 LINE 17   LINE 19 METHOD",
                                       "AREA1  12.5000 1200.00 16300.00    0.00 122609.05 MACRS 27.5",
                                       "       note: gasUtilities 500000 is above the screens' 10000",
                                       "       note: electricUtilities 600000 is above the screens' 10000",
                                       "RENTER 50.0000 1000.00     0.00    0.00   6312.75 rented",
                                       "       note: rent 9600 beside the owner's mortgageInterest 7000, propertyTax",
                                       "       900, homeBasis 50000: the screens take no rent from an owner (the print",
                                       "       takes the owner's fields as 0)",
                                   }))
      << r.output.out;
  EXPECT_EQ(r.run({"list", "--csv"}), 0);
  EXPECT_EQ(linesOf(r.output.out)[1],
            "AREA1,12.5000,1200.00,2500.00,16300.00,0.00,122609.05,MACRS 27.5,\"(MACRS 27.5 yr Real Prop., W/mid "
            "month convention.)\",,gasUtilities 500000 is above the screens' 10000; electricUtilities 600000 is above "
            "the screens' 10000");
}

// A file name may hold control characters: an escape sequence that would clear the terminal
// and set its title, a line end that would break a row in two. The list writes each as \xHH,
// so the terminal is untouched and every worksheet is one row and one CSV record.
TEST(List, ControlCharactersOfAFileNameAreWrittenAsTheirCodes) {
  CommandRun r;
  r.copyTables();
  const WorksheetRecord whole = testing::golden::wholeHomeNothingCarried().record;
  r.storeWorksheet("\x1b[2J\x1b]0;PWN\x07", whole);
  r.storeWorksheet("NEW\nLINE", whole);
  r.storeWorksheet("TAB\tCR\r", whole);
  for (const bool csv : {false, true}) {
    SCOPED_TRACE(csv ? "csv" : "table");
    csv ? r.run({"list", "--csv"}) : r.run({"list"});
    const std::string& out = r.output.out;
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](char c) { return c != '\n' && (c < 0x20 || c == 0x7f); }), 0)
        << out;
    EXPECT_NE(out.find("\\x1b[2J\\x1b]0;PWN\\x07"), std::string::npos) << out;
    EXPECT_NE(out.find("NEW\\x0aLINE"), std::string::npos) << out;
    EXPECT_NE(out.find("TAB\\x09CR\\x0d"), std::string::npos) << out;
    // A header and one row for each (in the table, the lines of a row after its first begin
    // with blanks).
    std::size_t rows = 0;
    for (const std::string& line : linesOf(out)) rows += line.starts_with(' ') ? 0 : 1;
    EXPECT_EQ(rows, 4U) << out;
    EXPECT_EQ(r.output.err.find('\x1b'), std::string::npos) << r.output.err;
  }
}

// Every name list gives opens: list --csv | cut -d, -f1 | xargs -n1 studyledger show. A file
// that no command can open by its name gets a row that says so and what to do, never figures.
TEST(List, EveryListedNameOpensAndTheOthersSayWhatToDo) {
  CommandRun r;
  r.copyTables();
  const WorksheetRecord whole = testing::golden::wholeHomeNothingCarried().record;
  const std::string kRename = "): rename it to at most 8 upper-case letters and digits";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"ABCDEFGH", ""},
      {"Mixed", "no command opens it by this name (not in upper case): rename it to MIXED.TXW"},
      {"Smith",
       "no command opens it by this name (not in upper case), and SMITH.TXW is another file: rename it to a "
       "name of its own in upper case"},
      {"SMITH", ""},
      {"J.SMITH", "no command opens it by this name (a '.' in it" + kRename},
      {"TOOLONGNAME", "no command opens it by this name (more than 8 characters" + kRename},
      {"A B", "no command opens it by this name (a character no worksheet's name holds" + kRename},
      {"-X", "no command opens it by this name (a character no worksheet's name holds" + kRename},
      {".TXW", "no command opens it by this name (no name before .TXW" + kRename},
  };
  for (const auto& [name, problem] : files)
    TempDir::writeFile(name == ".TXW" ? name : name + ".TXW", recordBytes(whole));
  EXPECT_EQ(r.run({"list", "--csv"}), 1);
  const std::vector<std::string> lines = linesOf(r.output.out);
  ASSERT_EQ(lines.size(), files.size() + 1);
  std::size_t listed = 0;
  for (const std::string& line : std::vector<std::string>(lines.begin() + 1, lines.end())) {
    const std::string name = line.substr(0, line.find(','));
    const auto file = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == name; });
    ASSERT_NE(file, files.end()) << line;
    SCOPED_TRACE(name);
    if (file->second.empty()) {
      ++listed;
      EXPECT_TRUE(line.starts_with(name + ",100.0000,")) << line;
      EXPECT_EQ(r.run({"show", name}), 0);  // the run goes on from the lines read above
    } else {
      EXPECT_NE(line.find("," + csvField(file->second) + ","), std::string::npos) << line;
      EXPECT_EQ(line.find("100.0000"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(listed, 2U);
}

TEST(List, AFolderWithoutWorksheetsListsNone) {
  CommandRun r;
  EXPECT_EQ(r.run({"list", "--csv"}), 0);
  EXPECT_EQ(r.output.out,
            "name,business_percent,line_8d,line_9,line_15,line_17,line_19,method,description,problem,notes\n");
  EXPECT_EQ(r.run({"list"}), 0);
  EXPECT_EQ(r.output.out, "NAME PERCENT LINE 8D LINE 15 LINE 17 LINE 19 METHOD\n");
}

}  // namespace
}  // namespace sl::cli

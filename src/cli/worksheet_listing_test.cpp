// list: a row for each worksheet the Files menu lists, with the figures of its print, "asks"
// where the depreciation needs the interview's answer, and a row of its own for a worksheet
// that cannot be listed.
#include "cli/worksheet_listing.h"

#include "testing/command_runs.h"
#include "testing/golden_worksheets.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(r.run({"list"}), 1);  // some rows say a problem
  EXPECT_EQ(r.output.err, "");
  // The figures are those of the hand-written prints (the renter's with its owner fields at
  // zero, which its print shows as 0.00 anyway).
  const std::vector<std::string> expected = {
      "NAME      PERCENT LINE 8D  LINE 9 LINE 15 LINE 17 LINE 19 METHOD",
      "ABCDEFGH 100.0000 5309.15 2000.00 1999.99  120.00    0.00 CLS S/L 40",
      "DAMAGED  damaged: Square footage of office space (\"officeArea\") holds no number:",
      "         must be at least 1 (or 0 with the other area: office space not entered)",
      "FOLDER   a folder, not a worksheet file",
      "HOMEOFC    2.2894  148.83 1500.00  157.78    asks    asks asks",
      "NEW      Overflow - Error #6 - Perhaps you didn't enter home & office footage",
      "RENTER    50.0000 1000.00 5000.00    0.00    0.00 6312.75 rented",
  };
  for (const std::string& line : linesOf(r.output.out)) EXPECT_LE(line.size(), 80U) << line;
  EXPECT_EQ(linesOf(r.output.out), expected) << r.output.out;
}

TEST(List, AnAnswerGivenFillsTheColumnsThatDependOnIt) {
  CommandRun r;
  fillFolder(r);
  // The hand-written print of the 19-year home, with the shipped table: 43.38 of depreciation
  // allowed, 154.97 carried.
  EXPECT_EQ(r.run({"list", "--accelerated"}), 1);
  EXPECT_NE(r.output.out.find("\nHOMEOFC    2.2894  148.83 1500.00  157.78   43.38  154.97 ACRS 19\n"),
            std::string::npos)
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
  EXPECT_EQ(lines[0], "name,business_percent,line_8d,line_9,line_15,line_17,line_19,method,description,problem");
  EXPECT_EQ(lines[1],
            "ABCDEFGH,100.0000,5309.15,2000.00,1999.99,120.00,0.00,CLS S/L 40,(No depreciation deduction / fully "
            "depreciated),");
  EXPECT_EQ(lines[4], "HOMEOFC,2.2894,148.83,1500.00,157.78,asks,asks,asks,asks,");
  EXPECT_EQ(lines[5], "NEW,,,,,,,,,Overflow - Error #6 - Perhaps you didn't enter home & office footage");
}

TEST(List, AFolderWithoutWorksheetsListsNone) {
  CommandRun r;
  EXPECT_EQ(r.run({"list", "--csv"}), 0);
  EXPECT_EQ(r.output.out, "name,business_percent,line_8d,line_9,line_15,line_17,line_19,method,description,problem\n");
  EXPECT_EQ(r.run({"list"}), 0);
  EXPECT_EQ(r.output.out, "NAME PERCENT LINE 8D LINE 9 LINE 15 LINE 17 LINE 19 METHOD\n");
}

}  // namespace
}  // namespace sl::cli

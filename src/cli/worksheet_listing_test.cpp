// list: a row for each worksheet the Files menu lists, with the figures of its print, blank
// where they need the interview's answer and no option gave it, and a row of its own for a
// worksheet that cannot be listed; as a table, as CSV and as JSON Lines.
#include "cli/worksheet_listing.h"

#include "testing/command_runs.h"
#include "testing/golden_worksheets.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <random>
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
            "studyledger: HOMEOFC: the depreciation interview needs an answer: --accelerated, or --straight-line 19, "
            "35 or 45 (the life period chosen)\n"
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
      // The figures of the depreciation are blank without the interview's answer.
      "HOMEOFC    2.2894  148.83  157.78",
      "         the depreciation interview needs an answer: --accelerated, or",
      "         --straight-line 19, 35 or 45 (the life period chosen)",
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
  EXPECT_NE(r.output.out.find("\nHOMEOFC    2.2894  148.83  157.78\n"
                              "         --straight-line 15 is not a life period of its class; it offers 19, 35\n"
                              "         or 45\n"),
            std::string::npos)
      << r.output.out;
}

constexpr std::string_view kCsvHeader =
    "name,business_percent,line_8d,line_9,line_15,line_17,line_19,method,description,problem,line_8a,line_8b,line_8c,"
    "line_10h,line_11,line_12,line_18,carry_forward_expenses,carry_forward_depreciation,notes";

// The columns a script has read by their place come first, as they always stood; then the lines
// a preparer copies to the return and to next year, then the notes. What needs the interview's
// answer is empty, and the problem says so.
TEST(List, CsvHasAHeaderAndOneRowForEachWorksheet) {
  CommandRun r;
  fillFolder(r);
  EXPECT_EQ(r.run({"list", "--csv"}), 1);
  const std::vector<std::string> lines = linesOf(r.output.out);
  ASSERT_EQ(lines.size(), 7U);
  EXPECT_EQ(lines[0], kCsvHeader);
  // The hand-written print: lines 8a and 8b in full (the whole home is the office), the 40-year
  // line of a home with no date is 0, line 18 after everything.
  EXPECT_EQ(lines[1],
            "ABCDEFGH,100.0000,5309.15,2000.00,1999.99,120.00,0.00,CLS S/L 40,(No depreciation deduction / fully "
            "depreciated),,4321.50,987.65,0.00,1999.99,0.00,50000.00,40570.86,0.00,0.00,");
  EXPECT_EQ(
      lines[2],
      "DAMAGED,,,,,,,,,Overflow - Error #6 - Perhaps you didn't enter home & office footage,,,,,,,,,,\"no amount holds "
      "a "
      "number; purchaseDate \"\"\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\"\" is not a real date MMDDYY from 010100 to "
      "123188, nor 000000 (not entered)\"");
  EXPECT_EQ(lines[4],
            "HOMEOFC,2.2894,148.83,1500.00,157.78,,,,,\"the depreciation interview needs an answer: --accelerated, or "
            "--straight-line 19, 35 or 45 (the life period chosen)\",114.49,27.47,6.87,157.78,,1850.00,,0.00,,");
  EXPECT_EQ(lines[5], "NEW,,,,,,,,,Overflow - Error #6 - Perhaps you didn't enter home & office footage,,,,,,,,,,");
  // With the answer, the depreciation's columns too: the hand-written print's.
  EXPECT_EQ(r.run({"list", "--csv", "--accelerated"}), 1);
  EXPECT_EQ(linesOf(r.output.out)[4],
            "HOMEOFC,2.2894,148.83,1500.00,157.78,43.38,154.97,ACRS 19,(ACRS 19 yr Real Prop. w/mid month "
            "convention),,114.49,27.47,6.87,157.78,148.35,1850.00,0.00,0.00,154.97,");
}

// The same as JSON Lines: one object for each worksheet, the CSV's columns as its members in
// their order, the figures as numbers (null where there is none), the notes as an array.
TEST(List, JsonLinesHaveOneObjectForEachWorksheet) {
  CommandRun r;
  fillFolder(r);
  EXPECT_EQ(r.run({"list", "--json", "--accelerated"}), 1);
  const std::vector<std::string> lines = linesOf(r.output.out);
  ASSERT_EQ(lines.size(), 6U);
  std::vector<std::string> members;
  for (std::size_t start = 0, end;
       (end = kCsvHeader.find(',', start)) != std::string_view::npos || start < kCsvHeader.size();
       start = end == std::string_view::npos ? kCsvHeader.size() : end + 1)
    members.emplace_back(
        kCsvHeader.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
  for (const std::string& line : lines) {
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(line);
    std::vector<std::string> keys;
    for (const auto& [key, v] : object.items()) keys.push_back(key);
    EXPECT_EQ(keys, members) << line;
  }
  const nlohmann::json home = nlohmann::json::parse(lines[3]);
  EXPECT_EQ(home["name"], "HOMEOFC");
  EXPECT_EQ(home["business_percent"], 2.2894);
  EXPECT_EQ(home["line_11"], 148.35);
  EXPECT_EQ(home["line_18"], 0.0);
  EXPECT_EQ(home["carry_forward_depreciation"], 154.97);
  EXPECT_EQ(home["problem"], "");
  EXPECT_EQ(home["notes"], nlohmann::json::array());
  const nlohmann::json damaged = nlohmann::json::parse(lines[1]);
  EXPECT_TRUE(damaged["line_8a"].is_null());
  EXPECT_EQ(damaged["notes"].size(), 2U);
  EXPECT_TRUE(damaged["problem"].get<std::string>().starts_with("Overflow - Error #6")) << lines[1];
  EXPECT_EQ(r.run({"list", "--json", "--csv"}), 2);
  EXPECT_EQ(r.output.err,
            "studyledger: list: --csv and --json are two forms; give one (studyledger --help tells the usage)\n");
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
            "month convention.)\",,1000.00,200.00,0.00,138200.00,409.05,20000.00,0.00,121900.00,709.05,gasUtilities "
            "500000 is above the screens' 10000; electricUtilities 600000 is above "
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
      {"-", "no command opens it by this name (standard input's name" + kRename},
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

// The fields of one CSV record of one line: quoted fields with their doubled quotes.
std::vector<std::string> csvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The figure a printed line shows last, in plain digits ("1,234.56" and "<1,234.56>" as
// 1234.56, "%100.0000%" as 100.0000); "0.00" when the line has none ("No Further Deduction") or
// is not printed (page 2 without that carry-forward).
std::string printedFigure(const std::string& print, std::string_view label) {
  std::istringstream lines(print);
  for (std::string line; std::getline(lines, line);) {
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (!std::string_view(line).substr(line.find_first_not_of(' ')).starts_with(label)) continue;
    std::istringstream words(line.substr(line.find_first_not_of(' ') + label.size()));
    std::string figure = "0.00";
    for (std::string word; words >> word;) {
      std::erase_if(word, [](char c) { return c == ',' || c == '<' || c == '>' || c == '%'; });
      if (!word.empty() && word.find_first_not_of("-.0123456789") == std::string::npos) figure = word;
    }
    return figure;
  }
  return "0.00";
}

// list's figures are the print's, line by line, for worksheets of every kind the entry screens
// take: owners and renters, both bases, every depreciation class, gross profits that cover
// everything, part or nothing.
TEST(List, EachFigureIsThePrintedLines) {
  CommandRun r;
  r.copyTables();
  std::mt19937 random(25);
  auto amount = [&](float bound) {
    switch (random() % 4) {
      case 0:
        return 0.0f;
      case 1:
        return bound;
      default:
        return static_cast<float>(random() % static_cast<unsigned>(bound * 100)) / 100;
    }
  };
  const char* dates[] = {"061960", "071575", "061583", "040184", "010185", "081586", "071587", "030188", "000000"};
  constexpr int kWorksheets = 60;
  for (int i = 0; i < kWorksheets; ++i) {
    WorksheetRecord w = WorksheetRecord::defaults();
    w.homeArea = static_cast<float>(1 + random() % 5000);
    w.officeArea = static_cast<float>(1 + random() % static_cast<unsigned>(w.homeArea));
    if (random() % 2 == 0) {
      w.hoursPerWeek = static_cast<float>(1 + random() % 168);
      w.weeksUsed = static_cast<float>(1 + random() % 53);
    }
    w.purchaseDate = dates[random() % std::size(dates)];
    const bool renter = random() % 3 == 0;
    if (renter) {
      w.rent = std::max(1.0f, amount(999999));
    } else {
      w.mortgageInterest = amount(500000);
      w.propertyTax = amount(500000);
      w.homeBasis = amount(999999);
    }
    w.insurance = amount(10000);
    w.gasUtilities = amount(10000);
    w.electricUtilities = amount(10000);
    w.otherUtilities = amount(10000);
    w.maintenance = amount(10000);
    w.businessExpenses = amount(999999);
    w.grossProfit = amount(999999);
    w.casualtyLosses = amount(999999);
    w.expenseCarryForward = amount(999999);
    w.depreciationCarryForward = amount(999999);
    r.storeWorksheet("W" + std::to_string(100 + i), w);
  }
  ASSERT_EQ(r.run({"list", "--csv", "--accelerated"}), 0) << r.output.err;
  const std::vector<std::string> lines = linesOf(r.output.out);
  ASSERT_EQ(lines.size(), kWorksheets + 1U);
  const std::vector<std::string> header = csvFields(lines[0]);
  // Each column and the label of its printed line.
  const std::pair<std::string_view, std::string_view> printed[] = {
      {"business_percent", "PERCENTAGE OF HOME USED FOR BUSINESS"},
      {"line_8a", "a) Mortgage Interest"},
      {"line_8b", "b) Property Taxes"},
      {"line_8c", "c) Casualty Losses"},
      {"line_8d", "d) Totals"},
      {"line_9", "9. Business Expenses"},
      {"line_10h", "h) Totals"},
      {"line_11", "11. Depreciation"},
      {"line_12", "12. Gross Profit"},
      {"line_15", "15. Less Indirect Expenses (line 10h or line 14 limitation)"},
      {"line_17", "17. Less Depreciation (up to line 16 limitation)"},
      {"line_18", "18. Business Income"},
      {"line_19", "19. Excess"},
      {"carry_forward_expenses", "Indirect Expenses:"},
      {"carry_forward_depreciation", "Depreciation:"},
  };
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = csvFields(lines[i]);
    ASSERT_EQ(fields.size(), header.size()) << lines[i];
    SCOPED_TRACE(fields[0]);
    ASSERT_EQ(r.run({"show", fields[0], "--accelerated"}), 0) << r.output.err;
    for (const auto& [column, label] : printed) {
      const std::size_t at = static_cast<std::size_t>(std::find(header.begin(), header.end(), column) - header.begin());
      ASSERT_LT(at, header.size()) << column;
      EXPECT_EQ(fields[at], printedFigure(r.output.out, label)) << column << "\n" << r.output.out;
    }
  }
}

// The CSV's quoting, field by field: a field holding a comma, a quote or a line end is quoted,
// a quote in it doubled, so that each stays one field of one record.
TEST(List, ACsvFieldIsQuotedWhereItMustBe) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain words", "plain words"},
      {"", ""},
      {"a, b", "\"a, b\""},
      {"purchaseDate \"130188\" is not a real date", "\"purchaseDate \"\"130188\"\" is not a real date\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"a\rreturn", "\"a\rreturn\""},
  };
  for (const auto& [text, field] : cases) {
    SCOPED_TRACE(text);
    ListRow row;
    row.name = "SMITH";
    row.problem = text;
    const std::string csv = listCsv({row});
    const std::string record = csv.substr(csv.find('\n') + 1);
    EXPECT_EQ(record, "SMITH,,,,,,,,," + field + ",,,,,,,,,,\n");
  }
}

TEST(List, AFolderWithoutWorksheetsListsNone) {
  CommandRun r;
  EXPECT_EQ(r.run({"list", "--csv"}), 0);
  EXPECT_EQ(r.output.out, std::string(kCsvHeader) + "\n");
  EXPECT_EQ(r.run({"list", "--json"}), 0);
  EXPECT_EQ(r.output.out, "");
  EXPECT_EQ(r.run({"list"}), 0);
  EXPECT_EQ(r.output.out, "NAME PERCENT LINE 8D LINE 15 LINE 17 LINE 19 METHOD\n");
}

}  // namespace
}  // namespace sl::cli

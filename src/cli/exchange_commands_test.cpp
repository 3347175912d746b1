// export and import: the record through its JSON object and back to the same 78 bytes, and
// every object import refuses, with nothing written.
#include "cli/exchange_commands.h"

#include "cli/worksheet_json.h"
#include "testing/command_runs.h"
#include "testing/golden_worksheets.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace sl::cli {
namespace {

using sl::testing::CommandRun;
using sl::testing::TempDir;
using worksheet::RecordBytes;
using worksheet::WorksheetRecord;

std::string fileBytes(const std::string& name) { return TempDir::readFile(name); }

std::string bytesOf(const RecordBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The record an object holds, as the store would write it.
std::string recordBytesOf(const std::string& json) {
  const auto decoded = worksheetFromJson(json);
  if (const auto* problem = std::get_if<JsonProblem>(&decoded)) {
    ADD_FAILURE() << problem->message;
    return {};
  }
  return bytesOf(worksheet::packWorksheetRecord(std::get<WorksheetObject>(decoded).record));
}

TEST(ExportImport, EveryGoldenWorksheetGoesThroughItsObjectToTheSameBytes) {
  struct Case {
    testing::golden::GoldenCase golden;
    std::string refusal;  // what import says of a record the entry screens could not have stored
  };
  const Case cases[] = {
      {testing::golden::areaBasisBothCarried(), "Gas Utilities paid (\"gasUtilities\") is 500000: must be 0 to 10000"},
      {testing::golden::timeBasisDepreciationCarried(), ""},
      {testing::golden::renterIndirectCarried(),
       "Rent (if you rent your home) (\"rent\") is 9600: must be 0 while mortgage interest, property tax or the "
       "home's basis is entered (you own the home)"},
      {testing::golden::wholeHomeNothingCarried(), ""},
  };
  for (const Case& c : cases) {
    const std::string& name = c.golden.worksheetName;
    SCOPED_TRACE(name);
    CommandRun r;
    r.storeWorksheet(name, c.golden.record);
    const std::string stored = fileBytes(name + ".TXW");
    ASSERT_EQ(r.run({"export", name}), 0) << r.output.err;
    const std::string json = r.output.out;
    const nlohmann::json object = nlohmann::json::parse(json);
    EXPECT_EQ(object["format"], "studyledger-worksheet-1");
    EXPECT_EQ(object["name"], name);
    EXPECT_EQ(object["purchaseDate"], c.golden.record.purchaseDate);
    EXPECT_EQ(object["grossProfit"], c.golden.record.grossProfit);
    EXPECT_EQ(object.size(), 21U);
    EXPECT_EQ(recordBytesOf(json), stored);

    CommandRun other;
    TempDir::writeFile("w.json", json);
    if (c.refusal.empty()) {
      EXPECT_EQ(other.run({"import", "w.json"}), 0) << other.output.err;
      EXPECT_EQ(fileBytes(name + ".TXW"), stored);
      EXPECT_EQ(other.output.err, "");
    } else {
      EXPECT_EQ(other.run({"import", "w.json"}), 1);
      EXPECT_EQ(other.output.err, "studyledger: w.json: " + c.refusal + "\n");
      EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"w.json"});
    }
  }
}

// Whatever a worksheet file holds goes into the object and back byte for byte: numbers the
// shortest decimal text does not bring back through a double, negative zero, the smallest and
// largest singles, and a date of six code-0 characters (a short file) or of code page 437.
TEST(ExportImport, AnyRecordComesBackByteForByte) {
  std::vector<RecordBytes> records;
  WorksheetRecord awkward = WorksheetRecord::defaults();
  awkward.officeArea = 0.1f;
  awkward.homeArea = 123456.78f;
  awkward.mortgageInterest = -0.0f;
  awkward.propertyTax = std::numeric_limits<float>::denorm_min();
  awkward.insurance = std::numeric_limits<float>::max();
  awkward.gasUtilities = -std::numeric_limits<float>::max();
  awkward.rent = 16777217.0f;
  awkward.casualtyLosses = 987.65f;
  awkward.purchaseDate = std::string("\x81\xB3\x01 9\x7F", 6);
  records.push_back(worksheet::packWorksheetRecord(awkward));
  RecordBytes shortFile{};  // a file of no bytes reads as 78 zero bytes
  records.push_back(shortFile);
  std::mt19937 random(1988);
  for (int i = 0; i < 2000; ++i) {
    RecordBytes bytes{};
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    WorksheetRecord record = worksheet::unpackWorksheetRecord(bytes);
    // Any finite single: JSON writes no NaN or infinity.
    for (float* value :
         {&record.officeArea, &record.homeArea, &record.mortgageInterest, &record.propertyTax, &record.insurance,
          &record.gasUtilities, &record.electricUtilities, &record.otherUtilities, &record.maintenance,
          &record.businessExpenses, &record.grossProfit, &record.homeBasis, &record.weeksUsed, &record.hoursPerWeek,
          &record.rent, &record.casualtyLosses, &record.expenseCarryForward, &record.depreciationCarryForward})
      while (!std::isfinite(*value)) *value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    records.push_back(worksheet::packWorksheetRecord(record));
  }
  for (const RecordBytes& bytes : records) {
    const WorksheetRecord record = worksheet::unpackWorksheetRecord(bytes);
    const auto json = worksheetJson("ANY", record);
    ASSERT_TRUE(std::holds_alternative<std::string>(json)) << std::get<JsonProblem>(json).message;
    ASSERT_EQ(recordBytesOf(std::get<std::string>(json)), bytesOf(bytes)) << std::get<std::string>(json);
  }
}

TEST(ExportImport, NumbersAreWrittenInTheFewestDigits) {
  WorksheetRecord r = WorksheetRecord::defaults();
  r.officeArea = 250;
  r.maintenance = 75.5f;
  r.casualtyLosses = 987.65f;
  r.mortgageInterest = -0.0f;
  const std::string json = std::get<std::string>(worksheetJson("X", r));
  for (const char* member :
       {"\"officeArea\": 250,", "\"maintenance\": 75.5,", "\"casualtyLosses\": 987.65,", "\"mortgageInterest\": -0.0,"})
    EXPECT_NE(json.find(member), std::string::npos) << member << " in " << json;
}

TEST(ExportImport, ARecordHoldingNoNumberIsNotExported) {
  CommandRun r;
  RecordBytes bytes = worksheet::packWorksheetRecord(WorksheetRecord::defaults());
  for (std::size_t i = 14; i < 18; ++i) bytes[i] = 0xFF;  // mortgage interest: a NaN
  TempDir::writeFile("BAD.TXW", bytesOf(bytes));
  EXPECT_EQ(r.run({"export", "bad"}), 1);
  EXPECT_EQ(r.output.err,
            "studyledger: BAD: Mortgage interest paid (\"mortgageInterest\") holds no number: the worksheet file is "
            "damaged\n");
  EXPECT_EQ(r.output.out, "");
  EXPECT_EQ(r.run({"export", "nosuch"}), 1);
  EXPECT_EQ(r.output.err, "studyledger: NOSUCH: File Does Not Exist\n");
  EXPECT_FALSE(TempDir::exists("NOSUCH.TXW"));
}

// A good object, changed one way at a time.
nlohmann::ordered_json goodObject() {
  CommandRun r;
  r.storeWorksheet("SMITH", testing::golden::timeBasisDepreciationCarried().record);
  EXPECT_EQ(r.run({"export", "smith"}), 0);
  return nlohmann::ordered_json::parse(r.output.out);
}

TEST(Import, WhatCannotBeAWorksheetIsRefusedInOneLineAndNothingIsWritten) {
  using Json = nlohmann::ordered_json;
  struct Case {
    const char* what;
    std::string text;
    std::string line;  // after "studyledger: w.json: "
  };
  auto changed = [](auto change) {
    Json o = goodObject();
    change(o);
    return o.dump();
  };
  const std::vector<Case> cases = {
      {"not JSON", "{\"format\": ", "not JSON: parse error at line 1, column 12: syntax error while parsing value"},
      {"not an object", "[1, 2]", "not a JSON object"},
      {"no format", changed([](Json& o) { o.erase("format"); }), "no member \"format\" (not a worksheet)"},
      {"another format", changed([](Json& o) { o["format"] = "studyledger-worksheet-2"; }),
       "member \"format\" is not \"studyledger-worksheet-1\""},
      {"a field missing", changed([](Json& o) { o.erase("homeArea"); }),
       "no member \"homeArea\" (Total Square footage of home)"},
      {"a number as text", changed([](Json& o) { o["rent"] = "800"; }),
       "member \"rent\" (Rent (if you rent your home)) is not a number"},
      {"a null", changed([](Json& o) { o["insurance"] = nullptr; }),
       "member \"insurance\" (House Insurance paid) is not a number"},
      {"a date as a number", changed([](Json& o) { o["purchaseDate"] = 81586; }),
       "member \"purchaseDate\" (Date house purchased (MMDDYY)) is not a text"},
      {"a date too long", changed([](Json& o) { o["purchaseDate"] = "0815860"; }),
       "member \"purchaseDate\" (Date house purchased (MMDDYY)) is longer than six characters (MMDDYY)"},
      {"a date beyond code page 437", changed([](Json& o) { o["purchaseDate"] = "0815\xE2\x82\xAC"; }),
       "member \"purchaseDate\" (Date house purchased (MMDDYY)) holds a character code page 437 lacks"},
      {"a month 13", changed([](Json& o) { o["purchaseDate"] = "130188"; }),
       "Date house purchased (MMDDYY) (\"purchaseDate\") is \"130188\": must be a real date MMDDYY from 010100 to "
       "123188, or 000000 (not entered)"},
      {"a February 30", changed([](Json& o) { o["purchaseDate"] = "023088"; }),
       "Date house purchased (MMDDYY) (\"purchaseDate\") is \"023088\": must be a real date"},
      {"a month 0", changed([](Json& o) { o["purchaseDate"] = "003188"; }),
       "Date house purchased (MMDDYY) (\"purchaseDate\") is \"003188\": must be a real date"},
      {"a February 29 of 1987", changed([](Json& o) { o["purchaseDate"] = "022987"; }),
       "Date house purchased (MMDDYY) (\"purchaseDate\") is \"022987\": must be a real date"},
      {"a date after the tax year", changed([](Json& o) { o["purchaseDate"] = "010189"; }),
       "Date house purchased (MMDDYY) (\"purchaseDate\") is \"010189\": must be a real date"},
      {"a name not a text", changed([](Json& o) { o["name"] = 7; }), "member \"name\" is not a text"},
      {"a member of no field", changed([](Json& o) { o["mortgage"] = 1; }), "unknown member \"mortgage\""},
      {"above the bound as read", changed([](Json& o) { o["businessExpenses"] = 999999.01; }),
       "Business Expenses (\"businessExpenses\") is 999999.01: must be 0 to 999999"},
      {"a negative amount", changed([](Json& o) { o["grossProfit"] = -1; }),
       "Business Gross Profit (\"grossProfit\") is -1: must be 0 to 999999"},
      {"hours just above 168", changed([](Json& o) { o["hoursPerWeek"] = 168.000001; }),
       "Average hours per week space was used for business (\"hoursPerWeek\") is 168.000001: must be 1 to 168 (or "
       "0 with the weeks: no day care)"},
      {"beyond any single", changed([](Json& o) { o["homeArea"] = 1e300; }),
       "Total Square footage of home (\"homeArea\") is 1e+300: must be at least 1 (or 0 with the other area: office "
       "space not entered)"},
      {"an office larger than the home", changed([](Json& o) { o["officeArea"] = 2001; }),
       "Square footage of office space (\"officeArea\") is 2001: must not be larger than the total square footage "
       "of the home"},
      {"a rent beside an owner's fields", changed([](Json& o) { o["rent"] = 800; }),
       "Rent (if you rent your home) (\"rent\") is 800: must be 0 while mortgage interest, property tax or the "
       "home's basis is entered (you own the home)"},
      {"no name at all", changed([](Json& o) { o.erase("name"); }),
       "the object has no \"name\"; --name NAME names the worksheet"},
      {"a name too long", changed([](Json& o) { o["name"] = "SMITHSONIAN"; }),
       "'SMITHSONIAN': Name must be 8 characters or less"},
      {"a name with a line end", changed([](Json& o) { o["name"] = "SM\nITH"; }),
       "'SM\\x0aITH': a worksheet name holds letters, digits and the like"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandRun r;
    TempDir::writeFile("w.json", c.text);
    EXPECT_EQ(r.run({"import", "w.json"}), 1);
    EXPECT_TRUE(r.output.err.starts_with("studyledger: w.json: " + c.line)) << r.output.err;
    EXPECT_EQ(std::count(r.output.err.begin(), r.output.err.end(), '\n'), 1);
    EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"w.json"});
  }
}

// The dates the expense screen takes: a real one, "000000" and a date of another length,
// which the store fills with blanks.
TEST(Import, ADateTheScreenTakesIsImported) {
  for (const auto& [given, stored] : std::vector<std::pair<std::string, std::string>>{
           {"022988", "022988"}, {"000000", "000000"}, {"0612", "0612  "}, {"0612  ", "0612  "}}) {
    SCOPED_TRACE(given);
    nlohmann::ordered_json object = goodObject();
    object["purchaseDate"] = given;
    CommandRun r;
    TempDir::writeFile("w.json", object.dump());
    EXPECT_EQ(r.run({"import", "w.json"}), 0) << r.output.err;
    EXPECT_EQ(fileBytes("SMITH.TXW").substr(8, 6), stored);
  }
}

TEST(Import, AnExistingWorksheetIsReplacedOnlyWithForce) {
  CommandRun r;
  const WorksheetRecord original = testing::golden::wholeHomeNothingCarried().record;
  r.storeWorksheet("JONES", original);
  const std::string before = fileBytes("JONES.TXW");
  nlohmann::ordered_json object = goodObject();  // named SMITH
  TempDir::writeFile("w.json", object.dump());
  const std::string smith = recordBytesOf(object.dump());

  EXPECT_EQ(r.run({"import", "w.json", "--name", "jones.txw"}), 1);
  EXPECT_EQ(r.output.err, "studyledger: JONES: the worksheet exists (JONES.TXW); --force replaces it\n");
  EXPECT_EQ(fileBytes("JONES.TXW"), before);

  EXPECT_EQ(r.run({"import", "--force", "w.json", "--name=jones"}), 0) << r.output.err;
  EXPECT_EQ(fileBytes("JONES.TXW"), smith);
  EXPECT_FALSE(TempDir::exists("SMITH.TXW"));  // --name names it, not the object

  EXPECT_EQ(r.run({"import", "w.json", "--force"}), 0);  // a new worksheet: --force changes nothing
  EXPECT_EQ(fileBytes("SMITH.TXW"), smith);
  EXPECT_EQ(r.run({"import", "nosuch.json"}), 1);
  EXPECT_EQ(r.output.err, "studyledger: nosuch.json: cannot be read (No such file or directory)\n");
}

// The two-copies check of the screens' store: another program stores the worksheet after the
// import has read it and before it writes; its record is kept.
TEST(Import, AWorksheetStoredMeanwhileByAnotherProgramIsKept) {
  // The other program stores just after the import's load has read the worksheet.
  struct StoringMeanwhile : platform::PosixFileSystem {
    std::string otherRecord;
    bool stored = false;
    platform::Bytes openReadWrite(const std::string& name, std::size_t length) override {
      platform::Bytes read = PosixFileSystem::openReadWrite(name, length);
      if (!otherRecord.empty() && !stored) {
        stored = true;
        TempDir::writeFile(name, otherRecord);
      }
      return read;
    }
  } fs;
  CommandRun r;
  CommandServices services{fs, r.printer, r.output};
  r.storeWorksheet("SMITH", testing::golden::wholeHomeNothingCarried().record);
  TempDir::writeFile("w.json", goodObject().dump());
  WorksheetRecord other = testing::golden::wholeHomeNothingCarried().record;
  other.grossProfit = 1;
  fs.otherRecord = bytesOf(worksheet::packWorksheetRecord(other));
  const auto parsed = parseCommandLine(std::vector<std::string_view>{"import", "w.json", "--force"});
  EXPECT_EQ(runCommand(std::get<Command>(parsed), services), 1);
  EXPECT_EQ(r.output.err,
            "studyledger: SMITH: another program has changed this worksheet meanwhile; it is kept as that program "
            "stored it\n");
  EXPECT_EQ(fileBytes("SMITH.TXW"), fs.otherRecord);
}

}  // namespace
}  // namespace sl::cli

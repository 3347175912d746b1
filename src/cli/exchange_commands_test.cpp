// export and import: the record through its JSON object and back to the same 78 bytes, and
// every object import refuses, with nothing written.
#include "cli/exchange_commands.h"

#include "cli/worksheet_json.h"
#include "entry/entry_rules.h"
#include "testing/command_runs.h"
#include "testing/golden_worksheets.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace sl::cli {
namespace {

using sl::testing::CommandRun;
using sl::testing::TempDir;
using worksheet::RecordBytes;
using worksheet::WorksheetRecord;

std::string fileBytes(const std::string& name) { return TempDir::readFile(name); }

// Built from the iterator range, so zero bytes are kept and the result compares directly with a
// file's contents.
std::string bytesOf(const RecordBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The record an object holds, as the store would write it.
std::string recordBytesOf(const std::string& json) {
  // Any breach beside the record is ignored here, so records that import would refuse can still be
  // compared byte for byte.
  const auto decoded = worksheetFromJson(json);
  if (const auto* problem = std::get_if<JsonProblem>(&decoded)) {
    // ADD_FAILURE because the ASSERT macros return without a value and cannot stand in a function
    // that returns a string. The empty result then fails the caller's comparison too.
    ADD_FAILURE() << problem->message;
    return {};
  }
  return bytesOf(worksheet::packWorksheetRecord(std::get<WorksheetObject>(decoded).record));
}

// The two that lie outside the entry screens' rules print all the same, so they go through
// too, each with its note on the way out and on the way in.
TEST(ExportImport, EveryGoldenWorksheetGoesThroughItsObjectToTheSameBytes) {
  struct Case {
    testing::golden::GoldenCase golden;
    // What export and import say of the values the entry screens could not have stored.
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {testing::golden::areaBasisBothCarried(),
       {"gasUtilities 500000 is above the screens' 10000", "electricUtilities 600000 is above the screens' 10000"}},
      {testing::golden::timeBasisDepreciationCarried(), {}},
      {testing::golden::renterIndirectCarried(),
       {"rent 9600 beside the owner's mortgageInterest 7000, propertyTax 900, homeBasis 50000: the screens take no "
        "rent from an owner (the print takes the owner's fields as 0)"}},
      {testing::golden::wholeHomeNothingCarried(), {}},
  };
  for (const Case& c : cases) {
    const std::string& name = c.golden.worksheetName;
    SCOPED_TRACE(name);
    std::string noteLine;
    for (const std::string& note : c.notes) noteLine += "studyledger: " + name + ": note: " + note + "\n";
    CommandRun r;
    r.storeWorksheet(name, c.golden.record);
    const std::string stored = fileBytes(name + ".TXW");
    ASSERT_EQ(r.run({"export", name}), 0) << r.output.err;
    EXPECT_EQ(r.output.err, noteLine);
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
    EXPECT_EQ(other.run({"import", "w.json"}), 0) << other.output.err;
    EXPECT_EQ(fileBytes(name + ".TXW"), stored);
    EXPECT_EQ(other.output.err, noteLine);
  }
}

// Whatever a worksheet file holds goes into the object and back byte for byte: numbers the
// shortest decimal text does not bring back through a double, negative zero, the smallest and
// largest singles, and a date of six code-0 characters (a short file) or of code page 437.
TEST(ExportImport, AnyRecordComesBackByteForByte) {
  std::vector<RecordBytes> records;
  // Starts from the defaults, so the fields not set below hold ordinary values beside the awkward
  // ones.
  WorksheetRecord awkward = WorksheetRecord::defaults();
  awkward.officeArea = 0.1f;
  awkward.homeArea = 123456.78f;
  // Negative zero compares equal to zero as a number, so only a comparison of bytes can show that
  // its sign was kept.
  awkward.mortgageInterest = -0.0f;
  awkward.propertyTax = std::numeric_limits<float>::denorm_min();
  awkward.insurance = std::numeric_limits<float>::max();
  awkward.gasUtilities = -std::numeric_limits<float>::max();
  // 16777217 is 2^24 + 1, which a single cannot hold; the field gets 16777216, the point from
  // which whole numbers begin to be skipped.
  awkward.rent = 16777217.0f;
  awkward.casualtyLosses = 987.65f;
  // The length is given so that the six characters are taken by count. The blank also ends the hex
  // escape before it, which would otherwise take in the 9.
  awkward.purchaseDate = std::string("\x81\xB3\x01 9\x7F", 6);
  records.push_back(worksheet::packWorksheetRecord(awkward));
  RecordBytes shortFile{};  // a file of no bytes reads as 78 zero bytes
  records.push_back(shortFile);
  // The seed is fixed and the standard defines this generator's sequence, so a failing record
  // turns up again on the next run.
  std::mt19937 random(1988);
  for (int i = 0; i < 2000; ++i) {
    RecordBytes bytes{};
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    // Random bytes give a NaN or an infinity whenever the eight exponent bits are all ones, about
    // one field in 256. Such a field is drawn again as 32 fresh bits until it is finite. The
    // purchase date keeps its random bytes, whatever characters they are.
    WorksheetRecord record = worksheet::unpackWorksheetRecord(bytes);
    // Any finite single: JSON writes no NaN or infinity.
    for (float* value :
         {&record.officeArea, &record.homeArea, &record.mortgageInterest, &record.propertyTax, &record.insurance,
          &record.gasUtilities, &record.electricUtilities, &record.otherUtilities, &record.maintenance,
          &record.businessExpenses, &record.grossProfit, &record.homeBasis, &record.weeksUsed, &record.hoursPerWeek,
          &record.rent, &record.casualtyLosses, &record.expenseCarryForward, &record.depreciationCarryForward})
      while (!std::isfinite(*value)) *value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Packed again because the redrawn fields no longer match the bytes first drawn.
    records.push_back(worksheet::packWorksheetRecord(record));
  }
  // The loop starts from packed bytes, so the expected side is what a file would hold. The
  // assertions stop at the first record that differs and print its object, which keeps a fault
  // from filling the log 2002 times.
  for (const RecordBytes& bytes : records) {
    const WorksheetRecord record = worksheet::unpackWorksheetRecord(bytes);
    const auto json = worksheetJson("ANY", record);
    ASSERT_TRUE(std::holds_alternative<std::string>(json)) << std::get<JsonProblem>(json).message;
    ASSERT_EQ(recordBytesOf(std::get<std::string>(json)), bytesOf(bytes)) << std::get<std::string>(json);
  }
}

// The single nearest to 987.65 is 987.6500244140625, and that is what would be written if it were
// simply widened to a double. The fewest digits that lead back to the same single are 987.65.
TEST(ExportImport, NumbersAreWrittenInTheFewestDigits) {
  WorksheetRecord r = WorksheetRecord::defaults();
  r.officeArea = 250;
  r.maintenance = 75.5f;
  r.casualtyLosses = 987.65f;
  r.mortgageInterest = -0.0f;
  const std::string json = std::get<std::string>(worksheetJson("X", r));
  // The comma belongs to the text looked for: without it, "250" would also be found in "250.0" and
  // "75.5" in "75.50".
  for (const char* member :
       {"\"officeArea\": 250,", "\"maintenance\": 75.5,", "\"casualtyLosses\": 987.65,", "\"mortgageInterest\": -0.0,"})
    EXPECT_NE(json.find(member), std::string::npos) << member << " in " << json;
}

TEST(ExportImport, ARecordHoldingNoNumberIsNotExported) {
  CommandRun r;
  RecordBytes bytes = worksheet::packWorksheetRecord(WorksheetRecord::defaults());
  // Four bytes of 0xFF set all exponent bits and a fraction that is not zero, which makes a NaN in
  // either byte order.
  for (std::size_t i = 14; i < 18; ++i) bytes[i] = 0xFF;  // mortgage interest: a NaN
  TempDir::writeFile("BAD.TXW", bytesOf(bytes));
  // The operand is in small letters while the file is BAD.TXW, so the run also shows that the name
  // is put into capitals.
  EXPECT_EQ(r.run({"export", "bad"}), 1);
  EXPECT_EQ(r.output.err,
            "studyledger: BAD: Mortgage interest paid (\"mortgageInterest\") holds no number: the worksheet file is "
            "damaged\n");
  // Nothing of the object may stand on standard output once the record turns out to be bad, or a
  // redirected export would leave a broken file.
  EXPECT_EQ(r.output.out, "");
  // Uses the same CommandRun again. The whole of standard error is compared afterwards, so a run
  // has to start with empty output and not add to the last one's.
  EXPECT_EQ(r.run({"export", "nosuch"}), 1);
  EXPECT_EQ(r.output.err, "studyledger: NOSUCH: File Does Not Exist\n");
  // Asking for a worksheet that is not there must not create its file.
  EXPECT_FALSE(TempDir::exists("NOSUCH.TXW"));
}

// The manual page documents the object a preparer may write by hand: its members, in the order
// export writes them, each with its type, and for an amount the entry screen's bounds.
TEST(ExportImport, TheManualPageDocumentsEachMemberOfTheObject) {
  std::istringstream page(TempDir::readFile(testing::sourceDir() + "/man/studyledger.1.in"));
  std::vector<std::pair<std::string, std::string>> documented;  // member, its line of text
  bool inSection = false;
  std::string previous;
  for (std::string line; std::getline(page, line); previous = line) {
    if (line.starts_with(".SH ")) inSection = line == ".SH THE WORKSHEET'S OBJECT";
    if (!inSection) continue;
    if (previous == ".TP" && line.starts_with(".B "))
      documented.emplace_back(line.substr(3), "");
    else if (!documented.empty() && documented.back().second.empty() && previous.starts_with(".B "))
      documented.back().second = line;
  }
  CommandRun r;
  r.storeWorksheet("SMITH", testing::golden::timeBasisDepreciationCarried().record);
  ASSERT_EQ(r.run({"export", "smith"}), 0);
  std::vector<std::string> members;
  const nlohmann::ordered_json object = nlohmann::ordered_json::parse(r.output.out);
  for (const auto& [key, value] : object.items()) members.push_back(key);
  ASSERT_EQ(members.size(), 21U);
  ASSERT_EQ(documented.size(), members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    SCOPED_TRACE(members[i]);
    EXPECT_EQ(documented[i].first, members[i]);
    const std::string& text = documented[i].second;
    for (const entry::RecordField& field : entry::recordFields()) {
      if (field.name != members[i]) continue;
      if (field.amount == nullptr) {
        EXPECT_TRUE(text.starts_with("Text")) << text;
      } else {
        EXPECT_TRUE(text.starts_with("Number, ")) << text;
      }
      if (field.kind == entry::FieldKind::kAmount) {
        const std::string bound = "0 to " + std::to_string(static_cast<long>(field.expenseField->upperBound)) + ")";
        EXPECT_NE(text.find(bound), std::string::npos) << text;
        EXPECT_TRUE(text.starts_with("Number, dollars:")) << text;
      }
    }
  }
}

// A good object, changed one way at a time.
nlohmann::ordered_json goodObject() {
  // This run lives just as long as the call. Callers that have a run of their own go on in their
  // own folder afterwards, so it must hand that folder back when it ends.
  CommandRun r;
  r.storeWorksheet("SMITH", testing::golden::timeBasisDepreciationCarried().record);
  EXPECT_EQ(r.run({"export", "smith"}), 0);
  // The ordered type keeps the members as they were written, so a case differs from the exported
  // text in its one change and not in the order of members.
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
      {"a name not a text", changed([](Json& o) { o["name"] = 7; }), "member \"name\" is not a text"},
      {"a member of no field", changed([](Json& o) { o["mortgage"] = 1; }), "unknown member \"mortgage\""},
      {"beyond any single", changed([](Json& o) { o["homeArea"] = 1e300; }),
       "member \"homeArea\" (Total Square footage of home) is 1e+300, beyond the single-precision numbers a "
       "worksheet holds"},
      {"beyond any single, negative", changed([](Json& o) { o["rent"] = -3.5e38; }),
       "member \"rent\" (Rent (if you rent your home)) is -3.5e+38, beyond the single-precision numbers a worksheet "
       "holds"},
      // Outside the rules and unprintable: the notes say why, the failure that it cannot print.
      {"an office over a home of 0", changed([](Json& o) { o["homeArea"] = 0; }),
       "it would not print (division by zero: an office area over a home area of 0 (error 11)): homeArea 0 beside "
       "officeArea 200: the screens take both areas or neither"},
      {"a figure beyond the single range",
       changed([](Json& o) { o["grossProfit"] = 3.4e38, o["casualtyLosses"] = -3.4e38; }),
       "it would not print (Overflow - Error #6 - Perhaps you didn't enter home & office footage): grossProfit "
       "3.4e+38 is above the screens' 999999; casualtyLosses -3.4e+38 is below the screens' 0"},
      {"no name at all", changed([](Json& o) { o.erase("name"); }),
       "the object has no \"name\"; --name NAME names the worksheet"},
      {"a name too long", changed([](Json& o) { o["name"] = "SMITHSONIAN"; }),
       "'SMITHSONIAN': Name must be 8 characters or less"},
      {"a name with a line end", changed([](Json& o) { o["name"] = "SM\nITH"; }),
       "'SM\\x0aITH': not a worksheet name: a name holds only letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~"},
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

// A name is taken as it is given, or refused: never cut at a point or changed otherwise, with
// --name or the object's own, with --force or without; nothing is written then.
TEST(Import, ANameIsNeverChangedSilently) {
  const std::string notAName =
      "not a worksheet name: a name holds only letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~";
  const std::pair<std::string, std::string> cases[] = {
      {"J.SMITH", "'J.SMITH': File Name cannot have a '.' (other than a last \".TXW\")"},
      {"Mr.Lee", "'Mr.Lee': File Name cannot have a '.' (other than a last \".TXW\")"},
      {"j.txw.txw", "'j.txw.txw': File Name cannot have a '.' (other than a last \".TXW\")"},
      {"   ", "'   ': " + notAName},
      {"*", "'*': " + notAName},
      {"C:", "'C:': " + notAName},
      {"-", "'-': not a worksheet name: '-' alone stands for standard input"},
      {"a/b", "'a/b': " + notAName},
      {".txw", "'.txw': no worksheet name"},
  };
  for (const auto& [name, line] : cases) {
    for (const bool byOption : {true, false}) {
      SCOPED_TRACE(name + (byOption ? " by --name" : " in the object"));
      CommandRun r;
      r.storeWorksheet("J", WorksheetRecord::defaults());  // what a cut name would overwrite
      nlohmann::ordered_json object = goodObject();
      if (!byOption) object["name"] = name;
      TempDir::writeFile("w.json", object.dump());
      EXPECT_EQ(
          byOption ? r.run({"import", "w.json", "--force", "--name", name}) : r.run({"import", "--force", "w.json"}),
          1);
      EXPECT_EQ(r.output.err, "studyledger: w.json: " + line + "\n");
      EXPECT_EQ(TempDir::fileNames(), (std::vector<std::string>{"J.TXW", "w.json"}));
      EXPECT_EQ(fileBytes("J.TXW"), bytesOf(worksheet::packWorksheetRecord(WorksheetRecord::defaults())));
    }
  }
  // The last ".TXW" in either case names the file itself.
  CommandRun r;
  TempDir::writeFile("w.json", goodObject().dump());
  EXPECT_EQ(r.run({"import", "w.json", "--name", "jones.Txw"}), 0) << r.output.err;
  EXPECT_TRUE(TempDir::exists("JONES.TXW"));
  // The other commands take names by the same rule.
  EXPECT_EQ(r.run({"show", "jones.dat"}), 1);
  EXPECT_EQ(r.output.err, "studyledger: 'jones.dat': File Name cannot have a '.' (other than a last \".TXW\")\n");
  EXPECT_EQ(r.run({"export", "a/b"}), 1);
  EXPECT_EQ(r.output.err, "studyledger: 'a/b': " + notAName + "\n");
}

// What the entry screens would refuse but prints is imported as given, each value with its
// note: a number tested as read (999999.01 is stored as 999999 all the same), a date that is
// none, the pairs.
TEST(Import, AValueOutsideTheScreensRulesIsImportedWithItsNote) {
  using Json = nlohmann::ordered_json;
  struct Case {
    const char* member;
    Json value;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"businessExpenses", 999999.01, {"businessExpenses 999999.01 is above the screens' 999999"}},
      {"grossProfit", -1, {"grossProfit -1 is below the screens' 0"}},
      {"hoursPerWeek", 168.000001, {"hoursPerWeek 168.000001 is above the screens' 168 (or 0: no day care)"}},
      {"officeArea", 2001, {"officeArea 2001 is larger than homeArea 2000, which the screens refuse"}},
      {"rent",
       800,
       {"rent 800 beside the owner's mortgageInterest 5001, propertyTax 1200, homeBasis 80000: the screens take no "
        "rent from an owner (the print takes the owner's fields as 0)"}},
      {"purchaseDate",
       "130188",
       {"purchaseDate \"130188\" is not a real date MMDDYY from 010100 to 123188, nor 000000 (not entered)"}},
      {"purchaseDate",
       "023088",
       {"purchaseDate \"023088\" is not a real date MMDDYY from 010100 to 123188, nor 000000 (not entered)"}},
      {"purchaseDate",
       "010189",
       {"purchaseDate \"010189\" is not a real date MMDDYY from 010100 to 123188, nor 000000 (not entered)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " " + c.value.dump());
    Json object = goodObject();
    object[c.member] = c.value;
    CommandRun r;
    TempDir::writeFile("w.json", object.dump());
    EXPECT_EQ(r.run({"import", "w.json"}), 0) << r.output.err;
    std::string lines;
    for (const std::string& note : c.notes) lines += "studyledger: SMITH: note: " + note + "\n";
    EXPECT_EQ(r.output.err, lines);
    EXPECT_EQ(fileBytes("SMITH.TXW"), recordBytesOf(object.dump()));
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

// JONES.TXW holds another record than the object, so its bytes tell whether it was kept or
// replaced. Four imports follow one another in the same folder, and the later ones build on the
// files left by those before.
TEST(Import, AnExistingWorksheetIsReplacedOnlyWithForce) {
  CommandRun r;
  const WorksheetRecord original = testing::golden::wholeHomeNothingCarried().record;
  r.storeWorksheet("JONES", original);
  const std::string before = fileBytes("JONES.TXW");
  nlohmann::ordered_json object = goodObject();  // named SMITH
  TempDir::writeFile("w.json", object.dump());
  const std::string smith = recordBytesOf(object.dump());

  // The name is given in small letters and with its extension. Both are brought to JONES, which
  // the message shows, so the existing file is found.
  EXPECT_EQ(r.run({"import", "w.json", "--name", "jones.txw"}), 1);
  EXPECT_EQ(r.output.err, "studyledger: JONES: the worksheet exists (JONES.TXW); --force replaces it\n");
  EXPECT_EQ(fileBytes("JONES.TXW"), before);

  EXPECT_EQ(r.run({"import", "--force", "w.json", "--name=jones"}), 0) << r.output.err;
  EXPECT_EQ(fileBytes("JONES.TXW"), smith);
  EXPECT_FALSE(TempDir::exists("SMITH.TXW"));  // --name names it, not the object

  // Without --name the object's own name counts, and SMITH.TXW is not there yet; the step before
  // has just checked that.
  EXPECT_EQ(r.run({"import", "w.json", "--force"}), 0);  // a new worksheet: --force changes nothing
  EXPECT_EQ(fileBytes("SMITH.TXW"), smith);
  EXPECT_EQ(r.run({"import", "nosuch.json"}), 1);
  EXPECT_EQ(r.output.err, "studyledger: nosuch.json: cannot be read (No such file or directory)\n");
}

// Several worksheets go out as JSON Lines, one object on each line (each the same object as
// alone), and come back in, each object on its own: one refused does not keep the others out.
TEST(ExportImport, ManyWorksheetsGoThroughJsonLines) {
  CommandRun r;
  const testing::golden::GoldenCase cases[] = {
      testing::golden::areaBasisBothCarried(), testing::golden::timeBasisDepreciationCarried(),
      testing::golden::renterIndirectCarried(), testing::golden::wholeHomeNothingCarried()};
  for (const auto& c : cases) r.storeWorksheet(c.worksheetName, c.record);
  ASSERT_EQ(r.run({"export", "homeofc", "abcdefgh"}), 0) << r.output.err;
  const std::vector<std::string> two = [&] {
    std::vector<std::string> lines;
    std::istringstream in(r.output.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }();
  ASSERT_EQ(two.size(), 2U) << r.output.out;
  for (std::size_t i = 0; i < two.size(); ++i) {
    ASSERT_EQ(r.run({"export", i == 0 ? "homeofc" : "abcdefgh"}), 0);
    EXPECT_EQ(nlohmann::ordered_json::parse(two[i]), nlohmann::ordered_json::parse(r.output.out));
  }
  // A name that is not there among them: its line, and the others all the same.
  EXPECT_EQ(r.run({"export", "nosuch", "homeofc"}), 1);
  EXPECT_EQ(r.output.err, "studyledger: NOSUCH: File Does Not Exist\n");
  EXPECT_EQ(std::count(r.output.out.begin(), r.output.out.end(), '\n'), 1);

  // --all: every worksheet list lists with figures; a folder and a file no command opens by
  // its name each get a line.
  TempDir::writeFile("Mixed.TXW", fileBytes("RENTER.TXW"));
  std::filesystem::create_directory("FOLDER.TXW");
  ASSERT_EQ(r.run({"export", "--all"}), 1);
  EXPECT_EQ(r.output.err,
            "studyledger: FOLDER: a folder, not a worksheet file\n"
            "studyledger: Mixed: no command opens it by this name (not in upper case): rename it to MIXED.TXW\n"
            "studyledger: AREA1: note: gasUtilities 500000 is above the screens' 10000\n"
            "studyledger: AREA1: note: electricUtilities 600000 is above the screens' 10000\n"
            "studyledger: RENTER: note: rent 9600 beside the owner's mortgageInterest 7000, propertyTax 900, homeBasis "
            "50000: the screens take no rent from an owner (the print takes the owner's fields as 0)\n");
  const std::string all = r.output.out;
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4);

  // Into an empty folder: every worksheet back, byte for byte.
  std::vector<std::string> stored;
  for (const auto& c : cases) stored.push_back(fileBytes(c.worksheetName + ".TXW"));
  CommandRun other;
  TempDir::writeFile("all.jsonl", all);
  EXPECT_EQ(other.run({"import", "all.jsonl"}), 0) << other.output.err;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(fileBytes(cases[i].worksheetName + ".TXW"), stored[i]) << cases[i].worksheetName;
}

TEST(Import, EachObjectOfJsonLinesIsImportedOrRefusedOnItsOwn) {
  nlohmann::ordered_json smith = goodObject();
  nlohmann::ordered_json jones = smith;
  jones["name"] = "JONES";
  nlohmann::ordered_json lee = smith;
  lee["name"] = "LEE";
  nlohmann::ordered_json bad = smith;
  bad["name"] = "BAD";
  bad["rent"] = "800";
  // Blank lines and CR LF line ends are taken; the bad object is the fourth line.
  const std::string text = smith.dump() + "\r\n\n" + jones.dump() + "\n" + bad.dump() + "\n" + lee.dump() + "\n";
  CommandRun r;
  TempDir::writeFile("w.jsonl", text);
  EXPECT_EQ(r.run({"import", "w.jsonl"}), 1);
  EXPECT_EQ(r.output.err,
            "studyledger: w.jsonl: line 4: member \"rent\" (Rent (if you rent your home)) is not a number\n");
  for (const char* name : {"SMITH.TXW", "JONES.TXW", "LEE.TXW"})
    EXPECT_EQ(fileBytes(name), recordBytesOf(smith.dump())) << name;
  EXPECT_FALSE(TempDir::exists("BAD.TXW"));
  // Again: each exists now, and --force replaces them.
  EXPECT_EQ(r.run({"import", "w.jsonl"}), 1);
  EXPECT_EQ(std::count(r.output.err.begin(), r.output.err.end(), '\n'), 4);
  EXPECT_NE(r.output.err.find("studyledger: JONES: the worksheet exists (JONES.TXW); --force replaces it\n"),
            std::string::npos);
  EXPECT_EQ(r.run({"import", "--force", "w.jsonl"}), 1);
  EXPECT_EQ(std::count(r.output.err.begin(), r.output.err.end(), '\n'), 1);
  // One name for many objects is refused, and nothing is written.
  std::filesystem::remove("SMITH.TXW");
  EXPECT_EQ(r.run({"import", "w.jsonl", "--name", "x"}), 1);
  EXPECT_EQ(r.output.err,
            "studyledger: w.jsonl: --name names one worksheet, and the file holds 4 objects (JSON Lines)\n");
  EXPECT_FALSE(TempDir::exists("SMITH.TXW"));
  EXPECT_FALSE(TempDir::exists("X.TXW"));
  // An indented object is one object, whatever its lines; so is one object on one line.
  std::filesystem::remove("LEE.TXW");
  TempDir::writeFile("one.json", lee.dump(2));
  EXPECT_EQ(r.run({"import", "one.json"}), 0) << r.output.err;
  TempDir::writeFile("one.json", "\n" + jones.dump() + "\n");
  EXPECT_EQ(r.run({"import", "one.json", "--name", "ONE"}), 0) << r.output.err;
  EXPECT_TRUE(TempDir::exists("ONE.TXW"));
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

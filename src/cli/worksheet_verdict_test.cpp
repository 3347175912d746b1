// One judgement of a worksheet for all five commands: a worksheet that prints is shown,
// printed, listed, exported and imported, each time with the notes of its values outside the
// entry screens' rules; one that cannot print is refused by each in the same words.
#include "cli/worksheet_verdict.h"

#include "cli/worksheet_listing.h"
#include "testing/command_runs.h"
#include "testing/golden_worksheets.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace sl::cli {
namespace {

using sl::testing::CommandRun;
using sl::testing::TempDir;
using worksheet::WorksheetRecord;

std::string recordFile(const WorksheetRecord& record) {
  const worksheet::RecordBytes bytes = worksheet::packWorksheetRecord(record);
  return std::string(bytes.begin(), bytes.end());
}

TEST(Verdict, EveryCommandJudgesAWorksheetAlike) {
  constexpr std::string_view kOverflow = "Overflow - Error #6 - Perhaps you didn't enter home & office footage";
  struct Case {
    std::string what;
    std::string name;
    std::string file;  // the worksheet file's bytes
    std::vector<std::string> notes;
    std::string failure;  // empty when it prints
  };
  const testing::golden::GoldenCase gas = testing::golden::areaBasisBothCarried();
  const Case cases[] = {
      {"a golden print beyond the entry rules",
       gas.worksheetName,
       recordFile(gas.record),
       {"gasUtilities 500000 is above the screens' 10000", "electricUtilities 600000 is above the screens' 10000"},
       ""},
      // Seven bytes: an office of 1 over a home of the smallest single, 100 / 1.4e-45 overflowing.
      {"a short file whose line 3 overflows",
       "SEVEN",
       std::string("\x00\x00\x80\x3f\x01\x00\x00", 7),
       {"homeArea 1e-45 is below the screens' 1 (or 0: not entered)",
        "purchaseDate \"\\x00\\x00\\x00\\x00\\x00\\x00\" is not a real date MMDDYY from 010100 to 123188, nor 000000 "
        "(not entered)",
        "officeArea 1 is larger than homeArea 1e-45, which the screens refuse"},
       std::string(kOverflow)},
      {"a worksheet whose areas were never entered",
       "NEW",
       recordFile(WorksheetRecord::defaults()),
       {},
       std::string(kOverflow)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string notes;
    for (const std::string& note : c.notes) notes += "studyledger: " + c.name + ": note: " + note + "\n";
    const std::string failure = c.failure.empty() ? "" : "studyledger: " + c.name + ": " + c.failure + "\n";
    CommandRun r;
    r.copyTables();
    TempDir::writeFile(c.name + ".TXW", c.file);

    EXPECT_EQ(r.run({"show", c.name}), c.failure.empty() ? 0 : 1);
    EXPECT_EQ(r.output.err, failure + notes);
    EXPECT_EQ(r.output.out.empty(), !c.failure.empty());

    r.run({"print", c.name});
    EXPECT_NE(r.output.err.find(failure + notes), std::string::npos) << r.output.err;
    EXPECT_EQ(TempDir::exists(c.name + ".PRN"), c.failure.empty());

    const std::vector<ListRow> rows = listRows(r.services, GivenAnswers{});
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].problem, c.failure);
    EXPECT_EQ(rows[0].notes, c.notes);

    EXPECT_EQ(r.run({"export", c.name}), 0);
    EXPECT_EQ(r.output.err, notes);
    const std::string json = r.output.out;

    // Import takes what export wrote when it prints, or lies within the rules; one beyond them
    // that cannot print is refused, saying both.
    CommandRun other;
    TempDir::writeFile("w.json", json);
    const bool refused = !c.failure.empty() && !c.notes.empty();
    EXPECT_EQ(other.run({"import", "w.json"}), refused ? 1 : 0);
    if (refused) {
      EXPECT_TRUE(other.output.err.starts_with("studyledger: w.json: it would not print (" + c.failure +
                                               "): " + c.notes[0] + "; "))
          << other.output.err;
      EXPECT_FALSE(TempDir::exists(c.name + ".TXW"));
    } else {
      EXPECT_EQ(other.output.err, notes);
      EXPECT_EQ(TempDir::readFile(c.name + ".TXW"), c.file);
    }
  }
}

// A purchase date the expense screen would not take, stored by an older copy, is noted by
// show and list; the worksheet prints as it did.
TEST(Verdict, AStoredImpossibleDateIsNoted) {
  const std::string note =
      "purchaseDate \"023088\" is not a real date MMDDYY from 010100 to 123188, nor 000000 (not entered)";
  WorksheetRecord record = testing::golden::areaBasisBothCarried().record;
  record.gasUtilities = record.electricUtilities = 0;
  record.purchaseDate = "023088";
  CommandRun r;
  r.copyTables();
  r.storeWorksheet("OLD", record);
  EXPECT_EQ(r.run({"show", "old"}), 0);
  EXPECT_EQ(r.output.err, "studyledger: OLD: note: " + note + "\n");
  EXPECT_NE(r.output.out.find("(MACRS 27.5 yr Real Prop., W/mid month convention.)"), std::string::npos);
  const std::vector<ListRow> rows = listRows(r.services, GivenAnswers{});
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].problem, "");
  EXPECT_EQ(rows[0].notes, std::vector<std::string>{note});
  // The dates it takes are not noted: a real one, not entered, another length.
  for (const char* date : {"022988", "000000", "0612  "}) {
    record.purchaseDate = date;
    EXPECT_EQ(ruleNotes(record), std::vector<std::string>{}) << date;
  }
}

// The values that hold no number in a damaged file make one note, and pair with nothing.
TEST(Verdict, ValuesThatHoldNoNumberMakeOneNote) {
  WorksheetRecord record = testing::golden::wholeHomeNothingCarried().record;
  EXPECT_EQ(ruleNotes(record), std::vector<std::string>{});
  record.rent = std::bit_cast<float>(0xFFFFFFFFu);
  EXPECT_EQ(ruleNotes(record), std::vector<std::string>{"rent holds no number"});
  record.homeArea = record.rent;
  record.insurance = 20000;
  EXPECT_EQ(ruleNotes(record), (std::vector<std::string>{"homeArea and rent hold no number",
                                                         "insurance 20000 is above the screens' 10000"}));
  const worksheet::RecordBytes all{[] {
    worksheet::RecordBytes b;
    b.fill(0xFF);
    return b;
  }()};
  const std::vector<std::string> notes = ruleNotes(worksheet::unpackWorksheetRecord(all));
  ASSERT_EQ(notes.size(), 2U);
  EXPECT_EQ(notes[0], "no amount holds a number");
  EXPECT_TRUE(notes[1].starts_with("purchaseDate ")) << notes[1];
}

}  // namespace
}  // namespace sl::cli

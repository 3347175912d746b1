// The entry screens' rules on a whole record: which value of a record the screens could not
// have stored, and which single numbers they refuse.
#include "entry/entry_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace sl::entry {
namespace {

using worksheet::WorksheetRecord;

// Throws on an unknown name, so a misspelt field in a case fails its test instead of passing
// unnoticed.
const RecordField& field(std::string_view name) {
  for (const RecordField& f : recordFields())
    if (f.name == name) return f;
  throw std::invalid_argument(std::string(name));
}

// An owner's worksheet as the screens leave it: areas, no day care, every amount within bounds.
WorksheetRecord ownersRecord() {
  // The cases below each alter a copy of this record, so it has to pass every rule itself;
  // otherwise they would report a breach they did not cause.
  WorksheetRecord r = WorksheetRecord::defaults();
  r.officeArea = 200;
  r.homeArea = 2000;
  r.purchaseDate = "071587";
  r.mortgageInterest = 500000;
  // Exactly the upper bound, which shows that the bound itself is accepted.
  r.insurance = 10000;
  r.homeBasis = 999999;
  return r;
}

// The first, third and last entries pin the order at those places. The labels are compared letter
// for letter after trimming, so rewording one means changing it here as well.
TEST(EntryRules, TheRecordsFieldsStandInFileOrderUnderTheirScreensLabels) {
  const auto& fields = recordFields();
  EXPECT_EQ(fields.front().name, "officeArea");
  EXPECT_EQ(fields[2].name, "purchaseDate");
  EXPECT_EQ(fields.back().name, "depreciationCarryForward");
  EXPECT_EQ(trimmedLabel(field("otherUtilities")), "Other Utilitities");
  EXPECT_EQ(trimmedLabel(field("homeArea")), "Total Square footage of home");
  EXPECT_EQ(trimmedLabel(field("expenseCarryForward")), "Indirect Expense Carry Forward from 1987");
}

TEST(EntryRules, ARecordTheScreensCouldHaveStoredPasses) {
  WorksheetRecord dayCare = ownersRecord();
  // 168 hours and 53 weeks are the highest values allowed, and both are given, as the pair rule
  // demands.
  dayCare.hoursPerWeek = 168;
  dayCare.weeksUsed = 53;
  WorksheetRecord renter = WorksheetRecord::defaults();
  renter.rent = 9600;
  WorksheetRecord wholeHome = ownersRecord();
  // Equal areas pass, since only an office larger than the home is refused.
  wholeHome.officeArea = wholeHome.homeArea;
  for (const WorksheetRecord& r : {WorksheetRecord::defaults(), ownersRecord(), dayCare, renter, wholeHome})
    EXPECT_EQ(entryRuleBreach(r), std::nullopt);
}

// Every value the screens refuse, each alone in file order and then the pairs, as notes
// naming the field, its value and the rule.
TEST(EntryRules, EveryValueTheScreensRefuseIsNotedWithItsRule) {
  struct Case {
    const char* what;
    void (*change)(WorksheetRecord&);
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"insurance above its bound",
       [](WorksheetRecord& r) { r.insurance = 10000.01f; },
       {"insurance 10000.01 is above the screens' 10000"}},
      {"the golden gas bill",
       [](WorksheetRecord& r) { r.gasUtilities = 500000; },
       {"gasUtilities 500000 is above the screens' 10000"}},
      {"a negative amount", [](WorksheetRecord& r) { r.grossProfit = -1; }, {"grossProfit -1 is below the screens' 0"}},
      {"an amount that is no number",
       [](WorksheetRecord& r) { r.maintenance = std::numeric_limits<float>::quiet_NaN(); },
       {"maintenance holds no number"}},
      {"an area below 1",
       [](WorksheetRecord& r) { r.officeArea = 0.5f; },
       {"officeArea 0.5 is below the screens' 1 (or 0: not entered)"}},
      {"a tiny area of a short file",
       [](WorksheetRecord& r) { r.officeArea = 1.5399896e-36f; },
       {"officeArea 1.5399896e-36 is below the screens' 1 (or 0: not entered)"}},
      {"one area alone",
       [](WorksheetRecord& r) { r.homeArea = 0; },
       {"homeArea 0 beside officeArea 200: the screens take both areas or neither"}},
      {"an office larger than the home",
       [](WorksheetRecord& r) { r.officeArea = 2001; },
       {"officeArea 2001 is larger than homeArea 2000, which the screens refuse"}},
      {"hours above 168",
       [](WorksheetRecord& r) { r.hoursPerWeek = 169, r.weeksUsed = 50; },
       {"hoursPerWeek 169 is above the screens' 168 (or 0: no day care)"}},
      {"weeks below 1",
       [](WorksheetRecord& r) { r.hoursPerWeek = 40, r.weeksUsed = 0.5f; },
       {"weeksUsed 0.5 is below the screens' 1 (or 0: no day care)"}},
      {"weeks without hours",
       [](WorksheetRecord& r) { r.weeksUsed = 50; },
       {"hoursPerWeek 0 beside weeksUsed 50: the screens take both or neither (no day care)"}},
      {"hours without weeks",
       [](WorksheetRecord& r) { r.hoursPerWeek = 40; },
       {"weeksUsed 0 beside hoursPerWeek 40: the screens take both or neither (no day care)"}},
      {"a rent beside an owner's fields",
       [](WorksheetRecord& r) { r.rent = 800, r.propertyTax = 900; },
       {"rent 800 beside the owner's mortgageInterest 500000, propertyTax 900, homeBasis 999999: the screens take "
        "no rent from an owner (the print takes the owner's fields as 0)"}},
      {"two faults: in file order",
       [](WorksheetRecord& r) { r.rent = -5, r.officeArea = 0.5f; },
       {"officeArea 0.5 is below the screens' 1 (or 0: not entered)", "rent -5 is below the screens' 0",
        "rent -5 beside the owner's mortgageInterest 500000, homeBasis 999999: the screens take no rent from an "
        "owner (the print takes the owner's fields as 0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorksheetRecord r = ownersRecord();
    c.change(r);
    std::vector<std::string> notes;
    for (const RuleBreach& b : entryRuleBreaches(r)) notes.push_back(breachNote(b));
    EXPECT_EQ(notes, c.notes);
    ASSERT_TRUE(entryRuleBreach(r).has_value());
    EXPECT_EQ(breachNote(*entryRuleBreach(r)), c.notes.front());
  }
}

// A number as read is tested before it is rounded to single precision, as the screens test
// it; an area is tested as the single it becomes.
TEST(EntryRules, ASingleNumberIsTestedAsTheScreenTestsIt) {
  struct Case {
    const char* field;
    double number;
    bool taken;
  };
  // The numbers just over a bound are chosen to vanish in single precision: 999999.01 would round
  // to 999999 and 168.000001 to 168, and both would then pass. For homeArea the rounding is
  // wanted, so 0.999999999 is taken as 1. The purchase date accepts even -1, as its kind has no
  // numeric rule.
  const Case cases[] = {
      {"businessExpenses", 999999, true},
      {"businessExpenses", 999999.01, false},
      {"mortgageInterest", 500001, false},
      {"hoursPerWeek", 168, true},
      {"hoursPerWeek", 168.000001, false},
      {"hoursPerWeek", 0.5, false},
      {"weeksUsed", 0, true},
      {"weeksUsed", 53.5, false},
      {"homeArea", 0.999999999, true},
      {"homeArea", 0.99, false},
      {"homeArea", 1e300, false},
      {"purchaseDate", -1, true},
  };
  for (const Case& c : cases) {
    // std::to_string prints six decimals, so the trace shows 0.999999999 as 1.000000.
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.number));
    // The number goes in as a double; narrowing it to float on the way would defeat the cases that
    // lie just above a bound.
    EXPECT_EQ(!valueBreach(field(c.field), c.number).has_value(), c.taken);
  }
}

// Six characters are a real date MMDDYY from 1900 to 1988; other lengths and "000000" are
// taken as typed. The blanks that fill a shorter date to six do not count.
TEST(EntryRules, APurchaseDateOfSixCharactersIsARealDateOf1988OrBefore) {
  struct Case {
    const char* date;
    bool taken;
  };
  const Case cases[] = {
      {"071587", true},  {"022988", true},  {"123188", true},  {"010100", true},  {"022904", true},
      {"000000", true},  // not entered
      {"0612", true},    {"12345", true},   {"1234567", true}, {"", true},        {"   ", true},
      {"0612  ", true},   // "0612" as the store fills it
      {"130188", false},  // month 13
      {"003188", false},  // month 0
      {"023088", false},  // February 30
      {"043188", false},  // April 31
      {"010088", false},  // day 0
      {"022987", false},  // 1987 was no leap year
      {"022900", false},  // nor was 1900
      {"010189", false},  // after the tax year
      {"123199", false}, {"ab1234", false}, {"0101 8", false}, {" 10188", false}, {"01.588", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(acceptedPurchaseDate(c.date), c.taken);
    const std::optional<RuleBreach> b = purchaseDateBreach(c.date);
    EXPECT_EQ(b.has_value(), !c.taken);
    if (!b) continue;
    EXPECT_EQ(b->field->name, "purchaseDate");
    EXPECT_EQ(b->date, c.date);
    EXPECT_EQ(breachNote(*b), "purchaseDate \"" + std::string(c.date) +
                                  "\" is not a real date MMDDYY from 010100 to 123188, nor 000000 (not entered)");
  }
}

// A date the screen takes no longer, stored by an older copy, leaves the record loadable and
// printable as before.
TEST(EntryRules, AStoredImpossibleDateIsNotARecordBreach) {
  WorksheetRecord r = ownersRecord();
  r.purchaseDate = "130188";
  EXPECT_EQ(entryRuleBreach(r), std::nullopt);
}

}  // namespace
}  // namespace sl::entry

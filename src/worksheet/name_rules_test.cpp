// The candidate name, and the Delete and Rename file names as a table.
#include "worksheet/name_rules.h"

#include <gtest/gtest.h>

namespace sl::worksheet {
namespace {

struct NameCase {
  std::string_view typed;
  CutAtPoint cut;
  std::string_view expected;
};

TEST(FileNames, BuiltFromTypedText) {
  const NameCase cases[] = {
      {"smith", CutAtPoint::kYes, "SMITH.TXW"},
      {"smith.dat", CutAtPoint::kYes, "SMITH.TXW"},
      {"smith.txw", CutAtPoint::kYes, "SMITH.TXW"},
      {"OLD", CutAtPoint::kYes, "OLD.TXW"},
      {"NEW.TXW", CutAtPoint::kNo, "NEW.TXW"},  // already ends in .TXW
      {"NEW", CutAtPoint::kNo, "NEW.TXW"},
      {"NEW.DAT", CutAtPoint::kNo, "NEW.DAT.TXW"},                 // the new name is not cut
      {"a.b.c", CutAtPoint::kYes, "A.TXW"},                        // cut at the first '.'
      {"abcdefghijk.x", CutAtPoint::kYes, "ABCDEFGHIJK.TXW"},      // '.' is the 12th character
      {"abcdefghijkl.x", CutAtPoint::kYes, "ABCDEFGHIJKL.X.TXW"},  // '.' is the 13th: no cut
      {"", CutAtPoint::kYes, ".TXW"},
      {"x y", CutAtPoint::kYes, "X Y.TXW"},
      {"\x81"
       "ber",
       CutAtPoint::kYes,
       "\x81"
       "BER.TXW"},  // only ASCII letters change case
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(worksheetFileNameFor(c.typed, c.cut), c.expected) << "typed \"" << c.typed << "\"";
}

// The one rule of worksheet names, as the screens and the commands apply it.
TEST(WorksheetNames, WhatANameMayBe) {
  const std::pair<std::string_view, NameFault> cases[] = {
      {"SMITH", NameFault::kNone},
      {"smith", NameFault::kNone},  // letters of either case
      {"ABCDEFGH", NameFault::kNone},
      {"A-1_(2)", NameFault::kNone},
      {"X~", NameFault::kNone},
      {"", NameFault::kEmpty},
      {"J.SMITH", NameFault::kPoint},
      {"MR.LEE", NameFault::kPoint},
      {"ABCDEFGHI", NameFault::kTooLong},
      {"   ", NameFault::kNotPlain},
      {"A B", NameFault::kNotPlain},
      {"*", NameFault::kNotPlain},
      {"A?", NameFault::kNotPlain},
      {"C:", NameFault::kNotPlain},
      {"A/B", NameFault::kNotPlain},
      {"A\\B", NameFault::kNotPlain},
      {"A>B", NameFault::kNotPlain},
      {"-", NameFault::kNotPlain},  // a command line's standard input
      {"-X", NameFault::kNone},     // named after "--" on a command line
      {"X-", NameFault::kNone},
      {"A\x1b", NameFault::kNotPlain},
      {"\x81"
       "BER",
       NameFault::kNotPlain},  // beyond ASCII
  };
  for (const auto& [name, fault] : cases) EXPECT_EQ(worksheetNameFault(name), fault) << "\"" << name << "\"";
}

TEST(CandidateName, CutAtTheFirstPoint) {
  EXPECT_EQ(candidateName("smith.txw"), "smith");
  EXPECT_EQ(candidateName("a.b.c"), "a");
  EXPECT_EQ(candidateName(".hidden"), "");
  EXPECT_EQ(candidateName("plain"), "plain");
}

}  // namespace
}  // namespace sl::worksheet

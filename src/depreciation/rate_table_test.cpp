// Reading rate table files into the grid, and the percentage lookup for a purchase date.
#include "depreciation/rate_table.h"

#include "platform/app_error.h"
#include "testing/faulty_file_system.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sl::depreciation {
namespace {

using platform::AppError;
using sl::testing::TempDir;

// The numbers from..to joined by `separator`, each followed by `lineEnd` after every `perLine`.
std::string numbers(int from, int to, const std::string& separator, int perLine, const std::string& lineEnd) {
  std::string out;
  for (int k = from; k <= to; ++k) {
    out += std::to_string(k);
    // The count within the run decides, not the value. The last number gets `lineEnd` only when it
    // completes a line, otherwise it keeps a trailing separator: numbers(1, 23, ",", 6, "\r\n")
    // ends in "23,", so a caller can append "24" directly. With `perLine` 1 the separator is never
    // used.
    out += ((k - from + 1) % perLine == 0) ? lineEnd : separator;
  }
  return out;
}

// The grid's first `years` columns, recovery year by recovery year, January to December.
std::vector<float> columns(const RateTable& t, int years) {
  std::vector<float> out;
  // The same order in which loadRateTable stores its items, so the k-th value returned is the k-th
  // number of the file.
  for (int y = 1; y <= years; ++y)
    for (int m = 1; m <= RateTable::kMonths; ++m) out.push_back(t.cell(m, y));
  return out;
}

// The values 1 to `last`, which is what columns() gives for a file of consecutive numbers: 24 of
// them for two recovery years.
std::vector<float> oneTo(int last) {
  std::vector<float> out;
  for (int k = 1; k <= last; ++k) out.push_back(static_cast<float>(k));
  return out;
}

// The failure `fn` raises, if it raises one.
std::optional<AppError> failureOf(const std::function<void()>& fn) {
  // Only an AppError is turned into a value; an exception of another type passes through and fails
  // the test that called.
  try {
    fn();
  } catch (const AppError& e) {
    return e;
  }
  return std::nullopt;
}

std::optional<platform::ErrorNumber> errorNumberOf(const std::function<void()>& fn) {
  // No failure gives nullopt, which is unequal to any error number, so a load that unexpectedly
  // succeeds fails the comparison.
  const std::optional<AppError> e = failureOf(fn);
  return e ? std::optional(e->number()) : std::nullopt;
}

TEST(RateTableText, LayoutsThatLoadTheSameGrid) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Two recovery years take 24 numbers. In the last case the 24th item ends at its carriage return
  // and that separator is never taken, so the garbage behind it is not looked at.
  const Case cases[] = {
      {"twelve to a line, blanks", numbers(1, 24, " ", 12, "\r\n")},
      {"twelve to a line, commas", numbers(1, 24, ",", 12, "\r\n")},
      {"blanks around commas and before line ends", "  " + numbers(1, 24, " ,  ", 12, "   \r\n")},
      {"one to a line", numbers(1, 24, "", 1, "\r\n")},
      {"carriage returns alone", numbers(1, 24, "", 1, "\r")},
      {"six to a line, no final line end", numbers(1, 23, ",", 6, "\r\n") + "24"},
      {"decimals", numbers(1, 24, ".0 ", 12, ".00\r\n")},
      {"a Ctrl-Z after the last line", numbers(1, 24, ",", 12, "\r\n") + "\x1a"},
      {"a Ctrl-Z right after the last number", numbers(1, 23, ",", 12, "\r\n") + "24\x1a"},
      {"surplus numbers and garbage after them",
       numbers(1, 24, ",", 12, "\r\n") + "25,26\r\nabc\n\t" + std::string(1, '\0') + "\xff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new grid per case: a shared one would still hold the previous case's 1 to 24 and hide a
    // load that stored nothing.
    RateTable t;
    loadRateTableText(t, c.text, 2);
    EXPECT_EQ(columns(t, 2), oneTo(24));
  }
}

TEST(RateTableText, EmptyLinesAndLineEndingCommasEachGiveAZero) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<float> expected;  // two recovery years
  };
  // One zero after December of the first year pushes the rest back a place: 1 to 12, 0, then 13 to
  // 23.
  std::vector<float> shifted = oneTo(23);
  shifted.insert(shifted.begin() + 12, 0.0f);  // the 24th number is no longer read
  // Two zeros leave room for ten more numbers: 1 to 12, 0, 0, then 13 to 22.
  std::vector<float> twoZeros = oneTo(22);
  twoZeros.insert(twoZeros.begin() + 12, 0.0f);
  twoZeros.insert(twoZeros.begin() + 12, 0.0f);
  // For "1,,2,3,...": the second comma is met where a number should begin, which gives the 0 at
  // index 1. From index 2 on, value and index agree (2 at index 2, 23 at index 23), and the 24 in
  // the text is left unread.
  std::vector<float> emptyItems = oneTo(24);
  emptyItems[1] = 0;
  for (int k = 2; k < 24; ++k) emptyItems[static_cast<size_t>(k)] = static_cast<float>(k);
  // A comma and a carriage return are two separators, not one. In "12,\r\n13" the comma is taken
  // first, the next item is then empty because it stands at the carriage return, and 13 follows as
  // the item after that. A further empty line adds a second zero in the same way.
  const Case cases[] = {
      {"an empty line", numbers(1, 12, ",", 12, "\r\n") + "\r\n" + numbers(13, 24, ",", 12, "\r\n"), shifted},
      {"a line of blanks", numbers(1, 12, ",", 12, "\r\n") + "    \r\n" + numbers(13, 24, ",", 12, "\r\n"), shifted},
      {"a comma ending a line", numbers(1, 12, ",", 12, ",\r\n") + numbers(13, 24, ",", 12, "\r\n"), shifted},
      {"a comma and blanks ending a line", numbers(1, 12, ",", 12, ",  \r\n") + numbers(13, 24, ",", 12, "\r\n"),
       shifted},
      {"an empty line after a line ending in a comma",
       numbers(1, 12, ",", 12, ",\r\n") + "\r\n" + numbers(13, 24, ",", 12, "\r\n"), twoZeros},
      {"two commas in a row", "1,,2," + numbers(3, 24, ",", 22, "\r\n"), emptyItems},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RateTable t;
    loadRateTableText(t, c.text, 2);
    EXPECT_EQ(columns(t, 2), c.expected);
  }
}

TEST(RateTableText, AnItemIsTheNumberItBeginsWith) {
  RateTable t;
  // Twelve items, one recovery year. 1e-50 is too small for single precision and becomes 0 rather
  // than damage, and the empty item after it is 0 as well. A "d" exponent counts like an "e",
  // while "12abc" and ".5.5" stop at the first character that cannot continue the number.
  loadRateTableText(t, "3.5%,-2,1E1,+.25,-.5,1d1,12abc,.5.5,1e-50,,11,12\r\n", 1);
  const std::vector<float> expected = {3.5f, -2, 10, 0.25f, -0.5f, 10, 12, 0.5f, 0, 0, 11, 12};
  EXPECT_EQ(columns(t, 1), expected);
}

TEST(RateTableText, DamagedItemsNameTheFile) {
  struct Case {
    const char* what;
    std::string item;
  };
  // The items fail at different checks. A tab is not a blank, so "\t4" does not begin with a
  // number, while "4\t5" does and is refused for the control character inside. 1e39 fits a double
  // but not a single. The last item has 1103 characters and is given up at the limit of 1024,
  // before its value is looked at.
  const Case cases[] = {
      {"a word", "abc"},
      {"n/a", "n/a"},
      {"a letter before the digits", "x9"},
      {"a sign alone", "-"},
      {"a point alone", "."},
      {"an exponent alone", "E5"},
      {"a tab before the number", "\t4"},
      {"a tab inside", "4\t5"},
      {"a line feed inside", "7\n8"},
      {"NUL bytes", std::string(3, '\0')},
      {"a NUL byte after a number", std::string("3\0", 2)},
      {"random bytes", "\xff\xfe\x01"},
      {"beyond the single range", "1e39"},
      {"beyond the double range", "1e400"},
      {"beyond the single range, negative", "-1e39"},
      {"longer than any number", "0." + std::string(1100, '0') + "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The damaged item is the fifth of the first recovery year.
    const std::string text = "1,2,3,4," + c.item + ",6,7,8,9,10,11,12\r\n";
    RateTable t;
    // The file name is just a label here: nothing is opened, and the error has to hand it back as
    // its detail.
    const std::optional<AppError> e = failureOf([&] { loadRateTableText(t, text, 1, "MACRS.OVL"); });
    // Must stop the test when nothing was raised, since the lines below dereference `e`.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), platform::err::kDamagedRateTable);
    EXPECT_EQ(e->detail(), "MACRS.OVL");
  }
}

TEST(RateTableText, FilesSavedWithLineFeedsAloneAreDamaged) {
  // A line feed alone does not end an item, so "12\n13" arrives as one item. It begins with a
  // digit and is refused only for the control character. With one number to a line, the whole text
  // is a single such item.
  const std::string cases[] = {
      numbers(1, 24, ",", 12, "\n"),  // twelve to a line
      numbers(1, 24, "", 1, "\n"),    // one to a line
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    RateTable t;
    EXPECT_EQ(errorNumberOf([&] { loadRateTableText(t, text, 2); }), platform::err::kDamagedRateTable);
  }
}

TEST(RateTableText, AnItemOfUpTo1024CharactersIsRead) {
  RateTable t;
  // Two characters and 1022 zeros make exactly 1024. The limit is checked when one more character
  // of the item arrives, and here a comma comes instead, so the item stands and its value is 1.
  const std::string longest = "1." + std::string(1022, '0');
  loadRateTableText(t, longest + ",2,3,4,5,6,7,8,9,10,11,12\r\n", 1);
  EXPECT_EQ(columns(t, 1), oneTo(12));
}

// Whatever follows the last number read is not read: not damage, not a long run of blanks.
TEST(RateTableText, ReadsOnlyAsFarAsTheNumbersItNeeds) {
  struct Case {
    const char* what;
    std::string needed;
    std::string tail;
  };
  // Far longer than one read piece, so a loader that ran on into the tail would break the byte
  // bound below.
  const std::string megabyte(1 << 20, '\0');
  // The twelfth number ends at a carriage return, a blank and a comma in turn. The blanks matter
  // most: skipping them as soon as the number ended, instead of when the next one is asked for,
  // would read the whole megabyte.
  const Case cases[] = {
      {"damage after a line end", numbers(1, 12, ",", 12, "\r\n"), "1e39,abc\n" + megabyte},
      {"blanks after the last number", numbers(1, 11, ",", 12, "") + "12", std::string(1 << 20, ' ') + "x"},
      {"a comma after the last number", numbers(1, 11, ",", 12, "") + "12", "," + megabyte},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = c.needed + c.tail;
    // The reader is made here rather than by loadRateTableText so that it can be asked how much
    // was read.
    platform::MemoryTextReader reader(text);
    RateTable t;
    loadRateTable(t, reader, 1, "ACRS.OVL");
    EXPECT_EQ(columns(t, 1), oneTo(12));
    // The piece that holds the last number may be read to its end, hence the allowance of one
    // piece.
    EXPECT_LE(reader.bytesRead(), c.needed.size() + kRateTableReadPiece);
  }
}

TEST(RateTableText, ShortFilesRaiseInputPastEnd) {
  // All of these run out before the 24th item. In the last, 12 numbers, the empty line's 0 and 10
  // more numbers make 23 items, so a shifted table is caught by its missing end.
  const std::string cases[] = {
      "",
      "   ",
      numbers(1, 23, ",", 12, "\r\n"),
      numbers(1, 23, ",", 12, ","),  // a comma at the very end gives no further number
      numbers(1, 12, ",", 12, "\r\n") + "\r\n" + numbers(13, 22, ",", 12, "\r\n"),  // shifted, then short
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    RateTable t;
    EXPECT_EQ(errorNumberOf([&] { loadRateTableText(t, text, 2); }), platform::err::kInputPastEnd);
  }
}

TEST(RateTableText, SurplusIsIgnoredAndLaterColumnsKeepEarlierLoads) {
  RateTable t;
  // Fills three columns with 101 to 136. The second load overwrites two of them, so the third must
  // still hold 125 to 136.
  loadRateTableText(t, numbers(101, 136, ",", 12, "\r\n"), 3);
  loadRateTableText(t, numbers(1, 24, ",", 12, "\r\n") + numbers(1, 36, " ", 12, "\r\n") + "junk\r\n", 2);
  std::vector<float> expected = oneTo(24);
  for (int k = 125; k <= 136; ++k) expected.push_back(static_cast<float>(k));
  EXPECT_EQ(columns(t, 3), expected);
  // Neither load reached column 4, so it keeps its start-up 0.
  EXPECT_EQ(t.cell(1, 4), 0.0f);
}

TEST(RateTableGrid, PositionsOutsideTheGridHoldNothing) {
  RateTable t;
  // A nonzero value in all cells exposes a missing bounds check: month 13 of year 1 would have the
  // flat index 12, which is January of year 2, and would read 5 instead of 0.
  for (int m = 1; m <= 12; ++m)
    for (int y = 1; y <= 46; ++y) t.setCell(m, y, 5);
  EXPECT_EQ(t.cell(12, 46), 5.0f);
  EXPECT_EQ(t.cell(0, 1), 0.0f);
  EXPECT_EQ(t.cell(13, 1), 0.0f);
  EXPECT_EQ(t.cell(1, 0), 0.0f);
  EXPECT_EQ(t.cell(1, 47), 0.0f);
  EXPECT_EQ(t.cell(-1, -1), 0.0f);
  EXPECT_THROW(t.setCell(13, 1, 1), std::out_of_range);
}

// The ACRS 15-year file (16 years) with a distinct percentage in every cell: month + year/100.
std::string distinctFifteenYearTable() {
  std::string text;
  for (int y = 1; y <= 16; ++y) {
    for (int m = 1; m <= 12; ++m) {
      // The year is padded to two digits to keep the cells distinct: without it, March of year 1
      // would be "3.1", the same number as "3.10" for year 10.
      text += std::to_string(m) + "." + (y < 10 ? "0" : "") + std::to_string(y);
      text += m < 12 ? "," : "\r\n";
    }
  }
  return text;
}

worksheet::WorksheetRecord homeBought(const char* date, float basis) {
  // The lookup takes just the purchase date and the basis from the record, so the defaults serve
  // for the rest.
  worksheet::WorksheetRecord r = worksheet::WorksheetRecord::defaults();
  r.purchaseDate = date;
  r.homeBasis = basis;
  return r;
}

TEST(RateTableAmount, LooksUpPurchaseMonthAndRecoveryYear) {
  TempDir dir;
  TempDir::writeFile("ACRS.OVL", distinctFifteenYearTable());
  platform::PosixFileSystem fs;
  RateTable t;
  struct Case {
    const char* date;
    float basis;
    double percent;  // the cell expected; 0 for none
  };
  // The recovery year is 88 minus the two-digit year, plus 1: 81 gives 8, and 72 gives 17, one
  // more than the 16 years loaded. In "0101 1" the year's characters are a blank and a 1, so the
  // year is 1 and the result 88, outside the grid.
  const Case cases[] = {
      {"121581", 10000, 12.08},  // December 1981: row 12, recovery year 8
      {"031088", 10000, 3.01},   // March 1988: row 3, year 1
      {"010173", 10000, 1.16},   // 1973: year 16, the file's last
      {"010172", 10000, 0},      // year 17 lies beyond the file: whatever an earlier load left, here 0
      {"000181", 10000, 0},      // month 0 is outside the grid
      {"130181", 10000, 0},      // so is month 13
      {"010189", 10000, 0},      // a year after 1988 gives recovery year 0
      {"0101 1", 10000, 0},      // 1901: recovery year 88
      {"061583", 0, 0},          // no basis, no amount
      {" 61583", 10000, 6.06},   // a blank before the month
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // Repeats the rounding steps of rateTableAmount so that exact comparison holds: the percentage
    // is narrowed to single first, as a cell stores it, then multiplied in double and narrowed
    // once more.
    const float expected =
        c.percent == 0 ? 0.0f : static_cast<float>(double{static_cast<float>(c.percent)} * c.basis / 100.0);
    EXPECT_EQ(rateTableAmount(fs, t, homeBought(c.date, c.basis), kAcrsOvl), expected);
  }
}

TEST(RateTableAmount, PercentOfBasisIsKeptInSinglePrecisionNotRoundedToCents) {
  TempDir dir;
  // The eleven commas stand for eleven empty items, so January is 3.485 and February to December
  // are 0.
  std::string text = "3.485" + std::string(11, ',') + "\r\n";
  // The remaining 28 recovery years have to be present, or the load would fail with input past end
  // before any lookup.
  for (int y = 2; y <= 29; ++y) text += "0,0,0,0,0,0,0,0,0,0,0,0\r\n";
  TempDir::writeFile("MACRS.OVL", text);
  platform::PosixFileSystem fs;
  RateTable t;
  const float basis = 123456.7f;
  const float amount = rateTableAmount(fs, t, homeBought("010588", basis), kMacrsOvl);
  EXPECT_EQ(amount, static_cast<float>(double{3.485f} * double{basis} / 100.0));
  // The amount is about 4302.466; rounded to cents it would be 4302.47, a different single.
  EXPECT_NE(amount, static_cast<float>(std::round(double{amount} * 100.0) / 100.0));
  // A zero cell gives 0 whatever the basis.
  EXPECT_EQ(rateTableAmount(fs, t, homeBought("020588", basis), kMacrsOvl), 0.0f);
}

TEST(RateTableAmount, TheFileIsReadAfreshAtEveryCall) {
  TempDir dir;
  platform::PosixFileSystem fs;
  RateTable t;
  const auto record = homeBought("031088", 1000);
  TempDir::writeFile("ACRS.OVL", distinctFifteenYearTable());
  EXPECT_EQ(rateTableAmount(fs, t, record, kAcrsOvl), static_cast<float>(double{3.01f} * 1000 / 100));
  std::string edited = distinctFifteenYearTable();
  // The first "3.01" in the text is March of recovery year 1, the cell this record looks up. The
  // grid still holds 3.01 from the first call, so 95 can only come from reading the file again.
  edited.replace(edited.find("3.01"), 4, "9.50");
  TempDir::writeFile("ACRS.OVL", edited);
  EXPECT_EQ(rateTableAmount(fs, t, record, kAcrsOvl), 95.0f);
}

TEST(RateTableFile, FileFailuresCarryTheirNumbers) {
  TempDir dir;
  RateTable t;
  platform::PosixFileSystem fs;
  // The file is read before the date is looked at, so even a date outside the grid needs it.
  EXPECT_EQ(errorNumberOf([&] { rateTableAmount(fs, t, homeBought("000000", 1000), kMacrsOvl); }),
            platform::err::kFileNotFound);
  // A directory of that name is there but cannot be read as a file. That is not "file not found",
  // so the search does not go on to the installed tables.
  std::filesystem::create_directory("ACRS.OVL");
  EXPECT_EQ(errorNumberOf([&] { loadRateTableFile(fs, t, kAcrsOvl); }), platform::err::kPathFileAccess);
  TempDir::writeFile("ACRS2.OVL", numbers(1, 12 * 18, ",", 12, "\r\n"));  // one year short of 19
  EXPECT_EQ(errorNumberOf([&] { loadRateTableFile(fs, t, kAcrs2Ovl); }), platform::err::kInputPastEnd);

  TempDir::writeFile("ACRS3.OVL", numbers(1, 12 * 19, ",", 12, "\r\n"));
  sl::testing::FaultyFileSystem faulty;
  // Makes the opening itself fail although ACRS3.OVL exists and is complete; the error must come
  // through with its own number.
  faulty.failAfter(sl::testing::FsCall::kOpenText, 0, platform::err::kDiskNotReady);
  EXPECT_EQ(errorNumberOf([&] { loadRateTableFile(faulty, t, kAcrs3Ovl); }), platform::err::kDiskNotReady);
  loadRateTableFile(fs, t, kAcrs3Ovl);
  // The last of the 12 x 19 numbers, which shows that the same file loads through the real file
  // system.
  EXPECT_EQ(t.cell(12, 19), 228.0f);
}

// A table in the current folder always wins; only a table that is not there comes from the
// installed tables folder.
TEST(RateTableFile, TheCurrentFolderFirstThenTheInstalledTables) {
  enum class Here { kNone, kTable, kFolder };
  struct Case {
    const char* what;
    Here here;
    const char* installed;  // nullptr: no installed table
    float firstCell;        // for a load that succeeds
    std::optional<platform::ErrorNumber> error;
  };
  const Case cases[] = {
      {"only installed", Here::kNone, "7", 7, std::nullopt},
      {"both: the current folder's", Here::kTable, "7", 1, std::nullopt},
      {"neither", Here::kNone, nullptr, 0, platform::err::kFileNotFound},
      {"a folder here is not passed over", Here::kFolder, "7", 0, platform::err::kPathFileAccess},
      {"the installed one damaged", Here::kNone, "x", 0, platform::err::kDamagedRateTable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Made in each case, so that "neither" tests a missing table and not a missing folder.
    std::filesystem::create_directory("installed");
    // The installed table differs from the current folder's in its first number alone, 7 against
    // 1, so the first cell tells which file was read. An "x" there damages the first item.
    if (c.installed != nullptr)
      TempDir::writeFile("installed/ACRS.OVL", std::string(c.installed) + "," + numbers(2, 12 * 16, ",", 12, "\r\n"));
    if (c.here == Here::kTable) TempDir::writeFile("ACRS.OVL", numbers(1, 12 * 16, ",", 12, "\r\n"));
    if (c.here == Here::kFolder) std::filesystem::create_directory("ACRS.OVL");
    platform::PosixFileSystem fs(dir.path() + "/installed");
    RateTable t;
    const std::optional<AppError> e = failureOf([&] { loadRateTableFile(fs, t, kAcrsOvl); });
    // Both sides are empty when the load succeeds, so this also catches a failure where none is
    // expected.
    EXPECT_EQ(e ? std::optional(e->number()) : std::nullopt, c.error);
    if (!c.error) {
      EXPECT_EQ(t.cell(1, 1), c.firstCell);
    }
    if (e && c.error == platform::err::kDamagedRateTable) {
      // The detail is the bare table name, without the folder it was found in.
      EXPECT_EQ(e->detail(), "ACRS.OVL");
    }
  }
}

TEST(RateTableFile, TheInstalledFolderTakesPlainNamesOnly) {
  TempDir dir;
  std::filesystem::create_directory("installed");
  // Lies in the parent of the installed folder, so "../SECRET.OVL" names a file that exists and
  // must still be refused for its form. The plain name is accepted but looked up in the installed
  // folder, where there is no such file.
  TempDir::writeFile("SECRET.OVL", "1");
  platform::PosixFileSystem fs(dir.path() + "/installed");
  EXPECT_EQ(errorNumberOf([&] { fs.openInstalledTable("../SECRET.OVL"); }), platform::err::kBadFileName);
  EXPECT_EQ(errorNumberOf([&] { fs.openInstalledTable("SECRET.OVL"); }), platform::err::kFileNotFound);
}

// A file with a long damaged tail after its numbers loads: the tail is never read.
TEST(RateTableFile, ATailAfterTheNumbersIsNotRead) {
  TempDir dir;
  // The table has exactly the 192 numbers needed. The NUL bytes would count as damage if the
  // loader asked for one more item.
  TempDir::writeFile("ACRS.OVL", distinctFifteenYearTable() + std::string(4 << 20, '\0'));
  platform::PosixFileSystem fs;
  RateTable t;
  loadRateTableFile(fs, t, kAcrsOvl);
  // The last number before the tail, which ends at its carriage return.
  EXPECT_EQ(t.cell(12, 16), 12.16f);
}

}  // namespace
}  // namespace sl::depreciation

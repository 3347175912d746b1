// The fifteen rate table files the project ships, read through the program's own reader.
#include "depreciation/rate_table.h"
#include "depreciation/rate_table_files.h"

#include "platform/app_error.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace sl::depreciation {
namespace {

using sl::testing::TempDir;

// A temporary working folder that the shipped tables can be copied into. The project's folder
// is taken before the temporary one becomes the current directory.
struct TablesDir {
  std::string shipped = sl::testing::sourceDir() + "/tables/";
  TempDir dir;

  void copy(std::string_view name) const {
    std::filesystem::copy_file(shipped + std::string(name), std::string(name),
                               std::filesystem::copy_options::overwrite_existing);
  }
};

TEST(ShippedRateTables, EachFileHoldsItsYearsOfTwelveMonthsSummingTo100) {
  TablesDir dir;
  platform::PosixFileSystem fs;
  for (const RateTableFile& file : kRateTableFiles) {
    SCOPED_TRACE(std::string(file.name));
    dir.copy(file.name);
    // One CR LF line per recovery year, nothing after the last.
    const std::string text = TempDir::readFile(std::string(file.name));
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, static_cast<std::size_t>(file.years));
    EXPECT_TRUE(text.ends_with("\r\n"));
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);

    RateTable t;
    loadRateTableFile(fs, t, file);
    for (int month = 1; month <= RateTable::kMonths; ++month) {
      double sum = 0;
      for (int year = 1; year <= file.years; ++year) {
        EXPECT_GE(t.cell(month, year), 0.0f) << "month " << month << " year " << year;
        sum += t.cell(month, year);
      }
      EXPECT_NEAR(sum, 100.0, 1e-3) << "month " << month;
    }
  }
}

// Only cells that a publication shows, so the figures come from somewhere other than the
// tables' own CSV: MACRS.OVL's first-year row and last two years of the 27.5-year table as a
// textbook reprints it, with the 3.636 of year 2 and the 3.637 of year 10 where the official rows
// alternate; the March row of the 45-year full-month table and the June row of the 45-year
// mid-month table as quoted from Pub. 534 (its Tables 15 and 14). The other ACRS tables have no
// published copy to compare with; tables.generated_from_csv holds them to their CSV.
TEST(ShippedRateTables, PublishedFiguresSpotChecked) {
  struct Cell {
    RateTableFile file;
    int month;
    int year;
    float percent;
  };
  const Cell cells[] = {
      {kMacrsOvl, 1, 1, 3.485f},   {kMacrsOvl, 6, 1, 1.970f},   {kMacrsOvl, 7, 1, 1.667f},  {kMacrsOvl, 12, 1, 0.152f},
      {kMacrsOvl, 1, 2, 3.636f},   {kMacrsOvl, 1, 10, 3.637f},  {kMacrsOvl, 1, 28, 1.970f}, {kMacrsOvl, 12, 29, 1.667f},
      {kAcrsSl8Ovl, 3, 1, 1.9f},   {kAcrsSl8Ovl, 3, 10, 2.3f},  {kAcrsSl8Ovl, 3, 11, 2.2f}, {kAcrsSl8Ovl, 3, 46, 0.4f},
      {kAcrsSl9Ovl, 6, 1, 1.2f},   {kAcrsSl9Ovl, 6, 11, 2.3f},  {kAcrsSl9Ovl, 6, 12, 2.2f}, {kAcrsSl10Ovl, 6, 1, 1.2f},
      {kAcrsSl10Ovl, 6, 11, 2.3f}, {kAcrsSl10Ovl, 6, 12, 2.2f},
  };
  TablesDir dir;
  platform::PosixFileSystem fs;
  RateTable t;
  for (const Cell& c : cells) {
    SCOPED_TRACE(std::string(c.file.name) + " month " + std::to_string(c.month) + " year " + std::to_string(c.year));
    dir.copy(c.file.name);
    loadRateTableFile(fs, t, c.file);
    EXPECT_EQ(t.cell(c.month, c.year), c.percent);
  }
}

// Saved again by an editor that writes line feeds alone, each file is damaged, not short and
// not an overflow; the error names it.
TEST(ShippedRateTables, SavedWithLineFeedsAloneEachIsDamaged) {
  TablesDir dir;
  platform::PosixFileSystem fs;
  for (const RateTableFile& file : kRateTableFiles) {
    SCOPED_TRACE(std::string(file.name));
    dir.copy(file.name);
    std::string text = TempDir::readFile(std::string(file.name));
    std::erase(text, '\r');
    TempDir::writeFile(std::string(file.name), text);
    RateTable t;
    try {
      loadRateTableFile(fs, t, file);
      ADD_FAILURE() << "loaded";
    } catch (const platform::AppError& e) {
      EXPECT_EQ(e.number(), platform::err::kDamagedRateTable);
      EXPECT_EQ(e.detail(), file.name);
    }
  }
}

TEST(ShippedRateTables, EveryNameKnowsItsYears) {
  EXPECT_EQ(findRateTableFile("ACRSSL10.OVL")->years, 46);
  EXPECT_EQ(findRateTableFile("MACRS.OVL")->years, 29);
  EXPECT_EQ(findRateTableFile("ACRS.OVL")->years, 16);
  EXPECT_EQ(findRateTableFile("acrs.ovl"), nullptr);
}

}  // namespace
}  // namespace sl::depreciation

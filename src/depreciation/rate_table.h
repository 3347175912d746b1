// The rate table: 12 purchase months by 46 recovery years of percentages, shared by all rate
// table files for the whole run and never cleared, and the yearly amounts taken from it.
#pragma once

#include "depreciation/rate_table_files.h"
#include "platform/file_system.h"
#include "worksheet/worksheet_record.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace sl::depreciation {

class RateTable {
 public:
  static constexpr int kMonths = 12;
  static constexpr int kYears = 46;

  // Row `month` 1-12, column `recoveryYear` 1-46. A position outside the grid holds no
  // percentage: it reads as 0, so a malformed date finds "no depreciation available".
  float cell(int month, int recoveryYear) const;
  // Only positions inside the grid can be set (std::out_of_range otherwise).
  void setCell(int month, int recoveryYear, float percent);

 private:
  std::array<float, kMonths * kYears> cells_{};  // all 0 at start-up
};

// Bytes asked of a rate table file at a time: reading stops within one such piece after the
// last number it needs, so what follows in the file (a surplus, however long) is never read.
inline constexpr std::size_t kRateTableReadPiece = 4096;

// Stores the first years x 12 numbers of a rate table file, read from `reader`, into columns
// 1 to `years` (recovery year by recovery year, January to December within each); later
// columns keep what they held. Raises 62 when the text ends before that many numbers. A
// damaged file raises 80 with `fileName` as the error's detail: an item read that does not
// begin, after blanks, with a number (a digit, or a sign or point followed by one), that holds
// a control character (a line feed of a file saved with line feeds alone, a tab, a NUL byte),
// that is longer than 1024 characters (not read further), or whose number lies beyond the
// single range.
void loadRateTable(RateTable& table, platform::TextReader& reader, int years, std::string_view fileName);
// The same for a text in memory.
void loadRateTableText(RateTable& table, std::string_view text, int years, std::string_view fileName = {});

// Reads the named file and loads it as above. The file is taken from the current directory
// when it is there (so a table edited there is always the one used), else from the installed
// tables folder; a file in neither raises 53, any other failure of the current directory's
// file its own number. The file is open only while it is read, and read only as far as the
// numbers it needs.
void loadRateTableFile(platform::FileSystem& fs, RateTable& table, const RateTableFile& file);

// The year's depreciation of the whole home from one rate table file: the file is loaded
// afresh, then the percentage at the purchase month and the recovery year (88 minus the
// purchase year, plus 1) is applied to homeBasis. 0 when the cell is 0 or lies outside the grid.
float rateTableAmount(platform::FileSystem& fs, RateTable& table, const worksheet::WorksheetRecord& record,
                      const RateTableFile& file);

}  // namespace sl::depreciation

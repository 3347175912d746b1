// The rate table: 12 purchase months by 46 recovery years of percentages, shared by all rate
// table files for the whole run and never cleared, and the yearly amounts taken from it.
#pragma once

#include "platform/file_system.h"
#include "worksheet/worksheet_record.h"

#include <array>
#include <string>

namespace sl::depreciation {

class RateTable {
 public:
  static constexpr int kMonths = 12;
  static constexpr int kYears = 46;

  // Row `month` 1-12, column `recoveryYear` 1-46.
  float cell(int month, int recoveryYear) const;
  void setCell(int month, int recoveryYear, float percent);

 private:
  std::array<float, kMonths * kYears> cells_{};  // all 0 at start-up
};

}  // namespace sl::depreciation

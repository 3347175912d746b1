// Depreciation of the home for 1988: the class by purchase date, the interview for homes
// bought 1981-1986, and the year's amount with the line that names the method.
#pragma once

#include "depreciation/depreciation_class.h"
#include "depreciation/rate_table.h"
#include "platform/file_system.h"
#include "platform/screen/console.h"
#include "worksheet/worksheet_record.h"

#include <optional>
#include <string>

namespace sl::depreciation {

// How the classification ended: the year's depreciation settled, or no answer to the
// interview (the user left it for the main menu with "M" at a question, or no answer was
// given up front), when the print stops with nothing printed.
enum class DepreciationOutcome { kSettled, kLeftForMenu };

struct [[nodiscard]] DepreciationResult {
  float depreciationAmount = 0;         // the whole home's depreciation for the year; 0 when left
  std::string depreciationDescription;  // one line naming the method; empty when left
  DepreciationOutcome outcome = DepreciationOutcome::kSettled;
};

// What the interview settles for a home bought 1981-1986: the accelerated tables of its class
// (no depreciation deducted before, or no straight-line election), or the straight line over
// the life period elected, one of the periods the class offers.
struct InterviewAnswer {
  std::optional<int> straightLineYears;  // nothing: the accelerated tables
};

// Where the interview's answer comes from: the interview on the screen, or an answer given
// before the print starts (the command line's option).
class InterviewAnswers {
 public:
  virtual ~InterviewAnswers() = default;
  // The answer for a home of `cls`, one of the four ACRS classes; asked only for such a home,
  // once per print. Nothing when there is no answer: the print stops with nothing printed.
  // A straight-line period must be one of lifePeriods(cls).
  [[nodiscard]] virtual std::optional<InterviewAnswer> answerFor(DepreciationClass cls) = 0;
};

// The class of the record's purchase date.
DepreciationClass depreciationClassOf(const worksheet::WorksheetRecord& record);

// Reads purchaseDate and homeBasis of the record; asks `answers` for a home of an ACRS class;
// reads at most one rate table file from the current directory. File errors raise AppError.
DepreciationResult classifyDepreciation(platform::FileSystem& fs, const worksheet::WorksheetRecord& record,
                                        RateTable& rateTable, InterviewAnswers& answers);

// The same with the interview held on the console.
DepreciationResult classifyDepreciation(platform::Console& con, platform::FileSystem& fs,
                                        const worksheet::WorksheetRecord& record, RateTable& rateTable);

}  // namespace sl::depreciation

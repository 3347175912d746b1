// The interview for homes bought 1981-1986: whether depreciation was deducted before, whether
// straight line was elected and over which life, settling the rate table file and the line
// that names the method. Every answer is a typed line compared whole, in either case;
// "M" leaves for the main menu.
#pragma once

#include "depreciation/classify_depreciation.h"
#include "depreciation/depreciation_class.h"

#include <array>
#include <optional>

namespace sl::depreciation {

// Whether a home of the class needs the interview: the four ACRS classes.
bool holdsInterview(DepreciationClass cls);

// The life periods the class's question offers, in the order it names them (for the ACRS
// classes only: std::invalid_argument otherwise).
std::array<int, 3> lifePeriods(DepreciationClass cls);

// The interview on the console for a home of an ACRS class (std::invalid_argument otherwise):
// the answer, or nothing when "M" is typed at a question. Owns the screen from its first beep
// to its return, and leaves "Working..." on it for the table read that follows.
[[nodiscard]] std::optional<InterviewAnswer> depreciationInterview(platform::Console& con, DepreciationClass cls);

// The year's amount and the line naming the method that the answer settles for a home of an
// ACRS class, from the rate table of the class (and the period). A period the class does not
// offer raises std::invalid_argument; file errors raise AppError.
DepreciationResult answeredInterview(platform::FileSystem& fs, const worksheet::WorksheetRecord& record,
                                     RateTable& rateTable, DepreciationClass cls, const InterviewAnswer& answer);

// The interview's answers asked on the console.
class ConsoleInterview : public InterviewAnswers {
 public:
  explicit ConsoleInterview(platform::Console& con) : con_(con) {}
  [[nodiscard]] std::optional<InterviewAnswer> answerFor(DepreciationClass cls) override {
    return depreciationInterview(con_, cls);
  }

 private:
  platform::Console& con_;
};

}  // namespace sl::depreciation

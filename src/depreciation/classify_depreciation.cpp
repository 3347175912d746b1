// The classification by purchase date and the methods that need no questions.
#include "depreciation/classify_depreciation.h"

#include "depreciation/day_number.h"
#include "depreciation/depreciation_interview.h"
#include "depreciation/straight_line.h"

namespace sl::depreciation {
namespace {

// Shared by the CLS and ADR classes; MACRS has a line of its own for a zero amount, worded
// differently.
constexpr const char* kStraightLineNone = "(No depreciation deduction / fully depreciated)";

}  // namespace

// The date alone decides; a home with basis 0 still has a class, and the interview is held for it
// too.
DepreciationClass depreciationClassOf(const worksheet::WorksheetRecord& record) {
  return depreciationClassFor(purchaseDayNumber(record.purchaseDate));
}

DepreciationResult classifyDepreciation(platform::FileSystem& fs, const worksheet::WorksheetRecord& record,
                                        RateTable& rateTable, InterviewAnswers& answers) {
  // Every file is read whole and closed by the file system call itself, so no path leaves
  // one open.
  DepreciationResult result;
  const DepreciationClass cls = depreciationClassOf(record);
  switch (cls) {
    case DepreciationClass::kCls:
      // A zero amount picks the other line: a basis of 48000 gives 1200 a year within the 40 years
      // and 0 once they are over.
      result.depreciationAmount = straightLine40Amount(record);
      result.depreciationDescription =
          result.depreciationAmount != 0 ? "(CLS 40 yr Real Prop. S/L)" : kStraightLineNone;
      break;
    case DepreciationClass::kAdr:
      result.depreciationAmount = straightLine40Amount(record);
      result.depreciationDescription =
          result.depreciationAmount != 0 ? "(ADR 40 yr Real Prop. S/L)" : kStraightLineNone;
      break;
    case DepreciationClass::kMacrs:
      // Zero also comes back for a date that finds no place in the table, such as one after 1988;
      // a missing file raises AppError instead.
      result.depreciationAmount = rateTableAmount(fs, rateTable, record, kMacrsOvl);
      result.depreciationDescription = result.depreciationAmount != 0
                                           ? "(MACRS 27.5 yr Real Prop., W/mid month convention.)"
                                           : "(No depreciation available / fully depreciated.)";
      break;
    case DepreciationClass::kAcrs15:
    case DepreciationClass::kAcrs18FullMonth:
    case DepreciationClass::kAcrs18MidMonth:
    case DepreciationClass::kAcrs19:
      // answerFor is called at this one place, which keeps it to once per print. Without an answer
      // no table is read, and the zero amount goes back with kLeftForMenu.
      if (const std::optional<InterviewAnswer> answer = answers.answerFor(cls))
        result = answeredInterview(fs, record, rateTable, cls, *answer);
      else
        result = {0.0f, {}, DepreciationOutcome::kLeftForMenu};
      break;
  }
  return result;
}

DepreciationResult classifyDepreciation(platform::Console& con, platform::FileSystem& fs,
                                        const worksheet::WorksheetRecord& record, RateTable& rateTable) {
  // Made anew for each call, so an answer does not carry over to the next print.
  ConsoleInterview interview(con);
  return classifyDepreciation(fs, record, rateTable, interview);
}

}  // namespace sl::depreciation

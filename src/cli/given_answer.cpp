// The interview's answer from the command line.
#include "cli/given_answer.h"

#include "depreciation/depreciation_interview.h"

#include <algorithm>
#include <array>
#include <string>

namespace sl::cli {
namespace {

using depreciation::DepreciationClass;

// "15, 35 or 45"
std::string periodsText(DepreciationClass cls) {
  // The same lifePeriods list that answerFor checks against, so a refusal names exactly the
  // periods that would be accepted.
  const std::array<int, 3> periods = depreciation::lifePeriods(cls);
  return std::to_string(periods[0]) + ", " + std::to_string(periods[1]) + " or " + std::to_string(periods[2]);
}

}  // namespace

std::optional<depreciation::InterviewAnswer> GivenAnswer::answerFor(DepreciationClass cls) {
  // Both results are reset first, so unanswered() and reason() describe the latest call and not an
  // earlier refusal.
  unanswered_ = false;
  reason_.clear();
  if (!answer_) {
    // Set only when no option was given; a period outside the class leaves it false and fills
    // reason_ alone.
    unanswered_ = true;
    reason_ = "the depreciation interview needs an answer: --accelerated, or --straight-line " + periodsText(cls) +
              " (the life period chosen)";
    return std::nullopt;
  }
  // An answer without years has no period to check and is returned for any class.
  if (answer_->straightLineYears) {
    const std::array<int, 3> periods = depreciation::lifePeriods(cls);
    // With periods 19, 35 and 45, a given 15 is refused here.
    if (std::find(periods.begin(), periods.end(), *answer_->straightLineYears) == periods.end()) {
      reason_ = "--straight-line " + std::to_string(*answer_->straightLineYears) +
                " is not a life period of its class; it offers " + periodsText(cls);
      return std::nullopt;
    }
  }
  return answer_;
}

std::string methodName(DepreciationClass cls, const std::optional<depreciation::InterviewAnswer>& answer) {
  // The first three classes return fixed text and ignore the answer; the ACRS classes break to the
  // shared code below.
  switch (cls) {
    case DepreciationClass::kCls:
      return "CLS S/L 40";
    case DepreciationClass::kAdr:
      return "ADR S/L 40";
    case DepreciationClass::kMacrs:
      return "MACRS 27.5";
    case DepreciationClass::kAcrs15:
    case DepreciationClass::kAcrs18FullMonth:
    case DepreciationClass::kAcrs18MidMonth:
    case DepreciationClass::kAcrs19:
      break;
  }
  // The class's recovery period is the first it offers (15, 18 or 19 years).
  std::string name = "ACRS " + std::to_string(depreciation::lifePeriods(cls)[0]);
  // The years are not checked here, so pass an answer that answerFor returned.
  if (answer && answer->straightLineYears) name += " S/L " + std::to_string(*answer->straightLineYears);
  return name;
}

}  // namespace sl::cli

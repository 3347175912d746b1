// The interview's answer given up front, on the command line, as the side of a print that
// has no screen: nothing is shown, and a home that needs an answer the option does not give
// is refused with the reason.
#pragma once

#include "report/worksheet_print.h"

#include <optional>
#include <string>

namespace sl::cli {

class GivenAnswer : public report::PrintSide {
 public:
  explicit GivenAnswer(std::optional<depreciation::InterviewAnswer> answer) : answer_(answer) {}

  // The option's answer when it is one the class takes; otherwise nothing, and reason() says
  // why: no option was given, or a life period the class does not offer.
  std::optional<depreciation::InterviewAnswer> answerFor(depreciation::DepreciationClass cls) override;

  // Whether the last worksheet asked for an answer that no option gave.
  bool unanswered() const { return unanswered_; }
  // Why there was no answer for the last worksheet (empty when there was one).
  const std::string& reason() const { return reason_; }

 private:
  std::optional<depreciation::InterviewAnswer> answer_;
  bool unanswered_ = false;
  std::string reason_;
};

// The recovery method in a few words, for a table: "MACRS 27.5", "ADR S/L 40", "ACRS 19",
// "ACRS 19 S/L 35". `answer` is the interview's, for a home of an ACRS class.
std::string methodName(depreciation::DepreciationClass cls, const std::optional<depreciation::InterviewAnswer>& answer);

}  // namespace sl::cli

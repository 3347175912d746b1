// The interview's answer given up front, on the command line, as the side of a print that
// has no screen: nothing is shown, and a home that needs an answer nothing gives is refused
// with the reason. The answer is a worksheet's own from an answers file (--answers FILE: the
// answer is a fact of each client's earlier returns), else the option's (--accelerated,
// --straight-line YEARS).
#pragma once

#include "cli/command_line.h"
#include "cli/command_services.h"
#include "report/worksheet_print.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sl::cli {

// The answers of one command: each worksheet's own from its file, and the option's for the
// others.
struct GivenAnswers {
  std::optional<depreciation::InterviewAnswer> option;
  std::string file;  // the answers file as its lines name it (UTF-8); empty when there is none
  struct Entry {
    depreciation::InterviewAnswer answer;
    int line = 0;  // the file's line that gives it
  };
  std::map<std::string, Entry> byName;  // by worksheet name (CP437, upper case)
};

// The answers file's text read: a header row "name,answer", then one row for each worksheet,
// its name (as the commands take a name: smith and smith.txw are SMITH) and "accelerated" or
// "straight-line N" (N the life period in whole years), in either case; fields may be quoted as
// a spreadsheet quotes them, blank lines and a line end of CR LF are taken. Anything else
// refuses the whole file: the line (from 1) and why, in one line.
struct AnswersProblem {
  int line;
  std::string reason;
};
std::variant<std::map<std::string, GivenAnswers::Entry>, AnswersProblem> parseAnswers(std::string_view text);

// The command's answers: the option's, and the file's when it names one. A file that cannot be
// read or is malformed is refused with one line on standard error ("FILE: line 3: ..."), and
// nothing comes back: the command then does nothing.
[[nodiscard]] std::optional<GivenAnswers> givenAnswers(const Command& command, CommandServices& services);

class GivenAnswer : public report::PrintSide {
 public:
  // The answer for the worksheet of that name.
  GivenAnswer(const GivenAnswers& answers, const std::string& worksheetName);
  // The option's answer alone (no file).
  explicit GivenAnswer(std::optional<depreciation::InterviewAnswer> answer);

  // The worksheet's answer when it is one the class takes; otherwise nothing, and reason() says
  // why: nothing gave one, or a life period the class does not offer.
  [[nodiscard]] std::optional<depreciation::InterviewAnswer> answerFor(depreciation::DepreciationClass cls) override;

  // The answer the worksheet has, if any (whether its class takes it or not).
  const std::optional<depreciation::InterviewAnswer>& answer() const { return answer_; }
  // Whether the last worksheet asked for an answer that nothing gave.
  bool unanswered() const { return unanswered_; }
  // Why there was no answer for the last worksheet (empty when there was one).
  const std::string& reason() const { return reason_; }

 private:
  std::optional<depreciation::InterviewAnswer> answer_;
  std::string file_;  // the answers file, when one was given
  int line_ = 0;      // its line that gives answer_; 0 when the option gives it
  std::string worksheetName_;
  bool unanswered_ = false;
  std::string reason_;
};

// The recovery method in a few words, for a table: "MACRS 27.5", "ADR S/L 40", "ACRS 19",
// "ACRS 19 S/L 35". `answer` is the interview's, for a home of an ACRS class.
std::string methodName(depreciation::DepreciationClass cls, const std::optional<depreciation::InterviewAnswer>& answer);

}  // namespace sl::cli

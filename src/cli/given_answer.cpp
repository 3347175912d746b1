// The interview's answer from the command line.
#include "cli/given_answer.h"

#include "cli/worksheet_names.h"
#include "depreciation/depreciation_interview.h"
#include "platform/characters.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace sl::cli {
namespace {

using depreciation::DepreciationClass;
using depreciation::InterviewAnswer;

// An answers file far larger than any folder's is not read whole: 30 bytes a row for
// 100,000 worksheets is 3 MB.
constexpr std::size_t kLargestAnswers = 16 << 20;

// "15, 35 or 45"
std::string periodsText(DepreciationClass cls) {
  const std::array<int, 3> periods = depreciation::lifePeriods(cls);
  return std::to_string(periods[0]) + ", " + std::to_string(periods[1]) + " or " + std::to_string(periods[2]);
}

// The result is a view into the caller's text, so that text must outlive it. Only spaces and tabs
// go: a carriage return stays, which is why parseAnswers takes it off the line itself.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Only A to Z change, whatever the locale; every other byte, such as one of a UTF-8 sequence, is
// kept as it is.
std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The fields of one CSV line, or nothing when a quote is not closed.
std::optional<std::vector<std::string>> fieldsOf(std::string_view line) {
  // Starts with one empty field, and each comma outside quotes adds another, so "a," gives two
  // fields and an empty line would give one.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes a comma is plain text. A doubled quote stands for one quote, and ++i steps
      // over its second half so that it does not close the field: "a""b" is read as a"b.
      if (c != '"')
        fields.back() += c;
      else if (i + 1 < line.size() && line[i + 1] == '"')
        fields.back() += line[++i];
      else
        quoted = false;
    } else if (c == '"') {
      // A quote opens quoting wherever it stands in a field, not just at its start: ab"c,d" is the
      // single field abc,d.
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  // The caller splits the text at line feeds first, so a quoted field cannot run over to the next
  // line; it ends here instead.
  if (quoted) return std::nullopt;
  // Trimming comes after the quotes are gone, so spaces at the ends of a quoted field are dropped
  // too.
  for (std::string& f : fields) f = std::string(trimmed(f));
  return fields;
}

// "accelerated" or "straight-line N", in either case.
std::optional<InterviewAnswer> answerOf(std::string_view text) {
  const std::string answer = lowerCase(text);
  // An answer with no straightLineYears means accelerated; answerText and answerFor rely on the
  // same rule.
  if (answer == "accelerated") return InterviewAnswer{};
  constexpr std::string_view kStraightLine = "straight-line";
  if (!answer.starts_with(kStraightLine)) return std::nullopt;
  // A view into the local answer, which has to stay a named variable while years is in use.
  const std::string_view years = trimmed(std::string_view(answer).substr(kStraightLine.size()));
  if (years.size() == answer.size() - kStraightLine.size() || years.empty() || years.size() > 3 ||
      !std::all_of(years.begin(), years.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int n = 0;
  for (const char c : years) n = n * 10 + (c - '0');
  // Whether the class offers this period is not checked here, as the class is not known until
  // answerFor.
  return InterviewAnswer{n};
}

std::string answerText(const InterviewAnswer& answer) {
  return answer.straightLineYears ? "straight-line " + std::to_string(*answer.straightLineYears) : "accelerated";
}

}  // namespace

std::variant<std::map<std::string, GivenAnswers::Entry>, AnswersProblem> parseAnswers(std::string_view text) {
  std::map<std::string, GivenAnswers::Entry> byName;
  // Left in place, the mark would become part of the first field, and the header would not match
  // "name".
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // the mark a spreadsheet may write first
  int number = 0;
  bool header = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line feed is still read; the text then becomes empty, which ends the
    // loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Blank lines count too, so the number in a message is the line's place in the file.
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (trimmed(line).empty()) {
      if (!header) return AnswersProblem{number, "the first line must be the header name,answer"};
      continue;
    }
    const std::optional<std::vector<std::string>> fields = fieldsOf(line);
    if (!fields) return AnswersProblem{number, "a quote is not closed"};
    if (!header) {
      if (fields->size() != 2 || lowerCase((*fields)[0]) != "name" || lowerCase((*fields)[1]) != "answer")
        return AnswersProblem{
            number, "the first line must be the header name,answer, not '" + platform::escapedControls(line) + "'"};
      header = true;
      continue;
    }
    if (fields->size() != 2)
      return AnswersProblem{number, std::to_string(fields->size()) + " fields where a row has two, name,answer"};
    std::variant<std::string, NameProblem> name = worksheetNameFor((*fields)[0]);
    if (const auto* problem = std::get_if<NameProblem>(&name)) return AnswersProblem{number, problem->message};
    const std::optional<InterviewAnswer> answer = answerOf((*fields)[1]);
    if (!answer)
      return AnswersProblem{number, "'" + platform::escapedControls((*fields)[1]) +
                                        "' is not an answer: accelerated, or straight-line and the life period in "
                                        "years, such as straight-line 35"};
    const std::string& worksheetName = std::get<std::string>(name);
    // The key is the name worksheetNameFor gives, so rows for smith and smith.txw collide.
    // try_emplace leaves the earlier entry alone, so at->second.line is the line of the first row.
    const auto [at, added] = byName.try_emplace(worksheetName, GivenAnswers::Entry{*answer, number});
    if (!added)
      return AnswersProblem{
          number, shownName(worksheetName) + " has an answer already, on line " + std::to_string(at->second.line)};
  }
  if (!header) return AnswersProblem{number == 0 ? 1 : number, "the file is empty: it needs the header name,answer"};
  return byName;
}

std::optional<GivenAnswers> givenAnswers(const Command& command, CommandServices& services) {
  GivenAnswers answers{command.answer, {}, {}};
  if (!command.answersFile) return answers;
  const std::string& path = *command.answersFile;
  answers.file = path == "-" ? "standard input" : shownArgument(path);
  const FileText file = readFileArgument(path, kLargestAnswers, "is larger than an answers file can be");
  if (!file.problem.empty()) {
    services.output.complain(answers.file + ": " + file.problem);
    return std::nullopt;
  }
  auto parsed = parseAnswers(file.text);
  if (const auto* problem = std::get_if<AnswersProblem>(&parsed)) {
    services.output.complain(answers.file + ": line " + std::to_string(problem->line) + ": " + problem->reason);
    return std::nullopt;
  }
  answers.byName = std::move(std::get<std::map<std::string, GivenAnswers::Entry>>(parsed));
  return answers;
}

GivenAnswer::GivenAnswer(const GivenAnswers& answers, const std::string& worksheetName)
    : answer_(answers.option), file_(answers.file), worksheetName_(worksheetName) {
  // A row of the file wins over the option's answer. Without one, line_ stays 0, which marks the
  // answer as the option's.
  if (const auto it = answers.byName.find(worksheetName); it != answers.byName.end()) {
    answer_ = it->second.answer;
    line_ = it->second.line;
  }
}

GivenAnswer::GivenAnswer(std::optional<InterviewAnswer> answer) : answer_(answer) {}

std::optional<InterviewAnswer> GivenAnswer::answerFor(DepreciationClass cls) {
  // Both results are cleared first, so one object can be asked again and reports only on the
  // latest call.
  unanswered_ = false;
  reason_.clear();
  if (!answer_) {
    // Set only when there is no answer at all; a period the class does not offer leaves it false
    // and gives just a reason.
    unanswered_ = true;
    reason_ = "the depreciation interview needs an answer: ";
    if (file_.empty())
      reason_ += "--accelerated, or --straight-line " + periodsText(cls) + " (the life period chosen)";
    else
      reason_ += "a row for " + shownName(worksheetName_) + " in " + file_ + " (accelerated, or straight-line " +
                 periodsText(cls) + "), or --accelerated or --straight-line for the worksheets not in it";
    return std::nullopt;
  }
  // An accelerated answer has no years to check and passes for every class.
  if (answer_->straightLineYears) {
    const std::array<int, 3> periods = depreciation::lifePeriods(cls);
    if (std::find(periods.begin(), periods.end(), *answer_->straightLineYears) == periods.end()) {
      // line_ decides whether the message blames the option or the file's row.
      const std::string given = line_ == 0 ? "--straight-line " + std::to_string(*answer_->straightLineYears)
                                           : file_ + " line " + std::to_string(line_) + ": " + answerText(*answer_);
      reason_ = given + " is not a life period of its class; it offers " + periodsText(cls);
      return std::nullopt;
    }
  }
  return answer_;
}

std::string methodName(DepreciationClass cls, const std::optional<InterviewAnswer>& answer) {
  // The first three classes have one fixed name and ignore the answer; the ACRS classes go on to
  // the code below.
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
  // An accelerated answer and a missing one give the same name, such as "ACRS 19".
  if (answer && answer->straightLineYears) name += " S/L " + std::to_string(*answer->straightLineYears);
  return name;
}

}  // namespace sl::cli

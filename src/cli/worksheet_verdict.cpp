// The commands' judgement of a worksheet.
#include "cli/worksheet_verdict.h"

#include "entry/entry_rules.h"
#include "failure/error_words.h"
#include "platform/cp437.h"
#include "report/worksheet_figures.h"

#include <algorithm>
#include <cmath>

namespace sl::cli {
namespace {

// Must equal the number of fields with an amount in entry::recordFields(); otherwise a record made
// wholly of NaNs would miss its short note.
constexpr std::size_t kAmounts = 18;  // the record's fields but the purchase date

}  // namespace

std::vector<std::string> ruleNotes(const worksheet::WorksheetRecord& record) {
  std::vector<std::string> notes;
  // The values that hold no number (a damaged file, often all of them) make one note.
  std::vector<std::string_view> noNumber;
  for (const entry::RecordField& field : entry::recordFields()) {
    // A null member pointer marks the purchase date, which is text and has its own check.
    if (field.amount == nullptr) {
      if (const std::optional<entry::RuleBreach> breach = entry::purchaseDateBreach(record.purchaseDate))
        notes.push_back(entry::breachNote(*breach));
      continue;
    }
    // NaN compares false with any bound, so it is taken out before the range rules see it.
    if (std::isnan(record.*field.amount)) {
      // The empty string holds the position of the first such field, keeping the notes in file
      // order while later names are still being gathered.
      if (noNumber.empty()) notes.emplace_back();  // its place among the notes
      noNumber.push_back(field.name);
      continue;
    }
    if (const std::optional<entry::RuleBreach> breach = entry::valueBreach(field, record.*field.amount))
      notes.push_back(entry::breachNote(*breach));
  }
  if (!noNumber.empty()) {
    // The search always succeeds, since a placeholder was added with the first name. The reference
    // must not be used after the pair notes are appended, because growth can move the strings.
    std::string& note = *std::find(notes.begin(), notes.end(), std::string());
    if (noNumber.size() == kAmounts) {
      note = "no amount holds a number";
      return notes;
    }
    // Joins one name as "a", two as "a and b", three as "a, b and c".
    for (std::size_t i = 0; i < noNumber.size(); ++i)
      note += std::string(i == 0 ? "" : i + 1 == noNumber.size() ? " and " : ", ") + std::string(noNumber[i]);
    note += noNumber.size() == 1 ? " holds no number" : " hold no number";
  }
  for (const entry::RuleBreach& breach : entry::pairBreaches(record)) notes.push_back(entry::breachNote(breach));
  return notes;
}

std::string failureWords(const failure::TrappedFailure& failure) {
  std::string line = failure::errorLine(failure.number, failure.detail);
  if (!failure.reason.empty()) line += ": " + failure.reason;
  // Converted once, after joining, so the parts must still be CP437 here.
  return platform::cp437ToUtf8(line);
}

std::optional<std::string> figuresFailure(const worksheet::WorksheetRecord& record) {
  const std::optional<failure::TrappedFailure> failure = failure::trapFailure([&] {
    // The figures are discarded; all() is called only for the failure it may raise inside the
    // trap.
    report::WorksheetComputation computation(report::printCopy(record), {});
    computation.all();
  });
  if (!failure) return std::nullopt;
  return failureWords(*failure);
}

void sayNotes(CommandOutput& output, const std::string& about, const std::vector<std::string>& notes) {
  for (const std::string& note : notes) output.complain(about + ": note: " + note);
}

}  // namespace sl::cli

// The one judgement the commands make of a worksheet, whichever of them reads it: a worksheet
// that prints is shown, printed, listed, exported and imported, with a note for each value
// that lies outside the entry screens' rules (naming the field and the rule); only what cannot
// print is refused, in the words of the failure that stops its print, the same for every
// command.
#pragma once

#include "cli/command_output.h"
#include "failure/failure_trap.h"
#include "worksheet/worksheet_record.h"

#include <optional>
#include <string>
#include <vector>

namespace sl::cli {

// A note for every value of the record the entry screens could not have stored, in file order,
// then the pairs: "gasUtilities 500000 is above the screens' 10000". A purchase date the
// expense screen would not take ("130188", which an older copy stored) is one of them: such a
// worksheet still prints as it did, its depreciation worked out from a date that is none.
std::vector<std::string> ruleNotes(const worksheet::WorksheetRecord& record);

// The words of a failure that stopped a worksheet's print or its file (UTF-8): the failure's
// line and, where it has one, its reason line. Every command says a failure so.
std::string failureWords(const failure::TrappedFailure& failure);

// Why the record cannot print whatever its depreciation: the failure of its figures worked out
// without any (the 0/0 of line 3, an office over a home of 0, a figure beyond the single
// range); nothing when they can be worked out.
std::optional<std::string> figuresFailure(const worksheet::WorksheetRecord& record);

// The notes as lines on standard error, each "about: note: ..." ("SMITH: note: ...").
void sayNotes(CommandOutput& output, const std::string& about, const std::vector<std::string>& notes);

}  // namespace sl::cli

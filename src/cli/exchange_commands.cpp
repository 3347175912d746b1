// export and import.
#include "cli/exchange_commands.h"

#include "cli/worksheet_json.h"
#include "cli/worksheet_names.h"
#include "cli/worksheet_verdict.h"
#include "entry/entry_rules.h"
#include "worksheet/worksheet_file.h"

namespace sl::cli {

int exportCommand(const Command& command, CommandServices& services) {
  const std::optional<std::string> name = existingWorksheet(services, command.operands.front());
  if (!name) return 1;
  worksheet::Worksheet ws{*name, {}};
  const bool exported = forWorksheet(services, *name, [&] {
    worksheet::loadWorksheet(services.fs, ws);
    std::variant<std::string, JsonProblem> json = worksheetJson(ws.name, ws.record);
    if (const auto* problem = std::get_if<JsonProblem>(&json)) {
      services.output.complain(aboutWorksheet(*name, problem->message));
      return false;
    }
    services.output.write(std::get<std::string>(json));
    // What import will say of it, said here too.
    sayNotes(services.output, shownName(*name), ruleNotes(ws.record));
    return true;
  });
  return exported ? 0 : 1;
}

// An object far larger than any worksheet's is not read whole.
constexpr std::size_t kLargestObject = 1 << 20;

int importCommand(const Command& command, CommandServices& services) {
  const std::string& path = command.operands.front();
  const std::string shownPath = path == "-" ? "standard input" : shownArgument(path);
  auto refuse = [&](const std::string& message) {
    services.output.complain(shownPath + ": " + message);
    return 1;
  };
  const FileText file = readFileArgument(path, kLargestObject, "is larger than a worksheet's object can be");
  if (!file.problem.empty()) return refuse(file.problem);
  std::variant<WorksheetObject, JsonProblem> decoded = worksheetFromJson(file.text);
  if (const auto* problem = std::get_if<JsonProblem>(&decoded)) return refuse(problem->message);
  const WorksheetObject& object = std::get<WorksheetObject>(decoded);
  std::vector<std::string> notes;
  for (const entry::RuleBreach& breach : object.breaches) notes.push_back(entry::breachNote(breach));
  // A worksheet that prints is taken with its notes, as export wrote it; one outside the entry
  // screens' rules that cannot print is refused (one within them prints once its areas are
  // entered).
  if (!notes.empty()) {
    if (const std::optional<std::string> failure = figuresFailure(object.record)) {
      std::string joined;
      for (const std::string& note : notes) joined += (joined.empty() ? "" : "; ") + note;
      return refuse("it would not print (" + *failure + "): " + joined);
    }
  }

  const std::string givenName = command.importName.value_or(object.name);
  if (givenName.empty()) return refuse("the object has no \"name\"; --name NAME names the worksheet");
  std::variant<std::string, NameProblem> name = worksheetNameFor(givenName);
  if (const auto* problem = std::get_if<NameProblem>(&name)) return refuse(problem->message);
  const std::string& worksheetName = std::get<std::string>(name);

  const platform::ProbeResult probe = services.fs.probe(worksheet::worksheetFileName(worksheetName));
  if (probe.outcome == platform::ProbeOutcome::kUnreachable) {
    services.output.complain(aboutWorksheet(worksheetName, *missingWorksheet(services.fs, worksheetName)));
    return 1;
  }
  const bool exists = probe.outcome == platform::ProbeOutcome::kFound;
  if (exists && !command.force) {
    services.output.complain(aboutWorksheet(
        worksheetName,
        "the worksheet exists (" + shownName(worksheet::worksheetFileName(worksheetName)) + "); --force replaces it"));
    return 1;
  }
  worksheet::Worksheet ws{worksheetName, {}};
  const bool stored = forWorksheet(services, worksheetName, [&] {
    if (!exists) {
      worksheet::createWorksheet(services.fs, ws, object.record);
      return true;
    }
    // As a screen stores: the record read first, so that a store by another program in
    // between is seen and kept.
    worksheet::loadWorksheet(services.fs, ws);
    ws.record = object.record;
    if (worksheet::storeWorksheet(services.fs, ws) == worksheet::StoreResult::kStored) return true;
    services.output.complain(aboutWorksheet(worksheetName,
                                            "another program has changed this worksheet meanwhile; "
                                            "it is kept as that program stored it"));
    return false;
  });
  if (stored) sayNotes(services.output, shownName(worksheetName), notes);
  return stored ? 0 : 1;
}

}  // namespace sl::cli

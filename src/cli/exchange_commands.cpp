// export and import.
#include "cli/exchange_commands.h"

#include "cli/worksheet_json.h"
#include "cli/worksheet_names.h"
#include "cli/worksheet_verdict.h"
#include "entry/entry_rules.h"
#include "worksheet/folder_listing.h"
#include "worksheet/worksheet_file.h"

namespace sl::cli {

namespace {

// One worksheet's object on standard output, indented or as a line of JSON Lines.
bool exportOne(CommandServices& services, const std::string& worksheetName, JsonLayout layout) {
  worksheet::Worksheet ws{worksheetName, {}};
  return forWorksheet(services, worksheetName, [&] {
    worksheet::loadWorksheet(services.fs, ws, worksheet::LoadFor::kReadOnly);
    std::variant<std::string, JsonProblem> json = worksheetJson(ws.name, ws.record, layout);
    if (const auto* problem = std::get_if<JsonProblem>(&json)) {
      services.output.complain(aboutWorksheet(worksheetName, problem->message));
      return false;
    }
    services.output.write(std::get<std::string>(json));
    // What import will say of it, said here too.
    sayNotes(services.output, shownName(worksheetName), ruleNotes(ws.record));
    return true;
  });
}

// The worksheets of the folder for export --all: those list lists with figures, by name; the
// others (a folder, a file no command opens by its name) each get a line, and `allNamed` is
// then false.
std::vector<std::string> everyWorksheet(CommandServices& services, bool& allNamed) {
  std::vector<std::string> names;
  allNamed = true;
  for (const platform::DirEntry& entry : worksheet::worksheetEntries(services.fs)) {
    const std::string name = entry.name.substr(0, entry.name.size() - worksheet::kWorksheetExtension.size());
    const std::string shown =
        name.empty() ? std::string(worksheet::kWorksheetExtension) : shownArgument(shownName(name));
    std::optional<std::string> problem = unopenableName(services.fs, name);
    if (entry.isDirectory) problem = "a folder, not a worksheet file";
    if (problem) {
      services.output.complain(shown + ": " + *problem);
      allNamed = false;
      continue;
    }
    names.push_back(name);
  }
  return names;
}

}  // namespace

int exportCommand(const Command& command, CommandServices& services) {
  // More than one object, or every worksheet, as JSON Lines: one object on each line.
  const JsonLayout layout = command.all || command.operands.size() > 1 ? JsonLayout::kOneLine : JsonLayout::kIndented;
  bool allDone = true;
  std::vector<std::string> names;
  if (command.all) {
    names = everyWorksheet(services, allDone);
  } else {
    for (const std::string& operand : command.operands) {
      if (const std::optional<std::string> name = existingWorksheet(services, operand))
        names.push_back(*name);
      else
        allDone = false;
    }
  }
  for (const std::string& name : names)
    if (!exportOne(services, name, layout)) allDone = false;
  return allDone ? 0 : 1;
}

namespace {

// An object far larger than any worksheet's is not read whole; nor is a file of JSON Lines far
// larger than a folder of 100,000 worksheets (about 600 bytes each) would give.
constexpr std::size_t kLargestObject = 1 << 20;
constexpr std::size_t kLargestFile = 256 << 20;

// Imports one object (`text`) named by --name or itself; `where` names it in its lines ("w.json",
// "w.json: line 3"). True when the worksheet was written.
bool importObject(const Command& command, CommandServices& services, std::string_view text, const std::string& where) {
  auto refuse = [&](const std::string& message) {
    services.output.complain(where + ": " + message);
    return false;
  };
  if (text.size() > kLargestObject) return refuse("is larger than a worksheet's object can be");
  std::variant<WorksheetObject, JsonProblem> decoded = worksheetFromJson(text);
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
    return false;
  }
  const bool exists = probe.outcome == platform::ProbeOutcome::kFound;
  if (exists && !command.force) {
    services.output.complain(aboutWorksheet(
        worksheetName,
        "the worksheet exists (" + shownName(worksheet::worksheetFileName(worksheetName)) + "); --force replaces it"));
    return false;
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
  return stored;
}

// The objects of JSON Lines, each with its line's number, blank lines left out; nothing when the
// text is one object, whose first line is not a JSON value of its own (an indented object
// begins with "{" alone, and a single line of JSON Lines is one object either way).
std::optional<std::vector<std::pair<int, std::string_view>>> jsonLines(std::string_view text) {
  std::vector<std::pair<int, std::string_view>> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (lines.empty() && !isJsonValue(line)) return std::nullopt;
    lines.emplace_back(number, line);
  }
  return lines;
}

}  // namespace

int importCommand(const Command& command, CommandServices& services) {
  const std::string& path = command.operands.front();
  const std::string shownPath = path == "-" ? "standard input" : shownArgument(path);
  const FileText file = readFileArgument(path, kLargestFile, "is larger than a file of worksheets' objects can be");
  if (!file.problem.empty()) {
    services.output.complain(shownPath + ": " + file.problem);
    return 1;
  }
  const std::optional<std::vector<std::pair<int, std::string_view>>> lines = jsonLines(file.text);
  if (!lines || lines->size() <= 1) {
    const std::string_view object = lines && lines->size() == 1 ? lines->front().second : std::string_view(file.text);
    return importObject(command, services, object, shownPath) ? 0 : 1;
  }
  if (command.importName) {
    services.output.complain(shownPath + ": --name names one worksheet, and the file holds " +
                             std::to_string(lines->size()) + " objects (JSON Lines)");
    return 1;
  }
  // Each object on its own: one refused does not keep the others from being imported.
  bool allImported = true;
  for (const auto& [number, line] : *lines)
    if (!importObject(command, services, line, shownPath + ": line " + std::to_string(number))) allImported = false;
  return allImported ? 0 : 1;
}

}  // namespace sl::cli

// export and import.
#include "cli/exchange_commands.h"

#include "cli/worksheet_json.h"
#include "cli/worksheet_names.h"
#include "worksheet/worksheet_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sl::cli {
namespace {

// An object far larger than any worksheet's is not read whole.
constexpr std::size_t kLargestObject = 1 << 20;

// Carries one worksheet between its stored record and a JSON object. Export loads the record,
// converts it and writes the text; import reads the text whole, decodes it, settles the name and
// only then creates or replaces the file. Each step that fails gives one line and ends the command
// with status 1. The loading and storing run inside forWorksheet, so a failure trapped there also
// becomes a line.
struct FileText {
  std::string text;
  std::string problem;  // empty when the text was read
};

// The file named on the command line, or standard input for "-"; a path of the user's own,
// anywhere.
FileText readFileArgument(const std::string& path) {
  FileText result;
  // Stays null for "-", so standard input is read through `in` but not closed on return.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, std::fclose);
  std::FILE* in = stdin;
  if (path != "-") {
    file.reset(std::fopen(path.c_str(), "rb"));
    if (!file) {
      result.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
      return result;
    }
    in = file.get();
  }
  char buffer[4096];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
    result.text.append(buffer, n);
    // With a limit of 1048576, 256 full blocks of 4096 bytes reach it exactly and pass; one byte
    // more, in the 257th, is refused.
    if (result.text.size() > kLargestObject) {
      result.problem = "is larger than a worksheet's object can be";
      return result;
    }
    // A short block is the end of the input or a read error, which ferror tells apart after the
    // loop.
    if (n < sizeof buffer) break;
  }
  if (std::ferror(in)) result.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
  return result;
}

}  // namespace

// The object is converted in full before any of it is written, so a record that cannot be
// converted leaves standard output empty. The lambda gives its own line for that case, since
// forWorksheet adds one only for a trapped failure.
int exportCommand(const Command& command, CommandServices& services) {
  const std::optional<std::string> name = existingWorksheet(services, command.operands.front());
  if (!name) return 1;
  worksheet::Worksheet ws{*name, {}};
  const bool exported = forWorksheet(services, *name, [&] {
    worksheet::loadWorksheet(services.fs, ws, worksheet::LoadFor::kReadOnly);
    std::variant<std::string, JsonProblem> json = worksheetJson(ws.name, ws.record);
    if (const auto* problem = std::get_if<JsonProblem>(&json)) {
      services.output.complain(aboutWorksheet(*name, problem->message));
      return false;
    }
    services.output.write(std::get<std::string>(json));
    return true;
  });
  return exported ? 0 : 1;
}

int importCommand(const Command& command, CommandServices& services) {
  const std::string& path = command.operands.front();
  const std::string shownPath = path == "-" ? "standard input" : shownArgument(path);
  // Returns the exit status, so that a refusal is a single return statement. It names the input;
  // once the worksheet's name is settled, the lines name the worksheet instead.
  auto refuse = [&](const std::string& message) {
    services.output.complain(shownPath + ": " + message);
    return 1;
  };
  const FileText file = readFileArgument(path);
  if (!file.problem.empty()) return refuse(file.problem);
  std::variant<WorksheetObject, JsonProblem> decoded = worksheetFromJson(file.text);
  // Text that cannot be decoded and an object that breaks a rule are both refused before the file
  // system is asked about the worksheet.
  if (const auto* problem = std::get_if<JsonProblem>(&decoded)) return refuse(problem->message);
  const WorksheetObject& object = std::get<WorksheetObject>(decoded);
  if (object.breach) return refuse(breachText(*object.breach));

  // --name goes before the object's own name. An empty --name is not replaced by the object's and
  // is refused below.
  const std::string givenName = command.importName.value_or(object.name);
  if (givenName.empty()) return refuse("the object has no \"name\"; --name NAME names the worksheet");
  std::variant<std::string, NameProblem> name = worksheetNameFor(givenName);
  if (const auto* problem = std::get_if<NameProblem>(&name)) return refuse(problem->message);
  const std::string& worksheetName = std::get<std::string>(name);

  // Unreachable is kept apart from not found: only a name that was probed and not found may lead
  // to createWorksheet.
  const platform::ProbeResult probe = services.fs.probe(worksheet::worksheetFileName(worksheetName));
  if (probe.outcome == platform::ProbeOutcome::kUnreachable) {
    services.output.complain(aboutWorksheet(worksheetName, *missingWorksheet(services.fs, worksheetName)));
    return 1;
  }
  const bool exists = probe.outcome == platform::ProbeOutcome::kFound;
  // --force matters only when the file is there; a new worksheet is created the same way with or
  // without it.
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
    // Must follow the load, which fills ws.record and would otherwise overwrite the imported
    // values.
    ws.record = object.record;
    // Any result but kStored leaves the other program's record in place; the line is given here
    // because forWorksheet adds none for a plain false.
    if (worksheet::storeWorksheet(services.fs, ws) == worksheet::StoreResult::kStored) return true;
    services.output.complain(aboutWorksheet(worksheetName,
                                            "another program has changed this worksheet meanwhile; "
                                            "it is kept as that program stored it"));
    return false;
  });
  return stored ? 0 : 1;
}

}  // namespace sl::cli

// list.
#include "cli/worksheet_listing.h"

#include "cli/given_answer.h"
#include "cli/worksheet_json.h"
#include "cli/worksheet_names.h"
#include "cli/worksheet_verdict.h"
#include "depreciation/rate_table.h"
#include "entry/entry_rules.h"
#include "failure/error_words.h"
#include "failure/failure_trap.h"
#include "platform/characters.h"
#include "platform/cp437.h"
#include "report/worksheet_figures.h"
#include "report/worksheet_print.h"
#include "ui/number_picture.h"
#include "worksheet/folder_listing.h"
#include "worksheet/name_rules.h"
#include "worksheet/worksheet_file.h"

#include <algorithm>
#include <array>

namespace sl::cli {
namespace {

constexpr std::string_view kAsks = "asks";
constexpr std::size_t kTableWidth = 80;
// Wide enough for every figure a worksheet the entry screens take can give.
constexpr std::string_view kAmount = "############.##";
constexpr std::string_view kPercent = "######.####";

// A figure as the print rounds it, without the blanks of its picture.
std::string plain(float value, std::string_view picture) {
  std::string text = ui::formatPicture(value, picture);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// The row of the worksheet `row.name` with its figures, or with the problem that keeps them
// from it; a failure on the way (the file, a rate table, the overflow) is raised, with ws
// loaded where the load was done.
void fillRow(ListRow& row, worksheet::Worksheet& ws, CommandServices& services, depreciation::RateTable& rateTable,
             const std::optional<depreciation::InterviewAnswer>& answer) {
  // A file gone since the folder was read is not made again by the load.
  if (const std::optional<std::string> missing = missingWorksheet(services.fs, row.name)) {
    row.problem = *missing;
    return;
  }
  GivenAnswer side(answer);
  const report::PrintInputs inputs = report::settlePrintInputs(services.fs, ws, rateTable, side);
  depreciation::DepreciationResult depreciation = inputs.depreciation;
  if (depreciation.outcome == depreciation::DepreciationOutcome::kLeftForMenu) {
    if (!side.unanswered()) {
      row.problem = side.reason();
      return;
    }
    // The figures before the depreciation are worked out all the same.
    row.asks = true;
    depreciation = {};
  }
  report::WorksheetComputation computation(inputs.record, depreciation);
  computation.all();
  const report::WorksheetFigures& f = computation.figures();
  row.businessPercent = f.businessPercent;
  row.line8d = f.deductibleBusinessTotal;
  row.line9 = inputs.record.businessExpenses;
  row.line15 = f.indirectAllowed;
  row.line17 = f.depreciationAllowed;
  row.line19 = f.excessCarried;
  if (report::isRented(inputs.record))
    row.method = "rented";
  else if (row.asks)
    row.method = kAsks;
  else
    row.method = methodName(depreciation::depreciationClassOf(inputs.record), answer);
  row.description = row.asks ? std::string(kAsks) : depreciation.depreciationDescription;
}

// Why no command can open the file of this name by its name, and how to make it one that
// opens; nothing when `show NAME` opens it. A worksheet's name is in upper case and keeps the
// rule of worksheet names, so Mixed.TXW (show Mixed opens MIXED.TXW) is not one.
std::optional<std::string> unopenableName(platform::FileSystem& fs, const std::string& name) {
  const std::string upper = platform::upperCase(name);
  std::string_view why;
  switch (worksheet::worksheetNameFault(name)) {
    case worksheet::NameFault::kNone: {
      if (name == upper) return std::nullopt;
      const std::string file = worksheet::worksheetFileName(upper);
      // A rename must not take another worksheet's place.
      if (fs.probe(file).outcome != platform::ProbeOutcome::kNotFound)
        return "no command opens it by this name (not in upper case), and " + shownName(file) +
               " is another file: rename it to a name of its own in upper case";
      return "no command opens it by this name (not in upper case): rename it to " + shownName(file);
    }
    case worksheet::NameFault::kEmpty:
      why = "no name before .TXW";
      break;
    case worksheet::NameFault::kPoint:
      why = "a '.' in it";
      break;
    case worksheet::NameFault::kTooLong:
      why = "more than 8 characters";
      break;
    case worksheet::NameFault::kNotPlain:
      why = "a character no worksheet's name holds";
      break;
  }
  return "no command opens it by this name (" + std::string(why) +
         "): rename it to at most 8 upper-case letters and digits";
}

ListRow rowFor(CommandServices& services, const platform::DirEntry& entry, depreciation::RateTable& rateTable,
               const std::optional<depreciation::InterviewAnswer>& answer) {
  ListRow row;
  row.name = entry.name.substr(0, entry.name.size() - worksheet::kWorksheetExtension.size());
  if (entry.isDirectory) {
    row.problem = "a folder, not a worksheet file";
    return row;
  }
  // Every name the list gives is one the commands open: a file that cannot be named is no row
  // of figures, but says what to do.
  if (const std::optional<std::string> unopenable = unopenableName(services.fs, row.name)) {
    row.problem = *unopenable;
    return row;
  }
  worksheet::Worksheet ws{row.name, {}};
  if (const auto failure = failure::trapFailure([&] { fillRow(row, ws, services, rateTable, answer); }))
    row.problem = failureWords(*failure);  // as show says it
  if (ws.filed) row.notes = ruleNotes(ws.record);
  return row;
}

// The name as it stands in a line: a control character of it (an escape sequence, a line end,
// which a file name may hold) written as \xHH, so that the list cannot change the terminal
// and every worksheet stays one row and one CSV record.
// The file with no name before its ".TXW" is shown by its file name.
std::string shownRowName(const ListRow& row) {
  if (row.name.empty()) return std::string(worksheet::kWorksheetExtension);
  return platform::escapedControls(platform::cp437ToUtf8(row.name));
}

// The cells of a row that has its figures, in column order.
std::array<std::string, 8> cells(const ListRow& row) {
  auto dependent = [&row](float value) { return row.asks ? std::string(kAsks) : plain(value, kAmount); };
  return {shownRowName(row),          plain(row.businessPercent, kPercent),
          plain(row.line8d, kAmount), plain(row.line9, kAmount),
          plain(row.line15, kAmount), dependent(row.line17),
          dependent(row.line19),      row.method};
}

// The table's columns, of the cells: all but line 9 (the business expenses as entered, which
// the CSV has), so that a row fits 80 columns at the widest figures of a worksheet the entry
// screens take: a percent of 100.0000, a line 8d of 1,999,999.00, lines 15 and 17 of 999,999.00,
// a line 19 of 3,049,997.00 and the method "ACRS 19 S/L 35" take 74.
constexpr std::array<std::size_t, 7> kTableCells = {0, 1, 2, 4, 5, 6, 7};
constexpr std::array<std::string_view, 7> kHeaders = {"NAME",    "PERCENT", "LINE 8D", "LINE 15",
                                                      "LINE 17", "LINE 19", "METHOD"};

// The columns a character takes in the table: UTF-8 bytes that begin a character.
std::size_t columnsOf(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string padded(std::string_view text, std::size_t width, bool right) {
  const std::string fill(width > columnsOf(text) ? width - columnsOf(text) : 0, ' ');
  return right ? fill + std::string(text) : std::string(text) + fill;
}

// The text broken between words into lines of at most `width` columns after `indent` blanks,
// the first line without them (it follows the name); a word longer than a line stands whole.
std::string wrapped(std::string_view text, std::size_t indent, std::size_t width) {
  std::string out;
  std::size_t used = 0;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
    if (used > 0 && used + 1 + columnsOf(word) > width) {
      out += "\n" + std::string(indent, ' ');
      used = 0;
    }
    if (used > 0) {
      out += ' ';
      ++used;
    }
    out += word;
    used += columnsOf(word);
  }
  return out;
}

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::vector<ListRow> listRows(CommandServices& services, const std::optional<depreciation::InterviewAnswer>& answer) {
  depreciation::RateTable rateTable;  // one for the run, as the screens keep one
  std::vector<ListRow> rows;
  for (const platform::DirEntry& entry : worksheet::worksheetEntries(services.fs))
    rows.push_back(rowFor(services, entry, rateTable, answer));
  return rows;
}

std::string listTable(const std::vector<ListRow>& rows) {
  std::array<std::size_t, kHeaders.size()> widths{};
  for (std::size_t c = 0; c < kHeaders.size(); ++c) widths[c] = kHeaders[c].size();
  std::vector<std::array<std::string, kHeaders.size()>> table;
  for (const ListRow& row : rows) {
    if (!row.problem.empty()) {
      widths[0] = std::max(widths[0], columnsOf(shownRowName(row)));
      continue;
    }
    const std::array<std::string, 8> all = cells(row);
    std::array<std::string, kHeaders.size()>& shown = table.emplace_back();
    for (std::size_t c = 0; c < shown.size(); ++c) shown[c] = all[kTableCells[c]];
    for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], columnsOf(shown[c]));
  }
  auto line = [&widths](const auto& columns) {
    std::string text;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const bool last = c + 1 == columns.size();
      if (c > 0) text += ' ';
      // The name and the method stand left, the figures right.
      text += last ? std::string(columns[c]) : padded(columns[c], widths[c], c > 0);
    }
    return text + "\n";
  };
  std::string out = line(kHeaders);
  std::size_t next = 0;
  const std::size_t indent = widths[0] + 1;
  const std::size_t width = kTableWidth > indent ? kTableWidth - indent : 1;
  for (const ListRow& row : rows) {
    if (row.problem.empty())
      out += line(table[next++]);
    else
      out += padded(shownRowName(row), widths[0], false) + " " + wrapped(row.problem, indent, width) + "\n";
    // Each note on lines of its own below, where the figures begin.
    for (const std::string& note : row.notes)
      out += std::string(indent, ' ') + wrapped("note: " + note, indent, width) + "\n";
  }
  return out;
}

std::string listCsv(const std::vector<ListRow>& rows) {
  std::string out = "name,business_percent,line_8d,line_9,line_15,line_17,line_19,method,description,problem,notes\n";
  for (const ListRow& row : rows) {
    std::array<std::string, 11> fields;
    fields[0] = shownRowName(row);
    if (row.problem.empty()) {
      const std::array<std::string, 8> c = cells(row);
      std::copy(c.begin() + 1, c.end(), fields.begin() + 1);
      fields[8] = platform::cp437ToUtf8(row.description);
    } else {
      fields[9] = row.problem;
    }
    for (const std::string& note : row.notes) fields[10] += (fields[10].empty() ? "" : "; ") + note;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i > 0 ? "," : "") + csvField(fields[i]);
    out += "\n";
  }
  return out;
}

int listCommand(const Command& command, CommandServices& services) {
  const std::vector<ListRow> rows = listRows(services, command.answer);
  services.output.write(command.csv ? listCsv(rows) : listTable(rows));
  // One line on standard error for each worksheet that could not be listed, as for every
  // command, so that a script sees them without reading the rows.
  bool allListed = true;
  for (const ListRow& row : rows) {
    if (row.problem.empty()) continue;
    services.output.complain(shownRowName(row) + ": " + row.problem);
    allListed = false;
  }
  return allListed ? 0 : 1;
}

}  // namespace sl::cli

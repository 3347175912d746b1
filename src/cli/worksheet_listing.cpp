// list.
#include "cli/worksheet_listing.h"

#include "cli/given_answer.h"
#include "cli/worksheet_json.h"
#include "cli/worksheet_names.h"
#include "depreciation/rate_table.h"
#include "entry/entry_rules.h"
#include "failure/error_words.h"
#include "failure/failure_trap.h"
#include "platform/cp437.h"
#include "report/worksheet_figures.h"
#include "report/worksheet_print.h"
#include "ui/number_picture.h"
#include "worksheet/folder_listing.h"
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
// from it; a failure on the way (the file, a rate table, the overflow) is raised.
void fillRow(ListRow& row, CommandServices& services, depreciation::RateTable& rateTable,
             const std::optional<depreciation::InterviewAnswer>& answer) {
  // A file gone since the folder was read is not made again by the load.
  if (const std::optional<std::string> missing = missingWorksheet(services.fs, row.name)) {
    row.problem = *missing;
    return;
  }
  worksheet::Worksheet ws{row.name, {}};
  worksheet::loadWorksheet(services.fs, ws, worksheet::LoadFor::kReadOnly);
  if (const std::optional<entry::RuleBreach> breach = entry::entryRuleBreach(ws.record)) {
    row.problem = "damaged: " + breachText(*breach);
    return;
  }
  GivenAnswer side(answer);
  const report::PrintInputs inputs =
      report::settlePrintInputs(services.fs, ws, rateTable, side, worksheet::LoadFor::kReadOnly);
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

ListRow rowFor(CommandServices& services, const platform::DirEntry& entry, depreciation::RateTable& rateTable,
               const std::optional<depreciation::InterviewAnswer>& answer) {
  ListRow row;
  row.name = entry.name.substr(0, entry.name.size() - worksheet::kWorksheetExtension.size());
  if (entry.isDirectory) {
    row.problem = "a folder, not a worksheet file";
    return row;
  }
  if (const auto failure = failure::trapFailure([&] { fillRow(row, services, rateTable, answer); }))
    row.problem = platform::cp437ToUtf8(failure::errorLine(failure->number, failure->detail));
  return row;
}

// The cells of a row that has its figures, in column order.
std::array<std::string, 8> cells(const ListRow& row) {
  auto dependent = [&row](float value) { return row.asks ? std::string(kAsks) : plain(value, kAmount); };
  return {platform::cp437ToUtf8(row.name), plain(row.businessPercent, kPercent),
          plain(row.line8d, kAmount),      plain(row.line9, kAmount),
          plain(row.line15, kAmount),      dependent(row.line17),
          dependent(row.line19),           row.method};
}

constexpr std::array<std::string_view, 8> kHeaders = {"NAME",    "PERCENT", "LINE 8D", "LINE 9",
                                                      "LINE 15", "LINE 17", "LINE 19", "METHOD"};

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
  std::array<std::size_t, 8> widths{};
  for (std::size_t c = 0; c < kHeaders.size(); ++c) widths[c] = kHeaders[c].size();
  std::vector<std::array<std::string, 8>> table;
  for (const ListRow& row : rows) {
    if (!row.problem.empty()) {
      widths[0] = std::max(widths[0], columnsOf(platform::cp437ToUtf8(row.name)));
      continue;
    }
    table.push_back(cells(row));
    for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], columnsOf(table.back()[c]));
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
  for (const ListRow& row : rows) {
    if (row.problem.empty())
      out += line(table[next++]);
    else
      out += padded(platform::cp437ToUtf8(row.name), widths[0], false) + " " +
             wrapped(row.problem, widths[0] + 1, kTableWidth > widths[0] + 1 ? kTableWidth - widths[0] - 1 : 1) + "\n";
  }
  return out;
}

std::string listCsv(const std::vector<ListRow>& rows) {
  std::string out = "name,business_percent,line_8d,line_9,line_15,line_17,line_19,method,description,problem\n";
  for (const ListRow& row : rows) {
    std::array<std::string, 10> fields;
    fields[0] = platform::cp437ToUtf8(row.name);
    if (row.problem.empty()) {
      const std::array<std::string, 8> c = cells(row);
      std::copy(c.begin() + 1, c.end(), fields.begin() + 1);
      fields[8] = platform::cp437ToUtf8(row.description);
    } else {
      fields[9] = row.problem;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i > 0 ? "," : "") + csvField(fields[i]);
    out += "\n";
  }
  return out;
}

int listCommand(const Command& command, CommandServices& services) {
  const std::vector<ListRow> rows = listRows(services, command.answer);
  services.output.write(command.csv ? listCsv(rows) : listTable(rows));
  const bool allListed = std::all_of(rows.begin(), rows.end(), [](const ListRow& row) { return row.problem.empty(); });
  return allListed ? 0 : 1;
}

}  // namespace sl::cli

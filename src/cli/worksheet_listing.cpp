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
#include <charconv>

namespace sl::cli {
namespace {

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
             const GivenAnswers& answers) {
  // A file gone since the folder was read is not made again by the load.
  if (const std::optional<std::string> missing = missingWorksheet(services.fs, row.name)) {
    row.problem = *missing;
    return;
  }
  GivenAnswer side(answers, row.name);
  const report::PrintInputs inputs =
      report::settlePrintInputs(services.fs, ws, rateTable, side, worksheet::LoadFor::kReadOnly);
  depreciation::DepreciationResult depreciation = inputs.depreciation;
  row.depreciated = depreciation.outcome != depreciation::DepreciationOutcome::kLeftForMenu;
  // Without the interview's answer, the figures before the depreciation are worked out all the
  // same, and the problem says what answer it needs.
  if (!row.depreciated) depreciation = {};
  report::WorksheetComputation computation(inputs.record, depreciation);
  computation.all();
  row.figures = computation.figures();
  row.businessExpenses = inputs.record.businessExpenses;
  row.grossProfit = inputs.record.grossProfit;
  row.figured = true;
  if (!row.depreciated) {
    row.problem = side.reason();
    return;
  }
  row.method = report::isRented(inputs.record)
                   ? "rented"
                   : methodName(depreciation::depreciationClassOf(inputs.record), side.answer());
  row.description = depreciation.depreciationDescription;
}

ListRow rowFor(CommandServices& services, const platform::DirEntry& entry, depreciation::RateTable& rateTable,
               const GivenAnswers& answers) {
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
  if (const auto failure = failure::trapFailure([&] { fillRow(row, ws, services, rateTable, answers); }))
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

// A column of the list: its CSV header (and JSON Lines member), its header in the table (none
// for a column only the CSV has), and the value of a row. A figure stands as the print rounds
// it; one worked out from the depreciation is empty while the depreciation is not settled.
struct Column {
  std::string_view csv;
  std::string_view table;
  enum class Kind { kName, kPercentage, kFigure, kText } kind;
  bool afterDepreciation = false;
  float (*figure)(const ListRow&) = nullptr;
  std::string (*text)(const ListRow&) = nullptr;
};

float part(const ListRow& r, report::DeductibleLine line) { return r.figures.deductiblePart[line]; }

// In the CSV's order: the columns it always had first, so that a script that reads them by
// place goes on reading them, then the lines a preparer copies to the return and to next year.
// The table keeps to 80 columns for every worksheet the entry screens take: it leaves out
// line 9 (the business expenses as entered) and the later columns, so that its widest row (a
// percent of 100.0000, a line 8d of 1,999,999.00, lines 15 and 17 of 999,999.00, a line 19 of
// 3,049,997.00 and the method "ACRS 19 S/L 35") takes 74.
const std::array<Column, 20> kColumns = {{
    {"name", "NAME", Column::Kind::kName, false, nullptr, shownRowName},
    {"business_percent", "PERCENT", Column::Kind::kPercentage, false,
     [](const ListRow& r) { return r.figures.businessPercent; }},
    {"line_8d", "LINE 8D", Column::Kind::kFigure, false,
     [](const ListRow& r) { return r.figures.deductibleBusinessTotal; }},
    {"line_9", "", Column::Kind::kFigure, false, [](const ListRow& r) { return r.businessExpenses; }},
    {"line_15", "LINE 15", Column::Kind::kFigure, false, [](const ListRow& r) { return r.figures.indirectAllowed; }},
    {"line_17", "LINE 17", Column::Kind::kFigure, true, [](const ListRow& r) { return r.figures.depreciationAllowed; }},
    {"line_19", "LINE 19", Column::Kind::kFigure, true, [](const ListRow& r) { return r.figures.excessCarried; }},
    {"method", "METHOD", Column::Kind::kText, false, nullptr, [](const ListRow& r) { return r.method; }},
    {"description", "", Column::Kind::kText, false, nullptr,
     [](const ListRow& r) { return platform::cp437ToUtf8(r.description); }},
    {"problem", "", Column::Kind::kText, false, nullptr, [](const ListRow& r) { return r.problem; }},
    {"line_8a", "", Column::Kind::kFigure, false, [](const ListRow& r) { return part(r, report::kMortgageInterest); }},
    {"line_8b", "", Column::Kind::kFigure, false, [](const ListRow& r) { return part(r, report::kPropertyTax); }},
    {"line_8c", "", Column::Kind::kFigure, false, [](const ListRow& r) { return part(r, report::kCasualtyLosses); }},
    {"line_10h", "", Column::Kind::kFigure, false, [](const ListRow& r) { return r.figures.indirectBusinessTotal; }},
    {"line_11", "", Column::Kind::kFigure, true, [](const ListRow& r) { return r.figures.depreciationBusinessPart; }},
    {"line_12", "", Column::Kind::kFigure, false, [](const ListRow& r) { return r.grossProfit; }},
    {"line_18", "", Column::Kind::kFigure, true, [](const ListRow& r) { return r.figures.businessIncome; }},
    {"carry_forward_expenses", "", Column::Kind::kFigure, false,
     [](const ListRow& r) { return r.figures.expenseCarryForwardNext; }},
    {"carry_forward_depreciation", "", Column::Kind::kFigure, true,
     [](const ListRow& r) { return r.figures.depreciationCarryForwardNext; }},
    {"notes", "", Column::Kind::kText, false, nullptr,
     [](const ListRow& r) {
       std::string joined;
       for (const std::string& note : r.notes) joined += (joined.empty() ? "" : "; ") + note;
       return joined;
     }},
}};

// The value of a column for a row: a figure as the print rounds it, without the blanks of its
// picture; nothing where the row has no such figure.
std::optional<std::string> value(const Column& column, const ListRow& row) {
  if (column.text != nullptr) return column.text(row);
  if (!row.figured || (column.afterDepreciation && !row.depreciated)) return std::nullopt;
  return plain(column.figure(row), column.kind == Column::Kind::kPercentage ? kPercent : kAmount);
}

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

std::vector<ListRow> listRows(CommandServices& services, const GivenAnswers& answers) {
  depreciation::RateTable rateTable;  // one for the run, as the screens keep one
  std::vector<ListRow> rows;
  for (const platform::DirEntry& entry : worksheet::worksheetEntries(services.fs))
    rows.push_back(rowFor(services, entry, rateTable, answers));
  return rows;
}

std::string listTable(const std::vector<ListRow>& rows) {
  std::vector<const Column*> columns;
  for (const Column& c : kColumns)
    if (!c.table.empty()) columns.push_back(&c);
  std::vector<std::size_t> widths;
  for (const Column* c : columns) widths.push_back(c->table.size());
  // The cells of each row that has figures; a figure not worked out is blank.
  std::vector<std::vector<std::string>> table;
  for (const ListRow& row : rows) {
    if (!row.figured) {
      widths[0] = std::max(widths[0], columnsOf(shownRowName(row)));
      continue;
    }
    std::vector<std::string>& cells = table.emplace_back();
    for (std::size_t c = 0; c < columns.size(); ++c) {
      cells.push_back(value(*columns[c], row).value_or(""));
      widths[c] = std::max(widths[c], columnsOf(cells.back()));
    }
  }
  auto line = [&](const auto& cells) {
    std::string text;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const bool last = c + 1 == cells.size();
      if (c > 0) text += ' ';
      // The name and the method stand left, the figures right.
      const bool right = columns[c]->kind == Column::Kind::kPercentage || columns[c]->kind == Column::Kind::kFigure;
      text += last ? std::string(cells[c]) : padded(cells[c], widths[c], right);
    }
    while (text.ends_with(' ')) text.pop_back();
    return text + "\n";
  };
  std::vector<std::string_view> headers;
  for (const Column* c : columns) headers.push_back(c->table);
  std::string out = line(headers);
  std::size_t next = 0;
  const std::size_t indent = widths[0] + 1;
  const std::size_t width = kTableWidth > indent ? kTableWidth - indent : 1;
  for (const ListRow& row : rows) {
    // A row with its figures, and what it lacks on lines of its own below, where the figures
    // begin; a row without says its problem beside the name.
    if (row.figured) {
      out += line(table[next++]);
      if (!row.problem.empty()) out += std::string(indent, ' ') + wrapped(row.problem, indent, width) + "\n";
    } else {
      out += padded(shownRowName(row), widths[0], false) + " " + wrapped(row.problem, indent, width) + "\n";
    }
    for (const std::string& note : row.notes)
      out += std::string(indent, ' ') + wrapped("note: " + note, indent, width) + "\n";
  }
  return out;
}

std::string listCsv(const std::vector<ListRow>& rows) {
  std::string out;
  for (const Column& c : kColumns) out += (out.empty() ? "" : ",") + std::string(c.csv);
  out += "\n";
  for (const ListRow& row : rows) {
    for (std::size_t i = 0; i < kColumns.size(); ++i)
      out += (i > 0 ? "," : "") + csvField(value(kColumns[i], row).value_or(""));
    out += "\n";
  }
  return out;
}

std::string listJsonLines(const std::vector<ListRow>& rows) {
  std::string out;
  for (const ListRow& row : rows) {
    std::vector<JsonMember> members;
    for (const Column& c : kColumns) {
      JsonMember& m = members.emplace_back();
      m.name = c.csv;
      const std::optional<std::string> v = value(c, row);
      if (c.csv == "notes") {
        m.kind = JsonMember::Kind::kTexts;
        m.texts = row.notes;
      } else if (c.kind == Column::Kind::kName || c.kind == Column::Kind::kText) {
        m.kind = JsonMember::Kind::kText;
        m.text = v.value_or("");
      } else if (v) {
        m.kind = JsonMember::Kind::kNumber;
        std::from_chars(v->data(), v->data() + v->size(), m.number);  // the figure as the print rounds it
      }
    }
    out += jsonLine(members);
  }
  return out;
}

int listCommand(const Command& command, CommandServices& services) {
  const std::optional<GivenAnswers> answers = givenAnswers(command, services);
  if (!answers) return 1;
  const std::vector<ListRow> rows = listRows(services, *answers);
  services.output.write(command.csv ? listCsv(rows) : command.json ? listJsonLines(rows) : listTable(rows));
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

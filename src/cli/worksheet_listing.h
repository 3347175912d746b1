// list: every worksheet of the current folder (those Display File Names lists) with the
// figures of its print: the business percentage, the business parts of lines 8a to 8d and 10h,
// lines 9, 11, 12, 15, 17, 18 and 19, the carry-forwards to 1989 and the depreciation method;
// as a table of 80 columns (the percent, lines 8d, 15, 17 and 19 and the method), as CSV or as
// JSON Lines.
#pragma once

#include "cli/command_line.h"
#include "cli/command_services.h"
#include "cli/given_answer.h"
#include "report/worksheet_figures.h"

#include <string>
#include <vector>

namespace sl::cli {

struct ListRow {
  std::string name;  // the worksheet's name (CP437), as its file names it
  // UTF-8: why the row lacks figures (a damaged file, an error), or those after the
  // depreciation (the interview's answer it needs); empty when it has them all.
  std::string problem;
  // The values outside the entry screens' rules (ruleNotes), also beside a problem.
  std::vector<std::string> notes;
  bool figured = false;      // the figures before the depreciation were worked out
  bool depreciated = false;  // so were those after it
  report::WorksheetFigures figures;
  float businessExpenses = 0;  // line 9
  float grossProfit = 0;       // line 12
  std::string method;          // in a few words
  std::string description;     // the line the print names it with (CP437)
};

// A row for each worksheet, in the listing's order. The print's own steps work out each row.
std::vector<ListRow> listRows(CommandServices& services, const GivenAnswers& answers);

// The rows as an aligned table (a header line first), as CSV (a header row first) and as JSON
// Lines (one object for each, its members the CSV's columns, the figures as numbers or null,
// the notes an array), UTF-8.
std::string listTable(const std::vector<ListRow>& rows);
std::string listCsv(const std::vector<ListRow>& rows);
std::string listJsonLines(const std::vector<ListRow>& rows);

// Exit status 0 when every worksheet was listed with its figures, 1 when a row says a problem;
// each such row is also a line on standard error ("SMITH: ...").
[[nodiscard]] int listCommand(const Command& command, CommandServices& services);

}  // namespace sl::cli

// list: every worksheet of the current folder (those Display File Names lists) with the
// figures of its print: the business percentage, line 8d's business part, lines 9, 15, 17 and
// 19, and the depreciation method; as a table of 80 columns (without line 9) or as CSV.
#pragma once

#include "cli/command_line.h"
#include "cli/command_services.h"

#include <string>
#include <vector>

namespace sl::cli {

struct ListRow {
  std::string name;     // the worksheet's name (CP437)
  std::string problem;  // UTF-8; when not empty the row says only this (what keeps it from printing)
  // The values outside the entry screens' rules (ruleNotes), also beside a problem.
  std::vector<std::string> notes;
  bool asks = false;  // the depreciation needs the interview's answer, and no option gave it
  float businessPercent = 0;
  float line8d = 0;  // the business part
  float line9 = 0;
  float line15 = 0;  // 0 for "No Further Deduction"
  float line17 = 0;
  float line19 = 0;
  std::string method;       // in a few words
  std::string description;  // the line the print names it with (CP437)
};

// A row for each worksheet, in the listing's order. The print's own steps work out each row.
std::vector<ListRow> listRows(CommandServices& services, const std::optional<depreciation::InterviewAnswer>& answer);

// The rows as an aligned table (a header line first) and as CSV (a header row first), UTF-8.
std::string listTable(const std::vector<ListRow>& rows);
std::string listCsv(const std::vector<ListRow>& rows);

// Exit status 0 when every worksheet was listed with its figures, 1 when a row says a problem;
// each such row is also a line on standard error ("SMITH: ...").
int listCommand(const Command& command, CommandServices& services);

}  // namespace sl::cli

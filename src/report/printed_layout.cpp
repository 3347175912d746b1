// The printed worksheet's two pages, character for character.
#include "report/printed_layout.h"

#include "platform/checked_math.h"
#include "ui/number_picture.h"

#include <cstdlib>
#include <string_view>

namespace sl::report {
namespace {

// Printer columns, counted from 1.
constexpr int kTitleCol = 15;
constexpr int kPageCol = 70;
constexpr int kLongLabelCol = 4;  // lines 10 to 19
constexpr int kLabelCol = 5;      // lines 1 to 9
constexpr int kSubLabelCol = 8;   // section names and the lettered lines
constexpr int kSectionCol = 10;   // "---- ... ----" headings and page 2's texts
constexpr int kDepreciationTotalLabelCol = 20;
constexpr int kCountCol = 58;
constexpr int kPercentCol = 59;
constexpr int kBusinessPercentCol = 70;
constexpr int kTotalCol = 40;
constexpr int kBusinessCol = 55;
constexpr int kBracketCol = 67;  // "<" just before the limitation column
constexpr int kLimitationCol = 68;
constexpr int kNoFurtherCol = 58;
constexpr int kCarryLabelCol = 20;  // page 2's carry-forward lines
// "Indirect Expenses: " has 19 characters, so from column 20 it ends at column 38. Amounts set at
// column 39 therefore line up with an amount printed directly behind that label.
constexpr int kCarryAmountCol = 39;

constexpr std::string_view kRule = "----------";
constexpr std::string_view kNoFurtherDeduction = "No Further Deduction";
constexpr std::string_view kCarryHeading = "---- CARRY FORWARD'S TO 1989 ----";
constexpr std::string_view kDepreciationLabel = "Depreciation: ";
constexpr std::string_view kIndirectLabel = "Indirect Expenses: ";

std::string amount(float value) { return ui::formatPicture(value, ui::kAmountPicture); }
std::string count(float value) { return ui::formatPicture(value, ui::kCountPicture); }
std::string percent(float value) { return ui::formatPicture(value, ui::kPercentPicture); }
// The bracket takes one column, so printing this at kBracketCol (67) puts the amount itself at
// column 68, in line with the plain amounts at kLimitationCol.
std::string bracketed(float value) { return "<" + amount(value) + ">"; }

// Leaves the position at column 1, which the next item's column positioning builds on. An empty
// text still writes the blanks up to `col`; a truly empty line needs a bare lineEnd().
void line(PrinterPort& p, int col, std::string_view text) {
  p.at(col, text);
  p.lineEnd();
}

void countLine(PrinterPort& p, std::string_view label, float value) {
  p.at(kLabelCol, label);
  line(p, kCountCol, count(value));
}

void percentLine(PrinterPort& p, float value) {
  p.at(kPercentCol, percent(value));
  p.print(" %");
  p.lineEnd();
}

void businessPercentLine(PrinterPort& p, float value) {
  p.at(kSubLabelCol, "PERCENTAGE OF HOME USED FOR BUSINESS");
  p.at(kBusinessPercentCol, percent(value));
  p.print("%");
  p.lineEnd();
}

void columnHeads(PrinterPort& p) {
  p.at(kTotalCol, "TOTAL EXPENSE");
  line(p, kBusinessCol, "BUSINESS PART *");
}

void columnRules(PrinterPort& p) {
  p.at(kTotalCol, kRule);
  line(p, kBusinessCol, kRule);
}

void twoColumnLine(PrinterPort& p, std::string_view label, float total, float business) {
  p.at(kSubLabelCol, label);
  p.at(kTotalCol, amount(total));
  line(p, kBusinessCol, amount(business));
}

// A limitation line: its figure when there is something to deduct, else the notice, which
// column positioning moves to the next line when the label runs past its column.
void limitationLine(PrinterPort& p, std::string_view label, bool deducts, const std::string& figure, int figureCol) {
  p.at(kLongLabelCol, label);
  if (deducts) {
    line(p, figureCol, figure);
  } else {
    line(p, kNoFurtherCol, kNoFurtherDeduction);
  }
}

// Indexed by the same number as DeductibleLine and the deductiblePart figures, so the order here
// must follow the enumerators. A missing label would still compile and print as an empty text.
constexpr std::string_view kDeductibleLabels[kDeductibleLines] = {"a) Mortgage Interest", "b) Property Taxes",
                                                                  "c) Casualty Losses"};
constexpr std::string_view kIndirectLabels[kIndirectLines] = {
    "a) Electric Utilities", "b) Gas Utilities", "c) Other Utilities", "d) Insurance", "e) Maintenance", "f) Rent"};

// `f` is bound before anything is worked out, and the code counts on it showing what each later
// lineN() call stores. A figure must therefore be read after its own call, not saved beforehand.
void printUsageBasis(PrinterPort& p, WorksheetComputation& c) {
  const worksheet::WorksheetRecord& r = c.record();
  const WorksheetFigures& f = c.figures();
  p.lineEnd();
  line(p, kSectionCol, "---- USAGE BASIS ---");
  line(p, kSubLabelCol, "AREA BASIS");
  countLine(p, "1. Area used for business", r.officeArea);
  countLine(p, "2. Total area of home", r.homeArea);
  // The label goes out before line3() because line3() can throw: the stream then ends with this
  // label and no line end, which the test for areas never entered expects.
  p.at(kLabelCol, "3. Percentage of home area used for business");
  c.line3();
  percentLine(p, f.areaPercent);
  if (!c.timeBasis()) {
    p.lineEnd();
    businessPercentLine(p, f.areaPercent);
  }
  p.lineEnd();
  line(p, kSubLabelCol, "TIME USAGE BASIS");
  if (c.timeSectionUsed()) {
    c.line4();
    countLine(p, "4. Hours facility used", f.hoursUsed);
    countLine(p, "5. Total hours available", worksheet::kHoursInYear);
    c.line6();
    p.at(kLabelCol, "6. Percentage of time used for business");
    percentLine(p, f.timePercent);
    c.line7();
    p.at(kLabelCol, "7. Percentage of home usage for business");
    percentLine(p, f.businessPercent);
    p.lineEnd();
    businessPercentLine(p, f.businessPercent);
  } else {
    p.at(kLabelCol, "4. Hours facility used");
    // The empty text still pads the line: the label ends at column 26, so 31 blanks follow up to
    // column 57 before the line end. A plain lineEnd() would change the stream.
    line(p, kCountCol, "");
    line(p, kSubLabelCol, "Time Usage Basis Not Used");
  }
}

void printExpenses(PrinterPort& p, WorksheetComputation& c) {
  const worksheet::WorksheetRecord& r = c.record();
  const WorksheetFigures& f = c.figures();
  p.lineEnd();
  line(p, kSectionCol, "---- EXPENSES ----");
  line(p, kLabelCol, "8. Business percentage of otherwise deductible expenses:");
  columnHeads(p);
  // One index picks the enumerator, the label and the business part. line8() has to run first, as
  // the business column is read from the figures in the same pass; the total column is asked from
  // the computation by enumerator.
  for (int i = 0; i < kDeductibleLines; ++i) {
    const auto which = static_cast<DeductibleLine>(i);
    c.line8(which);
    twoColumnLine(p, kDeductibleLabels[i], c.deductibleAmount(which), f.deductiblePart[i]);
  }
  columnRules(p);
  c.line8d();
  twoColumnLine(p, "d) Totals", f.deductibleTotal, f.deductibleBusinessTotal);
  p.lineEnd();
  p.at(kLabelCol, "9. Business Expenses");
  line(p, kBusinessCol, amount(r.businessExpenses));
  p.lineEnd();
  line(p, kLongLabelCol, "10. Indirect Expenses for Business Use of Home.");
  columnHeads(p);
  for (int i = 0; i < kIndirectLines; ++i) {
    const auto which = static_cast<IndirectLine>(i);
    c.line10(which);
    twoColumnLine(p, kIndirectLabels[i], c.indirectAmount(which), f.indirectPart[i]);
  }
  c.line10g();
  p.at(kSubLabelCol, "g) Carry Forward from 1987");
  line(p, kBusinessCol, amount(r.expenseCarryForward));
  columnRules(p);
  c.line10h();
  twoColumnLine(p, "h) Totals", f.indirectTotal, f.indirectBusinessTotal);
  p.lineEnd();
  c.line11();
  p.at(kLongLabelCol, "11. Depreciation");
  // The full amount and the description come from the depreciation result held by the computation;
  // the business part and the total below come from the figures, so line11() has to run before
  // them.
  p.at(kTotalCol, amount(c.depreciation().depreciationAmount));
  line(p, kBusinessCol, amount(f.depreciationBusinessPart));
  line(p, kSubLabelCol, c.depreciation().depreciationDescription);
  p.at(kSubLabelCol, "Carry Forward from 1987");
  line(p, kBusinessCol, amount(r.depreciationCarryForward));
  // Only the business column is added up here, so a single rule is printed instead of
  // columnRules().
  line(p, kBusinessCol, kRule);
  p.at(kDepreciationTotalLabelCol, "Total");
  line(p, kBusinessCol, amount(f.depreciationTotal));
}

void printLimitation(PrinterPort& p, WorksheetComputation& c) {
  const worksheet::WorksheetRecord& r = c.record();
  const WorksheetFigures& f = c.figures();
  p.lineEnd();
  line(p, kSectionCol, "---- DEDUCTION LIMITATION ----");
  p.at(kLongLabelCol, "12. Gross Profit from Business Use of Home");
  line(p, kLimitationCol, amount(r.grossProfit));
  p.lineEnd();
  c.line13();
  p.at(kLongLabelCol, "13. Less Sums of Lines 8d and 9");
  line(p, kBracketCol, bracketed(f.sumOf8dAnd9));
  line(p, kLimitationCol, kRule);
  c.line14();
  limitationLine(p, "14. Limitation", f.limitation > 0, amount(f.limitation), kLimitationCol);
  p.lineEnd();
  c.line15();
  // The test is on the limitation, not on the amount allowed, so with room left but no indirect
  // expenses a bracketed zero is printed. This label runs to column 62: the bracket at 67 still
  // fits on its line, while the notice at 58 moves to the next one.
  limitationLine(p, "15. Less Indirect Expenses (line 10h or line 14 limitation)", f.limitation > 0,
                 bracketed(f.indirectAllowed), kBracketCol);
  line(p, kLimitationCol, kRule);
  c.line16();
  limitationLine(p, "16. Limit for further Deduction", f.furtherLimit > 0, amount(f.furtherLimit), kLimitationCol);
  p.lineEnd();
  c.line17();
  limitationLine(p, "17. Less Depreciation (up to line 16 limitation)", f.furtherLimit > 0,
                 bracketed(f.depreciationAllowed), kBracketCol);
  line(p, kLimitationCol, kRule);
  c.line18();
  p.at(kLongLabelCol, "18. Business Income after allowable Studyledger Deductions");
  line(p, kLimitationCol, amount(f.businessIncome));
  p.lineEnd();
  c.line19();
  p.at(kLongLabelCol, "19. Excess (if any) to be carried forward to next year");
  line(p, kLimitationCol, amount(f.excessCarried));
  p.lineEnd();
  p.lineEnd();
  p.at(kSubLabelCol, "* Based on 'PERCENTAGE OF HOME USED FOR BUSINESS' as above.");
  // The form feed stands directly behind the footnote, which has no line end of its own. The
  // lineEnd() after it brings the position back to column 1.
  p.formFeed();
  p.lineEnd();
}

// The carry-forward section of page 2. The layout knows three cases; the fourth, indirect
// expenses carried without depreciation (a renter whose expenses exceed line 14), prints like
// the depreciation-only case with the indirect-expense line of the two-amount layout:
//   the heading at column 10, an empty line, "Indirect Expenses: " at column 20 directly
//   followed by the amount (so its field starts at column 39), an empty line.
void printCarryForwards(PrinterPort& p, const WorksheetFigures& f) {
  const float depreciation = f.depreciationCarryForwardNext;
  const float indirect = f.expenseCarryForwardNext;
  if (depreciation == 0 && indirect == 0) {
    line(p, kCarryLabelCol, "NO CARRY FORWARD'S");
    return;
  }
  line(p, kSectionCol, kCarryHeading);
  p.lineEnd();
  if (indirect == 0) {
    p.at(kCarryLabelCol, kDepreciationLabel);
    // Printed directly behind the 14-character label, the amount starts at column 34 here, not at
    // column 39 as in the two-amount layout.
    p.print(amount(depreciation));
    p.lineEnd();
    p.lineEnd();
    return;
  }
  if (depreciation == 0) {
    p.at(kCarryLabelCol, kIndirectLabel);
    p.print(amount(indirect));
    p.lineEnd();
    p.lineEnd();
    return;
  }
  p.at(kCarryLabelCol, kDepreciationLabel);
  line(p, kCarryAmountCol, amount(depreciation));
  p.lineEnd();
  p.at(kCarryLabelCol, kIndirectLabel);
  p.print(amount(indirect));
  p.lineEnd();
  // The leading blanks are part of the text and bring the dashes under the amounts, although the
  // text itself is placed at the label column.
  line(p, kCarryLabelCol, "                    ---------");
  p.at(kCarryLabelCol, "Total");
  // The sum is formed in double and narrowed once by toSingle(), as the pictures take a float.
  line(p, kCarryAmountCol, amount(platform::toSingle(double{depreciation} + indirect)));
}

// Page 2's instructions, one text per line; an empty text is an empty line.
constexpr std::string_view kWhereToDeduct[] = {
    "",
    "",
    "---- WHERE TO DEDUCT ----",
    "",
    "Add amount from line 8a to Schedule C, line 17a",
    "",
    "Add amount from line 8b to Schedule C, line 25",
    "",
    "List amount from line 8c on Schedule C, line 29 as 'Casualty Losses'",
    "",
    "List amount from line 15 (if any) on Schedule C, line 29",
    "as 'Studyledger Expenses'",
    "",
    "List amount from line 17 (if any) on Schedule C, line 29",
    "as 'Studyledger Depreciation'",
    "",
    "",
    "MAKE SURE that you SUBTRACT the Business Part amounts of lines",
    "8a, 8b, and 8c from your total deductions before listing the",
    "remainder of the deductions on your Schedule A.",
    "",
    "",
    "",
    "Attach a copy of page 1 of this worksheet to your tax return.",
};

}  // namespace

std::string plainNumber(int value) {
  // Widened before abs(), because the smallest int has no positive counterpart in int. For -3 the
  // digits are "3" and the sign is put back in front, giving "-3 ".
  std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
  return (value < 0 ? "-" : " ") + digits + " ";
}

void printPageHeading(PrinterPort& port, const std::string& worksheetName, int& pageNumber) {
  port.lineEnd();
  port.at(kTitleCol, "Studyledger Deduction Worksheet for " + worksheetName);
  // The fixed part of the title fills columns 15 to 50, so a worksheet name of up to 19 characters
  // leaves room for the page number on the same line. With 20 or more the position is past column
  // 70, and the page number moves to the next line.
  port.at(kPageCol, "Page " + plainNumber(pageNumber));
  port.lineEnd();
  ++pageNumber;
}

void printPageOne(PrinterPort& port, WorksheetComputation& computation) {
  printUsageBasis(port, computation);
  printExpenses(port, computation);
  printLimitation(port, computation);
}

void printPageTwo(PrinterPort& port, const WorksheetFigures& figures) {
  port.lineEnd();
  printCarryForwards(port, figures);
  for (std::string_view text : kWhereToDeduct) {
    // Sending an empty text through line() would write nine blanks before the line end, so empty
    // lines are made by lineEnd() alone.
    if (text.empty()) {
      port.lineEnd();
    } else {
      line(port, kSectionCol, text);
    }
  }
  port.formFeed();
  port.lineEnd();
}

}  // namespace sl::report

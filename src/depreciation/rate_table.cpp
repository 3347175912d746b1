// The rate table grid, the reading of rate table files and the percentage lookup.
#include "depreciation/rate_table.h"

#include "depreciation/purchase_date.h"
#include "platform/app_error.h"
#include "platform/checked_math.h"
#include "ui/number_text.h"

#include <stdexcept>
#include <string>

namespace sl::depreciation {
namespace {

constexpr char kBlank = ' ';
constexpr char kComma = ',';
constexpr char kCr = '\r';
constexpr char kLf = '\n';

bool inGrid(int month, int recoveryYear) {
  return month >= 1 && month <= RateTable::kMonths && recoveryYear >= 1 && recoveryYear <= RateTable::kYears;
}

std::size_t index(int month, int recoveryYear) {
  return static_cast<std::size_t>(recoveryYear - 1) * RateTable::kMonths + static_cast<std::size_t>(month - 1);
}

// Splits a rate table file's text into its numbers, one at a time. A number ends at a comma,
// a blank, a carriage return or the end of the text; blanks after it and the comma or carriage
// return that follows them make one separator, and a line feed right after a separating
// carriage return belongs to it. An empty or blank-only line, and a comma ending a line, give
// an empty item (the number 0).
class NumberItems {
 public:
  explicit NumberItems(std::string_view text) : text_(text) {}

  std::string_view next() {
    skipBlanks();
    if (pos_ >= text_.size()) throw platform::AppError(platform::err::kInputPastEnd, "rate table file too short");
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !endsNumber(text_[pos_])) ++pos_;
    const std::string_view item = text_.substr(start, pos_ - start);
    if (pos_ < text_.size() && text_[pos_] == kBlank) {
      skipBlanks();
      // Anything else after the blanks begins the next number.
      if (pos_ < text_.size() && (text_[pos_] == kComma || text_[pos_] == kCr)) takeSeparator();
    } else if (pos_ < text_.size()) {
      takeSeparator();
    }
    return item;
  }

 private:
  static bool endsNumber(char c) { return c == kComma || c == kBlank || c == kCr; }

  void skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == kBlank) ++pos_;
  }

  void takeSeparator() {
    const bool cr = text_[pos_] == kCr;
    ++pos_;
    if (cr && pos_ < text_.size() && text_[pos_] == kLf) ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

float RateTable::cell(int month, int recoveryYear) const {
  return inGrid(month, recoveryYear) ? cells_[index(month, recoveryYear)] : 0.0f;
}

void RateTable::setCell(int month, int recoveryYear, float percent) {
  if (!inGrid(month, recoveryYear))
    throw std::out_of_range("rate table cell " + std::to_string(month) + "," + std::to_string(recoveryYear));
  cells_[index(month, recoveryYear)] = percent;
}

void loadRateTableText(RateTable& table, std::string_view text, int years) {
  if (years < 0 || years > RateTable::kYears) throw std::out_of_range("rate table years " + std::to_string(years));
  NumberItems items(text);
  for (int year = 1; year <= years; ++year) {
    for (int month = 1; month <= RateTable::kMonths; ++month) {
      // An item that is not a decimal number gets the number reading of a typed line: the
      // number it begins with, or 0 (so "n/a" is 0 and "3.5%" is 3.5). Tabs and line feeds
      // inside an item are skipped by that reading, so "2\n3" reads as 23. A value beyond
      // the single range raises overflow rather than turning into an infinity.
      table.setCell(month, year, platform::toSingle(ui::readNumber(items.next())));
    }
  }
}

void loadRateTableFile(platform::FileSystem& fs, RateTable& table, const RateTableFile& file) {
  // The whole file is read at once and closed before it is parsed, so no file stays open
  // whichever way the load ends.
  const std::string text = fs.readText(std::string(file.name));
  loadRateTableText(table, text, file.years);
}

float rateTableAmount(platform::FileSystem& fs, RateTable& table, const worksheet::WorksheetRecord& record,
                      const RateTableFile& file) {
  loadRateTableFile(fs, table, file);
  const PurchaseDateParts date = purchaseDateParts(record.purchaseDate);
  const int month = wholeNumber(date.month);
  const int recoveryYear = wholeNumber(platform::toSingle(88.0 - static_cast<double>(date.year) + 1.0));
  const float percent = table.cell(month, recoveryYear);
  if (percent == 0.0f) return 0.0f;
  return platform::toSingle(static_cast<double>(percent) * static_cast<double>(record.homeBasis) / 100.0);
}

}  // namespace sl::depreciation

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
constexpr char kEndOfFileMark = '\x1a';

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
// an empty item (the number 0). A Ctrl-Z, the end-of-file mark of some editors, ends the text.
class NumberItems {
 public:
  explicit NumberItems(std::string_view text) : text_(text.substr(0, text.find(kEndOfFileMark))) {}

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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A digit, or a sign or a point followed by one ("+.25" too).
bool beginsWithNumber(std::string_view item) {
  std::size_t i = 0;
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
  if (i < item.size() && item[i] == '.') ++i;
  return i < item.size() && isDigit(item[i]);
}

// A line feed inside an item is a line end of a file saved with line feeds alone; no control
// character has a place inside a number.
bool holdsControlCharacter(std::string_view item) {
  for (char c : item)
    if (static_cast<unsigned char>(c) < 0x20) return true;
  return false;
}

[[noreturn]] void damaged(std::string_view fileName, const std::string& why) {
  throw platform::AppError(platform::err::kDamagedRateTable,
                           std::string(fileName.empty() ? "rate table" : fileName) + ": " + why, std::string(fileName));
}

// The number an item stands for. An empty item is 0. Any other item must begin with a number;
// the number it begins with is its value ("3.5%" is 3.5), held in single precision.
float itemValue(std::string_view item, std::string_view fileName) {
  if (item.empty()) return 0.0f;
  if (!beginsWithNumber(item)) damaged(fileName, "an item that is not a number");
  if (holdsControlCharacter(item)) damaged(fileName, "a control character inside an item");
  try {
    return platform::toSingle(ui::readNumber(item));
  } catch (const platform::AppError& e) {
    if (e.number() != platform::err::kOverflow) throw;
    damaged(fileName, "a number beyond the single range");
  }
}

}  // namespace

float RateTable::cell(int month, int recoveryYear) const {
  return inGrid(month, recoveryYear) ? cells_[index(month, recoveryYear)] : 0.0f;
}

void RateTable::setCell(int month, int recoveryYear, float percent) {
  if (!inGrid(month, recoveryYear))
    throw std::out_of_range("rate table cell " + std::to_string(month) + "," + std::to_string(recoveryYear));
  cells_[index(month, recoveryYear)] = percent;
}

void loadRateTableText(RateTable& table, std::string_view text, int years, std::string_view fileName) {
  if (years < 0 || years > RateTable::kYears) throw std::out_of_range("rate table years " + std::to_string(years));
  NumberItems items(text);
  for (int year = 1; year <= years; ++year) {
    for (int month = 1; month <= RateTable::kMonths; ++month)
      table.setCell(month, year, itemValue(items.next(), fileName));
  }
}

void loadRateTableFile(platform::FileSystem& fs, RateTable& table, const RateTableFile& file) {
  // The whole file is read at once and closed before it is parsed, so no file stays open
  // whichever way the load ends.
  const std::string text = fs.readText(std::string(file.name));
  loadRateTableText(table, text, file.years, file.name);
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

// The rate table grid, the reading of rate table files and the percentage lookup.
#include "depreciation/rate_table.h"

#include "depreciation/purchase_date.h"
#include "platform/app_error.h"
#include "platform/checked_math.h"
#include "ui/number_text.h"

#include <array>
#include <memory>
#include <optional>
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

[[noreturn]] void damaged(std::string_view fileName, const std::string& why) {
  throw platform::AppError(platform::err::kDamagedRateTable,
                           std::string(fileName.empty() ? "rate table" : fileName) + ": " + why, std::string(fileName));
}

// The characters of a rate table file, asked of the file a piece at a time as they are
// needed, so that nothing after the last number read is read at all (beyond the rest of its
// piece). The text ends at the file's end or at a Ctrl-Z, the end-of-file mark of some editors.
class TableText {
 public:
  static constexpr int kEnd = -1;

  explicit TableText(platform::TextReader& reader) : reader_(reader) {}

  // The next character, or kEnd.
  int peek() {
    if (pos_ == size_ && !fill()) return kEnd;
    if (piece_[pos_] == kEndOfFileMark) {
      ended_ = true;
      size_ = pos_;
      return kEnd;
    }
    return static_cast<unsigned char>(piece_[pos_]);
  }
  void advance() { ++pos_; }

 private:
  bool fill() {
    if (ended_) return false;
    pos_ = 0;
    size_ = reader_.read(piece_.data(), piece_.size());
    ended_ = size_ == 0;
    return !ended_;
  }

  platform::TextReader& reader_;
  std::array<char, kRateTableReadPiece> piece_{};
  std::size_t pos_ = 0;
  std::size_t size_ = 0;
  bool ended_ = false;
};

// Splits a rate table file's text into its numbers, one at a time. A number ends at a comma,
// a blank, a carriage return or the end of the text; blanks after it and the comma or carriage
// return that follows them make one separator, and a line feed right after a separating
// carriage return belongs to it. An empty or blank-only line, and a comma ending a line, give
// an empty item (the number 0). A number's separator is taken only when the next number is
// asked for, so the last number read is the last thing read.
class NumberItems {
 public:
  NumberItems(TableText& text, std::string_view fileName) : text_(text), fileName_(fileName) {}

  std::string_view next() {
    if (started_) takeSeparator();
    started_ = true;
    skipBlanks();
    if (text_.peek() == TableText::kEnd)
      throw platform::AppError(platform::err::kInputPastEnd, "rate table file too short", std::string(fileName_));
    item_.clear();
    for (int c = text_.peek(); c != TableText::kEnd && !endsNumber(c); c = text_.peek()) {
      if (item_.size() == kLongestItem) damaged(fileName_, "an item longer than any number");
      item_ += static_cast<char>(c);
      text_.advance();
    }
    return item_;
  }

 private:
  // Longer than any number a table needs: such an item is damage, and it is not read further.
  static constexpr std::size_t kLongestItem = 1024;

  static bool endsNumber(int c) { return c == kComma || c == kBlank || c == kCr; }

  void skipBlanks() {
    while (text_.peek() == kBlank) text_.advance();
  }

  // The separator after the last item: blanks, then a comma or a carriage return (with the
  // line feed after it); anything else after the blanks begins the next number.
  void takeSeparator() {
    skipBlanks();
    const int c = text_.peek();
    if (c != kComma && c != kCr) return;
    text_.advance();
    if (c == kCr && text_.peek() == kLf) text_.advance();
  }

  TableText& text_;
  std::string_view fileName_;
  std::string item_;
  bool started_ = false;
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

// The number an item stands for. An empty item is 0. Any other item must begin with a number;
// the number it begins with is its value ("3.5%" is 3.5), held in single precision.
float itemValue(std::string_view item, std::string_view fileName) {
  if (item.empty()) return 0.0f;
  if (!beginsWithNumber(item)) damaged(fileName, "an item that is not a number");
  if (holdsControlCharacter(item)) damaged(fileName, "a control character inside an item");
  const std::optional<double> value = ui::readNumberInRange(item);
  const std::optional<float> single = value ? platform::singleInRange(*value) : std::nullopt;
  if (!single) damaged(fileName, "a number beyond the single range");
  return *single;
}

// The current directory's file when it is there, else the installed one.
std::unique_ptr<platform::TextReader> openRateTableFile(platform::FileSystem& fs, const std::string& name) {
  try {
    return fs.openText(name);
  } catch (const platform::AppError& e) {
    // Only a table that is not there is looked for further; any other failure is its own.
    if (e.number() != platform::err::kFileNotFound) throw;
  }
  try {
    return fs.openInstalledTable(name);
  } catch (const platform::AppError& e) {
    // In neither place: the failure names the table, for the commands' line.
    if (e.number() != platform::err::kFileNotFound) throw;
    throw platform::AppError(e.number(), name + " in neither place", name);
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

void loadRateTable(RateTable& table, platform::TextReader& reader, int years, std::string_view fileName) {
  if (years < 0 || years > RateTable::kYears) throw std::out_of_range("rate table years " + std::to_string(years));
  TableText text(reader);
  NumberItems items(text, fileName);
  for (int year = 1; year <= years; ++year) {
    for (int month = 1; month <= RateTable::kMonths; ++month)
      table.setCell(month, year, itemValue(items.next(), fileName));
  }
}

void loadRateTableText(RateTable& table, std::string_view text, int years, std::string_view fileName) {
  platform::MemoryTextReader reader(text);
  loadRateTable(table, reader, years, fileName);
}

void loadRateTableFile(platform::FileSystem& fs, RateTable& table, const RateTableFile& file) {
  // The file is open while its numbers are read and closed however the load ends.
  const std::unique_ptr<platform::TextReader> reader = openRateTableFile(fs, std::string(file.name));
  loadRateTable(table, *reader, file.years, file.name);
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

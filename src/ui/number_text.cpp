// Number text forms: the reading of a typed number and the seven-digit standard text form.
#include "ui/number_text.h"

#include "platform/app_error.h"
#include "platform/checked_math.h"
#include "ui/number_picture.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace sl::ui {

namespace {

constexpr std::size_t kSignificantDigits = 7;
// The longest stretch of decimals the fixed notation shows before exponent notation takes over.
constexpr int kFixedDecimalPlaces = 7;
// Exponents beyond this are out of any double's reach whatever the digits; stopping the count
// there keeps the order of magnitude from wrapping around.
constexpr std::int64_t kExponentCap = 1'000'000'000;

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExponentMarker(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

std::int64_t capped(std::int64_t v) {
  if (v > kExponentCap) return kExponentCap;
  if (v < -kExponentCap) return -kExponentCap;
  return v;
}

// Whether `magnitude` is the single that 10 to the `exponent` reads as, by the same reading
// an empty answer's text gets.
bool readsAsPowerOfTen(float magnitude, int exponent) {
  const std::optional<double> power = readNumberInRange("1E" + std::to_string(exponent));
  const std::optional<float> single = power ? platform::singleInRange(*power) : std::nullopt;
  return single && *single == magnitude;
}

std::string signedExponent(int exponent) {
  std::string text(1, exponent < 0 ? '-' : '+');
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

}  // namespace

std::optional<double> readNumberInRange(std::string_view text) {
  // Blanks may stand anywhere, even between digits, so they are dropped before reading.
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    if (!isSkipped(c)) line += c;
  }

  std::size_t i = 0;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';

  // The cleaned number handed to the conversion: no '+', 'e' for the exponent, so that the
  // value is the correctly rounded double of the decimal text whatever the C locale says.
  std::string number = negative ? "-" : "";
  std::size_t mantissaDigits = 0;
  bool seenPoint = false;
  bool seenNonZero = false;
  // The order of magnitude of the first significant digit, to tell overflow from underflow.
  std::int64_t order = 0;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else if (isDigit(c)) {
      ++mantissaDigits;
      if (c != '0') seenNonZero = true;
      if (!seenPoint && seenNonZero) order = capped(order + 1);
      if (seenPoint && !seenNonZero) order = capped(order - 1);
    } else {
      break;
    }
    number += c;
  }
  if (mantissaDigits == 0) return 0.0;

  // An exponent marker without digits after it just ends the number: "1E" reads 1.
  if (i < line.size() && isExponentMarker(line[i])) {
    std::size_t j = i + 1;
    bool exponentNegative = false;
    if (j < line.size() && (line[j] == '+' || line[j] == '-')) exponentNegative = line[j++] == '-';
    if (j < line.size() && isDigit(line[j])) {
      number += 'e';
      if (exponentNegative) number += '-';
      std::int64_t exponent = 0;
      for (; j < line.size() && isDigit(line[j]); ++j) {
        number += line[j];
        exponent = capped(exponent * 10 + (line[j] - '0'));
      }
      order = capped(order + (exponentNegative ? -exponent : exponent));
    }
  }
  if (!seenNonZero) return 0.0;

  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (order > 0) return std::nullopt;
    return 0.0;  // too small to hold: it reads as zero, as the arithmetic would make it
  }
  if (result.ec != std::errc() || value == 0.0) return 0.0;
  return value;
}

double readNumber(std::string_view text) {
  const std::optional<double> value = readNumberInRange(text);
  if (!value) throw platform::AppError(platform::err::kOverflow, "number beyond the double range");
  return *value;
}

std::string standardText(float value) {
  std::string text(1, value < 0 ? '-' : ' ');
  // Not a number a user can type, but a damaged worksheet file can hold one; show it plainly.
  if (std::isnan(value)) return text + "NAN";
  if (std::isinf(value)) return text + "INF";
  if (value == 0.0f) return text + "0";

  const ExactDigits exact = exactDigits(static_cast<double>(value));
  const std::size_t first = exact.digits.find_first_not_of('0');
  std::string significant = roundDigits(std::string_view(exact.digits).substr(first), kSignificantDigits);
  // The order of magnitude of the leading digit: 3 for 1234.5, -1 for 0.5.
  int order = exact.integerDigits - 1 - static_cast<int>(first);
  if (significant.size() > kSignificantDigits) {
    significant.pop_back();
    ++order;
  }
  // Seven digits do not always read back to themselves where a power of ten lies between two
  // singles farther apart than a unit of the seventh digit below it: the single just above
  // rounds to the power (1.00000006E+28 to 1E+28), which reads back as the single just below
  // (9.99999944E+27), whose own seven digits are 9.999999E+27. That single is the one the power
  // of ten reads as, so it is written as the power of ten, and both texts read back to
  // themselves (1E+28 and 1E-38 are the two such powers within the single range).
  if (significant == std::string(kSignificantDigits, '9') && readsAsPowerOfTen(std::fabs(value), order + 1)) {
    significant = "1";
    ++order;
  }
  significant.erase(significant.find_last_not_of('0') + 1);
  const int digitCount = static_cast<int>(significant.size());

  const int lastDecimalPlace = digitCount - 1 - order;
  if (order < static_cast<int>(kSignificantDigits) && lastDecimalPlace <= kFixedDecimalPlaces) {
    if (order >= 0) {
      const auto integerLength = static_cast<std::size_t>(order + 1);
      if (significant.size() < integerLength) significant.resize(integerLength, '0');
      text.append(significant, 0, integerLength);
      if (significant.size() > integerLength) {
        text += '.';
        text.append(significant, integerLength);
      }
    } else {
      text += '.';
      text.append(static_cast<std::size_t>(-order - 1), '0');
      text += significant;
    }
    return text;
  }

  text += significant[0];
  if (digitCount > 1) {
    text += '.';
    text.append(significant, 1);
  }
  text += 'E';
  text += signedExponent(order);
  return text;
}

std::string standardText(long long value) {
  // Through the unsigned type so that the most negative value keeps all its digits.
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  return (value < 0 ? "-" : " ") + std::to_string(magnitude);
}

}  // namespace sl::ui

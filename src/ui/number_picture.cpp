// Number pictures: fixed-width text of a number, rounded on its exact binary value.
#include "ui/number_picture.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace sl::ui {

namespace {

// Every finite double has at most 1074 digits after the point, so this precision prints its
// exact value; 309 integer digits, a sign and the point fit in the rest of the buffer.
constexpr int kExactPrecision = 1074;
constexpr std::size_t kExactBufferSize = 1500;

// What a picture asks for. Characters outside the number field are written unchanged.
struct PictureLayout {
  std::string_view prefix;
  std::string_view suffix;
  int integerPositions = 0;
  int decimals = 0;
  bool hasPoint = false;
  bool separators = false;
};

PictureLayout readPicture(std::string_view picture) {
  PictureLayout layout;
  std::size_t start = picture.find_first_of("#,.");
  if (start == std::string_view::npos) start = picture.size();
  layout.prefix = picture.substr(0, start);
  std::size_t i = start;
  for (; i < picture.size(); ++i) {
    const char c = picture[i];
    if (c == '#') {
      ++(layout.hasPoint ? layout.decimals : layout.integerPositions);
    } else if (c == ',' && !layout.hasPoint) {
      ++layout.integerPositions;
      layout.separators = true;
    } else if (c == '.' && !layout.hasPoint) {
      layout.hasPoint = true;
    } else {
      break;
    }
  }
  layout.suffix = picture.substr(i);
  return layout;
}

std::string groupThousands(std::string_view digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// The overflow form for a number five or more characters too wide: a sign position, one
// integer digit fewer than the picture has positions, the decimals and a signed exponent.
std::string exponentForm(const ExactDigits& exact, const PictureLayout& layout) {
  const std::size_t first = exact.digits.find_first_not_of('0');
  const std::string_view significant =
      first == std::string::npos ? std::string_view("0") : std::string_view(exact.digits).substr(first);
  const int leadingOrder = exact.integerDigits - 1 - (first == std::string::npos ? 0 : static_cast<int>(first));
  const int mantissaDigits = layout.integerPositions > 1 ? layout.integerPositions - 1 : 1;
  const std::size_t keep = static_cast<std::size_t>(mantissaDigits + layout.decimals);
  std::string rounded = roundDigits(significant, keep);
  int exponent = leadingOrder - (mantissaDigits - 1);
  if (rounded.size() > keep) {
    rounded.pop_back();
    ++exponent;
  }
  std::string text(1, exact.negative ? '-' : ' ');
  text.append(rounded, 0, static_cast<std::size_t>(mantissaDigits));
  if (layout.hasPoint) {
    text += '.';
    text.append(rounded, static_cast<std::size_t>(mantissaDigits));
  }
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

}  // namespace

ExactDigits exactDigits(double value) {
  std::array<char, kExactBufferSize> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                    std::chars_format::fixed, kExactPrecision);
  const std::string_view printed(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const std::size_t point = printed.find('.');
  std::string_view integerPart = printed.substr(0, point);
  const std::size_t firstDigit = integerPart.find_first_not_of('0');
  integerPart = firstDigit == std::string_view::npos ? std::string_view() : integerPart.substr(firstDigit);

  ExactDigits exact;
  exact.negative = value < 0;
  exact.digits.reserve(integerPart.size() + kExactPrecision);
  exact.digits.append(integerPart);
  if (point != std::string_view::npos) exact.digits.append(printed.substr(point + 1));
  exact.integerDigits = static_cast<int>(integerPart.size());
  return exact;
}

std::string roundDigits(std::string_view digits, std::size_t keep) {
  std::string kept(digits.substr(0, keep));
  kept.resize(keep, '0');
  if (keep < digits.size() && digits[keep] >= '5') {
    std::size_t i = keep;
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[i - 1];
    }
  }
  return kept;
}

std::string formatPicture(double value, std::string_view picture) {
  const PictureLayout layout = readPicture(picture);
  std::string text(layout.prefix);

  // A damaged worksheet file can hold these; they are shown in the overflow form rather
  // than crashing the screen that shows them.
  if (std::isnan(value) || std::isinf(value)) {
    text += '%';
    text += std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    text += layout.suffix;
    return text;
  }

  const ExactDigits exact = exactDigits(value);
  const std::size_t keep = static_cast<std::size_t>(exact.integerDigits + layout.decimals);
  const std::string rounded = roundDigits(exact.digits, keep);
  const std::size_t integerLength = static_cast<std::size_t>(exact.integerDigits) + (rounded.size() - keep);
  const std::string_view integerDigits = std::string_view(rounded).substr(0, integerLength);
  const std::string_view decimalDigits = std::string_view(rounded).substr(integerLength);

  // The sign stays when the number rounds to zero: -0.001 shows as -0.00.
  std::string characters = exact.negative ? "-" : "";
  const auto positions = static_cast<std::size_t>(layout.integerPositions);
  if (integerDigits.empty()) {
    if (characters.size() < positions) characters += '0';
  } else {
    characters += layout.separators ? groupThousands(integerDigits) : std::string(integerDigits);
  }

  if (characters.size() > positions + 4) {
    text += '%';
    text += exponentForm(exact, layout);
  } else {
    if (characters.size() > positions) {
      text += '%';
    } else {
      text.append(positions - characters.size(), ' ');
    }
    text += characters;
    if (layout.hasPoint) {
      text += '.';
      text += decimalDigits;
    }
  }
  text += layout.suffix;
  return text;
}

}  // namespace sl::ui

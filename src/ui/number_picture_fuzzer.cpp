// Fuzz target: the pictures and the standard text form on any single-precision bit pattern,
// as a damaged worksheet file can hand them any value: NaN, infinities, denormals, -0 and
// everything between. The text keeps the picture's width unless it takes the '%' form, reads
// back within half a unit of the last place shown, and the standard text form reads back to
// within its seven significant digits.
//
// Input: bytes 0-3 are the single (little-endian), bytes 0-7 also a double; the rest, cut to a
// short length, is tried as a picture of its own.
#include "platform/app_error.h"
#include "ui/number_picture.h"
#include "ui/number_text.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct Picture {
  std::string_view text;
  double halfUnit;  // half of the last place the picture shows
};
constexpr Picture kPictures[] = {
    {sl::ui::kAmountPicture, 0.005}, {sl::ui::kCountPicture, 0.5}, {sl::ui::kPercentPicture, 0.00005},
    {sl::ui::kHoursPicture, 0.05},   {sl::ui::kWeeksPicture, 0.5}, {sl::ui::kWeeksKeepPicture, 0.5},
};
constexpr std::size_t kLongestFuzzedPicture = 24;

// The number a picture's text stands for, separators left out.
double readShown(const std::string& text) {
  std::string plain;
  for (char c : text)
    if (c != ',' && c != '%') plain += c;
  return sl::ui::readNumber(plain);
}

void checkPicture(float value, const Picture& picture) {
  const std::string text = sl::ui::formatPicture(static_cast<double>(value), picture.text);
  const bool overflow = text.find('%') != std::string::npos;
  if (!overflow && text.size() != picture.text.size()) std::abort();
  if (!std::isfinite(value)) {
    if (!overflow) std::abort();
    return;
  }
  if (text.find('E') != std::string::npos) return;  // the exponent form keeps fewer digits
  const double shown = readShown(text);
  // Rounding moves the value by at most half a unit; a little slack covers the double
  // arithmetic of the comparison itself.
  const double slack = picture.halfUnit * (1 + 1e-9) + std::fabs(static_cast<double>(value)) * 1e-15;
  if (std::fabs(shown - static_cast<double>(value)) > slack) std::abort();
}

void checkStandardText(float value) {
  const std::string text = sl::ui::standardText(value);
  if (text.empty() || (text[0] != ' ' && text[0] != '-')) std::abort();
  if (!std::isfinite(value)) return;
  const double back = sl::ui::readNumber(text);
  // Seven significant digits: within half a unit of the seventh, relative to the leading digit.
  if (std::fabs(back - static_cast<double>(value)) > std::fabs(static_cast<double>(value)) * 5.0000001e-7) std::abort();
  // Reading it back and writing it again gives the same text.
  if (sl::ui::standardText(static_cast<float>(back)) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 8 && i < size; ++i) bits |= static_cast<std::uint64_t>(data[i]) << (8 * i);
  const float single = std::bit_cast<float>(static_cast<std::uint32_t>(bits));

  for (const Picture& picture : kPictures) checkPicture(single, picture);
  checkStandardText(single);

  // A double intermediate, and a picture of the input's own making, must not crash either.
  const double wide = std::bit_cast<double>(bits);
  const std::string_view rest =
      size > 8 ? std::string_view(reinterpret_cast<const char*>(data + 8), size - 8) : std::string_view();
  const std::string_view ownPicture = rest.substr(0, kLongestFuzzedPicture);
  sl::ui::formatPicture(wide, ownPicture);
  sl::ui::formatPicture(static_cast<double>(single), ownPicture);
  for (const Picture& picture : kPictures) sl::ui::formatPicture(wide, picture.text);
  return 0;
}

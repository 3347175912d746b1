// Number pictures: a number as fixed-width text ("######,.##", "######,", "##.####", "###.#",
// " ##", "##"), rounded halves away from zero, with the '%' overflow and exponent forms.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sl::ui {

inline constexpr std::string_view kAmountPicture = "######,.##";
inline constexpr std::string_view kCountPicture = "######,";
inline constexpr std::string_view kPercentPicture = "##.####";
inline constexpr std::string_view kHoursPicture = "###.#";
inline constexpr std::string_view kWeeksPicture = " ##";
inline constexpr std::string_view kWeeksKeepPicture = "##";

// The value, exactly as held, in the picture. Callers pass figures already rounded to
// single precision; the rounding to the picture's decimals works on the exact binary value.
std::string formatPicture(double value, std::string_view picture);

// The exact decimal expansion of a finite double's magnitude, shared with the standard text
// form so that both round the value as held rather than a printed approximation of it.
struct ExactDigits {
  bool negative = false;
  std::string digits;     // every digit, without leading zeros before the point
  int integerDigits = 0;  // how many of them stand before the point (0 below 1)
};
ExactDigits exactDigits(double value);

// The first `keep` digits of `digits` (zeros added when there are fewer), rounded halves away
// from zero on the digits that follow; a carry out of the first digit makes the result one
// digit longer ("999", keep 2 -> "100").
std::string roundDigits(std::string_view digits, std::size_t keep);

}  // namespace sl::ui

// Number pictures: a number as fixed-width text ("######,.##", "######,", "##.####", "###.#",
// " ##", "##"), rounded halves away from zero, with the '%' overflow and exponent forms.
#pragma once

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

}  // namespace sl::ui

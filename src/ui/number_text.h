// Number text forms: reading a typed number, and the standard text form of a number
// (seven significant digits) used by keep-on-empty and the error number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sl::ui {

// A typed line read as a number: blanks, tabs and line feeds skipped anywhere, an optional
// sign, digits with at most one '.', an optional exponent (E or D, either case); reading stops
// at the first character that cannot continue the number. No number reads as 0. Nothing when
// the number lies beyond the double range, so a screen can refuse it like any other value
// outside its bounds.
[[nodiscard]] std::optional<double> readNumberInRange(std::string_view text);
// The same reading where a number beyond the double range is a failure: it raises overflow
// (AppError 6).
double readNumber(std::string_view text);

// The standard text form of a single-precision number: a sign position ('-' or a blank),
// then 7 significant digits (halves up) in fixed or exponent notation: 1234.5 -> " 1234.5",
// 0.5 -> " .5", 12345678 -> " 1.234568E+07".
std::string standardText(float value);
// The standard text form of a whole number (every digit kept): 53 -> " 53".
std::string standardText(long long value);

}  // namespace sl::ui

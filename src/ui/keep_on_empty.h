// Keep-on-empty, the rule of an amount field entry for an empty answer, shared by the
// data-entry screens.
#pragma once

#include <string>
#include <string_view>

namespace sl::ui {

// Keep-on-empty: an empty line stands for the current value in its standard text form when
// that value is not 0 (so the value read back is rounded to seven significant digits); any
// other line, a line of blanks included, stays as typed.
std::string keepOnEmpty(std::string_view line, float currentValue);

}  // namespace sl::ui

// Keep-on-empty.
#include "ui/keep_on_empty.h"

#include "ui/number_text.h"

namespace sl::ui {

// Swaps an empty answer for the current value's text; a current 0 leaves it empty.
std::string keepOnEmpty(std::string_view line, float currentValue) {
  if (line.empty() && currentValue != 0.0f) return standardText(currentValue);
  return std::string(line);
}

}  // namespace sl::ui

// Fuzz target: any typed line through the number reading, every picture and the standard text form.
#include "platform/app_error.h"
#include "ui/number_picture.h"
#include "ui/number_text.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

constexpr std::string_view kPictures[] = {sl::ui::kAmountPicture, sl::ui::kCountPicture, sl::ui::kPercentPicture,
                                          sl::ui::kHoursPicture,  sl::ui::kWeeksPicture, sl::ui::kWeeksKeepPicture};
// Long enough for any picture worth trying, short enough to keep each run quick.
constexpr std::size_t kLongestFuzzedPicture = 24;

// A picture's text keeps its width unless it starts the '%' overflow form.
void checkWidth(std::string_view picture, const std::string& text) {
  if (text.find('%') == std::string::npos && text.size() != picture.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  double value = 0;
  try {
    value = sl::ui::readNumber(line);
  } catch (const sl::platform::AppError& e) {
    if (e.number() != sl::platform::err::kOverflow) std::abort();
    return 0;
  }
  if (!std::isfinite(value)) std::abort();

  for (std::string_view picture : kPictures) checkWidth(picture, sl::ui::formatPicture(value, picture));
  // The line itself as a picture exercises the reading of pictures.
  const std::string_view ownPicture = line.substr(0, kLongestFuzzedPicture);
  sl::ui::formatPicture(value, ownPicture);

  if (std::fabs(value) <= std::numeric_limits<float>::max()) {
    const auto single = static_cast<float>(value);
    const std::string text = sl::ui::standardText(single);
    // The standard text form always reads back, and reading it again changes nothing.
    const auto once = static_cast<float>(sl::ui::readNumber(text));
    const auto twice = static_cast<float>(sl::ui::readNumber(sl::ui::standardText(once)));
    if (once != twice) std::abort();
  }
  return 0;
}

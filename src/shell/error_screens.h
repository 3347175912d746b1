// The error screens of the general error trap, one per error number.
#pragma once

#include "platform/app_error.h"
#include "platform/screen/console.h"

#include <string_view>

namespace sl::shell {

// Clears, beeps, shows the screen for `errorNumber` and waits for any key; the caller then
// enters the main menu afresh. `detail` is what the screen names where it names something
// (the damaged rate table file); the other screens ignore it. A `reason` (CP437, one line of
// at most 78 columns) says what happened on a row of its own below the screen's lines. The
// words are those of failure/error_words.h, which the commands say as one line.
void errorScreen(platform::Console& con, platform::ErrorNumber errorNumber, std::string_view detail = {},
                 std::string_view reason = {});

}  // namespace sl::shell

// The error screens of the general error trap, one per error number.
#pragma once

#include "platform/console.h"

#include <string_view>

namespace sl::shell {

// Clears, beeps, shows the screen for `errorNumber` and waits for any key; the caller then
// enters the main menu afresh. `detail` is what the screen names where it names something
// (the damaged rate table file); the other screens ignore it.
void errorScreen(platform::Console& con, int errorNumber, std::string_view detail = {});

}  // namespace sl::shell

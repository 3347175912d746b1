// The error screens of the general error trap, one per error number.
#pragma once

#include "platform/console.h"

namespace sl::shell {

// Clears, beeps, shows the screen for `errorNumber` and waits for any key; the caller then
// enters the main menu afresh.
void errorScreen(platform::Console& con, int errorNumber);

}  // namespace sl::shell

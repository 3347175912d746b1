// The exit confirmation: the only way the program ends.
#pragma once

#include "platform/screen/console.h"

namespace sl::shell {

enum class ExitAnswer { kLeave, kStay };

// Y (either case) clears the screen and answers kLeave; any other key kStay.
[[nodiscard]] ExitAnswer exitConfirmationScreen(platform::Console& con);

}  // namespace sl::shell

// The program: start-up, the title screen and the main menu loop, until the exit is confirmed.
#pragma once

#include "platform/console.h"
#include "platform/file_system.h"

namespace sl::shell {

void runStudyledger(platform::Console& con, platform::FileSystem& fs);

}  // namespace sl::shell

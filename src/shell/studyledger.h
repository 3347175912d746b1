// The program: start-up, the title screen and the main menu loop, until the exit is confirmed.
#pragma once

#include "platform/file_system.h"
#include "platform/print/system_printer.h"
#include "platform/screen/console.h"

namespace sl::shell {

// The whole program on this console, file system and system printer, until the exit.
void runStudyledger(platform::Console& con, platform::FileSystem& fs, platform::SystemPrinter& printer);

}  // namespace sl::shell

// show and print: worksheets' prints on standard output, and whole prints as Print WorkSheet
// makes them, through the same print code as the screen.
#pragma once

#include "cli/command_line.h"
#include "cli/command_services.h"

namespace sl::cli {

// Each worksheet's print after the one before; one line for each that could not be shown.
// Exit status 0 when all were written, 1 otherwise.
int showCommand(const Command& command, CommandServices& services);

// Each worksheet printed as Print WorkSheet prints it; one line for each that could not be.
// Exit status 0 when all were printed, 1 otherwise.
int printCommand(const Command& command, CommandServices& services);

}  // namespace sl::cli

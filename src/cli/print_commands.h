// show and print: a worksheet's print on standard output, and whole prints as Print WorkSheet
// makes them, through the same print code as the screen.
#pragma once

#include "cli/command_line.h"
#include "cli/command_services.h"

namespace sl::cli {

// Exit status 0 when the worksheet's print was written, 1 otherwise (one line says why).
int showCommand(const Command& command, CommandServices& services);

// Each worksheet printed as Print WorkSheet prints it; one line for each that could not be,
// and a warning line for one whose PDF failed while the printer got its job. Exit status 0
// when all were printed (the printer has each job, or no printer was meant and both files
// were written), 1 otherwise.
int printCommand(const Command& command, CommandServices& services);

}  // namespace sl::cli

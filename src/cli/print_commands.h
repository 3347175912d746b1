// show and print: worksheets' prints on standard output, and whole prints as Print WorkSheet
// makes them, through the same print code as the screen.
#pragma once

#include "cli/command_line.h"
#include "cli/command_services.h"

namespace sl::cli {

// Each worksheet's print after the one before; one line for each that could not be shown.
// Exit status 0 when all were written, 1 otherwise.
[[nodiscard]] int showCommand(const Command& command, CommandServices& services);

// Each worksheet printed as Print WorkSheet prints it, with one line on standard error for
// each: where it went ("SMITH: sent to rawq (request id rawq-46)"), and a warning line when its
// PDF failed while the printer got its job; or why it could not be printed. Exit status 0
// when all were printed (the printer has each job, or no printer was meant and both files
// were written), 1 otherwise.
[[nodiscard]] int printCommand(const Command& command, CommandServices& services);

}  // namespace sl::cli

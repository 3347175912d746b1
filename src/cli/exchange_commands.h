// export and import: a worksheet's record as a JSON object on standard output, and a worksheet
// written from such an object and stored as the screens store. A value outside the entry
// screens' rules is a note on standard error, on the way out and on the way in, so that every
// worksheet that prints comes back as it went; an object outside them that could not print is
// refused.
#pragma once

#include "cli/command_line.h"
#include "cli/command_services.h"

namespace sl::cli {

// The object on standard output; exit status 0, or 1 (one line says why).
int exportCommand(const Command& command, CommandServices& services);

// NAME.TXW from the object in the file (or standard input for "-"), named by --name or the
// object. Exit status 0 when it was written, 1 when it was not (one line says why; nothing
// is written then).
int importCommand(const Command& command, CommandServices& services);

}  // namespace sl::cli

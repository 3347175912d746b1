// export and import: a worksheet's record as a JSON object on standard output, and a worksheet
// written from such an object and stored as the screens store. A value outside the entry
// screens' rules is a note on standard error, on the way out and on the way in, so that every
// worksheet that prints comes back as it went; an object outside them that could not print is
// refused.
#pragma once

#include "cli/command_line.h"
#include "cli/command_services.h"

namespace sl::cli {

// The object of each worksheet named (or of every worksheet, --all) on standard output: one
// indented object, or JSON Lines (one object on each line) for more than one or --all. Exit
// status 0, or 1 when one could not be exported (one line for each says why).
[[nodiscard]] int exportCommand(const Command& command, CommandServices& services);

// NAME.TXW from the object in the file (or standard input for "-"), named by --name or the
// object; from a file of JSON Lines, a worksheet from each object, each imported or refused on
// its own (no --name then). Exit status 0 when all were written, 1 when one was not (one line
// for each says why, naming its line; nothing is written for it).
[[nodiscard]] int importCommand(const Command& command, CommandServices& services);

}  // namespace sl::cli

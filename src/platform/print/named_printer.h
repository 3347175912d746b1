// The printer the user named for the prints, found by the program itself (so that it can name
// it even where no print helper or scheduler answers) and handed to the print helper: the
// variables and the lpoptions files that libcups and lp read, in their order. Nothing here
// talks to a scheduler.
#pragma once

#include <optional>
#include <string>

namespace sl::platform {

struct NamedPrinter {
  std::string name;  // as given (UTF-8): "rawq", or "rawq/draft" for an instance; empty names none
  std::string from;  // where it was named: "LPDEST", "PRINTER", "~/.cups/lpoptions", the system's lpoptions file
};

// LPDEST, then PRINTER (but not "lp"), then the Default of the user's lpoptions
// (~/.cups/lpoptions), then the system's ($CUPS_SERVERROOT/lpoptions, else
// /etc/cups/lpoptions). Nothing when none names one: the scheduler's own default counts then.
// As lp reads them, a variable that is set names a printer even when it is empty (PRINTER=lp
// alone counts as unset): an empty name is a printer that is not there, never a reason to
// look further.
std::optional<NamedPrinter> namedPrinter();

}  // namespace sl::platform

// The named printer: the environment, then the lpoptions files.
#include "platform/print/named_printer.h"

#include <strings.h>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace sl::platform {
namespace {

// Each source is tried in turn and the first that names a printer ends the search, so the order of
// the returns is the precedence. This helper turns an unset variable into an empty string, which
// suits the folder variables; LPDEST and PRINTER are read with getenv directly, because there set
// but empty must differ from unset.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// "Default NAME[/INSTANCE] options..." of an lpoptions file; empty when it has none.
std::string lpoptionsDefault(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // Eight characters are the keyword and the space after it, so line[7] exists; "Defaults x"
    // fails the space test.
    if (line.size() < 8 || ::strncasecmp(line.c_str(), "default", 7) != 0 ||
        !std::isspace(static_cast<unsigned char>(line[7])))
      continue;
    const std::size_t start = line.find_first_not_of(" \t", 7);
    if (start == std::string::npos) continue;
    // Without a blank after the name, the count is still larger than what is left, and substr
    // stops at the line's end.
    return line.substr(start, line.find_first_of(" \t", start) - start);
  }
  return {};
}

}  // namespace

std::optional<NamedPrinter> namedPrinter() {
  if (const char* lpdest = std::getenv("LPDEST")) return NamedPrinter{lpdest, "LPDEST"};
  if (const char* printer = std::getenv("PRINTER"); printer != nullptr && std::string_view(printer) != "lp")
    return NamedPrinter{printer, "PRINTER"};
  if (std::string home = environment("HOME"); !home.empty())
    if (std::string name = lpoptionsDefault(home + "/.cups/lpoptions"); !name.empty())
      return NamedPrinter{name, "~/.cups/lpoptions"};
  const std::string root = environment("CUPS_SERVERROOT");
  const std::string systemFile = (root.empty() ? std::string("/etc/cups") : root) + "/lpoptions";
  if (std::string name = lpoptionsDefault(systemFile); !name.empty()) return NamedPrinter{name, systemFile};
  return std::nullopt;
}

}  // namespace sl::platform

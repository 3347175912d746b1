// The named printer: the environment, then the lpoptions files.
#include "platform/print/named_printer.h"

#include <strings.h>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace sl::platform {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// "Default NAME[/INSTANCE] options..." of an lpoptions file; empty when it has none.
std::string lpoptionsDefault(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 8 || ::strncasecmp(line.c_str(), "default", 7) != 0 ||
        !std::isspace(static_cast<unsigned char>(line[7])))
      continue;
    const std::size_t start = line.find_first_not_of(" \t", 7);
    if (start == std::string::npos) continue;
    return line.substr(start, line.find_first_of(" \t", start) - start);
  }
  return {};
}

}  // namespace

std::optional<NamedPrinter> namedPrinter() {
  if (std::string lpdest = environment("LPDEST"); !lpdest.empty()) return NamedPrinter{lpdest};
  if (std::string printer = environment("PRINTER"); !printer.empty() && printer != "lp") return NamedPrinter{printer};
  if (std::string home = environment("HOME"); !home.empty())
    if (std::string name = lpoptionsDefault(home + "/.cups/lpoptions"); !name.empty()) return NamedPrinter{name};
  const std::string root = environment("CUPS_SERVERROOT");
  if (std::string name = lpoptionsDefault((root.empty() ? std::string("/etc/cups") : root) + "/lpoptions");
      !name.empty())
    return NamedPrinter{name};
  return std::nullopt;
}

}  // namespace sl::platform

// The printer the user named: the variables and the lpoptions files, in their order.
#include "platform/print/named_printer.h"

#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace sl::platform {
namespace {

using sl::testing::TempDir;

// The printer the user named, in libcups's order, so that the program can name it.
TEST(NamedPrinter, FollowsLibcupsOrder) {
  TempDir dir;
  std::filesystem::create_directories("home/.cups");
  std::filesystem::create_directories("etc");
  struct Case {
    const char* what;
    std::optional<std::string> lpdest, printer, userLpoptions, systemLpoptions;
    std::string name;
  };
  const Case cases[] = {
      {"none at all", {}, {}, {}, {}, ""},
      {"LPDEST", "nosuch", "other", "Default third\n", {}, "nosuch"},
      {"PRINTER", {}, "nosuch/draft", "Default third\n", {}, "nosuch/draft"},
      {"PRINTER=lp counts as none", {}, "lp", {}, {}, ""},
      {"the user's lpoptions",
       {},
       {},
       "Dest rawq copies=2\nDefault gone sides=one-sided\n",
       "Default system\n",
       "gone"},
      {"the system's lpoptions", {}, {}, "Dest rawq copies=2\n", "# a comment\ndefault sys/inst\n", "sys/inst"},
  };
  const char* home = std::getenv("HOME");
  const std::string oldHome = home != nullptr ? home : "";
  ::setenv("HOME", (dir.path() + "/home").c_str(), 1);
  ::setenv("CUPS_SERVERROOT", (dir.path() + "/etc").c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.lpdest ? ::setenv("LPDEST", c.lpdest->c_str(), 1) : ::unsetenv("LPDEST");
    c.printer ? ::setenv("PRINTER", c.printer->c_str(), 1) : ::unsetenv("PRINTER");
    std::filesystem::remove("home/.cups/lpoptions");
    std::filesystem::remove("etc/lpoptions");
    if (c.userLpoptions) TempDir::writeFile("home/.cups/lpoptions", *c.userLpoptions);
    if (c.systemLpoptions) TempDir::writeFile("etc/lpoptions", *c.systemLpoptions);
    const std::optional<NamedPrinter> named = namedPrinter();
    EXPECT_EQ(named ? named->name : "", c.name);
  }
  for (const char* name : {"LPDEST", "PRINTER", "CUPS_SERVERROOT"}) ::unsetenv(name);
  ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace sl::platform

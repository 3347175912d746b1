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
  // The files are made and written by relative paths but HOME and CUPS_SERVERROOT are given as
  // absolute ones, so the working folder must be dir.path() for both to meet.
  std::filesystem::create_directories("home/.cups");
  std::filesystem::create_directories("etc");
  struct Case {
    const char* what;
    // Nothing here means an unset variable or an absent file, while "" sets the variable to an
    // empty value: the two must give different answers.
    std::optional<std::string> lpdest, printer, userLpoptions, systemLpoptions;
    std::optional<std::string> name;
    std::string from;
  };
  // Spelled just as namedPrinter() joins CUPS_SERVERROOT and the file name, since `from` is
  // compared as text.
  const std::string systemFile = dir.path() + "/etc/lpoptions";
  const Case cases[] = {
      {"none at all", {}, {}, {}, {}, {}, ""},
      {"LPDEST", "nosuch", "other", "Default third\n", {}, "nosuch", "LPDEST"},
      {"PRINTER", {}, "nosuch/draft", "Default third\n", {}, "nosuch/draft", "PRINTER"},
      {"PRINTER=lp counts as none", {}, "lp", {}, {}, {}, ""},
      {"LPDEST=lp names lp", "lp", {}, {}, {}, "lp", "LPDEST"},
      // As lp reads them: a variable set but empty names no printer, and nothing after it counts.
      {"LPDEST empty", "", "rawq", "Default third\n", {}, "", "LPDEST"},
      {"PRINTER empty", {}, "", "Default third\n", {}, "", "PRINTER"},
      {"PRINTER empty after LPDEST", "rawq", "", {}, {}, "rawq", "LPDEST"},
      {"the user's lpoptions",
       {},
       {},
       "Dest rawq copies=2\nDefault gone sides=one-sided\n",
       "Default system\n",
       "gone",
       "~/.cups/lpoptions"},
      {"the system's lpoptions",
       {},
       {},
       "Dest rawq copies=2\n",
       "# a comment\ndefault sys/inst\n",
       "sys/inst",
       systemFile},
  };
  const char* home = std::getenv("HOME");
  // Copied before the setenv calls, which may invalidate the pointer getenv gave.
  const std::string oldHome = home != nullptr ? home : "";
  ::setenv("HOME", (dir.path() + "/home").c_str(), 1);
  ::setenv("CUPS_SERVERROOT", (dir.path() + "/etc").c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both variables are set or unset for every case, so neither the caller's environment nor the
    // case before shows through.
    c.lpdest ? ::setenv("LPDEST", c.lpdest->c_str(), 1) : ::unsetenv("LPDEST");
    c.printer ? ::setenv("PRINTER", c.printer->c_str(), 1) : ::unsetenv("PRINTER");
    // The files are written only for cases that have them, so those of the case before must go
    // first; removing an absent file is no error.
    std::filesystem::remove("home/.cups/lpoptions");
    std::filesystem::remove("etc/lpoptions");
    if (c.userLpoptions) TempDir::writeFile("home/.cups/lpoptions", *c.userLpoptions);
    if (c.systemLpoptions) TempDir::writeFile("etc/lpoptions", *c.systemLpoptions);
    const std::optional<NamedPrinter> named = namedPrinter();
    // Stops the test on a mismatch, so that *c.name below is never read from an empty optional.
    ASSERT_EQ(named.has_value(), c.name.has_value());
    if (named) {
      EXPECT_EQ(named->name, *c.name);
      EXPECT_EQ(named->from, c.from);
    }
  }
  for (const char* name : {"LPDEST", "PRINTER", "CUPS_SERVERROOT"}) ::unsetenv(name);
  ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace sl::platform

// Where the installed tables and the print helpers are looked for, and which places are
// trusted: owned by root or the user and writable by nobody else, every folder above too.
#include "platform/program_location.h"

#include "platform/build_info.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace sl::platform {
namespace {

using sl::testing::TempDir;

std::string here() { return std::filesystem::current_path().string(); }

std::string installedTables() {
  return (std::filesystem::path(here()) / "usr/bin" / kInstalledTablesFromProgram).lexically_normal().string();
}

// Only the program of a build tree (with the build's marker beside it) looks beside itself: an
// installed one searches the places of the install alone.
TEST(ProgramLocation, OnlyABuildTreesProgramLooksBesideItself) {
  TempDir dir;
  std::filesystem::create_directories("usr/bin");
  std::filesystem::create_directories("build");
  const auto paths = [](const std::vector<Place>& places) {
    std::vector<std::string> out;
    for (const Place& p : places) out.push_back(p.path);
    return out;
  };
  const auto normal = [](const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); };
  const std::string installed = here() + "/usr/bin";
  EXPECT_FALSE(isBuildTree(installed));
  EXPECT_EQ(paths(installedTablesPlaces(installed)), std::vector<std::string>{installedTables()});
  EXPECT_EQ(paths(helperPlaces(installed, "studyledger-pdf")),
            std::vector<std::string>{normal(installed + "/" + std::string(kHelpersFromProgram) + "/studyledger-pdf")});
  const std::string build = here() + "/build";
  // A folder of the marker's name is no marker.
  std::filesystem::create_directories("build/" + std::string(kBuildTreeMarker));
  EXPECT_FALSE(isBuildTree(build));
  std::filesystem::remove("build/" + std::string(kBuildTreeMarker));
  TempDir::writeFile("build/" + std::string(kBuildTreeMarker), "");
  EXPECT_TRUE(isBuildTree(build));
  EXPECT_EQ(paths(installedTablesPlaces(build)),
            (std::vector<std::string>{normal(build + "/" + std::string(kInstalledTablesFromProgram)),
                                      normal(build + "/" + std::string(kBuildTreeTablesFromProgram))}));
  EXPECT_EQ(paths(helperPlaces(build, "studyledger-pdf")),
            (std::vector<std::string>{build + "/studyledger-pdf",
                                      normal(build + "/" + std::string(kHelpersFromProgram) + "/studyledger-pdf")}));
  EXPECT_FALSE(isBuildTree(""));
}

TEST(ProgramLocation, AFolderOthersCanWriteIsNotTrusted) {
  TempDir dir;
  std::filesystem::create_directories("mine/deeper");
  EXPECT_EQ(untrustedBecause(here() + "/mine/deeper"), "");
  ::chmod("mine", 0777);
  EXPECT_EQ(untrustedBecause(here() + "/mine/deeper"), here() + "/mine can be written by others");
  ::chmod("mine", 01777);  // sticky, of root or of the user: safe above, as /tmp
  const bool mineIsRoots = ::geteuid() == 0;
  EXPECT_EQ(untrustedBecause(here() + "/mine/deeper"), mineIsRoots ? "" : here() + "/mine can be written by others");
  EXPECT_EQ(untrustedBecause(here() + "/mine"), here() + "/mine can be written by others");  // not for itself
  ::chmod("mine", 0755);
  // A link is followed: what counts is where it leads.
  std::filesystem::create_directory_symlink(here() + "/mine", "link");
  ::chmod("mine/deeper", 0770);
  EXPECT_EQ(untrustedBecause(here() + "/link/deeper"), here() + "/mine/deeper can be written by others");
}

// A link on the way to a helper is checked, not only where it leads: the link itself, the
// folder that holds it and every folder of its target's path. A copy of the program in a
// shared folder beside another user's libexec/ never runs his link to /bin/sh.
TEST(ProgramLocation, ALinkIsCheckedNotOnlyWhereItLeads) {
  if (::geteuid() != 0) GTEST_SKIP() << "handing a link to another user needs root";
  const std::string helpers = "x/bin/" + std::string(kHelpersFromProgram);
  struct Case {
    const char* what;
    std::string prepare;  // a shell command run in the test's folder, which holds x/bin and HELPERS
    std::string why;      // after the test's folder; empty: the helper is used
  };
  const Case cases[] = {
      {"another user's folder beside the program in a shared folder, his link to /bin/sh",
       "chmod 1777 x && chown -R 65534 x/libexec && ln -s /bin/sh HELPER && chown -h 65534 HELPER",
       "/x/libexec belongs to another user"},
      {"another user's link to a root program, in the user's folder", "ln -s /bin/sh HELPER && chown -h 65534 HELPER",
       "/x/libexec/studyledger/studyledger-pdf belongs to another user"},
      {"the user's link in a folder of the way that others can write", "chmod 0777 x/libexec && ln -s /bin/sh HELPER",
       "/x/libexec can be written by others"},
      {"a folder of the way that is another user's link",
       "mv x/libexec lib && ln -s ../lib x/libexec && chown -h 65534 x/libexec && cp /bin/true HELPER",
       "/x/libexec belongs to another user"},
      {"the user's link to a program in a folder others can write",
       "mkdir -m 0777 open && cp /bin/true open/p && ln -s ../../../open/p HELPER", "/open can be written by others"},
      {"the user's link to another user's link to a root program",
       "mkdir other && ln -s /bin/sh other/p && chown -h 65534 other/p && ln -s \"$PWD/other/p\" HELPER",
       "/other/p belongs to another user"},
      {"the user's link to a root program", "ln -s /bin/sh HELPER", ""},
      {"the user's relative link through .. to the user's own program",
       "cp /bin/true x/true && ln -s ../../true HELPER", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directories(helpers);
    // x/bin is a build tree's program folder, so the search looks beside it first.
    TempDir::writeFile("x/bin/" + std::string(kBuildTreeMarker), "");
    std::string prepare = c.prepare;
    for (std::size_t at; (at = prepare.find("HELPER")) != std::string::npos;)
      prepare.replace(at, 6, helpers + "/studyledger-pdf");
    ASSERT_EQ(std::system(("cd " + here() + " && " + prepare).c_str()), 0) << prepare;
    const std::vector<Place> places = helperPlaces(here() + "/x/bin", "studyledger-pdf");
    ASSERT_EQ(places.size(), 2u);
    EXPECT_TRUE(places[1].there);
    EXPECT_EQ(places[1].untrusted, c.why.empty() ? "" : here() + c.why);
  }
}

// The installed tables folder is used only where it can be trusted, and the place says why not.
TEST(ProgramLocation, TheInstalledTablesFolderOnlyFromATrustedPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
  TempDir dir;
  std::filesystem::create_directories("usr/bin");
  std::filesystem::create_directories(installedTables());
  const Place found = installedTablesFolder(here() + "/usr/bin");
  EXPECT_EQ(found.path, installedTables());
  ASSERT_TRUE(found.opened);
  struct stat byPath {};
  struct stat opened {};
  ASSERT_EQ(::stat(installedTables().c_str(), &byPath), 0);
  ASSERT_EQ(::fstat(found.opened->get(), &opened), 0);
  EXPECT_EQ(opened.st_ino, byPath.st_ino) << "the folder checked is the one held open";
  ASSERT_EQ(::chown(installedTables().c_str(), 65534, 65534), 0);
  EXPECT_FALSE(installedTablesFolder(here() + "/usr/bin").usable());
  const std::vector<Place> places = installedTablesPlaces(here() + "/usr/bin");
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(places.front().path, installedTables());
  EXPECT_TRUE(places.front().there);
  EXPECT_EQ(places.front().untrusted, installedTables() + " belongs to another user");
  ::chown(installedTables().c_str(), 0, 0);
}

}  // namespace
}  // namespace sl::platform

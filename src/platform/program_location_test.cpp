// Where the installed tables and the print helpers are looked for, and which places are
// trusted: owned by root or the user and writable by nobody else, every folder above too.
#include "platform/program_location.h"

#include "platform/build_info.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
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

// The installed tables folder is used only where it can be trusted, and the place says why not.
TEST(ProgramLocation, TheInstalledTablesFolderOnlyFromATrustedPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
  TempDir dir;
  std::filesystem::create_directories("usr/bin");
  std::filesystem::create_directories(installedTables());
  EXPECT_EQ(installedTablesFolder(here() + "/usr/bin"), installedTables());
  ASSERT_EQ(::chown(installedTables().c_str(), 65534, 65534), 0);
  EXPECT_EQ(installedTablesFolder(here() + "/usr/bin"), "");
  const std::vector<Place> places = installedTablesPlaces(here() + "/usr/bin");
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(places.front().path, installedTables());
  EXPECT_TRUE(places.front().there);
  EXPECT_EQ(places.front().untrusted, installedTables() + " belongs to another user");
  ::chown(installedTables().c_str(), 0, 0);
}

}  // namespace
}  // namespace sl::platform

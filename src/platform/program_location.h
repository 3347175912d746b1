// Where the running program lies, so that what is installed beside it (the print helpers, the
// shipped rate tables) is found under any install prefix and in the build tree alike; and
// whether such a place can be trusted, so that a copy of the program below a folder others
// can write never runs their programs or reads their tables.
#pragma once

#include "platform/descriptor.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sl::platform {

// The absolute folder of the running executable (from /proc/self/exe), without a trailing
// '/'; empty when the system cannot tell.
std::string programDirectory();

// Why `path` (absolute, existing) is not to be trusted, or empty when it is: it and every
// folder above it must belong to root or to the user running the program, and nobody else may
// write to them. A folder of root's with the sticky bit (as /tmp) counts as safe above, since
// nobody can take away or replace what another user keeps in it. The path is walked one part
// at a time, never following a link unlooked at: every symbolic link on the way must belong
// to root or the user too, and so must the folder that holds it and every folder of the path
// it leads to. The words name the first place at fault ("/tmp/x can be written by others").
std::string untrustedBecause(const std::string& path);

// A descriptor shared by the copies of what holds it; closed when the last one goes.
using SharedFd = std::shared_ptr<const Fd>;

// One place looked at, in the order of the search.
struct Place {
  std::string path;       // absolute, as looked for
  bool there = false;     // something of the kind is there
  std::string untrusted;  // when there: why it is not used, or empty when it is
  // When usable: the very object that was checked, open (O_PATH). It is what is used from then
  // on, a program run from it and a folder's files opened relative to it, so that a part of
  // the path changed afterwards never reaches them; the path is for the words alone.
  SharedFd opened;
  bool usable() const { return there && untrusted.empty(); }
};

// Whether the program in `programDirectory` is the program of a build tree: the build writes
// the file kBuildTreeMarker beside it, and an install never does. Only such a program looks
// beside itself for the tables' copy and the print helpers, so an installed one's search order
// holds the places of an install alone.
bool isBuildTree(const std::string& programDirectory);

// The places of the installed rate tables folder of the program in `programDirectory`:
// share/studyledger/tables under the program's prefix (<programDirectory>/../share/studyledger/tables),
// then, for the program of a build tree, the copy the build makes beside it
// (<programDirectory>/share/studyledger/tables). Empty when `programDirectory` is.
std::vector<Place> installedTablesPlaces(const std::string& programDirectory);

// The first usable one of them, or a place that is not there when none is.
Place installedTablesFolder(const std::string& programDirectory);

// The places of the print helper `name` (an executable file): for the program of a build tree,
// beside it; then in the installed helpers' folder (libexec/studyledger under the program's
// prefix). Empty when `programDirectory` is.
std::vector<Place> helperPlaces(const std::string& programDirectory, std::string_view name);

}  // namespace sl::platform

// Where the running program lies, so that what is installed beside it (the print helper, the
// shipped rate tables) is found under any install prefix and in the build tree alike.
#pragma once

#include <string>

namespace sl::platform {

// The absolute folder of the running executable (from /proc/self/exe), without a trailing
// '/'; empty when the system cannot tell.
std::string programDirectory();

// The installed rate tables folder of the program in `programDirectory`: share/studyledger/tables
// under the program's prefix (<programDirectory>/../share/studyledger/tables), or, for the
// program of a build tree, the copy the build makes beside it
// (<programDirectory>/share/studyledger/tables); the first of the two that is a folder, as an
// absolute path. Empty when neither is, or when `programDirectory` is empty.
std::string installedTablesFolder(const std::string& programDirectory);

}  // namespace sl::platform

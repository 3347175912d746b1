// Where the running program lies, so that what is installed beside it (the print helper, the
// shipped rate tables) is found under any install prefix and in the build tree alike.
#pragma once

#include <string>

namespace sl::platform {

// The absolute folder of the running executable (from /proc/self/exe), without a trailing
// '/'; empty when the system cannot tell.
std::string programDirectory();

}  // namespace sl::platform

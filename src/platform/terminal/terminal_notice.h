// The notice shown instead of the screen while the terminal is smaller than 80 x 25.
#pragma once

#include <string>
#include <vector>

namespace sl::platform {

// The notice for a terminal of `cols` x `rows`, broken at blanks into lines of at most
// `cols` characters; a size ("80 x 25") stays on one line, and only a word longer than a
// line is cut.
std::vector<std::string> smallTerminalNotice(int cols, int rows);

}  // namespace sl::platform

// The notice shown instead of the screen while the terminal is smaller than 80 x 25.
#pragma once

#include <string>
#include <vector>

namespace sl::platform {

// The notice for a terminal of `cols` x `rows`, broken at blanks into lines of at most
// `cols` characters. Only a word longer than a line is cut, and never inside a number: a
// number wider than the whole terminal stays whole on its line, for the terminal to clip.
std::vector<std::string> smallTerminalNotice(int cols, int rows);

}  // namespace sl::platform

// The real terminal behind the Console interface (ncursesw). Only terminal_*.cpp see curses.
#pragma once

#include "platform/screen/console.h"

#include <cstddef>
#include <memory>
#include <stdexcept>

namespace sl::platform {

// Its text fits in kNoTerminalWidth columns, so that the program's name and a colon before it
// keep the message within one line of 80.
inline constexpr std::size_t kNoTerminalWidth = 66;
struct NoTerminal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Takes over the terminal for the run; the console's destruction (and every fatal signal,
// std::terminate included) gives the terminal back as it was. Throws NoTerminal when
// standard input or output is not a terminal.
std::unique_ptr<Console> openTerminalConsole();

}  // namespace sl::platform

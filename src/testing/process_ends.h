// Whether a program the test left to another one has ended, as /proc tells it.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <fstream>
#include <string>

namespace sl::testing {

// True once `pid` has ended (gone, or a zombie nobody reaped yet), waiting at most 5 s.
inline bool processEnds(pid_t pid) {
  for (int i = 0; i < 500; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const std::size_t paren = line.rfind(')');
    if (paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'Z') return true;
    ::poll(nullptr, 0, 10);
  }
  return false;
}

}  // namespace sl::testing

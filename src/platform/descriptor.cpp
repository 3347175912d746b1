// File descriptors.
#include "platform/descriptor.h"

#include <unistd.h>
#include <cerrno>

namespace sl::platform {

void Fd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

int Fd::close() {
  const int r = ::close(fd_);
  fd_ = -1;
  return r;
}

// Called from a signal handler too: write(2) and errno only (descriptor.h).
bool writeAll(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {  // nothing taken of a non-empty write: no way on
      errno = EIO;
      return false;
    }
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace sl::platform

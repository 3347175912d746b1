// File descriptors: an owner that closes one however its scope ends, and a write of a whole
// buffer through short writes and interruptions.
#pragma once

#include <cstddef>
#include <utility>

namespace sl::platform {

// Owns a file descriptor (-1: none) and closes it when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // Closes the one held (its failure unseen) and takes the other's.
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~Fd() { reset(); }

  int get() const { return fd_; }
  // Whether it holds one: the open (or dup) that made it succeeded.
  explicit operator bool() const { return fd_ >= 0; }
  // Closes the one held (its failure unseen) and holds `fd` instead.
  void reset(int fd = -1);
  // Closes now and gives the close's own result (delayed write errors show up here).
  [[nodiscard]] int close();

 private:
  int fd_;
};

// Writes all `size` bytes, going on after a short write or an interruption. False, with errno
// set, when a write fails. Async-signal-safe: it calls write(2) alone and sets errno, with no
// allocation and no lock, so the terminal's signal handler writes the bytes that restore the
// screen with it (the handler keeps its caller's errno itself). Keep it so.
[[nodiscard]] bool writeAll(int fd, const void* data, std::size_t size);

}  // namespace sl::platform

// Real places where the file layer fails, for fault tests: a tiny disk that fills up or is
// write-protected, an ordinary user for whom permission bits count even when the tests run as
// root, and a store that stops between its compare and its rename (a slow disk's flush).
#pragma once

#include "platform/file_system.h"

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace sl::testing {

// A small tmpfs mounted on the folder "disk" of the current directory, which becomes the
// current directory while it lives; unmounted afterwards. Only root can mount: when the
// mount cannot be made, mounted() is false and why() says so (tests then skip).
class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes = 16 * 1024);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

  // Writes the file FILLER until the disk has no byte left.
  void fill();
  // Remounts the disk read-only, as a write-protected disk.
  void writeProtect();

 private:
  bool mounted_ = false;
  std::string why_;
  std::string outside_;  // the folder the disk sits in
  std::string mountPoint_;
};

// While it lives, the process acts as an ordinary user (effective ids 65534) when it runs as
// root, and the current folder is handed to that user first; for any other user nothing
// changes. Files made while it lives belong to that user, so chmod works on them.
class OrdinaryUser {
 public:
  OrdinaryUser();
  ~OrdinaryUser();
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

 private:
  bool switched_ = false;
};

// The real file system, except that a store of a file's first bytes (replaceHead) stops
// between its compare and its rename: once its check has said yes, it runs `pause`, and goes
// on when that returns. So a test holds one copy's store exactly where another copy's store
// could come between.
class PausingStore : public platform::PosixFileSystem {
 public:
  explicit PausingStore(std::function<void()> pause) : pause_(std::move(pause)) {}
  [[nodiscard]] bool replaceHead(const std::string& name, const platform::Bytes& head,
                                 const platform::HeadCheck& check) override;

 private:
  std::function<void()> pause_;
};

// The inode of a file of the current folder (0 when there is none).
ino_t inodeOf(const std::string& name);
// Whether some process waits for a lock of the file with this inode: the kernel lists each
// waiter in /proc/locks, after an arrow.
bool someoneWaitsForLock(ino_t inode);

}  // namespace sl::testing

// The small disk and the ordinary user of the fault tests.
#include "testing/fault_places.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sl::testing {
namespace {

// Brings about real failures on a running Linux system: a tmpfs of limited size, a switch of the
// effective ids, a pause inside a store, and a look into the kernel's lock table. The disk and the
// ordinary user change the state of the whole process (current folder, effective ids) and put it
// back in their destructors, so they have to be nested. The SmallDisk comes first and must outlive
// an OrdinaryUser made on it, because both mounting and unmounting need root.
constexpr uid_t kOrdinaryId = 65534;

std::string currentFolder() {
  std::vector<char> buf(4096);
  if (::getcwd(buf.data(), buf.size()) == nullptr) throw std::runtime_error("getcwd failed");
  return buf.data();
}

// The default of 16 * 1024 bytes gives "size=16384,mode=0777"; the open mode lets a user other
// than root make files there.
std::string tmpfsOptions(std::size_t bytes) { return "size=" + std::to_string(bytes) + ",mode=0777"; }

}  // namespace

SmallDisk::SmallDisk(std::size_t bytes) {
  if (::geteuid() != 0) {
    why_ = "mounting a small disk needs root (these tests run only as root)";
    return;
  }
  outside_ = currentFolder();
  mountPoint_ = outside_ + "/disk";
  // A folder left from an earlier run will do (EEXIST), since the mount covers whatever it holds.
  if (::mkdir(mountPoint_.c_str(), 0777) != 0 && errno != EEXIST) {
    why_ = std::string("cannot make the mount folder: ") + std::strerror(errno);
    return;
  }
  if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, tmpfsOptions(bytes).c_str()) != 0) {
    why_ = std::string("mount -t tmpfs failed: ") + std::strerror(errno);
    return;
  }
  // The destructor does not run when a constructor throws, so the mount is detached here before
  // the throw.
  if (::chdir(mountPoint_.c_str()) != 0) {
    ::umount2(mountPoint_.c_str(), MNT_DETACH);
    throw std::runtime_error("cannot enter the small disk");
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  if (!mounted_) return;
  // A destructor can do no more when these fail. A file left open by a failed test would keep
  // the disk busy; it is detached then.
  (void)::chdir(outside_.c_str());
  if (::umount2(mountPoint_.c_str(), 0) != 0) ::umount2(mountPoint_.c_str(), MNT_DETACH);
}

void SmallDisk::fill() {
  const int fd = ::open("FILLER", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error(std::string("cannot make FILLER: ") + std::strerror(errno));
  const std::vector<char> block(4096, 'F');
  // A write may be short when less than a block is left, so the loop goes on until a write stores
  // nothing.
  for (;;) {
    const ssize_t n = ::write(fd, block.data(), block.size());
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  // Kept before close, which may set errno itself.
  const int e = errno;
  ::close(fd);
  if (e != ENOSPC) throw std::runtime_error(std::string("filling the disk ended with: ") + std::strerror(e));
}

void SmallDisk::writeProtect() {
  if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    throw std::runtime_error(std::string("remount read-only failed: ") + std::strerror(errno));
}

OrdinaryUser::OrdinaryUser() {
  if (::geteuid() != 0) return;
  // The user id goes last, because chown and setegid still need root's rights; the destructor
  // takes it back first for the same reason.
  if (::chown(".", kOrdinaryId, kOrdinaryId) != 0 || ::setegid(kOrdinaryId) != 0 || ::seteuid(kOrdinaryId) != 0)
    throw std::runtime_error(std::string("cannot act as an ordinary user: ") + std::strerror(errno));
  switched_ = true;
}

OrdinaryUser::~OrdinaryUser() {
  if (!switched_) return;
  // Back to root, which a process that was root can always become again.
  (void)::seteuid(0);
  (void)::setegid(0);
}

bool PausingStore::replaceHead(const std::string& name, const platform::Bytes& head, const platform::HeadCheck& check) {
  return PosixFileSystem::replaceHead(name, head, [&](const std::optional<platform::Bytes>& current) {
    const bool goOn = check(current);
    if (goOn) pause_();
    return goOn;
  });
}

ino_t inodeOf(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0 ? st.st_ino : 0;
}

bool someoneWaitsForLock(ino_t inode) {
  // A line such as "1: -> FLOCK  ADVISORY  WRITE 4242 fe:01:1234567 0 EOF".
  std::ifstream locks("/proc/locks");
  // The colon in front and the space behind keep inode 123 from matching 9123 or 1234.
  const std::string ofInode = ":" + std::to_string(inode) + " ";
  for (std::string line; std::getline(locks, line);)
    if (line.find("->") != std::string::npos && line.find(ofInode) != std::string::npos) return true;
  return false;
}

}  // namespace sl::testing

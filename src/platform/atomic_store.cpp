// The atomic store: a file's new content written to a temporary file beside it, flushed, and
// renamed over the old one, so that a failed store never leaves a damaged file.
#include "platform/app_error.h"
#include "platform/file_system.h"
#include "platform/file_system_impl.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

namespace sl::platform {

using namespace detail;

namespace {

mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The mode of the file that replaces `old`: its own only when it was the user's, never another
// user's (a 0666 file moved in by someone else would make the user's figures world-writable).
mode_t modeAfter(const struct stat& old) { return old.st_uid == ::geteuid() ? old.st_mode & 07777 : newFileMode(); }

// The temporary files of a store of `target` are ".TARGET.tmp-" and six letters or digits.
std::string temporaryPrefix(const std::string& target) { return "." + target + ".tmp-"; }

bool isTemporaryOf(std::string_view entry, std::string_view prefix) {
  if (!entry.starts_with(prefix) || entry.size() != prefix.size() + 6) return false;
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// Whether the name still stands for the open file (nobody removed or replaced it meanwhile),
// as itself or through the user's own link that was followed to open it.
bool nameIsFile(const std::string& name, int fd) {
  struct stat byName {};
  struct stat open {};
  return ::stat(name.c_str(), &byName) == 0 && ::fstat(fd, &open) == 0 && byName.st_dev == open.st_dev &&
         byName.st_ino == open.st_ino;
}

// Removes the temporary files that earlier stores of `target` left behind when they were
// killed between writing and renaming. A store that is still running holds its temporary file
// locked, so the store of another copy of the program in progress is never disturbed. The
// leftovers are never read; one that cannot be removed is left alone, as it does no harm.
void removeLeftoverTemporaries(const std::string& target) {
  const std::string prefix = temporaryPrefix(target);
  std::vector<std::string> leftovers;
  if (DIR* dir = ::opendir(".")) {
    while (dirent* e = ::readdir(dir))
      if (isTemporaryOf(e->d_name, prefix)) leftovers.emplace_back(e->d_name);
    ::closedir(dir);
  }
  for (const std::string& name : leftovers) {
    Fd fd(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) continue;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a store in progress
    if (nameIsFile(name, fd.get())) ::unlink(name.c_str());
  }
}

// A temporary file written for a store, locked until the store is over.
struct Temporary {
  std::string name;
  Fd lock;  // holds the lock while it lives
};

// Writes the new content to a temporary file beside `target` by `fill` (given the file's
// descriptor), flushed to disk, after removing the leftovers of earlier stores that were
// killed. The file stays locked while the Temporary lives. Where the file system has no locks,
// the store goes on without one (and its leftovers are then never taken for dead ones). On
// any failure the temporary file is removed again.
Temporary writeTemporary(const std::string& target, mode_t mode, const std::function<void(int)>& fill) {
  removeLeftoverTemporaries(target);
  // Another store's clean-up may take a new temporary file between its creation and its lock;
  // then another one is made.
  constexpr int kAttempts = 8;
  for (int attempt = 1;; ++attempt) {
    std::string tmp = temporaryPrefix(target) + "XXXXXX";
    std::vector<char> pattern(tmp.begin(), tmp.end());
    pattern.push_back('\0');
    Fd fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd) {
      // No file can be made here: the folder is what fails.
      const int e = errno;
      throw AppError(errorNumberForErrno(e), std::string("temporary file: ") + std::strerror(e),
                     std::string(kInThisFolder));
    }
    tmp.assign(pattern.data());
    ::flock(fd.get(), LOCK_EX);  // where the file system has no locks, the store goes on without
    if (!nameIsFile(tmp, fd.get())) {
      if (attempt < kAttempts) continue;
      throw AppError(err::kPathFileAccess, "temporary file removed while it was made");
    }
    // The duplicate shares the lock, so the lock outlives the checked close below.
    Fd lock(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    try {
      if (!lock) fail(errno, "temporary file");
      if (::fchmod(fd.get(), mode) != 0) fail(errno, "temporary file mode");
      fill(fd.get());
      if (::fsync(fd.get()) != 0) fail(errno, "flush");
      if (fd.close() != 0) fail(errno, "close");
    } catch (...) {
      ::unlink(tmp.c_str());
      throw;
    }
    return {tmp, std::move(lock)};
  }
}

Temporary writeTemporary(const std::string& target, const Bytes& bytes, mode_t mode) {
  return writeTemporary(target, mode, [&](int fd) { writeAllTo(fd, bytes.data(), bytes.size(), "write"); });
}

// Copies `length` bytes at `offset` of `from` to the same offset of `to`: by the kernel where
// it can (copy_file_range), else through a small buffer, never all at once.
void copyRange(int from, int to, off_t offset, off_t length) {
  bool kernelCopies = true;
  std::vector<std::uint8_t> buffer;
  while (length > 0) {
    constexpr off_t kPiece = 1 << 20;
    const std::size_t piece = static_cast<std::size_t>(std::min(length, kPiece));
    ssize_t n = -1;
    if (kernelCopies) {
      off_t in = offset;
      off_t out = offset;
      n = ::copy_file_range(from, &in, to, &out, piece, 0);
      if (n < 0 && errno != EINTR && errno != ENOSPC && errno != EDQUOT && errno != EFBIG && errno != EIO) {
        kernelCopies = false;  // not between these files: the buffer then
        continue;
      }
    } else {
      if (buffer.empty()) buffer.resize(64 * 1024);
      n = ::pread(from, buffer.data(), std::min(piece, buffer.size()), offset);
      // The temporary file is written from its start in order, so its own offset is here.
      if (n > 0 &&
          (::lseek(to, offset, SEEK_SET) != offset || !writeAll(to, buffer.data(), static_cast<std::size_t>(n))))
        fail(errno, "write");
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, "copy");
    }
    if (n == 0) fail(EIO, "copy: the file ended early");
    offset += n;
    length -= n;
  }
}

// Gives `to` the bytes of `from` from `start` to its end, at the same offsets: its data only,
// so the holes of a sparse file stay holes, and the size of `from`.
void copyTail(int from, int to, off_t start) {
  struct stat st {};
  if (::fstat(from, &st) != 0) fail(errno, "size");
  const off_t size = st.st_size;
  for (off_t at = start; at < size;) {
    off_t data = ::lseek(from, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // only a hole is left
    off_t hole = size;
    if (data < 0) {
      data = at;  // the file system cannot tell: everything counts as data
    } else {
      hole = ::lseek(from, data, SEEK_HOLE);
      if (hole < 0 || hole > size) hole = size;
    }
    if (data >= size) break;
    copyRange(from, to, data, hole - data);
    at = hole;
  }
  if (::ftruncate(to, std::max(size, start)) != 0) fail(errno, "size");
}

void syncDirectory() {
  const Fd folder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) (void)::fsync(folder.get());
}

void wakeOnly(int) {}

// Waits for the lock of an open file, at most `wait`: false when another program still holds
// it then (anyone who may read the file can take a shared lock, and hold it as long as he
// likes). Where the file system has no locks, the store goes on without one. The wait is the
// kernel's own, cut short by a timer's SIGURG to this thread: a signal nobody else sends the
// program, whose default is to be ignored, set to interrupt the wait only while it lasts.
bool lockFile(int fd, std::chrono::milliseconds wait) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK && errno != EINTR) return true;  // no locks here
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + wait;
  struct sigaction wake {};
  struct sigaction before {};
  wake.sa_handler = wakeOnly;  // without SA_RESTART: the wait ends with EINTR
  sigemptyset(&wake.sa_mask);
  ::sigaction(SIGURG, &wake, &before);
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = SIGURG;
  event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
  timer_t timer{};
  const bool timed = ::timer_create(CLOCK_MONOTONIC, &event, &timer) == 0;
  bool locked = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    if (timed) {
      itimerspec once{};
      once.it_value.tv_sec = static_cast<time_t>(left / 1000000000);
      once.it_value.tv_nsec = static_cast<long>(left % 1000000000);
      ::timer_settime(timer, 0, &once, nullptr);
    }
    // Without a timer, a look every 10 ms.
    if (::flock(fd, timed ? LOCK_EX : LOCK_EX | LOCK_NB) == 0 || (errno != EINTR && errno != EWOULDBLOCK)) {
      locked = true;
      break;
    }
    if (!timed) ::usleep(10000);
  }
  if (timed) ::timer_delete(timer);
  ::sigaction(SIGURG, &before, nullptr);
  return locked;
}

// Renames the temporary file over `os` (or, with `noReplace`, only where nothing is there);
// the temporary file is removed when the rename fails. False when the name was taken.
bool renameTemporary(const Temporary& tmp, const std::string& os, bool noReplace) {
  const int r = noReplace ? renameNoReplaceRaw(tmp.name.c_str(), os.c_str()) : ::rename(tmp.name.c_str(), os.c_str());
  if (r != 0) {
    const int e = errno;
    ::unlink(tmp.name.c_str());
    if (noReplace && e == EEXIST) return false;
    fail(e, (noReplace ? "create " : "rename ") + os);
  }
  syncDirectory();
  return true;
}

}  // namespace

bool PosixFileSystem::replaceHead(const std::string& name, const Bytes& head, const HeadCheck& check) {
  const std::string os = osName(name);
  for (;;) {
    // Opening for writing proves the file may be written: a read-only one fails as it would
    // in place.
    Opened opened = openHere(os, O_RDWR, /*plainOnly=*/true);
    if (!opened.fd && opened.error != err::kFileNotFound)
      throw AppError(*opened.error, "open " + os + ": " + opened.why);
    const Fd fd = std::move(opened.fd);
    if (!fd) {
      // Not there: the rename alone makes it, so a failure leaves nothing under the name.
      if (!check(std::nullopt)) return false;
      const Temporary tmp = writeTemporary(os, head, newFileMode());
      if (renameTemporary(tmp, os, /*noReplace=*/true)) return true;
      continue;  // made by someone else meanwhile: that file is read and checked
    }
    if (!lockFile(fd.get(), lockWait_))
      throw AppError(err::kPermissionDenied, "lock " + os, {},
                     "another program holds " + name + " locked; it is kept as it was");
    // Another store may have renamed its file over this one while this one waited.
    if (!nameIsFile(os, fd.get())) continue;
    if (!check(readStart(fd.get(), head.size(), "read " + os))) return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) fail(errno, "mode of " + os);
    const Temporary tmp = writeTemporary(os, modeAfter(st), [&](int out) {
      writeAllTo(out, head.data(), head.size(), "write");
      copyTail(fd.get(), out, static_cast<off_t>(head.size()));
    });
    renameTemporary(tmp, os, /*noReplace=*/false);
    return true;  // the lock goes with the old file, once the new one stands in its place
  }
}

void PosixFileSystem::replaceContent(const std::string& name, const Bytes& bytes) {
  const std::string os = osName(name);
  mode_t mode = newFileMode();
  struct stat there {};
  if (::lstat(os.c_str(), &there) == 0) {
    if (S_ISLNK(there.st_mode)) {
      // The link itself is replaced, not written through; only the user's own is.
      if (!trustedLink(there)) throw AppError(err::kPermissionDenied, "replace " + os + ": a link of another user");
    } else {
      // Opening for writing first proves the file may be written (a read-only file must
      // fail as it would in place) and gives its mode to the replacement.
      const Fd fd = openPlainFile(os, O_RDWR, "open " + os);
      struct stat st {};
      if (::fstat(fd.get(), &st) == 0) mode = modeAfter(st);
    }
  } else if (errno != ENOENT) {
    fail(errno, "open " + os);
  }
  const Temporary tmp = writeTemporary(os, bytes, mode);
  renameTemporary(tmp, os, /*noReplace=*/false);
}

void PosixFileSystem::createWithContent(const std::string& name, const Bytes& bytes) {
  const std::string os = osName(name);
  const Temporary tmp = writeTemporary(os, bytes, newFileMode());
  if (!renameTemporary(tmp, os, /*noReplace=*/true)) fail(EEXIST, "create " + os);
}

}  // namespace sl::platform

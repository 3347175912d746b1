// The real file system: POSIX calls, errno mapped to the program's error numbers.
#include "platform/file_system.h"

#include "platform/app_error.h"
#include "platform/cp437.h"
#include "platform/descriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

namespace sl::platform {

int errorNumberForErrno(int e) {
  switch (e) {
    case ENOENT:
      return err::kFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return err::kPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return err::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return err::kPermissionDenied;
    case EIO:
      return err::kDeviceIo;
    case EMFILE:
    case ENFILE:
      return err::kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return err::kBadFileName;
    case ENXIO:
    case ENODEV:
      return err::kDeviceUnavailable;
    case ENOMEM:
      return err::kOutOfMemory;
    case ENOMEDIUM:
      return err::kDiskNotReady;
    default:
      return err::kPathFileAccess;  // EISDIR, EBUSY, EEXIST and the rest
  }
}

bool isPlainFileName(std::string_view name) {
  static constexpr std::string_view kNamePunctuation = "!#$%&'()-@^_`{}~.";
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  if (name.find_first_not_of('.') == std::string_view::npos) return false;
  for (char c : name) {
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && kNamePunctuation.find(c) == std::string_view::npos) return false;
  }
  return true;
}

namespace {

[[noreturn]] void fail(int e, const std::string& what) {
  throw AppError(errorNumberForErrno(e), what + ": " + std::strerror(e));
}

// A name of a file in the current directory itself: no folder part, and no zero byte that
// would cut the OS name short and make it another file's.
bool namesFileHere(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// The OS name of a program file name; only names of files in the current directory pass.
std::string osName(const std::string& name) {
  if (!namesFileHere(name)) throw AppError(err::kBadFileName, "not a file of the current directory");
  return cp437ToUtf8(name);
}

// Reads up to `length` bytes from the start of an open file; fewer when it is shorter.
Bytes readStart(int fd, std::size_t length, const std::string& what) {
  Bytes out(length);
  std::size_t got = 0;
  while (got < length) {
    const ssize_t n = ::pread(fd, out.data() + got, length - got, static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, what);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return out;
}

void writeAllTo(int fd, const void* data, size_t size, const std::string& what) {
  if (!writeAll(fd, data, size)) fail(errno, what);
}

// A symbolic link may be followed only when it is the user's own or root's: the rule of the
// kernel's protected_symlinks, which a folder that is not sticky does not get from the kernel.
bool trustedLink(const struct stat& link) { return link.st_uid == ::geteuid() || link.st_uid == 0; }

// A file opened by openHere, or why not: the error number and the system's words for it.
// (No exception for the common "not there", which the callers take as an answer.)
struct Opened {
  Fd fd;
  int error = 0;
  std::string why;
};

Opened openFailure(int errnoValue) { return {Fd(), errorNumberForErrno(errnoValue), std::strerror(errnoValue)}; }

// Opens a file of the current folder without waiting (a FIFO would block the open for ever).
// A symbolic link is followed only when it is trusted, and is refused as a file the user may
// not write (70) otherwise. O_CREAT never makes a file through a link: a link in the name's
// place is followed without it, so a dangling one gives "not found". With `plainOnly`, only a
// plain file is taken: a FIFO under a worksheet or table name would block a read for ever,
// and a device could give bytes without end, so a folder, a FIFO or a device is a path/file
// access error.
Opened openHere(const std::string& os, int flags, bool plainOnly) {
  flags |= O_NONBLOCK | O_CLOEXEC;
  Opened opened{Fd(::open(os.c_str(), flags | O_NOFOLLOW, 0666)), 0, {}};
  if (opened.fd.get() < 0) {
    if (errno != ELOOP) return openFailure(errno);
    struct stat link {};
    if (::lstat(os.c_str(), &link) != 0) return openFailure(errno);
    if (!S_ISLNK(link.st_mode)) return openFailure(ELOOP);
    if (!trustedLink(link)) return {Fd(), err::kPermissionDenied, "a link of another user"};
    opened.fd.reset(::open(os.c_str(), flags & ~O_CREAT, 0666));
    if (opened.fd.get() < 0) return openFailure(errno);
    // The link followed must be the one looked at: one put in its place meanwhile is not.
    struct stat again {};
    if (::lstat(os.c_str(), &again) != 0 || again.st_dev != link.st_dev || again.st_ino != link.st_ino ||
        again.st_uid != link.st_uid)
      return {Fd(), err::kPathFileAccess, "the link was replaced while it was opened"};
  }
  if (plainOnly) {
    struct stat st {};
    if (::fstat(opened.fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
      return {Fd(), err::kPathFileAccess, "not a plain file"};
  }
  return opened;
}

// The descriptor, or the failure raised.
Fd openedOrFail(Opened opened, const std::string& what) {
  if (opened.fd.get() < 0) throw AppError(opened.error, what + ": " + opened.why);
  return std::move(opened.fd);
}

Fd openPlainFile(const std::string& os, int flags, const std::string& what) {
  return openedOrFail(openHere(os, flags, /*plainOnly=*/true), what);
}

// Reads an open file as far as it is asked to; owns the descriptor.
class FileTextReader : public TextReader {
 public:
  FileTextReader(Fd fd, std::string what) : fd_(std::move(fd)), what_(std::move(what)) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    for (;;) {
      ssize_t n = ::read(fd_.get(), buffer, capacity);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) fail(errno, what_);
    }
  }

 private:
  Fd fd_;
  std::string what_;
};

mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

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
    if (fd.get() < 0) continue;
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
    if (fd.get() < 0) fail(errno, "temporary file");
    tmp.assign(pattern.data());
    ::flock(fd.get(), LOCK_EX);  // where the file system has no locks, the store goes on without
    if (!nameIsFile(tmp, fd.get())) {
      if (attempt < kAttempts) continue;
      throw AppError(err::kPathFileAccess, "temporary file removed while it was made");
    }
    // The duplicate shares the lock, so the lock outlives the checked close below.
    Fd lock(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    try {
      if (lock.get() < 0) fail(errno, "temporary file");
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

int renameNoReplaceRaw(const char* from, const char* to) {
#ifdef SYS_renameat2
  int r = static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
  if (r == 0 || (errno != ENOSYS && errno != EINVAL)) return r;
#endif
  // Without renameat2, link + unlink never replaces either.
  if (::link(from, to) != 0) return -1;
  ::unlink(from);
  return 0;
}

void syncDirectory() {
  const Fd folder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) (void)::fsync(folder.get());
}

// Waits for the lock of an open file; where the file system has none, the store goes on
// without it.
void lockFile(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return;
  }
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

// Sets SIGXFSZ to be ignored: a write past the file-size limit then fails with EFBIG.
void ignoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  (void)::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace

PosixFileSystem::PosixFileSystem() : PosixFileSystem(std::string()) {}

ProbeResult PosixFileSystem::probe(const std::string& name) {
  if (!namesFileHere(name)) return {ProbeOutcome::kUnreachable, err::kBadFileName};
  const std::string os = cp437ToUtf8(name);
  const Opened opened = openHere(os, O_RDONLY, /*plainOnly=*/true);
  if (opened.fd.get() >= 0) return {ProbeOutcome::kFound, 0};
  if (opened.error == err::kFileNotFound) return {ProbeOutcome::kNotFound, err::kFileNotFound};
  return {ProbeOutcome::kUnreachable, opened.error};
}

Bytes PosixFileSystem::openReadWrite(const std::string& name, std::size_t length) {
  const std::string os = osName(name);
  const Fd fd = openPlainFile(os, O_RDWR | O_CREAT, "open " + os);
  return readStart(fd.get(), length, "read " + os);
}

bool PosixFileSystem::replaceHead(const std::string& name, const Bytes& head, const HeadCheck& check) {
  const std::string os = osName(name);
  for (;;) {
    // Opening for writing proves the file may be written: a read-only one fails as it would
    // in place.
    Opened opened = openHere(os, O_RDWR, /*plainOnly=*/true);
    if (opened.fd.get() < 0 && opened.error != err::kFileNotFound)
      throw AppError(opened.error, "open " + os + ": " + opened.why);
    const Fd fd = std::move(opened.fd);
    if (fd.get() < 0) {
      // Not there: the rename alone makes it, so a failure leaves nothing under the name.
      if (!check(std::nullopt)) return false;
      const Temporary tmp = writeTemporary(os, head, newFileMode());
      if (renameTemporary(tmp, os, /*noReplace=*/true)) return true;
      continue;  // made by someone else meanwhile: that file is read and checked
    }
    lockFile(fd.get());
    // Another store may have renamed its file over this one while this one waited.
    if (!nameIsFile(os, fd.get())) continue;
    if (!check(readStart(fd.get(), head.size(), "read " + os))) return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) fail(errno, "mode of " + os);
    const Temporary tmp = writeTemporary(os, st.st_mode & 07777, [&](int out) {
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
      if (::fstat(fd.get(), &st) == 0) mode = st.st_mode & 07777;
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

std::unique_ptr<TextReader> PosixFileSystem::openText(const std::string& name) {
  std::string os = osName(name);
  return std::make_unique<FileTextReader>(openPlainFile(os, O_RDONLY, "open " + os), "read " + os);
}

PosixFileSystem::PosixFileSystem(std::string installedTablesFolder)
    : installedTablesFolder_(std::move(installedTablesFolder)) {
  ignoreFileSizeSignal();
}

std::unique_ptr<TextReader> PosixFileSystem::openInstalledTable(const std::string& name) {
  // The folder is the program's own finding; only the name is checked, as for every name.
  std::string os = osName(name);
  if (installedTablesFolder_.empty()) throw AppError(err::kFileNotFound, "no installed tables folder");
  const std::string path = installedTablesFolder_ + "/" + os;
  return std::make_unique<FileTextReader>(openPlainFile(path, O_RDONLY, "open " + path), "read " + path);
}

void PosixFileSystem::append(const std::string& name, std::string_view bytes) {
  const std::string os = osName(name);
  // A missing file is made here (never through a link), and remembered as made, so that a
  // failed append can take it away again instead of leaving an empty file.
  Opened opened = openHere(os, O_WRONLY | O_APPEND, /*plainOnly=*/false);
  const bool made = opened.fd.get() < 0 && opened.error == err::kFileNotFound;
  if (made) opened = openHere(os, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, /*plainOnly=*/false);
  Fd fd = openedOrFail(std::move(opened), (made ? "create " : "open ") + os);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) fail(errno, "size of " + os);
  const bool device = S_ISCHR(st.st_mode);
  if (!device && !S_ISREG(st.st_mode)) throw AppError(err::kPathFileAccess, "open " + os + ": not a plain file");
  // A printer device takes its bytes at its own pace.
  if (device && ::fcntl(fd.get(), F_SETFL, O_WRONLY | O_APPEND) != 0) fail(errno, "open " + os);
  const off_t oldSize = st.st_size;
  // A part written before the disk filled up is taken back: the file keeps its old end, and a
  // file this append made is removed (what reached a device stays there). Should that fail
  // too, the write's own failure is still the one to report.
  auto takeBack = [&](int open) {
    if (device) return;
    if (made) {
      if (::unlink(os.c_str()) != 0) errno = 0;
    } else if (open >= 0 && ::ftruncate(open, oldSize) != 0) {
      errno = 0;
    }
  };
  try {
    writeAllTo(fd.get(), bytes.data(), bytes.size(), "write " + os);
  } catch (...) {
    takeBack(fd.get());
    throw;
  }
  // A write error the file system reports only at the close (a network disk) is taken back
  // through a second descriptor of the same file, which outlives the checked close.
  const Fd second(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
  if (fd.close() != 0) {
    const int e = errno;
    takeBack(second.get());
    fail(e, "close " + os);
  }
}

std::vector<DirEntry> PosixFileSystem::listDirectory() {
  DIR* dir = ::opendir(".");
  if (dir == nullptr) fail(errno, "list directory");
  std::vector<DirEntry> out;
  while (dirent* e = ::readdir(dir)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    struct stat st {};
    bool isDir = ::stat(e->d_name, &st) == 0 && S_ISDIR(st.st_mode);
    out.push_back(DirEntry{utf8ToCp437(n), isDir});
  }
  ::closedir(dir);
  return out;
}

std::uint64_t PosixFileSystem::freeBytes() {
  struct statvfs vfs {};
  if (::statvfs(".", &vfs) != 0) fail(errno, "free space");
  return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

std::string PosixFileSystem::currentDirectory() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) fail(errno, "current directory");
    buf.resize(buf.size() * 2);
  }
  return utf8ToCp437(buf.data());
}

bool PosixFileSystem::removeFile(const std::string& name) {
  if (!isPlainFileName(name)) return false;
  return ::unlink(cp437ToUtf8(name).c_str()) == 0;
}

bool PosixFileSystem::renameNoReplace(const std::string& from, const std::string& to) {
  if (!isPlainFileName(from) || !isPlainFileName(to)) return false;
  return renameNoReplaceRaw(cp437ToUtf8(from).c_str(), cp437ToUtf8(to).c_str()) == 0;
}

}  // namespace sl::platform

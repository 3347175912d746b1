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
#include <unistd.h>
#include <algorithm>
#include <cerrno>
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

Bytes readAllFrom(int fd, const std::string& what) {
  Bytes out;
  std::uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, what);
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

void writeAllTo(int fd, const void* data, size_t size, const std::string& what) {
  if (!writeAll(fd, data, size)) fail(errno, what);
}

// Opens a program file without waiting and only when it is a plain file: a FIFO under a
// worksheet or table name would block the open for ever, and a device could give bytes without
// end. A folder, a FIFO or a device is a path/file access error.
int openPlainFile(const std::string& os, int flags, const std::string& what) {
  int raw = ::open(os.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (raw < 0) fail(errno, what);
  struct stat st {};
  if (::fstat(raw, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(raw);
    throw AppError(err::kPathFileAccess, what + ": not a plain file");
  }
  return raw;
}

// Reads an open file as far as it is asked to; owns the descriptor.
class FileTextReader : public TextReader {
 public:
  FileTextReader(int fd, std::string what) : fd_(fd), what_(std::move(what)) {}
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

// Whether the name still stands for the open file (nobody removed or replaced it meanwhile).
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

// Writes bytes to a new temporary file beside `target`, flushed to disk, after removing the
// leftovers of earlier stores that were killed. The file stays locked while the Temporary
// lives. Where the file system has no locks, the store goes on without one (and its leftovers
// are then never taken for dead ones).
Temporary writeTemporary(const std::string& target, const Bytes& bytes, mode_t mode) {
  removeLeftoverTemporaries(target);
  // Another store's clean-up may take a new temporary file between its creation and its lock;
  // then another one is made.
  constexpr int kAttempts = 8;
  for (int attempt = 1;; ++attempt) {
    std::string tmp = temporaryPrefix(target) + "XXXXXX";
    std::vector<char> pattern(tmp.begin(), tmp.end());
    pattern.push_back('\0');
    int raw = ::mkstemp(pattern.data());
    if (raw < 0) fail(errno, "temporary file");
    tmp.assign(pattern.data());
    Fd fd(raw);
    ::flock(fd.get(), LOCK_EX);  // where the file system has no locks, the store goes on without
    if (!nameIsFile(tmp, fd.get())) {
      if (attempt < kAttempts) continue;
      throw AppError(err::kPathFileAccess, "temporary file removed while it was made");
    }
    // The duplicate shares the lock, so the lock outlives the checked close below.
    Fd lock(::dup(fd.get()));
    try {
      if (lock.get() < 0) fail(errno, "temporary file");
      if (::fchmod(fd.get(), mode) != 0) fail(errno, "temporary file mode");
      writeAllTo(fd.get(), bytes.data(), bytes.size(), "write");
      if (::fsync(fd.get()) != 0) fail(errno, "flush");
      if (fd.close() != 0) fail(errno, "close");
    } catch (...) {
      ::unlink(tmp.c_str());
      throw;
    }
    return {tmp, std::move(lock)};
  }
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
  int d = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

}  // namespace

ProbeResult PosixFileSystem::probe(const std::string& name) {
  if (!namesFileHere(name)) return {ProbeOutcome::kUnreachable, err::kBadFileName};
  std::string os = cp437ToUtf8(name);
  int fd = ::open(os.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    if (e == ENOENT) return {ProbeOutcome::kNotFound, err::kFileNotFound};
    return {ProbeOutcome::kUnreachable, errorNumberForErrno(e)};
  }
  struct stat st {};
  bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!plain) return {ProbeOutcome::kUnreachable, err::kPathFileAccess};
  return {ProbeOutcome::kFound, 0};
}

Bytes PosixFileSystem::openReadWrite(const std::string& name) {
  std::string os = osName(name);
  Fd fd(openPlainFile(os, O_RDWR | O_CREAT, "open " + os));
  return readAllFrom(fd.get(), "read " + os);
}

void PosixFileSystem::replaceContent(const std::string& name, const Bytes& bytes) {
  std::string os = osName(name);
  mode_t mode = newFileMode();
  struct stat there {};
  if (::stat(os.c_str(), &there) == 0 || errno != ENOENT) {
    // Opening for writing first proves the file may be written (a read-only file must
    // fail as it would in place) and gives its mode to the replacement. A missing file is
    // not made here: only the rename makes it, so a failure leaves no empty file behind.
    Fd fd(openPlainFile(os, O_RDWR, "open " + os));
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0) mode = st.st_mode & 07777;
  }
  const Temporary tmp = writeTemporary(os, bytes, mode);
  if (::rename(tmp.name.c_str(), os.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.name.c_str());
    fail(e, "rename " + os);
  }
  syncDirectory();
}

void PosixFileSystem::createWithContent(const std::string& name, const Bytes& bytes) {
  std::string os = osName(name);
  const Temporary tmp = writeTemporary(os, bytes, newFileMode());
  if (renameNoReplaceRaw(tmp.name.c_str(), os.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.name.c_str());
    fail(e, "create " + os);
  }
  syncDirectory();
}

std::unique_ptr<TextReader> PosixFileSystem::openText(const std::string& name) {
  std::string os = osName(name);
  return std::make_unique<FileTextReader>(openPlainFile(os, O_RDONLY, "open " + os), "read " + os);
}

PosixFileSystem::PosixFileSystem(std::string installedTablesFolder)
    : installedTablesFolder_(std::move(installedTablesFolder)) {}

std::unique_ptr<TextReader> PosixFileSystem::openInstalledTable(const std::string& name) {
  // The folder is the program's own finding; only the name is checked, as for every name.
  std::string os = osName(name);
  if (installedTablesFolder_.empty()) throw AppError(err::kFileNotFound, "no installed tables folder");
  const std::string path = installedTablesFolder_ + "/" + os;
  return std::make_unique<FileTextReader>(openPlainFile(path, O_RDONLY, "open " + path), "read " + path);
}

void PosixFileSystem::append(const std::string& name, std::string_view bytes) {
  std::string os = osName(name);
  // A missing file is made here, and remembered as made, so that a failed append can take it
  // away again instead of leaving an empty file.
  bool made = false;
  int raw = -1;
  try {
    raw = openPlainFile(os, O_WRONLY | O_APPEND, "open " + os);
  } catch (const AppError& e) {
    if (e.number() != err::kFileNotFound) throw;
    raw = openPlainFile(os, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, "create " + os);
    made = true;
  }
  Fd fd(raw);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) fail(errno, "size of " + os);
  const off_t oldSize = st.st_size;
  // A part written before the disk filled up is taken back: the file keeps its old end, and a
  // file this append made is removed. Should that fail too, the write's own failure is still
  // the one to report.
  auto takeBack = [&](int open) {
    if (made) {
      if (::unlink(os.c_str()) != 0) errno = 0;
    } else if ((open >= 0 ? ::ftruncate(open, oldSize) : ::truncate(os.c_str(), oldSize)) != 0) {
      errno = 0;
    }
  };
  try {
    writeAllTo(fd.get(), bytes.data(), bytes.size(), "write " + os);
  } catch (...) {
    takeBack(fd.get());
    throw;
  }
  if (fd.close() != 0) {
    int e = errno;
    takeBack(-1);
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

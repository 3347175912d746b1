// The real file system: POSIX calls, errno mapped to the program's error numbers, and a file
// of the current folder opened safely through links. The atomic store is atomic_store.cpp.
#include "platform/file_system.h"
#include "platform/file_system_impl.h"

#include "platform/app_error.h"
#include "platform/cp437.h"
#include "platform/descriptor.h"
#include "platform/path_walk.h"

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
#include <memory>
#include <utility>

namespace sl::platform {

ErrorNumber errorNumberForErrno(int e) {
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

namespace detail {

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

// A symbolic link may be followed only when it is the user's own or root's (trustedLink): the
// rule of the kernel's protected_symlinks, which a folder that is not sticky does not get from
// the kernel.
bool usersOrRoots(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

namespace {

Opened openFailure(int errnoValue) { return {Fd(), errorNumberForErrno(errnoValue), std::strerror(errnoValue)}; }

// Whether someone besides the user (and root) may write to a folder, so put a file of his own
// under a name the user writes to: its group or anybody may, or it is another user's.
bool othersMayWrite(const struct stat& folder) {
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 || !usersOrRoots(folder);
}

}  // namespace

// Opens a file of the current folder without waiting (a FIFO would block the open for ever).
// The name is opened without following a link, and what is decided is decided on the object
// opened. A symbolic link is followed only when it is trusted: the name is walked from the
// current folder (walkPath), the name itself still a link and every link on the way the user's
// or root's, each read from its own descriptor; the object reached is opened relative to its
// own folder and must be the one walked to. Another's link is refused as a file the user may
// not write (70). O_CREAT never makes a file through a link, so a dangling one gives "not
// found". With `plainOnly`, only a plain file is taken: a FIFO under a worksheet or table name
// would block a read for ever, and a device could give bytes without end, so a folder, a FIFO
// or a device is a path/file access error. For writing, a plain file of another user's (not
// root's) in a folder others can write is refused as well (70), whatever the kernel's
// protected_regular says: it may be his, put there to receive the user's figures.
Opened openHere(const std::string& os, int flags, bool plainOnly) {
  flags |= O_NONBLOCK | O_CLOEXEC;
  const bool writing = (flags & O_ACCMODE) != O_RDONLY;
  Opened opened{Fd(::open(os.c_str(), flags | O_NOFOLLOW, 0666)), std::nullopt, {}};
  Fd linkFolder;  // the folder of what a link led to; none: the current folder
  if (!opened.fd) {
    if (errno != ELOOP) return openFailure(errno);
    Opened refused;
    bool theName = true;  // the first step judged is the name itself, a link a moment ago
    WalkRules rules;
    rules.judge = [&](const WalkStep& step) {
      const bool link = S_ISLNK(step.st.st_mode);
      if (std::exchange(theName, false) && !link)
        refused = {Fd(), err::kPathFileAccess, "the link was replaced while it was opened"};
      else if (link && !trustedLink(step.st))
        refused = {Fd(), err::kPermissionDenied, "a link of another user"};
      else
        return true;
      return false;
    };
    WalkEnd end = walkPath(Fd(), os, rules);  // from the current folder
    if (end.stopped) return refused;
    if (end.error != 0) return openFailure(end.error);
    if (end.name.empty()) return openFailure(EISDIR);  // it names a folder
    const int folder = end.folder ? end.folder.get() : AT_FDCWD;
    opened.fd.reset(::openat(folder, end.name.c_str(), (flags & ~(O_CREAT | O_EXCL)) | O_NOFOLLOW));
    if (!opened.fd) return openFailure(errno);
    struct stat again {};
    if (::fstat(opened.fd.get(), &again) != 0 || again.st_dev != end.st.st_dev || again.st_ino != end.st.st_ino)
      return {Fd(), err::kPathFileAccess, "the link was replaced while it was opened"};
    linkFolder = std::move(end.folder);
  }
  struct stat st {};
  if (::fstat(opened.fd.get(), &st) != 0) return openFailure(errno);
  if (plainOnly && !S_ISREG(st.st_mode)) return {Fd(), err::kPathFileAccess, "not a plain file"};
  if (writing && S_ISREG(st.st_mode) && !usersOrRoots(st)) {
    struct stat folder {};
    const int looked = linkFolder ? ::fstat(linkFolder.get(), &folder) : ::stat(".", &folder);
    if (looked != 0 || othersMayWrite(folder))
      return {Fd(), err::kPermissionDenied, "a file of another user in a folder others can write"};
  }
  return opened;
}

// The descriptor, or the failure raised.
Fd openedOrFail(Opened opened, const std::string& what) {
  if (!opened.fd) throw AppError(*opened.error, what + ": " + opened.why);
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

// Sets SIGXFSZ to be ignored: a write past the file-size limit then fails with EFBIG.
void ignoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  (void)::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace detail

using namespace detail;

PosixFileSystem::PosixFileSystem() : PosixFileSystem(std::function<Place()>([] { return Place{}; })) {}

ProbeResult PosixFileSystem::probe(const std::string& name) {
  if (!namesFileHere(name)) return {ProbeOutcome::kUnreachable, err::kBadFileName};
  const std::string os = cp437ToUtf8(name);
  const Opened opened = openHere(os, O_RDONLY, /*plainOnly=*/true);
  if (opened.fd) return {ProbeOutcome::kFound, std::nullopt};
  if (opened.error == err::kFileNotFound) return {ProbeOutcome::kNotFound, err::kFileNotFound};
  return {ProbeOutcome::kUnreachable, opened.error};
}

Bytes PosixFileSystem::openReadWrite(const std::string& name, std::size_t length) {
  const std::string os = osName(name);
  const Fd fd = openPlainFile(os, O_RDWR | O_CREAT, "open " + os);
  return readStart(fd.get(), length, "read " + os);
}

Bytes PosixFileSystem::openReadOnly(const std::string& name, std::size_t length) {
  const std::string os = osName(name);
  const Fd fd = openPlainFile(os, O_RDONLY, "open " + os);
  return readStart(fd.get(), length, "read " + os);
}

std::unique_ptr<TextReader> PosixFileSystem::openText(const std::string& name) {
  std::string os = osName(name);
  return std::make_unique<FileTextReader>(openPlainFile(os, O_RDONLY, "open " + os), "read " + os);
}

PosixFileSystem::PosixFileSystem(std::string installedTablesFolder)
    : PosixFileSystem([folder = std::move(installedTablesFolder)] {
        Place place;
        place.path = folder;
        Fd fd(folder.empty() ? -1 : ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        place.there = static_cast<bool>(fd);
        if (place.there) place.opened = std::make_shared<const Fd>(std::move(fd));
        return place;
      }) {}

PosixFileSystem::PosixFileSystem(std::function<Place()> findInstalledTables)
    : findInstalledTables_(std::move(findInstalledTables)) {
  ignoreFileSizeSignal();
}

std::unique_ptr<TextReader> PosixFileSystem::openInstalledTable(const std::string& name) {
  // The folder is the program's own finding; only the name is checked, as for every name.
  std::string os = osName(name);
  if (findInstalledTables_) {
    installedTables_ = findInstalledTables_();
    findInstalledTables_ = nullptr;
  }
  if (!installedTables_.usable() || !installedTables_.opened)
    throw AppError(err::kFileNotFound, "no installed tables folder");
  const std::string path = installedTables_.path + "/" + os;
  // A plain file of the folder itself, as the install put it there: no link is followed.
  Fd fd(::openat(installedTables_.opened->get(), os.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) {
    if (errno == ELOOP) throw AppError(err::kPathFileAccess, "open " + path + ": a link");
    fail(errno, "open " + path);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) fail(errno, "open " + path);
  if (!S_ISREG(st.st_mode)) throw AppError(err::kPathFileAccess, "open " + path + ": not a plain file");
  // The table itself under the folder's rule: nobody else may change it.
  if (!usersOrRoots(st) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    throw AppError(err::kPermissionDenied, "open " + path + ": others can change it");
  return std::make_unique<FileTextReader>(std::move(fd), "read " + path);
}

void PosixFileSystem::append(const std::string& name, std::string_view bytes) {
  const std::string os = osName(name);
  // A missing file is made here (never through a link), and remembered as made, so that a
  // failed append can take it away again instead of leaving an empty file.
  Opened opened = openHere(os, O_WRONLY | O_APPEND, /*plainOnly=*/false);
  const bool made = !opened.fd && opened.error == err::kFileNotFound;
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

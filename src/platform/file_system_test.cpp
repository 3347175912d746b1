// The plain-name rule of the file system's delete and rename, appends that fail part way,
// links in a shared folder, the record store of a large file, the read of a short one, the mode
// of a replaced file and writes under a file-size limit.
#include "platform/file_system.h"

#include "platform/app_error.h"
#include "platform/build_info.h"
#include "platform/descriptor.h"
#include "platform/program_location.h"
#include "testing/fault_places.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

namespace sl::platform {
namespace {

TEST(FileSystem, PlainNameRule) {
  const std::string_view plain[] = {"SMITH.TXW", "A1.TXW", "!#$%&'()-@^_`{}~.TXW", ".TXW", "NEW.DAT.TXW"};
  for (std::string_view n : plain) EXPECT_TRUE(isPlainFileName(n)) << n;
  const std::string_view notPlain[] = {
      "",
      "X Y.TXW",
      "*.TXW",
      "?.TXW",
      "A:B.TXW",
      "A\\B.TXW",
      "A/B.TXW",
      "A<B.TXW",
      "A>B.TXW",
      "A|B.TXW",
      "A\"B.TXW",
      "A+B.TXW",
      "A,B.TXW",
      "A;B.TXW",
      "A=B.TXW",
      "A[B.TXW",
      "A]B.TXW",
      "...TXW",
      "A..TXW",
      "..",
      ".",
      "A\tB.TXW",
      "\x81.TXW",
      "A\x7F.TXW",
      std::string_view("A\0B.TXW", 7),  // a zero byte would cut the OS name short
  };
  for (std::string_view n : notPlain) EXPECT_FALSE(isPlainFileName(n)) << "\"" << n << "\"";
}

TEST(FileSystem, DeleteAndRenameTakeOnlyPlainNames) {
  sl::testing::TempDir dir;
  sl::testing::TempDir::writeFile("X Y.TXW", "keep");
  sl::testing::TempDir::writeFile("A.TXW", "data");
  PosixFileSystem fs;
  EXPECT_FALSE(fs.removeFile("X Y.TXW"));
  EXPECT_FALSE(fs.renameNoReplace("X Y.TXW", "B.TXW"));
  EXPECT_FALSE(fs.renameNoReplace("A.TXW", "B C.TXW"));
  EXPECT_EQ(sl::testing::TempDir::fileNames(), (std::vector<std::string>{"A.TXW", "X Y.TXW"}));
  EXPECT_TRUE(fs.renameNoReplace("A.TXW", "B.TXW"));
  EXPECT_TRUE(fs.removeFile("B.TXW"));
  EXPECT_EQ(sl::testing::TempDir::fileNames(), std::vector<std::string>{"X Y.TXW"});
}

// An append that runs out of room leaves the file as it was: an earlier print keeps its length,
// and a file the append itself made is gone again (no empty NAME.PRN after a failed first
// print).
TEST(FileSystem, AnAppendThatFailsLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    bool earlier;  // the file holds an earlier print
  };
  const Case cases[] = {{"the first print", false}, {"a print after an earlier one", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sl::testing::TempDir dir;
    sl::testing::SmallDisk disk;
    if (!disk.mounted()) {
      GTEST_SKIP() << disk.why();
    }
    const std::string earlier(1999, 'E');
    if (c.earlier) sl::testing::TempDir::writeFile("W.PRN", earlier);
    disk.fill();
    const std::vector<std::string> namesBefore = sl::testing::TempDir::fileNames();
    PosixFileSystem fs;
    try {
      fs.append("W.PRN", std::string(64 * 1024, 'P'));
      ADD_FAILURE() << "the append went through";
    } catch (const AppError& e) {
      EXPECT_EQ(e.number(), err::kDiskFull);
    }
    EXPECT_EQ(sl::testing::TempDir::fileNames(), namesBefore);
    if (c.earlier) {
      EXPECT_EQ(sl::testing::TempDir::readFile("W.PRN"), earlier);
    }
  }
}

using sl::testing::TempDir;

// The error number a call fails with, none when it does not.
std::optional<ErrorNumber> errorNumberOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const AppError& e) {
    return e.number();
  }
  return std::nullopt;
}

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

constexpr uid_t kOtherUser = 65534;

// A symbolic link at `name` to `target`, belonging to another user; false when this process
// cannot give it away (only root can).
bool otherUsersLink(const std::string& target, const std::string& name) {
  return ::symlink(target.c_str(), name.c_str()) == 0 && ::lchown(name.c_str(), kOtherUser, kOtherUser) == 0;
}

// Another user's link in the folder is never followed: each call refuses it as a file the user
// may not write (70), and nothing reaches the link's target, whether it is there or not.
TEST(FileSystem, AnotherUsersLinkIsNeverFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  struct Case {
    const char* what;
    std::function<void(PosixFileSystem&)> call;
  };
  const Case cases[] = {
      {"probe",
       [](PosixFileSystem& fs) {
         const ProbeResult r = fs.probe("W.TXW");
         if (r.outcome == ProbeOutcome::kUnreachable) throw AppError(*r.errorNumber);
       }},
      {"load", [](PosixFileSystem& fs) { (void)fs.openReadWrite("W.TXW", 78); }},
      {"store of the record",
       [](PosixFileSystem& fs) { (void)fs.replaceHead("W.TXW", bytesOf("new"), [](auto&) { return true; }); }},
      {"replace", [](PosixFileSystem& fs) { fs.replaceContent("W.TXW", bytesOf("new")); }},
      {"append", [](PosixFileSystem& fs) { fs.append("W.TXW", "new"); }},
      {"read as text", [](PosixFileSystem& fs) { (void)fs.openText("W.TXW"); }},
  };
  for (bool targetThere : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (targetThere ? ", target there" : ", dangling link"));
      TempDir dir;
      ASSERT_EQ(::mkdir("elsewhere", 0755), 0);
      if (targetThere) TempDir::writeFile("elsewhere/TARGET", "target");
      ASSERT_TRUE(otherUsersLink("elsewhere/TARGET", "W.TXW")) << std::strerror(errno);
      PosixFileSystem fs;
      EXPECT_EQ(errorNumberOf([&] { c.call(fs); }), err::kPermissionDenied);
      if (targetThere) {
        EXPECT_EQ(TempDir::readFile("elsewhere/TARGET"), "target");
      } else {
        EXPECT_FALSE(TempDir::exists("elsewhere/TARGET"));
      }
      struct stat st {};
      ASSERT_EQ(::lstat("W.TXW", &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link itself stays";
      EXPECT_EQ(TempDir::fileNames(), (std::vector<std::string>{"W.TXW", "elsewhere"}));
    }
  }
}

// Two links swapped back and forth (renameat2 RENAME_EXCHANGE, as anyone who may write to the
// folder can) while the user prints: the user's own link and another user's, to a file of the
// user's that the other wants written. The decision is made on the link that was opened, and
// followed from it alone, so no print ever reaches the other's target: each lands in the
// user's file or is refused. (Checking the name before and after opening it let some through.)
TEST(FileSystem, LinksSwappedDuringAPrintNeverLeadItToAnotherUsersTarget) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  TempDir dir;
  ASSERT_EQ(::chmod(".", 0770), 0);  // a group's folder
  ASSERT_EQ(::mkdir("elsewhere", 0755), 0);
  TempDir::writeFile("elsewhere/victim", "precious");
  TempDir::writeFile("mine", "");
  ASSERT_EQ(::symlink("mine", "W.PRN"), 0);
  ASSERT_TRUE(otherUsersLink("elsewhere/victim", "OTHER"));
  int started[2];
  ASSERT_EQ(::pipe(started), 0);
  const pid_t swapper = ::fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    ::syscall(SYS_renameat2, AT_FDCWD, "W.PRN", AT_FDCWD, "OTHER", RENAME_EXCHANGE);
    (void)!::write(started[1], "s", 1);
    for (;;) ::syscall(SYS_renameat2, AT_FDCWD, "W.PRN", AT_FDCWD, "OTHER", RENAME_EXCHANGE);
  }
  char byte;
  ASSERT_EQ(::read(started[0], &byte, 1), 1);
  ::close(started[0]);
  ::close(started[1]);
  // Many prints, as the window between a look and an open is a few microseconds wide (0.2 s).
  int printed = 0;
  int refused = 0;
  for (int i = 0; i < 20000; ++i) {
    PosixFileSystem fs;
    const std::optional<ErrorNumber> number = errorNumberOf([&] { fs.append("W.PRN", "print\n"); });
    if (!number) {
      ++printed;
    } else {
      ++refused;
      EXPECT_TRUE(number == err::kPermissionDenied || number == err::kPathFileAccess) << numberOf(*number);
    }
  }
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  EXPECT_EQ(TempDir::readFile("elsewhere/victim"), "precious");
  EXPECT_EQ(TempDir::readFile("mine").size(), printed * std::string("print\n").size());
  EXPECT_EQ(printed + refused, 20000);
  ::chmod(".", 0700);
}

// In a folder others can write (root's sticky one, as /tmp, or a group's), a plain file that
// belongs to another user is never written into, nor replaced by a store: it may be his, put
// there to receive the user's figures. Each write is refused (70) and the file stays his.
TEST(FileSystem, AnotherUsersFileInASharedFolderIsNotWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  struct Call {
    const char* what;
    const char* name;
    std::function<void(PosixFileSystem&)> call;
  };
  const Call calls[] = {
      {"a print appended", "W.PRN", [](PosixFileSystem& fs) { fs.append("W.PRN", "figures"); }},
      {"a PDF written anew", "W.PDF", [](PosixFileSystem& fs) { fs.replaceContent("W.PDF", bytesOf("figures")); }},
      {"a worksheet stored", "W.TXW",
       [](PosixFileSystem& fs) { (void)fs.replaceHead("W.TXW", bytesOf("figures"), [](auto&) { return true; }); }},
      {"a worksheet loaded for the screens", "W.TXW", [](PosixFileSystem& fs) { (void)fs.openReadWrite("W.TXW", 78); }},
  };
  for (const mode_t folderMode : {mode_t{01777}, mode_t{0770}}) {
    for (const Call& c : calls) {
      SCOPED_TRACE(std::string(c.what) + (folderMode == 01777 ? ", sticky folder" : ", group folder"));
      TempDir dir;
      ASSERT_EQ(::chmod(".", folderMode), 0);
      TempDir::writeFile(c.name, "his");
      ASSERT_EQ(::chown(c.name, kOtherUser, kOtherUser), 0);
      ASSERT_EQ(::chmod(c.name, 0666), 0);
      PosixFileSystem fs;
      EXPECT_EQ(errorNumberOf([&] { c.call(fs); }), err::kPermissionDenied);
      EXPECT_EQ(TempDir::readFile(c.name), "his");
      struct stat st {};
      ASSERT_EQ(::stat(c.name, &st), 0);
      EXPECT_EQ(st.st_uid, kOtherUser);
      EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{c.name});
      ::chmod(".", 0700);
    }
  }
}

// A new file gets 0666 less the umask, or the old file's own mode only when the old file was
// the user's: another's 0666 file (in the user's own folder, where it may be written) never
// makes the user's figures world-writable.
TEST(FileSystem, AStoreTakesTheModeOnlyOfTheUsersOwnFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const mode_t umaskBefore = ::umask(027);
  for (const uid_t owner : {::geteuid(), kOtherUser}) {
    SCOPED_TRACE(owner == kOtherUser ? "another user's file" : "the user's own file");
    TempDir dir;
    PosixFileSystem fs;
    for (const char* name : {"W.PDF", "W.TXW"}) {
      TempDir::writeFile(name, "old");
      ASSERT_EQ(::chown(name, owner, owner), 0);
      ASSERT_EQ(::chmod(name, 0666), 0);
    }
    fs.replaceContent("W.PDF", bytesOf("new"));
    EXPECT_TRUE(fs.replaceHead("W.TXW", bytesOf("new"), [](auto&) { return true; }));
    for (const char* name : {"W.PDF", "W.TXW"}) {
      struct stat st {};
      ASSERT_EQ(::stat(name, &st), 0);
      EXPECT_EQ(st.st_mode & 07777, owner == kOtherUser ? 0640u : 0666u) << name;
      EXPECT_EQ(TempDir::readFile(name), "new");
    }
  }
  ::umask(umaskBefore);
}

// Another program that holds a lock on the worksheet (anyone who may read it can take a shared
// one) holds up a store for a bounded time only: then the store fails (70) with a reason line,
// the file as it was and no temporary file left; a lock let go within the wait is waited for.
TEST(FileSystem, AStoreWaitsForAnotherProgramsLockOnlySoLong) {
  for (const bool letGo : {false, true}) {
    SCOPED_TRACE(letGo ? "let go within the wait" : "held past the wait");
    TempDir dir;
    TempDir::writeFile("W.TXW", "old record");
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
      const int fd = ::open("W.TXW", O_RDONLY);
      if (fd < 0 || ::flock(fd, LOCK_SH) != 0) std::_Exit(1);
      (void)!::write(held[1], "h", 1);
      if (letGo)
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      else
        ::pause();
      std::_Exit(0);
    }
    ::close(held[1]);
    char byte;
    ASSERT_EQ(::read(held[0], &byte, 1), 1);
    ::close(held[0]);
    PosixFileSystem fs;
    fs.setLockWait(letGo ? std::chrono::milliseconds(30000) : std::chrono::milliseconds(200));
    bool checked = false;
    try {
      const bool stored = fs.replaceHead("W.TXW", bytesOf("new"), [&](auto&) { return checked = true; });
      EXPECT_TRUE(letGo && stored) << "stored while another program held the lock";
    } catch (const AppError& e) {
      EXPECT_FALSE(letGo) << e.what();
      EXPECT_EQ(e.number(), err::kPermissionDenied);
      EXPECT_EQ(e.reason(), "another program holds W.TXW locked; it is kept as it was");
    }
    EXPECT_EQ(checked, letGo);
    EXPECT_EQ(TempDir::readFile("W.TXW"), letGo ? "new record" : "old record");
    EXPECT_EQ(TempDir::fileNames(), std::vector<std::string>{"W.TXW"});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
  }
}

// The user's own link is followed as before: a print reaches the file (or the printer device)
// it names. A dangling one never makes its target: a load says "not found", a create refuses.
TEST(FileSystem, TheUsersOwnLinkIsFollowedButNeverMakesAFile) {
  TempDir dir;
  PosixFileSystem fs;
  TempDir::writeFile("TARGET", "earlier ");
  ASSERT_EQ(::symlink("TARGET", "W.PRN"), 0);
  fs.append("W.PRN", "print");
  EXPECT_EQ(TempDir::readFile("TARGET"), "earlier print");
  ASSERT_EQ(::symlink("/dev/null", "DEV.PRN"), 0);  // a character device, as a printer is
  EXPECT_NO_THROW(fs.append("DEV.PRN", "print"));
  EXPECT_EQ(fs.probe("W.PRN").outcome, ProbeOutcome::kFound);

  // A store through the user's own link reads the record there and puts the new file in the
  // link's place; the link's target keeps its bytes.
  TempDir::writeFile("SHARED", "old record");
  ASSERT_EQ(::symlink("SHARED", "S.TXW"), 0);
  std::optional<Bytes> seen;
  EXPECT_TRUE(fs.replaceHead("S.TXW", bytesOf("new"), [&](const std::optional<Bytes>& current) {
    seen = current;
    return true;
  }));
  EXPECT_EQ(seen, bytesOf("old"));
  EXPECT_EQ(TempDir::readFile("S.TXW"), "new record");
  EXPECT_EQ(TempDir::readFile("SHARED"), "old record");

  ASSERT_EQ(::symlink("MISSING", "W.TXW"), 0);
  EXPECT_EQ(fs.probe("W.TXW").outcome, ProbeOutcome::kNotFound);
  EXPECT_EQ(errorNumberOf([&] { (void)fs.openReadWrite("W.TXW", 78); }), err::kFileNotFound);
  EXPECT_NE(errorNumberOf([&] { fs.createWithContent("W.TXW", bytesOf("new")); }), std::nullopt);
  EXPECT_FALSE(TempDir::exists("MISSING"));
}

// The bytes behind the record of a large sparse file are kept where they were, holes staying
// holes, and only the record is read: a 1 GiB worksheet costs neither memory nor disk.
TEST(FileSystem, AStoreOfTheHeadKeepsALargeSparseTail) {
  TempDir dir;
  constexpr off_t kSize = off_t{1} << 30;
  {
    Fd fd(::open("BIG.TXW", O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    ASSERT_GE(fd.get(), 0);
    ASSERT_EQ(::pwrite(fd.get(), "old head", 8, 0), 8);
    ASSERT_EQ(::pwrite(fd.get(), "middle", 6, kSize / 2), 6);
    ASSERT_EQ(::pwrite(fd.get(), "end", 3, kSize - 3), 3);
  }
  PosixFileSystem fs;
  EXPECT_EQ(fs.openReadWrite("BIG.TXW", 4), bytesOf("old "));
  std::optional<Bytes> seen;
  ASSERT_TRUE(fs.replaceHead("BIG.TXW", bytesOf("NEW HEAD"), [&](const std::optional<Bytes>& current) {
    seen = current;
    return true;
  }));
  EXPECT_EQ(seen, bytesOf("old head"));
  struct stat st {};
  ASSERT_EQ(::stat("BIG.TXW", &st), 0);
  EXPECT_EQ(st.st_size, kSize);
  EXPECT_LT(st.st_blocks * 512, 16 * 1024 * 1024) << "the holes stayed holes";
  Fd fd(::open("BIG.TXW", O_RDONLY | O_CLOEXEC));
  char buf[8];
  ASSERT_EQ(::pread(fd.get(), buf, 8, 0), 8);
  EXPECT_EQ(std::string(buf, 8), "NEW HEAD");
  ASSERT_EQ(::pread(fd.get(), buf, 6, kSize / 2), 6);
  EXPECT_EQ(std::string(buf, 6), "middle");
  ASSERT_EQ(::pread(fd.get(), buf, 3, kSize - 3), 3);
  EXPECT_EQ(std::string(buf, 3), "end");
  ASSERT_EQ(::pread(fd.get(), buf, 8, 8), 8);
  EXPECT_EQ(std::string(buf, 8), std::string(8, '\0'));
}

// A file shorter than what is asked for gives what it holds and no more: 10 bytes of a
// worksheet cut short are 10 bytes, to the load and to the store's check of two copies, which
// compares what the file holds (the callers pad a short record themselves).
TEST(FileSystem, AShortFileIsReadAsWhatItHolds) {
  TempDir dir;
  TempDir::writeFile("W.TXW", "0123456789");
  PosixFileSystem fs;
  EXPECT_EQ(fs.openReadWrite("W.TXW", 78), bytesOf("0123456789"));
  std::optional<Bytes> seen;
  ASSERT_TRUE(fs.replaceHead("W.TXW", Bytes(78, 'N'), [&](const std::optional<Bytes>& current) {
    seen = current;
    return true;
  }));
  EXPECT_EQ(seen, bytesOf("0123456789"));
}

// A replacement that fails (a full disk, a read-only file, a folder or a FIFO in the file's
// place) leaves no trace: the old file as it was, no temporary file beside it.
TEST(FileSystem, AFailedReplaceLeavesNoTrace) {
  enum class Place { kFullDisk, kReadOnlyFile, kFolder, kFifo };
  struct Case {
    const char* what;
    Place place;
    ErrorNumber expected;
  };
  const Case cases[] = {
      {"a full disk", Place::kFullDisk, err::kDiskFull},
      {"a read-only file", Place::kReadOnlyFile, err::kPermissionDenied},
      {"a folder in its place", Place::kFolder, err::kPathFileAccess},
      {"a FIFO in its place", Place::kFifo, err::kPathFileAccess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::optional<sl::testing::SmallDisk> disk;
    std::optional<sl::testing::OrdinaryUser> user;
    switch (c.place) {
      case Place::kFullDisk:
        disk.emplace();
        if (!disk->mounted()) GTEST_SKIP() << disk->why();
        TempDir::writeFile("W.PDF", "old pdf");
        disk->fill();
        break;
      case Place::kReadOnlyFile:
        user.emplace();  // root would write the file whatever its mode
        TempDir::writeFile("W.PDF", "old pdf");
        ASSERT_EQ(::chmod("W.PDF", 0444), 0);
        break;
      case Place::kFolder:
        ASSERT_EQ(::mkdir("W.PDF", 0755), 0);
        break;
      case Place::kFifo:
        ASSERT_EQ(::mkfifo("W.PDF", 0644), 0);
        break;
    }
    const std::vector<std::string> namesBefore = TempDir::fileNames();
    PosixFileSystem fs;
    EXPECT_EQ(errorNumberOf([&] { fs.replaceContent("W.PDF", Bytes(64 * 1024, 'P')); }), c.expected);
    EXPECT_EQ(TempDir::fileNames(), namesBefore);
    if (c.place == Place::kFullDisk || c.place == Place::kReadOnlyFile) {
      EXPECT_EQ(TempDir::readFile("W.PDF"), "old pdf");
    }
  }
}

// A replaced file gets the old file's own mode, or 0666 less the umask where there was none or
// only a link (never the mode of the link's target, which stays as it was).
TEST(FileSystem, AReplacedFileGetsItsOwnModeNeverALinkTargets) {
  struct Case {
    const char* what;
    std::function<void()> before;
    mode_t mode;
  };
  const Case cases[] = {
      {"new", [] {}, 0640},
      {"a file of mode 0600",
       [] {
         TempDir::writeFile("W.PDF", "old");
         ::chmod("W.PDF", 0600);
       },
       0600},
      {"the user's link to a file of mode 0755",
       [] {
         TempDir::writeFile("TARGET", "target");
         ::chmod("TARGET", 0755);
         ::symlink("TARGET", "W.PDF");
       },
       0640},
  };
  const mode_t umaskBefore = ::umask(027);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.before();
    PosixFileSystem fs;
    fs.replaceContent("W.PDF", bytesOf("%PDF new"));
    struct stat st {};
    ASSERT_EQ(::lstat("W.PDF", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(TempDir::readFile("W.PDF"), "%PDF new");
    if (TempDir::exists("TARGET")) {
      EXPECT_EQ(TempDir::readFile("TARGET"), "target");
    }
  }
  ::umask(umaskBefore);
}

std::string readAll(TextReader& reader) {
  std::string text;
  char buffer[4096];
  while (const std::size_t n = reader.read(buffer, sizeof buffer)) text.append(buffer, n);
  return text;
}

// The installed tables are read from the folder that was checked, opened: a link on its path
// that leads elsewhere after the first read never reaches a later one. A table of that folder
// is its own plain file: a link there is not followed, and one that others can change is not
// read.
TEST(FileSystem, InstalledTablesAreReadFromTheFolderThatWasChecked) {
  TempDir dir;
  const std::string here = std::filesystem::current_path().string();
  const std::filesystem::path tables =
      (std::filesystem::path(here) / "usr/bin" / kInstalledTablesFromProgram).lexically_normal();
  std::filesystem::create_directories("usr/bin");
  std::filesystem::create_directories(tables.parent_path());
  ASSERT_EQ(::mkdir("checked", 0755), 0);
  ASSERT_EQ(::mkdir("planted", 0755), 0);
  TempDir::writeFile("checked/MACRS.OVL", "checked");
  TempDir::writeFile("planted/MACRS.OVL", "planted");
  std::filesystem::create_directory_symlink(here + "/checked", tables);
  PosixFileSystem fs([&] { return installedTablesFolder(here + "/usr/bin"); });
  EXPECT_EQ(readAll(*fs.openInstalledTable("MACRS.OVL")), "checked");
  std::filesystem::remove(tables);
  std::filesystem::create_directory_symlink(here + "/planted", tables);
  EXPECT_EQ(readAll(*fs.openInstalledTable("MACRS.OVL")), "checked");

  ASSERT_EQ(::symlink("../planted/MACRS.OVL", "checked/ACRS.OVL"), 0);
  EXPECT_EQ(errorNumberOf([&] { (void)fs.openInstalledTable("ACRS.OVL"); }), err::kPathFileAccess);
  TempDir::writeFile("checked/ACRS2.OVL", "open to all");
  ASSERT_EQ(::chmod("checked/ACRS2.OVL", 0666), 0);
  EXPECT_EQ(errorNumberOf([&] { (void)fs.openInstalledTable("ACRS2.OVL"); }), err::kPermissionDenied);
  EXPECT_EQ(errorNumberOf([&] { (void)fs.openInstalledTable("ACRS3.OVL"); }), err::kFileNotFound);
  PosixFileSystem none([] { return Place{}; });
  EXPECT_EQ(errorNumberOf([&] { (void)none.openInstalledTable("MACRS.OVL"); }), err::kFileNotFound);
}

// Under a file-size limit (ulimit -f) a write that goes beyond it fails as a full disk would,
// and leaves no trace: the old file as it was, no temporary file, an append cut back. The
// program is not ended by SIGXFSZ, which the file system has set aside. Run in a child, with
// SIGXFSZ at its default first, as a shell would start the program.
TEST(FileSystem, AFileSizeLimitIsAFullDisk) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int failed = 0;
    auto check = [&](bool ok, int bit) {
      if (!ok) failed |= bit;
    };
    {
      TempDir dir;
      std::signal(SIGXFSZ, SIG_DFL);
      TempDir::writeFile("W.PDF", "old pdf");
      TempDir::writeFile("W.PRN", "old print");
      TempDir::writeFile("W.TXW", std::string(100, 'T'));
      const rlimit limit{16 * 1024, 16 * 1024};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(100);
      PosixFileSystem fs;
      const Bytes large(64 * 1024, 'P');
      check(errorNumberOf([&] { fs.replaceContent("W.PDF", large); }) == err::kDiskFull, 1);
      check(errorNumberOf([&] { fs.append("W.PRN", std::string(64 * 1024, 'P')); }) == err::kDiskFull, 2);
      check(errorNumberOf([&] { (void)fs.replaceHead("W.TXW", large, [](auto&) { return true; }); }) == err::kDiskFull,
            4);
      check(TempDir::readFile("W.PDF") == "old pdf", 8);
      check(TempDir::readFile("W.PRN") == "old print", 16);
      check(TempDir::readFile("W.TXW") == std::string(100, 'T'), 32);
      check(TempDir::fileNames() == std::vector<std::string>{"W.PDF", "W.PRN", "W.TXW"}, 64);
    }
    std::_Exit(failed);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks that failed, as bits: 1 replace, 2 append, 4 record store, "
                                       "8/16/32 a file changed, 64 a file left behind";
}

}  // namespace
}  // namespace sl::platform

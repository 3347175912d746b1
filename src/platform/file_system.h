// File-system calls of the program, in the current directory, failing with numbered errors.
// Names are CP437 text as typed; every name names a file of the current directory itself (a
// name holding '/' or a zero byte is refused as a bad file name), so typed text cannot reach
// elsewhere. Delete and rename go further and take only plain file names (isPlainFileName).
// The one read outside it is a rate table of the installed tables folder, a folder the
// program finds from its own location and that no typed text can name.
#pragma once

#include "platform/app_error.h"
#include "platform/program_location.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sl::platform {

using Bytes = std::vector<std::uint8_t>;

enum class ProbeOutcome { kFound, kNotFound, kUnreachable };
struct [[nodiscard]] ProbeResult {
  ProbeOutcome outcome;
  std::optional<ErrorNumber> errorNumber;  // none when found
};

struct DirEntry {
  std::string name;  // CP437
  bool isDirectory = false;
};

// A file open for reading, read a piece at a time; the file is closed when the reader goes.
class TextReader {
 public:
  virtual ~TextReader() = default;
  // Up to `capacity` further bytes of the file into `buffer`; how many were read, 0 at the end.
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
};

// A text in memory read the way a file is; the text must outlive the reader.
class MemoryTextReader : public TextReader {
 public:
  explicit MemoryTextReader(std::string_view text) : text_(text) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    const std::size_t n = text_.copy(buffer, capacity);
    text_.remove_prefix(n);
    bytesRead_ += n;
    return n;
  }
  // How much of the text has been read so far.
  std::size_t bytesRead() const { return bytesRead_; }

 private:
  std::string_view text_;
  std::size_t bytesRead_ = 0;
};

// What a store of a file's first bytes decides once it has read them, with the file locked:
// true to go on and write. `current` is the file's first bytes as they stand (fewer when the
// file is shorter), or nothing when the file is not there.
using HeadCheck = std::function<bool(const std::optional<Bytes>& current)>;

// Every call that can fail throws AppError with the error number of the failure, except
// probe, removeFile and renameNoReplace, whose outcomes are returned.
//
// A name that is a symbolic link is followed only when the link belongs to the user running
// the program or to root (the rule of the kernel's protected_symlinks): in a folder others can
// write, anyone else's link could send a write to any file the user may write. Another's link
// is refused as a file the user may not write (70), and nothing is written. No call ever makes
// a new file through a link. In a folder others can write, a plain file of another user's (not
// root's) is refused for writing the same way: his file never receives the user's figures.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens the file for reading and closes it at once.
  virtual ProbeResult probe(const std::string& name) = 0;

  // Opens the file for reading and writing, creating it empty when missing (never through a
  // link), and gives its first `length` bytes, fewer when the file is shorter; nothing behind
  // them is read. A read-only file fails (70) although only reading follows.
  virtual Bytes openReadWrite(const std::string& name, std::size_t length) = 0;
  // The same for a caller that only reads: the file is opened for reading alone and never
  // made, so a file that may be read but not written reads all the same; 53 when missing.
  virtual Bytes openReadOnly(const std::string& name, std::size_t length) = 0;

  // Writes `head` over the file's first bytes and keeps whatever the file holds behind them,
  // the same way as replaceContent: a new file in the same folder, flushed and renamed over
  // the old one. The bytes behind the head are copied by the system, never read into the
  // program, and holes stay holes. From the moment the file's first bytes are read for
  // `check` until the rename, the file is locked (an advisory lock), so two stores of one file
  // never overlap: the later one waits and then reads what the first one wrote. The wait is
  // bounded (5 seconds): a lock another program still holds then fails the store (70, with a
  // reason line), the file as it was. A missing
  // file is made only by the rename, which then replaces nothing (a file made meanwhile is
  // read and checked in turn). False, with nothing written, when `check` says no.
  [[nodiscard]] virtual bool replaceHead(const std::string& name, const Bytes& head, const HeadCheck& check) = 0;

  // Replaces the file's whole content, or makes the file when missing: the bytes go to a
  // temporary file in the same folder (.NAME.tmp-XXXXXX), are flushed to disk and renamed
  // over the file. On any failure the file keeps its old bytes (a missing one stays missing)
  // and the temporary file is removed. An existing file must be writable (else 70); the new
  // one gets its mode when it was the user's own, else 0666 less the umask (never the mode of
  // a link's target, nor of another user's file). Temporary files of the same name that a store killed before
  // its rename left behind are removed first, unread; a store still running elsewhere keeps
  // its own.
  virtual void replaceContent(const std::string& name, const Bytes& bytes) = 0;

  // Creates a file that does not exist yet with exactly these bytes, the same way: either
  // the complete file appears or nothing does.
  virtual void createWithContent(const std::string& name, const Bytes& bytes) = 0;

  // Opens a file for reading as text, only as far as its reader is asked to go (53 when
  // missing, 75 for anything but a plain file). The file stays open while the reader lives.
  virtual std::unique_ptr<TextReader> openText(const std::string& name) = 0;
  // The same for a file of the installed tables folder; `name` must be a plain name there too.
  // 53 when the file is not there, and when the program has no such folder.
  virtual std::unique_ptr<TextReader> openInstalledTable(const std::string& name) = 0;

  // Appends bytes to a file, creating it, all of them or none: a write that fails part way
  // (a full disk) is cut back, so the file keeps its old length, and a file the call made is
  // removed again. The bytes are written before the call returns. Besides a plain file, the
  // name may stand for a character device, such as the user's own link to a printer
  // (SMITH.PRN -> /dev/usb/lp0).
  virtual void append(const std::string& name, std::string_view bytes) = 0;

  // The entries of the current directory (without "." and "..").
  virtual std::vector<DirEntry> listDirectory() = 0;
  // Free bytes on the file system of the current directory.
  virtual std::uint64_t freeBytes() = 0;
  // The absolute path of the current directory, CP437.
  virtual std::string currentDirectory() = 0;

  // The file system's own delete and rename; true when they succeeded. Only plain file names
  // are deleted or renamed (any other name gives false). A rename never replaces an existing
  // file.
  [[nodiscard]] virtual bool removeFile(const std::string& name) = 0;
  [[nodiscard]] virtual bool renameNoReplace(const std::string& from, const std::string& to) = 0;
};

// The real file system, relative to the process's current directory. Making one sets SIGXFSZ
// to be ignored (for the whole process): a write beyond the file-size limit (ulimit -f)
// then fails like a write to a full disk (61) and is taken back, instead of the signal
// ending the program in the middle of a write.
class PosixFileSystem : public FileSystem {
 public:
  // Without an installed tables folder: a table is in the current directory or nowhere.
  PosixFileSystem();
  // `installedTablesFolder` is an OS path the program derived itself, never typed text; empty
  // means none. It is opened at the first table read from it, and kept open.
  explicit PosixFileSystem(std::string installedTablesFolder);
  // The installed tables folder is what `findInstalledTables` gives (installedTablesFolder() of
  // platform/program_location.h: the folder opened where its place was checked), asked at the
  // first table read from it, so that the start pays nothing for it. Its tables are opened
  // relative to that descriptor from then on: a part of its path changed meanwhile never
  // reaches a table.
  explicit PosixFileSystem(std::function<Place()> findInstalledTables);

  ProbeResult probe(const std::string& name) override;
  Bytes openReadWrite(const std::string& name, std::size_t length) override;
  Bytes openReadOnly(const std::string& name, std::size_t length) override;
  [[nodiscard]] bool replaceHead(const std::string& name, const Bytes& head, const HeadCheck& check) override;
  void replaceContent(const std::string& name, const Bytes& bytes) override;
  void createWithContent(const std::string& name, const Bytes& bytes) override;
  std::unique_ptr<TextReader> openText(const std::string& name) override;
  std::unique_ptr<TextReader> openInstalledTable(const std::string& name) override;
  void append(const std::string& name, std::string_view bytes) override;
  std::vector<DirEntry> listDirectory() override;
  std::uint64_t freeBytes() override;
  std::string currentDirectory() override;
  [[nodiscard]] bool removeFile(const std::string& name) override;
  [[nodiscard]] bool renameNoReplace(const std::string& from, const std::string& to) override;

  // How long a store waits for the lock another program holds on the file (for the tests).
  void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

 private:
  std::chrono::milliseconds lockWait_{5000};
  std::function<Place()> findInstalledTables_;  // empty once asked
  Place installedTables_;
};

// The program's error number for a failed system call's errno.
ErrorNumber errorNumberForErrno(int errnoValue);

// A plain file name names one file in the current directory and nothing else: it is not
// empty and holds only ASCII letters, digits, '.' and the punctuation a file name may hold,
// ! # $ % & ' ( ) - @ ^ _ ` { } ~. So no blank or control character, no wildcard (* ?),
// no drive or directory separator (: \ /), no redirection or pipe (< > |), no other
// punctuation and nothing beyond ASCII. A name made only of dots, or holding "..", is not
// plain either: it could only ever mean a directory, never a worksheet file.
bool isPlainFileName(std::string_view name);

}  // namespace sl::platform

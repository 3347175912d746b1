// What the two files of the real file system share: file_system.cpp (the errno mapping, the
// safe opening through links, the reads and appends) and atomic_store.cpp (the store through a
// temporary file renamed over the old one). Only these two files include it.
#pragma once

#include "platform/descriptor.h"
#include "platform/file_system.h"

#include <sys/stat.h>
#include <cstddef>
#include <optional>
#include <string>

namespace sl::platform::detail {

// Raises the failure of the system's error `e` (errno) as an AppError, saying `what` failed.
[[noreturn]] void fail(int e, const std::string& what);

// The OS name of a program file name; only names of files in the current directory pass.
std::string osName(const std::string& name);

// Reads up to `length` bytes from the start of an open file; fewer when it is shorter.
Bytes readStart(int fd, std::size_t length, const std::string& what);

// Writes all of `data`, or raises the failure.
void writeAllTo(int fd, const void* data, size_t size, const std::string& what);

// Whether a file, folder or link belongs to the user running the program or to root.
bool usersOrRoots(const struct stat& st);

// Whether a symbolic link may be followed: the user's own or root's (file_system.cpp).
inline bool trustedLink(const struct stat& link) { return usersOrRoots(link); }

// A file opened by openHere, or why not: the error number and the system's words for it.
// (No exception for the common "not there", which the callers take as an answer.)
struct Opened {
  Fd fd;
  std::optional<ErrorNumber> error;  // none when opened
  std::string why;
};

// Opens a file of the current folder safely (file_system.cpp says how); never raises.
Opened openHere(const std::string& os, int flags, bool plainOnly);

// A plain file of the current folder opened, or the failure raised.
Fd openPlainFile(const std::string& os, int flags, const std::string& what);

// rename(2) that never replaces an existing `to` (renameat2, else link and unlink); 0 or -1
// with errno set.
int renameNoReplaceRaw(const char* from, const char* to);

}  // namespace sl::platform::detail

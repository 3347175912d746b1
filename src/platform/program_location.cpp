// The running program's folder, what lies beside it, and whether a place is safe to use.
#include "platform/program_location.h"

#include "platform/build_info.h"
#include "platform/descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <system_error>

namespace sl::platform {
namespace {

std::string normal(const std::string& folder, std::string_view fromIt) {
  return (std::filesystem::path(folder) / fromIt).lexically_normal().string();
}

// The parts of a path between its slashes, without the empty ones and ".".
std::deque<std::string> partsOf(std::string_view path) {
  std::deque<std::string> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

std::string joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string parentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// The most links one walk follows, as the kernel's own limit.
constexpr int kMostLinks = 40;

// What a walk down a path found: the object at its end, open, with why it is not to be
// trusted (the first step at fault), or nothing when it is not there.
struct Walked {
  Fd fd;                  // O_PATH; -1 when not there
  struct stat st {};      // of the object
  std::string untrusted;  // empty when every step passed
};

// Walks `path` (absolute) from "/" one part at a time, each opened relative to the folder
// before it without following a link (O_PATH | O_NOFOLLOW), so that every step is the very
// object looked at. A link is read from its own descriptor and its target walked in turn,
// from "/" or from the link's folder. Every folder on the way (so the folder holding each
// link), every link and the object itself must belong to root or to the user; nobody else may
// write to a folder on the way or to the object, except that a folder of root's with the
// sticky bit counts as safe above (nobody can take away or replace what another keeps in it;
// a link's own mode says nothing). The walk goes on past a step at fault, only to tell
// whether the object is there; nothing it reaches that way is used.
Walked walk(const std::string& path) {
  Walked out;
  const uid_t user = ::geteuid();
  auto judge = [&](const struct stat& st, const std::string& at, bool object) {
    if (!out.untrusted.empty()) return;
    if (st.st_uid != 0 && st.st_uid != user) {
      out.untrusted = at + " belongs to another user";
      return;
    }
    if (S_ISLNK(st.st_mode)) return;
    const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    const bool stickyOfRoot = S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0 && st.st_uid == 0;
    if (othersWrite && (object || !stickyOfRoot)) out.untrusted = at + " can be written by others";
  };
  auto openRoot = [](Fd& fd, struct stat& st) {
    fd.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    return fd && ::fstat(fd.get(), &st) == 0;
  };
  std::deque<std::string> left = partsOf(path);
  Fd here;
  struct stat st {};
  if (path.empty() || path[0] != '/' || !openRoot(here, st)) return out;
  std::string at = "/";
  judge(st, at, left.empty());
  int links = 0;
  while (!left.empty()) {
    const std::string part = std::move(left.front());
    left.pop_front();
    const bool object = left.empty();
    if (part == "..") {
      Fd up(::openat(here.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!up || ::fstat(up.get(), &st) != 0) return out;
      at = parentOf(at);
      judge(st, at, object);
      here = std::move(up);
      continue;
    }
    Fd next(::openat(here.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!next || ::fstat(next.get(), &st) != 0) return out;
    const std::string nextAt = joined(at, part);
    if (S_ISLNK(st.st_mode)) {
      judge(st, nextAt, false);
      char target[PATH_MAX];
      const ssize_t n = ::readlinkat(next.get(), "", target, sizeof target);
      if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target || ++links > kMostLinks) return out;
      const std::string_view to(target, static_cast<std::size_t>(n));
      std::deque<std::string> more = partsOf(to);
      left.insert(left.begin(), more.begin(), more.end());
      if (to.front() == '/') {
        if (!openRoot(here, st)) return out;
        at = "/";
        if (left.empty()) judge(st, at, true);
      }
      continue;
    }
    judge(st, nextAt, object);
    if (!object && !S_ISDIR(st.st_mode)) return out;  // a file where a folder should be: not there
    here = std::move(next);
    at = nextAt;
  }
  out.fd = std::move(here);
  out.st = st;
  return out;
}

Place lookAt(const std::string& path, bool wantFolder) {
  Place place;
  place.path = path;
  Walked found = walk(path);
  if (!found.fd) return place;
  // A program must be one the user may run: a file without the right to run it is no helper.
  place.there =
      wantFolder ? S_ISDIR(found.st.st_mode)
                 : S_ISREG(found.st.st_mode) && ::faccessat(found.fd.get(), "", X_OK, AT_EMPTY_PATH | AT_EACCESS) == 0;
  if (!place.there) return place;
  place.untrusted = std::move(found.untrusted);
  if (place.untrusted.empty()) place.opened = std::make_shared<const Fd>(std::move(found.fd));
  return place;
}

}  // namespace

std::string programDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return {};
  return exe.parent_path().string();
}

std::string untrustedBecause(const std::string& path) {
  Walked found = walk(path);
  if (!found.fd) return path + " cannot be looked into";
  return found.untrusted;
}

bool isBuildTree(const std::string& programDirectory) {
  if (programDirectory.empty()) return false;
  struct stat st {};
  return ::stat(normal(programDirectory, kBuildTreeMarker).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<Place> installedTablesPlaces(const std::string& programDirectory) {
  if (programDirectory.empty()) return {};
  std::vector<Place> places{lookAt(normal(programDirectory, kInstalledTablesFromProgram), true)};
  if (isBuildTree(programDirectory))
    places.push_back(lookAt(normal(programDirectory, kBuildTreeTablesFromProgram), true));
  return places;
}

Place installedTablesFolder(const std::string& programDirectory) {
  for (Place& place : installedTablesPlaces(programDirectory))
    if (place.usable()) return std::move(place);
  return {};
}

std::vector<Place> helperPlaces(const std::string& programDirectory, std::string_view name) {
  if (programDirectory.empty()) return {};
  const std::string file(name);
  std::vector<Place> places;
  if (isBuildTree(programDirectory)) places.push_back(lookAt(normal(programDirectory, file), false));
  places.push_back(lookAt(normal(programDirectory, std::string(kHelpersFromProgram) + "/" + file), false));
  return places;
}

}  // namespace sl::platform

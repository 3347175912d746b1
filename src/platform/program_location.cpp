// The running program's folder, what lies beside it, and whether a place is safe to use.
#include "platform/program_location.h"

#include "platform/build_info.h"
#include "platform/descriptor.h"
#include "platform/path_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <system_error>

namespace sl::platform {
namespace {

// Finds the program's own folder, builds the candidate places for tables and helpers from it, and
// judges them by kind, owner and permissions. The place functions join relative paths to the
// program's folder and pass them through lookAt(), which calls untrustedBecause() for what is
// there. installedTablesFolder() and searchOrderText() go through the same list of tables places
// in the same order, so the place shown as used is the first usable one. An empty program folder
// yields no places.
std::string normal(const std::string& folder, std::string_view fromIt) {
  return (std::filesystem::path(folder) / fromIt).lexically_normal().string();
}

// What a walk down a path found: the object at its end, open, with why it is not to be
// trusted (the first step at fault), or nothing when it is not there.
struct Walked {
  Fd fd;                  // O_PATH; -1 when not there
  struct stat st {};      // of the object
  std::string untrusted;  // empty when every step passed
};

// Walks `path` (absolute) from "/" one part at a time (walkPath, every folder judged), so that
// every step is the very object looked at; a link's target is walked in turn, from "/" or from
// the link's folder. Every folder on the way (so the folder holding each link), every link and
// the object itself must belong to root or to the user; nobody else may write to a folder on
// the way or to the object, except that a folder of root's with the sticky bit counts as safe
// above (nobody can take away or replace what another keeps in it; a link's own mode says
// nothing). The walk goes on past a step at fault, only to tell whether the object is there;
// nothing it reaches that way is used.
Walked walk(const std::string& path) {
  Walked out;
  if (path.empty() || path[0] != '/') return out;
  const uid_t user = ::geteuid();
  WalkRules rules;
  rules.everyFolder = true;
  rules.judge = [&](const WalkStep& step) {
    const struct stat& st = step.st;
    if (!out.untrusted.empty()) return true;
    if (st.st_uid != 0 && st.st_uid != user) {
      out.untrusted = step.at + " belongs to another user";
      return true;
    }
    if (S_ISLNK(st.st_mode)) return true;
    const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    const bool stickyOfRoot = S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0 && st.st_uid == 0;
    if (othersWrite && (step.object || !stickyOfRoot)) out.untrusted = step.at + " can be written by others";
    return true;
  };
  WalkEnd end = walkPath(Fd(), path, rules);
  out.fd = std::move(end.object);
  out.st = end.st;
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

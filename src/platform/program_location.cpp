// The running program's folder, what lies beside it, and whether a place is safe to use.
#include "platform/program_location.h"

#include "platform/build_info.h"

#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sl::platform {
namespace {

std::string normal(const std::string& folder, std::string_view fromIt) {
  return (std::filesystem::path(folder) / fromIt).lexically_normal().string();
}

Place lookAt(const std::string& path, bool wantFolder) {
  Place place;
  place.path = path;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return place;
  place.there = wantFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
  if (place.there) place.untrusted = untrustedBecause(path);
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
  char real[PATH_MAX];
  if (::realpath(path.c_str(), real) == nullptr) return path + " cannot be looked into";
  const uid_t user = ::geteuid();
  std::string at = real;
  for (bool first = true;; first = false) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) return at + " cannot be looked into";
    if (st.st_uid != 0 && st.st_uid != user) return at + " belongs to another user";
    const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    const bool stickyOfRoot = S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0 && st.st_uid == 0;
    if (othersWrite && (first || !stickyOfRoot)) return at + " can be written by others";
    if (at == "/") return {};
    const std::size_t slash = at.rfind('/');
    at = slash == 0 ? "/" : at.substr(0, slash);
  }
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

std::string installedTablesFolder(const std::string& programDirectory) {
  for (const Place& place : installedTablesPlaces(programDirectory))
    if (place.usable()) return place.path;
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

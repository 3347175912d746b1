// A path walked one part at a time from a folder's descriptor, each part opened relative to the
// folder before it without following a link (O_PATH | O_NOFOLLOW), so that every step is the
// very object looked at, and each step judged by the caller before the walk goes on. A file of
// the current folder that is a link (openHere) and the places the program trusts
// (program_location.cpp) are walked this way, each under its own rules.
#pragma once

#include "platform/descriptor.h"

#include <sys/stat.h>
#include <functional>
#include <string>
#include <string_view>

namespace sl::platform {

// One step of a walk, as its judgement sees it.
struct WalkStep {
  const struct stat& st;  // what the step reached: a folder, a link itself (never its target) or the object
  const std::string& at;  // its path as walked: "/usr/lib" from "/", "./sub" from the start folder
  bool object;            // the end of the walk: nothing is left to walk (never a link, which is followed)
};

// How a walk is judged.
struct WalkRules {
  // Called for each step before the walk goes on from it (for a link, before it is read);
  // false stops the walk there.
  std::function<bool(const WalkStep&)> judge;
  // Whether the folders the walk enters otherwise than by a name are judged too: the start
  // folder, each "..", and "/" where the path or a link's target begins with "/" (one fstat
  // each). Without it only what is opened by a name is judged, which is looked at anyway to
  // tell a link from a folder: the first step judged is then the path's first part.
  bool everyFolder = false;
};

// Where a walk ended, or why not.
struct WalkEnd {
  Fd object;             // the object, open (O_PATH); none when the walk failed or was stopped
  struct stat st {};     // the object's; zero for a folder reached otherwise than by a name, without everyFolder
  Fd folder;             // when `name` is not empty, the folder that holds it (none: the current folder)
  std::string name;      // that name; empty when the object is a folder reached by "..", "/" or a link to "."
  int error = 0;         // why the walk failed (errno), or 0
  bool stopped = false;  // the judgement stopped it
};

// Walks `path` from the folder `start` (O_PATH; none: the current folder), or from "/" when it
// begins with "/". Empty parts and "." are passed over; ".." is the folder above, the
// kernel's (above "/", "/" itself). A link, the last part too, is read from its own descriptor
// (readlinkat(fd, "")) and its target's parts are walked in its place, from "/" when the target
// begins with "/", else from the link's folder. A part that is not there fails with the kernel's
// error (ENOENT ...), one that is no folder with parts after it with ENOTDIR, more than 40 links
// (the kernel's own limit) with ELOOP, an empty target or one too long to read with
// ENAMETOOLONG. Nothing is ever made.
[[nodiscard]] WalkEnd walkPath(Fd start, std::string_view path, const WalkRules& rules);

}  // namespace sl::platform

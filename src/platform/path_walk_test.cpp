// The walk itself, where its callers' rules do not show it: the link limit, a link to "." and
// "..", which steps are judged and with which words, and a judgement that stops the walk.
#include "platform/path_walk.h"

#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace sl::platform {
namespace {

using sl::testing::TempDir;

// The steps a walk judged, as "words=kind" separated by blanks.
struct Judged {
  std::string steps;
  std::string refuse;  // the words of the step to stop at; empty: none
  WalkRules rules(bool everyFolder) {
    WalkRules r;
    r.everyFolder = everyFolder;
    r.judge = [this](const WalkStep& step) {
      const char* kind = S_ISLNK(step.st.st_mode) ? "link" : step.object ? "object" : "folder";
      steps += (steps.empty() ? "" : " ") + step.at + "=" + kind;
      return step.at != refuse;
    };
    return r;
  }
};

ino_t inodeOf(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 ? st.st_ino : 0;
}

TEST(PathWalk, PartsLinksAndTheirLimit) {
  struct Case {
    const char* what;
    const char* path;
    bool everyFolder;
    const char* refuse;
    const char* steps;  // nullptr: not looked at
    int error;
    bool stopped;
    const char* name;
    const char* object;  // the path of what the walk ended at; nullptr: nothing
  };
  const Case cases[] = {
      {"forty links in a row are followed", "C1", false, "", nullptr, 0, false, "F", "F"},
      {"a forty-first link is one too many", "C0", false, "", nullptr, ELOOP, false, "", nullptr},
      {"a part that is no folder, with parts after it", "F/x", false, "", "", ENOTDIR, false, "", nullptr},
      {"a part that is not there", "sub/none", false, "", "./sub=folder", ENOENT, false, "", nullptr},
      {"only what is opened by a name is judged, a link to . ending at its folder", "sub/deeper/../L", false, "",
       "./sub=folder ./sub/deeper=folder ./sub/L=link", 0, false, "", "sub"},
      {"every folder judged: the start, .. and the folder a link to . ends at", "sub/deeper/../L", true, "",
       ".=folder ./sub=folder ./sub/deeper=folder ./sub=folder ./sub/L=link ./sub=object", 0, false, "", "sub"},
      {"the judgement stops the walk at the step it refuses", "C39", false, "./C40", "./C39=link ./C40=link", 0, true,
       "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TempDir::writeFile("F", "file");
    std::filesystem::create_directories("sub/deeper");
    ASSERT_EQ(::symlink(".", "sub/L"), 0);
    ASSERT_EQ(::symlink("F", "C40"), 0);
    for (int i = 39; i >= 0; --i)
      ASSERT_EQ(::symlink(("C" + std::to_string(i + 1)).c_str(), ("C" + std::to_string(i)).c_str()), 0);
    Judged judged{"", c.refuse};
    const WalkEnd end =
        walkPath(Fd(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)), c.path, judged.rules(c.everyFolder));
    if (c.steps != nullptr) {
      EXPECT_EQ(judged.steps, c.steps);
    }
    EXPECT_EQ(end.error, c.error) << std::strerror(end.error);
    EXPECT_EQ(end.stopped, c.stopped);
    EXPECT_EQ(end.name, c.name);
    ASSERT_EQ(static_cast<bool>(end.object), c.object != nullptr);
    if (c.object == nullptr) continue;
    struct stat st {};
    ASSERT_EQ(::fstat(end.object.get(), &st), 0);
    EXPECT_EQ(st.st_ino, inodeOf(c.object));
    EXPECT_EQ(static_cast<bool>(end.folder), c.name[0] != '\0') << "a folder only for an object reached by a name";
  }
}

// ".." of "/" is "/" itself, in the walk and in its words; a path from "/" needs no start.
TEST(PathWalk, DotDotAtTheRootIsTheRootItself) {
  TempDir dir;
  TempDir::writeFile("F", "file");
  const std::string here = std::filesystem::current_path().string();
  Judged judged;
  const WalkEnd end = walkPath(Fd(), "/../.." + here + "/F", judged.rules(true));
  ASSERT_TRUE(end.object) << std::strerror(end.error);
  EXPECT_EQ(end.st.st_ino, inodeOf("F"));
  EXPECT_EQ(end.name, "F");
  EXPECT_EQ(judged.steps.rfind("/=folder /=folder /=folder ", 0), 0u) << judged.steps;
  EXPECT_TRUE(judged.steps.ends_with(" " + here + "/F=object")) << judged.steps;
}

}  // namespace
}  // namespace sl::platform

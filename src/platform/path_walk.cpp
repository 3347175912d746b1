// A path walked one part at a time, each part opened without following a link (path_walk.h).
#include "platform/path_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <deque>
#include <utility>

namespace sl::platform {
namespace {

// The most links one walk follows, as the kernel's own limit.
constexpr int kMostLinks = 40;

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

// The words of a step: `name` in the folder walked to as `folder`.
std::string joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// The words of the folder above the one walked to as `at`.
std::string above(const std::string& at) {
  if (at == "/") return at;
  const std::size_t slash = at.rfind('/');
  const std::string_view last = std::string_view(at).substr(slash == std::string::npos ? 0 : slash + 1);
  if (last == "." || last == "..") return at == "." ? ".." : at + "/..";
  return slash == 0 ? "/" : at.substr(0, slash);
}

// One walk: the folder it is in, the parts left, and where it ended.
class Walk {
 public:
  explicit Walk(const WalkRules& rules) : rules_(rules) {}

  WalkEnd run(Fd start, std::string_view path) {
    left_ = partsOf(path);
    if (!path.empty() && path.front() == '/') {
      if (!restartAtRoot()) return done();
    } else {
      if (!enter(std::move(start), ".")) return done();
    }
    int links = 0;
    while (!left_.empty()) {
      std::string part = std::move(left_.front());
      left_.pop_front();
      if (part == "..") {
        Fd up(::openat(here(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!up) return failed(errno);
        if (!enter(std::move(up), above(at_))) return done();
        continue;
      }
      Fd next(::openat(here(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      struct stat st {};
      if (!next || ::fstat(next.get(), &st) != 0) return failed(errno);
      const bool link = S_ISLNK(st.st_mode);
      if (!link && !left_.empty() && !S_ISDIR(st.st_mode)) return failed(ENOTDIR);
      std::string nextAt = joined(at_, part);
      if (!judged(st, nextAt, !link && left_.empty())) return done();
      if (link) {
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(next.get(), "", target, sizeof target);
        if (n < 0) return failed(errno);
        if (n == 0 || static_cast<std::size_t>(n) >= sizeof target) return failed(ENAMETOOLONG);
        if (++links > kMostLinks) return failed(ELOOP);
        const std::string_view to(target, static_cast<std::size_t>(n));
        std::deque<std::string> more = partsOf(to);
        left_.insert(left_.begin(), more.begin(), more.end());
        if (to.front() == '/') {
          if (!restartAtRoot()) return done();
        } else if (left_.empty() && rules_.everyFolder && !judged(hereSt_, at_, true)) {
          return done();  // a link to "." ends at its own folder, which is the object now
        }
        continue;
      }
      if (left_.empty()) {
        end_.folder = std::move(here_);
        end_.name = std::move(part);
        end_.object = std::move(next);
        end_.st = st;
        return done();
      }
      here_ = std::move(next);
      hereSt_ = st;
      at_ = std::move(nextAt);
    }
    // The object is a folder reached otherwise than by a name: the start, "..", "/" or a link
    // to ".".
    if (!here_) here_.reset(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!here_) return failed(errno);
    end_.object = std::move(here_);
    end_.st = hereSt_;
    return done();
  }

 private:
  // The folder walked to, for the calls relative to it.
  int here() const { return here_ ? here_.get() : AT_FDCWD; }

  WalkEnd done() { return std::move(end_); }

  // Ends the walk on the system's error `e` (errno).
  bool stop(int e) {
    end_.error = e;
    return false;
  }

  WalkEnd failed(int e) {
    stop(e);
    return done();
  }

  // Whether the judgement lets the walk go on from a step.
  bool judged(const struct stat& st, const std::string& at, bool object) {
    if (rules_.judge(WalkStep{st, at, object})) return true;
    end_.stopped = true;
    return false;
  }

  // Goes into a folder reached otherwise than by a name (the start, "..", "/"), looked at and
  // judged only when the rules judge every folder.
  bool enter(Fd folder, std::string at) {
    here_ = std::move(folder);
    at_ = std::move(at);
    hereSt_ = {};
    if (!rules_.everyFolder) return true;
    if (::fstatat(here(), "", &hereSt_, AT_EMPTY_PATH) != 0) return stop(errno);
    return judged(hereSt_, at_, left_.empty());
  }

  bool restartAtRoot() {
    Fd root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!root) return stop(errno);
    return enter(std::move(root), "/");
  }

  const WalkRules& rules_;
  Fd here_;                       // the folder walked to (O_PATH); none: the current folder
  struct stat hereSt_ {};         // its stat, when looked at; else zero
  std::string at_;                // its words
  std::deque<std::string> left_;  // the parts still to walk
  WalkEnd end_;
};

}  // namespace

WalkEnd walkPath(Fd start, std::string_view path, const WalkRules& rules) {
  return Walk(rules).run(std::move(start), path);
}

}  // namespace sl::platform

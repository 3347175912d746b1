// Running another program in four steps: the preparation (the input in an anonymous memory
// file, so there is no pipe to write into and nothing to block on, and two pipes for what it
// says), the spawn, the collection of its output until it ends or its deadline passes, and the
// finish (its process group ended, the child reaped, the outcome told).
#include "platform/child_process.h"

#include "platform/descriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>

extern char** environ;

namespace sl::platform {
namespace {

using Clock = std::chrono::steady_clock;

// The process group runChild is running now (0: none), for endRunningChild in a signal handler.
std::atomic<pid_t> gRunningGroup{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read in a signal handler");

// Without a pidfd the child's end is looked for this often.
constexpr int kLookAgainMs = 5;

int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return 0;
  return left > 60000 ? 60000 : static_cast<int>(left);
}

// --- Preparation -----------------------------------------------------------------------------

// The same descriptor at 3 or above (close-on-exec), so that placing the child's 0 to 2 can
// never overwrite one of them, even when the program was started with one of its own closed.
bool aboveStandard(Fd& fd) {
  if (fd.get() > 2) return true;
  const int moved = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 3);
  if (moved < 0) return false;
  fd.reset(moved);
  return true;
}

// Everything the spawn needs; 0, or the errno of what could not be made.
struct Prepared {
  Fd in;
  Fd outRead, outWrite;
  Fd errRead, errWrite;
  std::vector<char*> args;
};

int makePipe(Fd& readEnd, Fd& writeEnd) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
  readEnd.reset(ends[0]);
  writeEnd.reset(ends[1]);
  return aboveStandard(readEnd) && aboveStandard(writeEnd) ? 0 : errno;
}

// SIGCHLD ignored (inherited across exec, as some job runners and nohup wrappers leave it)
// has the system reap the child at once: its exit status would be lost.
void takeBackChildSignal() {
  struct sigaction current {};
  if (::sigaction(SIGCHLD, nullptr, &current) != 0) return;
  const bool ignored = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
  if (!ignored && (current.sa_flags & SA_NOCLDWAIT) == 0) return;
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(SIGCHLD, &byDefault, nullptr);
}

int prepare(const std::vector<std::string>& argv, std::string_view input, Prepared& p) {
  takeBackChildSignal();
  p.in.reset(static_cast<int>(::syscall(SYS_memfd_create, "studyledger-input", MFD_CLOEXEC)));
  if (p.in.get() < 0 || !aboveStandard(p.in) || !writeAll(p.in.get(), input.data(), input.size()) ||
      ::lseek(p.in.get(), 0, SEEK_SET) != 0)
    return errno;
  if (const int e = makePipe(p.outRead, p.outWrite); e != 0) return e;
  if (const int e = makePipe(p.errRead, p.errWrite); e != 0) return e;
  p.args.reserve(argv.size() + 1);
  for (const std::string& a : argv) p.args.push_back(const_cast<char*>(a.c_str()));
  p.args.push_back(nullptr);
  return 0;
}

// --- Spawn -----------------------------------------------------------------------------------

// The spawn's settings: the child's descriptors 0-2 and nothing else, a session of its own (so
// a process group of its own, and no controlling terminal: nothing in it can reach the
// program's terminal through /dev/tty, nor be stopped there as a background job), every signal
// back to its default and none blocked (the program's own handlers are not the child's).
class SpawnSettings {
 public:
  SpawnSettings() = default;
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;
  ~SpawnSettings() {
    if (attrReady_) ::posix_spawnattr_destroy(&attr_);
    if (actionsReady_) ::posix_spawn_file_actions_destroy(&actions_);
  }

  // 0, or the error number of the first call that failed.
  int set(int in, int out, int err) {
    if (const int e = ::posix_spawn_file_actions_init(&actions_); e != 0) return e;
    actionsReady_ = true;
    if (const int e = ::posix_spawn_file_actions_adddup2(&actions_, in, 0); e != 0) return e;
    if (const int e = ::posix_spawn_file_actions_adddup2(&actions_, out, 1); e != 0) return e;
    if (const int e = ::posix_spawn_file_actions_adddup2(&actions_, err, 2); e != 0) return e;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Nothing else of ours, the terminal's and one opened without close-on-exec included.
    if (const int e = ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3); e != 0) return e;
#endif
    if (const int e = ::posix_spawnattr_init(&attr_); e != 0) return e;
    attrReady_ = true;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    if (const int e = ::posix_spawnattr_setsigmask(&attr_, &none); e != 0) return e;
    if (const int e = ::posix_spawnattr_setsigdefault(&attr_, &all); e != 0) return e;
    return ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attr_{};
  bool actionsReady_ = false;
  bool attrReady_ = false;
};

// Starts the child; 0, or the error number of the failed start. The signals that can come
// from outside are held back from the spawn until its pid is noted, so that one ending the
// program meanwhile still ends the child (the child's own mask is set empty).
int spawn(Prepared& p, pid_t& pid) {
  SpawnSettings settings;
  if (const int e = settings.set(p.in.get(), p.outWrite.get(), p.errWrite.get()); e != 0) return e;
  sigset_t held;
  sigset_t before;
  sigfillset(&held);
  for (const int synchronous : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS})
    sigdelset(&held, synchronous);
  ::pthread_sigmask(SIG_BLOCK, &held, &before);
  const int e = ::posix_spawn(&pid, p.args[0], settings.actions(), settings.attr(), p.args.data(), environ);
  if (e == 0) gRunningGroup.store(pid);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // The child has its own copies; ours would keep its input and the pipes' ends open.
  p.in.reset();
  p.outWrite.reset();
  p.errWrite.reset();
  return e;
}

// --- Collection ------------------------------------------------------------------------------

struct Collected {
  bool ended = false;  // it has ended (not reaped yet, unless `lost`)
  bool lost = false;   // someone else reaped it
  bool tooMuch = false;
  bool timedOut = false;
};

// True when the child has ended, without reaping it: its pid stays its own until the finish,
// so its process group can still be signalled safely.
bool hasEnded(pid_t pid, bool& lost) {
  for (;;) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) return info.si_pid == pid;
    if (errno == EINTR) continue;
    lost = errno == ECHILD;
    return true;  // nothing more to wait for either way
  }
}

// Both pipes until the child has ended and what it wrote is read, within the limits. A pipe
// that stays open after its end is held by something it left running, which the finish ends.
Collected collect(pid_t pid, Prepared& p, Clock::time_point deadline, std::size_t maxOutput, ChildRun& run) {
  Collected c;
  Fd pidFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  pollfd fds[3] = {{p.outRead.get(), POLLIN, 0}, {p.errRead.get(), POLLIN, 0}, {pidFd.get(), POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  int open = 2;
  for (;;) {
    const int left = millisecondsUntil(deadline);
    int wait = c.ended ? 0 : left;
    if (!c.ended && pidFd.get() < 0 && wait > kLookAgainMs) wait = kLookAgainMs;
    const int n = ::poll(fds, 3, wait);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      c.timedOut = !c.ended;
      return c;
    }
    bool gotText = false;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[65536];
      const ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) {
        fds[i].fd = -1;
        --open;
        continue;
      }
      if (run.out.size() + run.err.size() + static_cast<std::size_t>(got) > maxOutput) {
        c.tooMuch = true;
        return c;
      }
      texts[i]->append(buf, static_cast<std::size_t>(got));
      gotText = true;
    }
    if (!c.ended && (pidFd.get() < 0 || fds[2].revents != 0)) {
      c.ended = hasEnded(pid, c.lost);
      if (c.ended) fds[2].fd = -1;
    }
    if (c.ended && (open == 0 || !gotText)) return c;
    if (!c.ended && n == 0 && left == 0) {
      c.timedOut = true;
      return c;
    }
  }
}

// --- Finish ----------------------------------------------------------------------------------

void finish(pid_t pid, const Collected& c, ChildRun& run) {
  int status = 0;
  bool reaped = false;
  if (!c.lost) {
    // The whole group: the child when it is still running, and whatever it left behind. Its
    // pid is not reaped yet, so neither it nor its group can belong to another process now.
    ::kill(-pid, SIGKILL);
    if (!c.ended) ::kill(pid, SIGKILL);
  }
  gRunningGroup.store(0);  // before the reap: no signal handler may reach a reaped pid
  if (!c.lost) {
    pid_t r;
    while ((r = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    reaped = r == pid;
  }
  run.code = 0;
  if (c.tooMuch) {
    run.end = ChildRun::End::kTooMuchText;
  } else if (c.timedOut) {
    run.end = ChildRun::End::kTimedOut;
  } else if (!reaped) {
    run.end = ChildRun::End::kLost;
  } else if (WIFEXITED(status)) {
    run.end = ChildRun::End::kExited;
    run.code = WEXITSTATUS(status);
  } else {
    run.end = ChildRun::End::kSignalled;
    run.code = WTERMSIG(status);
  }
}

}  // namespace

ChildRun runChild(const std::vector<std::string>& argv, std::string_view input, std::chrono::milliseconds limit,
                  std::size_t maxOutput) {
  ChildRun run;
  if (argv.empty() || argv[0].empty()) {
    run.code = ENOENT;
    return run;
  }
  const Clock::time_point deadline = Clock::now() + limit;
  Prepared p;
  if (const int e = prepare(argv, input, p); e != 0) {
    run.code = e;
    return run;
  }
  pid_t pid = 0;
  if (const int e = spawn(p, pid); e != 0) {
    run.code = e;
    return run;
  }
  const Collected c = collect(pid, p, deadline, maxOutput, run);
  finish(pid, c, run);
  return run;
}

void endRunningChild() noexcept {
  const pid_t group = gRunningGroup.exchange(0);
  if (group > 0) ::kill(-group, SIGKILL);
}

}  // namespace sl::platform

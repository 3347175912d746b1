// Running another program in four steps: the preparation (the input in an anonymous memory
// file, so there is no pipe to write into and nothing to block on, and two pipes for what it
// says), the spawn, the collection of its output until it ends or its deadline passes, and the
// finish (its process group ended, the child reaped, the outcome told).
#include "platform/child_process.h"

#include "platform/descriptor.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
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
  if (!p.in || !aboveStandard(p.in) || !writeAll(p.in.get(), input.data(), input.size()) ||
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

// In the child, between the fork and the program: only system calls, nothing that could take a
// lock or allocate. Its descriptors 0-2 and nothing else (every other one, the terminal's and
// one opened without close-on-exec included, is closed by the exec), a session of its own (so
// a process group of its own, and no controlling terminal: nothing in it can reach the
// program's terminal through /dev/tty, nor be stopped there as a background job), every
// signal back to its default and none blocked (the program's own handlers are not the
// child's). The program is run from its descriptor; a script, whose interpreter reads it by
// the name /dev/fd/N, is given that one descriptor more. A failure is told through `report`.
[[noreturn]] void becomeChild(const Prepared& p, int program, int report, char** args) {
  for (int s = 1; s < NSIG; ++s) {
    if (s == SIGKILL || s == SIGSTOP) continue;
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    (void)::sigaction(s, &byDefault, nullptr);  // glibc's own signals refuse, and stay its own
  }
  int e = 0;
  if (::setsid() < 0 || ::dup2(p.in.get(), 0) < 0 || ::dup2(p.outWrite.get(), 1) < 0 ||
      ::dup2(p.errWrite.get(), 2) < 0) {
    e = errno;
  } else {
    if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
      rlimit most{};
      const int top =
          ::getrlimit(RLIMIT_NOFILE, &most) == 0 && most.rlim_cur < 65536 ? static_cast<int>(most.rlim_cur) : 65536;
      for (int fd = 3; fd < top; ++fd) (void)::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::syscall(SYS_execveat, program, "", args, environ, AT_EMPTY_PATH);
    if (errno == ENOENT && ::fcntl(program, F_SETFD, 0) == 0)
      ::syscall(SYS_execveat, program, "", args, environ, AT_EMPTY_PATH);
    e = errno;
  }
  while (::write(report, &e, sizeof e) < 0 && errno == EINTR) {
  }
  ::_exit(127);
}

// Starts the child from the program's descriptor; 0, or the error number of the failed start.
// The signals that can come from outside are held back until the child runs the program (or
// has failed to) and its pid is noted, so that one ending the program meanwhile still ends
// the child's whole process group (the child's own mask is set empty).
int spawn(Prepared& p, int program, pid_t& pid) {
  if (program < 0) return EBADF;
  Fd reportRead;
  Fd reportWrite;
  if (const int e = makePipe(reportRead, reportWrite); e != 0) return e;
  // Above 2, so that placing the child's 0 to 2 never overwrites it.
  const Fd runnable(::fcntl(program, F_DUPFD_CLOEXEC, 3));
  if (!runnable) return errno;
  sigset_t held;
  sigset_t before;
  sigfillset(&held);
  for (const int synchronous : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS})
    sigdelset(&held, synchronous);
  ::pthread_sigmask(SIG_BLOCK, &held, &before);
  pid = ::fork();
  int e = pid < 0 ? errno : 0;
  if (pid == 0) becomeChild(p, runnable.get(), reportWrite.get(), p.args.data());
  // The child has its own copies; ours would keep its input and the pipes' ends open.
  reportWrite.reset();
  p.in.reset();
  p.outWrite.reset();
  p.errWrite.reset();
  if (pid > 0) {
    // Nothing to read: the program runs (the exec closed the pipe). Else why it does not.
    int failed = 0;
    ssize_t n;
    while ((n = ::read(reportRead.get(), &failed, sizeof failed)) < 0 && errno == EINTR) {
    }
    if (n == static_cast<ssize_t>(sizeof failed)) {
      e = failed;
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    } else {
      gRunningGroup.store(pid);
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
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
    if (!c.ended && !pidFd && wait > kLookAgainMs) wait = kLookAgainMs;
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
    if (!c.ended && (!pidFd || fds[2].revents != 0)) {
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

ChildRun runChild(int program, const std::vector<std::string>& argv, std::string_view input,
                  std::chrono::milliseconds limit, std::size_t maxOutput) {
  ChildRun run;
  if (argv.empty()) {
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
  if (const int e = spawn(p, program, pid); e != 0) {
    run.code = e;
    return run;
  }
  const Collected c = collect(pid, p, deadline, maxOutput, run);
  finish(pid, c, run);
  return run;
}

ChildRun runChild(const std::vector<std::string>& argv, std::string_view input, std::chrono::milliseconds limit,
                  std::size_t maxOutput) {
  if (argv.empty() || argv[0].empty()) {
    ChildRun run;
    run.code = ENOENT;
    return run;
  }
  const Fd program(::open(argv[0].c_str(), O_PATH | O_CLOEXEC));
  if (!program) {
    ChildRun run;
    run.code = errno;
    return run;
  }
  return runChild(program.get(), argv, input, limit, maxOutput);
}

void endRunningChild() noexcept {
  const pid_t group = gRunningGroup.exchange(0);
  if (group > 0) ::kill(-group, SIGKILL);
}

}  // namespace sl::platform

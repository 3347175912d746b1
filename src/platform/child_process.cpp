// Running another program: posix_spawn with the input in an anonymous memory file (so there
// is no pipe to write into and nothing to block on), two pipes read with poll, and a deadline
// for all of it.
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
#include <cerrno>

extern char** environ;

namespace sl::platform {
namespace {

using Clock = std::chrono::steady_clock;

// The input as a file positioned at its start, for the child's standard input; none, with
// errno set, when it cannot be made.
Fd inputFile(std::string_view input) {
  Fd fd(static_cast<int>(::syscall(SYS_memfd_create, "studyledger-input", MFD_CLOEXEC)));
  if (fd.get() >= 0 && writeAll(fd.get(), input.data(), input.size()) && ::lseek(fd.get(), 0, SEEK_SET) == 0) return fd;
  const int e = errno;
  fd.reset();
  errno = e;
  return Fd();
}

int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return 0;
  return left > 60000 ? 60000 : static_cast<int>(left);
}

// The spawn's settings: the child's descriptors 0-2, a session of its own (so a process group
// of its own, and no controlling terminal: nothing in it can reach the program's terminal
// through /dev/tty, nor be stopped there as a background job), every signal back to its
// default and none blocked (the program's own handlers are not the child's).
class SpawnSettings {
 public:
  SpawnSettings(int in, int out, int err) {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawn_file_actions_adddup2(&actions_, in, 0);
    ::posix_spawn_file_actions_adddup2(&actions_, out, 1);
    ::posix_spawn_file_actions_adddup2(&actions_, err, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);  // nothing else of ours, the terminal's included
#endif
    ::posix_spawnattr_init(&attr_);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attr_, &none);
    ::posix_spawnattr_setsigdefault(&attr_, &all);
    ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;
  ~SpawnSettings() {
    ::posix_spawnattr_destroy(&attr_);
    ::posix_spawn_file_actions_destroy(&actions_);
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

void endForGood(pid_t pid) {
  ::kill(-pid, SIGKILL);  // the whole group, should it have started others
  ::kill(pid, SIGKILL);
}

// Waits for the child to end until the deadline; true when it was reaped into `status`.
bool reap(pid_t pid, Clock::time_point deadline, int& status) {
  Fd pidFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  for (;;) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return false;
    const int wait = millisecondsUntil(deadline);
    if (wait == 0) return false;
    if (pidFd.get() >= 0) {
      pollfd p{pidFd.get(), POLLIN, 0};
      ::poll(&p, 1, wait);
    } else {
      ::poll(nullptr, 0, wait < 2 ? wait : 2);  // no pidfd on this kernel: look again shortly
    }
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

  Fd in = inputFile(input);
  int outPipe[2];
  int errPipe[2];
  if (in.get() < 0) {
    run.code = errno;
    return run;
  }
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    run.code = errno;
    return run;
  }
  Fd outRead(outPipe[0]);
  Fd outWrite(outPipe[1]);
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    run.code = errno;
    return run;
  }
  Fd errRead(errPipe[0]);
  Fd errWrite(errPipe[1]);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  {
    SpawnSettings settings(in.get(), outWrite.get(), errWrite.get());
    int e = ::posix_spawn(&pid, args[0], settings.actions(), settings.attr(), args.data(), environ);
    if (e != 0) {
      run.code = e;
      return run;
    }
  }
  in.reset();
  outWrite.reset();
  errWrite.reset();

  // Both pipes to their end (the child closes them as it ends), within the limits.
  bool tooMuch = false;
  pollfd fds[2] = {{outRead.get(), POLLIN, 0}, {errRead.get(), POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0 && !tooMuch) {
    const int wait = millisecondsUntil(deadline);
    if (wait == 0) break;
    int n = ::poll(fds, 2, wait);
    if (n < 0 && errno != EINTR) break;
    for (int i = 0; i < 2 && n > 0; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[65536];
      ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) {
        fds[i].fd = -1;
        --open;
        continue;
      }
      texts[i]->append(buf, static_cast<std::size_t>(got));
      if (run.out.size() + run.err.size() > maxOutput) tooMuch = true;
    }
  }

  int status = 0;
  if (open == 0 && reap(pid, deadline, status)) {
    if (WIFEXITED(status)) {
      run.end = ChildRun::End::kExited;
      run.code = WEXITSTATUS(status);
    } else {
      run.end = ChildRun::End::kSignalled;
      run.code = WTERMSIG(status);
    }
    return run;
  }
  endForGood(pid);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.end = tooMuch ? ChildRun::End::kTooMuchText : ChildRun::End::kTimedOut;
  run.code = 0;
  return run;
}

}  // namespace sl::platform

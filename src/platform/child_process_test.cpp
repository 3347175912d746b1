// Running another program: what it is given, what comes back, and the bound on every wait.
#include "platform/child_process.h"

#include "platform/descriptor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace sl::platform {
namespace {

using namespace std::chrono_literals;
using End = ChildRun::End;

std::vector<std::string> sh(const std::string& script) { return {"/bin/sh", "-c", script}; }

TEST(ChildProcess, GivesBackWhatTheProgramSaidAndHowItEnded) {
  ::setenv("SL_CHILD_TEST", "passed on", 1);
  struct Case {
    const char* what;
    std::vector<std::string> argv;
    std::string input;
    End end;
    int code;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"its input, and nothing more", {"/bin/cat"}, "abc\r\n\f", End::kExited, 0, "abc\r\n\f", ""},
      {"no input at all: an empty file, not the terminal", {"/bin/cat"}, "", End::kExited, 0, "", ""},
      {"arguments as they are, no shell between",
       {"/bin/echo", "a  b", "$HOME", "*"},
       "",
       End::kExited,
       0,
       "a  b $HOME *\n",
       ""},
      {"its exit status and its error text", sh("echo oops >&2; exit 68"), "", End::kExited, 68, "", "oops\n"},
      {"the caller's environment", sh("printf %s \"$SL_CHILD_TEST\""), "", End::kExited, 0, "passed on", ""},
      // A session of its own has no controlling terminal: a library in it that reaches for
      // /dev/tty (a password prompt) finds none, instead of being stopped as a background job
      // on the program's terminal.
      {"a session and process group of its own",
       sh("read -r pid comm state ppid pgrp session rest </proc/$$/stat; "
          "[ \"$pgrp\" = $$ ] && [ \"$session\" = $$ ] && echo own"),
       "", End::kExited, 0, "own\n", ""},
      {"a signal that ended it", sh("kill -9 $$"), "", End::kSignalled, SIGKILL, "", ""},
      {"a program that is not there", {"/nonexistent/studyledger-pdf"}, "", End::kNotStarted, ENOENT, "", ""},
      {"an empty path", {""}, "", End::kNotStarted, ENOENT, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildRun run = runChild(c.argv, c.input, 5s);
    EXPECT_EQ(run.end, c.end);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  ::unsetenv("SL_CHILD_TEST");
}

// A program that hangs, one that leaves a program of its own holding its output open, and one
// that writes without end: each is ended at its bound.
TEST(ChildProcess, NeverWaitsPastItsBound) {
  struct Case {
    const char* what;
    std::vector<std::string> argv;
    End end;
  };
  const Case cases[] = {
      {"a program that hangs", {"/bin/sleep", "30"}, End::kTimedOut},
      {"a program whose child keeps its output open", sh("sleep 30 & echo started"), End::kTimedOut},
      {"a program that writes without end", {"/bin/cat", "/dev/zero"}, End::kTooMuchText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = std::chrono::steady_clock::now();
    const ChildRun run = runChild(c.argv, "", 300ms, 1 << 20);
    EXPECT_EQ(run.end, c.end);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  }
}

// A program ended at its bound takes the programs it started with it: here one left running in
// the background, holding the output pipe, is gone once runChild has returned.
TEST(ChildProcess, EndsTheProgramsItStartedToo) {
  // The background program's pid comes first; the flood after it ends the run at once.
  const ChildRun run = runChild(sh("sleep 30 & echo $!; exec cat /dev/zero"), "", 10s, 1 << 20);
  ASSERT_EQ(run.end, End::kTooMuchText);
  const pid_t left = static_cast<pid_t>(std::atoi(run.out.c_str()));
  ASSERT_GT(left, 0) << run.out.substr(0, 20);
  // Its end (the zombie of an orphan counts) shows on a pidfd; ESRCH: already reaped.
  Fd pidFd(static_cast<int>(::syscall(SYS_pidfd_open, left, 0)));
  if (pidFd.get() < 0 && errno == ENOSYS) GTEST_SKIP() << "no pidfd_open on this kernel";
  if (pidFd.get() >= 0) {
    pollfd p{pidFd.get(), POLLIN, 0};
    const bool ended = ::poll(&p, 1, 5000) == 1;
    if (!ended) ::kill(left, SIGKILL);  // leave nothing running behind the test
    EXPECT_TRUE(ended) << "the background program outlived the run";
  } else {
    EXPECT_EQ(errno, ESRCH);
  }
}

// A descriptor the caller left open without close-on-exec is still not the child's: the child
// has its standard input, output and error, and nothing else of the caller's.
TEST(ChildProcess, InheritsNoOtherDescriptor) {
  constexpr int kLeftOpen = 100;
  Fd devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  ASSERT_GE(devNull.get(), 0);
  ASSERT_EQ(::dup2(devNull.get(), kLeftOpen), kLeftOpen);  // dup2 leaves close-on-exec off
  Fd leftOpen(kLeftOpen);
  const ChildRun run =
      runChild(sh("[ -e /proc/$$/fd/" + std::to_string(kLeftOpen) + " ] && echo inherited || echo closed"), "", 5s);
  EXPECT_EQ(run.out, "closed\n");
}

}  // namespace
}  // namespace sl::platform

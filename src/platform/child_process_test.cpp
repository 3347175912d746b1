// Running another program: what it is given, what comes back, and the bound on every wait.
#include "platform/child_process.h"

#include "platform/descriptor.h"
#include "testing/process_ends.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace sl::platform {
namespace {

using namespace std::chrono_literals;
using End = ChildRun::End;
using sl::testing::processEnds;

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

// A program that hangs and one that writes without end: each is ended at its bound.
TEST(ChildProcess, NeverWaitsPastItsBound) {
  struct Case {
    const char* what;
    std::vector<std::string> argv;
    End end;
  };
  const Case cases[] = {
      {"a program that hangs", {"/bin/sleep", "30"}, End::kTimedOut},
      {"a program that writes without end", {"/bin/cat", "/dev/zero"}, End::kTooMuchText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = std::chrono::steady_clock::now();
    const ChildRun run = runChild(c.argv, "", 300ms, 1 << 20);
    EXPECT_EQ(run.end, c.end);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  }
  // What it gave up to the bound is kept, never more than the bound.
  const ChildRun run = runChild({"/bin/cat", "/dev/zero"}, "", 5s, 1 << 20);
  EXPECT_LE(run.out.size(), 1u << 20);
}

// A program that leaves another one running with its output open: when it ends, or is ended
// at the bound, its whole process group goes with it, the one it left included. The bounds
// leave a loaded machine time to start the shell and print the pid; the one that exits is
// never meant to meet its bound, and the sleep it leaves must not hold the return until then.
TEST(ChildProcess, EndsWhatTheProgramLeftRunning) {
  struct Case {
    const char* what;
    std::string script;
    std::chrono::milliseconds bound;
    End end;
  };
  const Case cases[] = {
      {"it exits and leaves one holding its output", "sleep 30 & echo $!", 20s, End::kExited},
      {"it hangs at the bound with one holding its output", "sleep 30 & echo $!; exec sleep 30", 2s, End::kTimedOut},
      {"it floods its output past the cap with one holding it", "sleep 30 & echo $!; exec cat /dev/zero", 2s,
       End::kTooMuchText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = std::chrono::steady_clock::now();
    const ChildRun run = runChild(sh(c.script), "", c.bound);
    EXPECT_EQ(run.end, c.end);
    EXPECT_LT(std::chrono::steady_clock::now() - start, c.end == End::kExited ? 10s : c.bound + 5s);
    const pid_t left = static_cast<pid_t>(std::atoi(run.out.c_str()));
    ASSERT_GT(left, 0) << run.out;
    EXPECT_TRUE(processEnds(left)) << "the program it left, " << left << ", still runs";
  }
}

// Descriptors 0 to 2 only: one of the caller's without close-on-exec stays out.
TEST(ChildProcess, GetsNoDescriptorOfTheCaller) {
  const int inherited = ::open("/dev/null", O_RDONLY);  // no O_CLOEXEC
  ASSERT_GE(inherited, 0);
  const ChildRun run = runChild(sh("ls /proc/$$/fd; :"), "", 5s);
  ::close(inherited);
  EXPECT_EQ(run.end, End::kExited);
  EXPECT_EQ(run.out, "0\n1\n2\n");
}

// What runs is the file that was opened, whatever its name stands for by then: a script (whose
// interpreter reads it by its descriptor) replaced under its name after the open, and a name
// that is gone. A descriptor that is no program starts nothing.
TEST(ChildProcess, RunsTheFileOpenedNotTheNameAgain) {
  const std::string folder = ::testing::TempDir() + "/run-opened-" + std::to_string(::getpid());
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string name = folder + "/helper";
  auto write = [](const std::string& path, const std::string& script) {
    const Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700));
    ASSERT_TRUE(fd && writeAll(fd.get(), script.data(), script.size()));
  };
  write(name, "#!/bin/sh\necho checked\n");
  const Fd checked(::open(name.c_str(), O_PATH | O_CLOEXEC));
  ASSERT_GE(checked.get(), 0);
  write(folder + "/planted", "#!/bin/sh\necho planted\n");
  ASSERT_EQ(::rename((folder + "/planted").c_str(), name.c_str()), 0);
  ChildRun run = runChild(checked.get(), {"helper"}, "", 5s);
  EXPECT_EQ(run.end, End::kExited);
  EXPECT_EQ(run.out, "checked\n");
  ASSERT_EQ(::unlink(name.c_str()), 0);
  run = runChild(checked.get(), {"helper"}, "", 5s);
  EXPECT_EQ(run.out, "checked\n");
  const Fd folderFd(::open(folder.c_str(), O_PATH | O_CLOEXEC));
  EXPECT_EQ(runChild(folderFd.get(), {"helper"}, "", 5s).end, End::kNotStarted);
  EXPECT_EQ(runChild(-1, {"helper"}, "", 5s).end, End::kNotStarted);
  ::rmdir(folder.c_str());
}

// With SIGCHLD ignored (as some job runners and nohup wrappers leave it) the system would
// take the child's exit status: it is taken back first, and the status comes back.
TEST(ChildProcess, GetsTheExitStatusWithChildSignalsIgnored) {
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &before), 0);
  const ChildRun run = runChild(sh("echo out; exit 3"), "", 5s);
  ::sigaction(SIGCHLD, &before, nullptr);
  EXPECT_EQ(run.end, End::kExited);
  EXPECT_EQ(run.code, 3);
  EXPECT_EQ(run.out, "out\n");
}

// The caller stopped past the bound (kill -STOP, then -CONT) while the program finished: what
// it wrote and how it ended are still its answer. Here the program stops the caller itself
// and has it continued a second later, well past the bound of half a second.
TEST(ChildProcess, ReadsWhatIsWaitingWhenTheBoundPassedMeanwhile) {
  const ChildRun run =
      runChild(sh("echo answer; (sleep 1; kill -CONT $PPID) >/dev/null 2>&1 & kill -STOP $PPID; exit 4"), "", 500ms);
  EXPECT_EQ(run.end, End::kExited);
  EXPECT_EQ(run.code, 4);
  EXPECT_EQ(run.out, "answer\n");
}

// The program's last output and its end seen at one look: the program stops the caller, writes
// its last line once the caller is stopped and exits, leaving one running that holds its output
// open; the caller is continued once the program has ended. Nothing more will come then, so
// the answer is given at once, not at the bound.
TEST(ChildProcess, AnswersOnceItEndedWithItsLastOutput) {
  const auto start = std::chrono::steady_clock::now();
  const ChildRun run = runChild(sh("until_state() { i=0; until grep -q \"^State:.$1\" /proc/$2/status || "
                                   "[ $i -ge 500 ]; do i=$((i + 1)); sleep 0.01; done; }; "
                                   "sleep 30 & "
                                   "(until_state Z $$; kill -CONT $PPID) >/dev/null 2>&1 & "
                                   "kill -STOP $PPID; until_state T $PPID; echo last"),
                                "", 10s);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
  EXPECT_EQ(run.end, End::kExited);
  EXPECT_EQ(run.out, "last\n");
}

}  // namespace
}  // namespace sl::platform
